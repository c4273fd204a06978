// tandemo.h - the pages of the Tandy 1000 demonstration, in the order it shows them.
//
// The sequence (sequence.cpp) makes each fresh mode 9 page, calls the page
// routine, prompts and waits for a key. Text pages are in text_pages.cpp,
// the title in title_page.cpp and its emblem in title_picture.cpp, the
// picture pages in drawing_pages.cpp and colour_set_page.cpp, the font,
// conversion and closing pages in font_pages.cpp, the two tunes in
// tunes.cpp. The tune tables and the stars' generator are cgademo's.
#pragma once

#include <cstdint>

// The sequence: the program's DOS entry point.
void tandemo_main();

// A cleared mode 9 screen with background colour `background`.
void fresh_page(std::int16_t background);

// "Press any / Key to / continue" at the left edge in colour 8; does not wait.
void key_prompt();

// The one-line notice of the title page and the introduction.
extern const char notice_line[];

// Pages, each drawn on the fresh page the sequence made for it
// (colour_set_page makes its own).
void title_page();
void title_picture();
void intro_page();
void next_page_notice();
void primitives_page();
void circle_notice();
void ellipse_page();
void turtle_notice();
void turtle_page();
void colours_notice();
void colour_set_page();
void fonts_page();
void closing_page();

// The demonstration's tunes.
void play_intro_tune();
void play_theme_tune();
