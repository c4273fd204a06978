// A first program: a box, a word in the fancy font, a line to the printer
// and the equipment word on the screen; in four colours on the CGA, in
// sixteen on the Tandy 1000 (the build says which).
#include "graphics/talvane.h"
#include "pc/pc.h"
#include "utility/talvane1.h"

void program_main() {
#if TALVANE_TANDY
    set_video_mode(9);
#else
    set_video_mode(4);
#endif
    draw_bordered_box(10, 10, 60, 150, 3, 1);
    const char* word = "Hello";
    for (std::int16_t i = 0; word[i] != '\0'; ++i) draw_fancy_char(word[i], 20, static_cast<std::int16_t>(30 + 18 * i), 2);
    print_string("Hello from outside the tree\n");
    get_key();
#if !TALVANE_TANDY  // the Tandy 1000 keeps its sixteen colours to the end
    set_video_mode(3);
#endif
    pc::printf("equipment %x\n", static_cast<unsigned>(get_equipment()));
}
