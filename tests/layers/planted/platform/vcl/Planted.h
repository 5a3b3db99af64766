// Planted for the layering check's own test: Qt outside the class library's qt/ folder.
#pragma once

#include <QWidget>
#include <string>

#include "base/AnsiCase.h"
