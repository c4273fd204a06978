// tunes.h - the demonstration's two tunes as note tables.
//
// Each row is one play_note call: note (1 to 12, A to G sharp), octave and
// duration in delay units (about 0.93 ms each); the comment gives the pitch
// and the whole Hz that sounds. A tune is its rows played one after another
// with nothing between them. The one-unit 55 Hz blips of the theme are its
// short breaks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/sound/tones.h"

struct TuneNote {
    std::int16_t note;
    std::int16_t octave;
    std::uint16_t units;
};

// 13 notes, 4800 units.
inline constexpr TuneNote intro_tune[] = {
    //  n  oct  units       #  pitch        sounds
    { 7, 3,  320},  //  1  D sharp 3   308 Hz
    { 1, 4,  320},  //  2  A 4         440 Hz
    { 4, 4,  320},  //  3  C 4         520 Hz
    { 7, 4,  480},  //  4  D sharp 4   616 Hz
    { 7, 4,  160},  //  5  D sharp 4   616 Hz
    { 7, 4,  320},  //  6  D sharp 4   616 Hz
    { 4, 4,  480},  //  7  C 4         520 Hz
    { 4, 4,  160},  //  8  C 4         520 Hz
    { 4, 4,  320},  //  9  C 4         520 Hz
    {12, 3,  320},  // 10  G sharp 3   412 Hz
    { 4, 4,  320},  // 11  C 4         520 Hz
    {12, 3,  320},  // 12  G sharp 3   412 Hz
    { 7, 3,  960},  // 13  D sharp 3   308 Hz
};

// 78 notes, 39606 units (about 37 s).
inline constexpr TuneNote theme_tune[] = {
    //  n  oct  units       #  pitch        sounds
    { 6, 3,  400},  //  1  D 3         292 Hz
    { 9, 3,  800},  //  2  F 3         348 Hz
    {11, 3,  400},  //  3  G 3         392 Hz
    { 1, 4,  500},  //  4  A 4         440 Hz
    { 3, 4,  300},  //  5  B 4         488 Hz
    { 1, 4,  400},  //  6  A 4         440 Hz
    {11, 3,  800},  //  7  G 3         392 Hz
    { 8, 3,  400},  //  8  E 3         328 Hz
    { 4, 3,  500},  //  9  C 3         260 Hz
    { 6, 3,  300},  // 10  D 3         292 Hz
    { 8, 3,  400},  // 11  E 3         328 Hz
    { 9, 3,  800},  // 12  F 3         348 Hz
    { 6, 3,  400},  // 13  D 3         292 Hz
    { 6, 3,  500},  // 14  D 3         292 Hz
    { 5, 3,  300},  // 15  C sharp 3   276 Hz
    { 6, 3,  400},  // 16  D 3         292 Hz
    { 8, 3,  800},  // 17  E 3         328 Hz
    { 5, 3,  400},  // 18  C sharp 3   276 Hz
    { 1, 3,  800},  // 19  A 3         220 Hz
    { 6, 3,  400},  // 20  D 3         292 Hz
    { 9, 3,  800},  // 21  F 3         348 Hz
    {11, 3,  400},  // 22  G 3         392 Hz
    { 1, 4,  500},  // 23  A 4         440 Hz
    { 3, 4,  300},  // 24  B 4         488 Hz
    { 1, 4,  400},  // 25  A 4         440 Hz
    {11, 3,  800},  // 26  G 3         392 Hz
    { 8, 3,  400},  // 27  E 3         328 Hz
    { 4, 3,  500},  // 28  C 3         260 Hz
    { 6, 3,  300},  // 29  D 3         292 Hz
    { 8, 3,  400},  // 30  E 3         328 Hz
    { 9, 3,  500},  // 31  F 3         348 Hz
    { 8, 3,  300},  // 32  E 3         328 Hz
    { 6, 3,  400},  // 33  D 3         292 Hz
    { 5, 3,  400},  // 34  C sharp 3   276 Hz
    { 3, 3,  400},  // 35  B 3         244 Hz
    { 5, 3,  400},  // 36  C sharp 3   276 Hz
    { 6, 3, 1200},  // 37  D 3         292 Hz
    { 1, 1,    1},  // 38  A 1          55 Hz  break
    { 6, 3, 1200},  // 39  D 3         292 Hz
    { 4, 4,  800},  // 40  C 4         520 Hz
    { 1, 1,    1},  // 41  A 1          55 Hz  break
    { 4, 4,  400},  // 42  C 4         520 Hz
    { 3, 4,  400},  // 43  B 4         488 Hz
    { 1, 4,  400},  // 44  A 4         440 Hz
    {11, 3,  800},  // 45  G 3         392 Hz
    { 8, 3,  400},  // 46  E 3         328 Hz
    { 4, 3,  500},  // 47  C 3         260 Hz
    { 6, 3,  300},  // 48  D 3         292 Hz
    { 8, 3,  400},  // 49  E 3         328 Hz
    { 9, 3,  800},  // 50  F 3         348 Hz
    { 6, 3,  400},  // 51  D 3         292 Hz
    { 6, 3,  400},  // 52  D 3         292 Hz
    { 5, 3,  400},  // 53  C sharp 3   276 Hz
    { 6, 3,  400},  // 54  D 3         292 Hz
    { 8, 3,  800},  // 55  E 3         328 Hz
    { 5, 3,  400},  // 56  C sharp 3   276 Hz
    { 1, 3, 1600},  // 57  A 3         220 Hz
    { 1, 1,    1},  // 58  A 1          55 Hz  break
    { 4, 4, 1600},  // 59  C 4         520 Hz
    { 1, 1,    1},  // 60  A 1          55 Hz  break
    { 4, 4,  400},  // 61  C 4         520 Hz
    { 3, 4,  400},  // 62  B 4         488 Hz
    { 1, 4,  400},  // 63  A 4         440 Hz
    {11, 3,  800},  // 64  G 3         392 Hz
    { 8, 3,  400},  // 65  E 3         328 Hz
    { 1, 1,    1},  // 66  A 1          55 Hz  break
    { 4, 3,  500},  // 67  C 3         260 Hz
    { 6, 3,  300},  // 68  D 3         292 Hz
    { 8, 3,  400},  // 69  E 3         328 Hz
    { 9, 3,  500},  // 70  F 3         348 Hz
    { 8, 3,  300},  // 71  E 3         328 Hz
    { 6, 3,  400},  // 72  D 3         292 Hz
    { 5, 3,  400},  // 73  C sharp 3   276 Hz
    { 3, 3,  400},  // 74  B 3         244 Hz
    { 5, 3,  400},  // 75  C sharp 3   276 Hz
    { 6, 3, 1600},  // 76  D 3         292 Hz
    { 1, 1,    1},  // 77  A 1          55 Hz  break
    { 6, 3, 1200},  // 78  D 3         292 Hz
};

template <std::size_t length>
void play_tune(const TuneNote (&tune)[length]) {
    for (const TuneNote& row : tune) play_note(row.note, row.octave, row.units);
}
