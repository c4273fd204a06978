// The demonstration's two tunes: the same note tables as cgademo's.
#include "programs/cgademo/tunes.h"

#include "programs/tandemo/tandemo.h"

void play_intro_tune() { play_tune(intro_tune); }

void play_theme_tune() { play_tune(theme_tune); }
