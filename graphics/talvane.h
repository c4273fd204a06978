// talvane.h - the graphics library: every operation a program calls.
//
// The headers included here are the library's public face; the others
// (those ending in _internal.h, the state records in display/draw_state.h,
// the fill stacks and the font, note and degree tables) are its own insides.
// Each build adds its own surface operations (surface_operations.h in
// display/cga or display/tandy).
#pragma once

#include "graphics/display/pixels.h"
#include "graphics/display/video_services.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/rotated_ellipse.h"
#include "graphics/sound/effects.h"
#include "graphics/sound/keyboard.h"
#include "graphics/sound/tones.h"
#include "graphics/text/bios_text.h"
#include "graphics/text/large_fonts.h"
#include "graphics/text/scaled_chars.h"
#include "graphics/turtle/turtle.h"
#include "surface_operations.h"
