// video_services.h - thin calls of the video BIOS (interrupt 10h), page 0.
//
// Each loads the registers of one BIOS function from its arguments (low bytes
// where a register is 8 bits wide), raises the interrupt and returns. None
// keeps state or tests its arguments.
#pragma once

#include <cstdint>

void set_video_mode(std::int16_t mode);                                     // AH=00h; clears the screen
void set_cursor_shape(std::int16_t start_line, std::int16_t end_line);      // AH=01h
void set_cursor(std::int16_t row, std::int16_t column);                     // AH=02h
void get_cursor(std::int16_t* row, std::int16_t* column);                   // AH=03h
std::int16_t read_light_pen(std::int16_t* char_row, std::int16_t* char_column,
                            std::int16_t* pixel_row, std::int16_t* pixel_column);  // AH=04h; AX
void write_char_attr(std::int16_t character, std::int16_t attribute, std::int16_t exclusive_or);  // AH=09h
void write_char(std::int16_t character, std::int16_t colour);               // AH=0Ah
void set_background(std::int16_t colour);                                   // AH=0Bh, BH=0
void write_teletype(std::int16_t character, std::int16_t colour);           // AH=0Eh
void set_palette_register(std::int16_t palette_register, std::int16_t value);  // AX=1000h
