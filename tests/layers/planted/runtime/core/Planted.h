// Planted for the layering check's own test: the core reaches up into the data layer.
#pragma once

#include "core/Interpreter.h"
#include "data/DataFile.h"
