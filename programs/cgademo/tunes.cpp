// The demonstration's two tunes, played from their note tables.
#include "programs/cgademo/tunes.h"

#include "programs/cgademo/cgademo.h"

void play_intro_tune() { play_tune(intro_tune); }

void play_theme_tune() { play_tune(theme_tune); }
