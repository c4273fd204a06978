// surface_operations.h - what the Tandy build offers of its own: the stroke
// characters, row before column.
#pragma once

#include "stroke_char.h"
