// Sound on the PC speaker: a scale of notes from the note table, a tone
// given in hertz, a glide and a siren. The capture's sound.wav holds it all.
#include "graphics/talvane.h"

struct Note {
    std::int16_t note, octave;  // the table starts at A: note 4 is C, and A begins the next octave
};

void program_main() {
    set_video_mode(4);
    print_at(2, 3, 3, 0, "A scale: C D E F G A B C");
    const Note scale[] = {{4, 4}, {6, 4}, {8, 4}, {9, 4}, {11, 4}, {1, 5}, {3, 5}, {4, 5}};
    for (const Note& step : scale) play_note(step.note, step.octave, 250);  // 250 delay units ~ 0.23 s
    delay(300);

    print_at(4, 3, 2, 0, "440 Hz for half a second");
    tone(440, 540);

    print_at(6, 3, 1, 0, "A glide up, then the siren");
    sweep(200, 2000, 20);
    siren();

    print_at(9, 3, 3, 0, "Press a key");
    get_key();
}
