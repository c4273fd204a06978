/*
 * Carries the run's pictures, sound, text and waits from C++ to the page's JavaScript object. The
 * macros define global functions with JavaScript bodies, and the functions in pc::web wrap them
 * one for one. Buffers cross as views of the module's memory, not as copies, so the page sees the
 * caller's own bytes and must copy what it wants to keep after the call.
 */
#include "frontends/web/web_bridge.h"

#include <emscripten.h>

// Each call goes to the page object page.js hands the module when it makes it.
EM_JS(void, page_show_frame, (const std::uint8_t* rgba, int width, int height),
      { Module["page"].showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(int, page_frame_due, (), { return Module["page"].frameDue() ? 1 : 0; });
// The awaiting calls suspend the C++ stack until the page's promise settles, which lets the
// browser handle events meanwhile. The build must support such suspension, as Emscripten's
// Asyncify does.
EM_ASYNC_JS(void, page_wait_for_page, (), { await Module["page"].news(); });
EM_ASYNC_JS(void, page_breathe, (), { await Module["page"].breathe(); });
EM_JS(void, page_key_wait, (int index, double seconds), { Module["page"].keyWait(index, seconds); });
EM_JS(void, page_key_taken, (), { Module["page"].keyTaken(); });
// HEAP16 is indexed in 16-bit elements while the pointer counts bytes, hence the shift: address
// 1000 is element 500.
EM_JS(void, page_play, (const std::int16_t* samples, int count),
      { Module["page"].play(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });
EM_JS(int, page_audio_queued, (), { return Module["page"].audioQueued(); });
// The length is passed along, so the bytes need no terminating zero; the calls that use
// UTF8ToString do need one.
EM_JS(void, page_console, (const char* bytes, int count),
      { Module["page"].console(HEAPU8.subarray(bytes, bytes + count)); });
// Four bytes a pixel: a 320 by 200 picture spans 256000 bytes.
EM_JS(void, page_printed_page, (int index, const std::uint8_t* rgba, int width, int height),
      { Module["page"].printedPage(index, HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, page_printer_log, (const char* text), { Module["page"].printerLog(UTF8ToString(text)); });
EM_JS(void, page_run_ended, (int status, double seconds, const char* how),
      { Module["page"].runEnded(status, seconds, UTF8ToString(how)); });

namespace pc::web {

void show_frame(const std::uint8_t* rgba, int width, int height) { page_show_frame(rgba, width, height); }
bool frame_due() { return page_frame_due() != 0; }
void wait_for_page() { page_wait_for_page(); }
void breathe() { page_breathe(); }
void key_wait(int index, double seconds) { page_key_wait(index, seconds); }
void key_taken() { page_key_taken(); }
void play(const std::int16_t* samples, int count) { page_play(samples, count); }
int audio_queued() { return page_audio_queued(); }
void console(const char* bytes, int count) { page_console(bytes, count); }
void printed_page(int index, const std::uint8_t* rgba, int width, int height) {
    page_printed_page(index, rgba, width, height);
}
void printer_log(const char* text) { page_printer_log(text); }
void run_ended(int status, double seconds, const char* how) { page_run_ended(status, seconds, how); }

}  // namespace pc::web
