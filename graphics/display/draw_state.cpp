/*
 * Holds the one definition behind the header's extern declaration of DrawState.
 */
#include "graphics/display/draw_state.h"

DrawStateRecord DrawState{};
