// Sound on the PC speaker: a scale of notes from the note table, a tone
// given in hertz, a glide and a siren. The capture's sound.wav holds it all.
#include "graphics/talvane.h"

void program_main() {
    set_video_mode(4);
    print_at(2, 3, 3, 0, "A scale: C D E F G A B C");
    const std::int16_t scale[] = {1, 3, 5, 6, 8, 10, 12};  // C D E F G A B in the note table
    for (std::int16_t note : scale) play_note(note, 4, 200);
    play_note(1, 5, 400);
    delay(300);  // delay units of about 0.93 ms

    print_at(4, 3, 2, 0, "440 Hz for half a second");
    tone(440, 540);

    print_at(6, 3, 1, 0, "A glide up, then the siren");
    sweep(200, 2000, 20);
    siren();

    print_at(9, 3, 3, 0, "Press a key");
    get_key();
}
