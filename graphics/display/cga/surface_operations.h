// surface_operations.h - what the CGA build offers of its own: the palette
// command and the stroke characters, column before row.
#pragma once

#include "palette.h"
#include "stroke_char.h"
