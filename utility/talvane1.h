// talvane1.h - the utility library: every operation a program calls.
#pragma once

#include "utility/base_services.h"
#include "utility/daisy_wheel.h"
#include "utility/equipment.h"
#include "utility/graphics_printer.h"
#include "utility/video_state.h"
