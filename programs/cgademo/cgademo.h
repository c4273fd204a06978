// cgademo.h - the pages of the CGA demonstration, in the order it shows them.
//
// The sequence (sequence.cpp) makes each fresh page, calls the page routine,
// prompts and waits for a key. Text pages are in text_pages.cpp; picture,
// font and sound routines each in a file of their own.
#pragma once

#include <cstdint>

// The sequence: the program's DOS entry point.
void cgademo_main();

// A cleared mode 4 screen with background colour `background`.
void fresh_page(std::int16_t background);

// "Press any / Key to / continue" at the left edge; does not wait.
void key_prompt();

// Text pages.
void title_texts();
void intro_page();
void next_page_notice();
void circle_notice();
void turtle_notice();
void palette_notice();

// Lettering and the pages of fonts and text.
void title_lettering();  // "Talvane Software" in the fancy font, Presents in ROM characters 2 x 2
void palette_heading();  // "Palette" in the script font
void fonts_page();
void closing_page();

// The two tunes (tunes.cpp).
void play_intro_tune();
void play_theme_tune();

// Picture pages (drawing_pages.cpp). The caller has made the fresh page but
// for palette_page, which sets its own modes; none waits for a key.
void title_picture();    // the title emblem, rows 66-198, columns 100-266
void primitives_page();  // dots, boxes, a disc and lines (background 1)
void ellipse_page();     // orbits, a ring and a nucleus (background 9)
void turtle_page();      // the turtle's figures, after set_palette(0, 5, 8)
void palette_page();     // night_picture in three colour sets
void night_picture();    // a house and a tree under a starry sky
