// daisytest.h - the daisy-wheel printer test page: line motions, scripts, styles, pitches.
#pragma once

// The program's DOS entry point. It writes nothing to the screen.
void daisytest_main();
