// Planted for the layering check's own test: every include here follows the arrows.
#pragma once

#include <vector>

#include "core/Interpreter.h"
#include "data/v3/V3File.h"
#include "db/Session.h"
#include "vcl/Forms.h"
