// web_bridge.h - what the web frontend asks of the page (page.js implements
// each as a method of the module's `page` object).
#pragma once

#include <cstdint>

namespace pc::web {

// The 704 x 464 frame as RGBA bytes.
void show_frame(const std::uint8_t* rgba, int width, int height);
// Whether the display has shown the last frame handed over and can take the next.
bool frame_due();
// Lets the page run its tasks and draw, and comes back as soon as it has.
void breathe();
// Sleeps until the page has news for the program: a key typed, the run
// resumed or stopped.
void wait_for_page();
// The program waits for key number `index` (from 0) at `seconds` of virtual time.
void key_wait(int index, double seconds);
// The key came; the program runs on.
void key_taken();
// Samples of the speaker at 48 kHz, in time order, for the audio worklet.
void play(const std::int16_t* samples, int count);
// Samples handed over and not yet played, or -1 while the page plays no sound.
int audio_queued();
// Bytes the program wrote through the console.
void console(const char* bytes, int count);
// Printed sheet `index` (from 0) as RGBA bytes, and the printer's log.
void printed_page(int index, const std::uint8_t* rgba, int width, int height);
void printer_log(const char* text);
// The run is over: its exit status, virtual time and how it ended.
void run_ended(int status, double seconds, const char* how);

}  // namespace pc::web
