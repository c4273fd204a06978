// note_table.h - the twelve notes of octave 1 that play_note sounds.
//
// Stored in single precision, as the library always kept them; play_note
// truncates a value to whole Hz and shifts it left by octave - 1 bits, so the
// scale is made of the integer column only (note 1 in octave 4 is 440 Hz,
// note 12 in octave 8 is 103 * 128 = 13184 Hz).
#pragma once

inline constexpr int note_count = 12;

inline constexpr float note_table[note_count] = {
    //        note  whole Hz  pitch
    55.0f,    //  1    55     A
    58.275f,  //  2    58     A sharp
    61.725f,  //  3    61     B
    65.425f,  //  4    65     C
    69.3f,    //  5    69     C sharp
    73.425f,  //  6    73     D
    77.775f,  //  7    77     D sharp
    82.4f,    //  8    82     E
    87.3f,    //  9    87     F
    92.5f,    // 10    92     F sharp
    98.0f,    // 11    98     G
    103.825f, // 12   103     G sharp
};
