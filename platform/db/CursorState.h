// The states of the engine's cursors (their transitions: Driver.h).
#pragma once

namespace db {

enum class CursorState { Inactive, Browse, Edit, Insert, SetKey };

}  // namespace db
