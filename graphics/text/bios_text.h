// bios_text.h - strings on the screen through the video BIOS's character set.
//
// print_at(row, column, foreground, background, text): row counted from 0,
// column from 1; the attribute is background x 16 + foreground. The cursor
// ends just after the text. print_at_cursor writes from where the cursor is.
#pragma once

#include <cstdint>

void print_at(std::int16_t row, std::int16_t column, std::int16_t foreground, std::int16_t background,
              const char* text);
void print_at_cursor(std::int16_t foreground, std::int16_t background, const char* text);
