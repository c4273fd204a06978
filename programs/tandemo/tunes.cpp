// The demonstration's two tunes, played note by note on the speaker.
#include "programs/tandemo/tandemo.h"

void play_intro_tune() {
    // LATER(sound): the intro tune
}

void play_theme_tune() {
    // LATER(sound): the theme tune
}
