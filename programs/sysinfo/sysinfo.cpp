// The screen, line by line. %d shows a 16-bit word as signed and %x in
// lower-case hexadecimal, as a 16-bit int shows them on the PC.
#include "programs/sysinfo/sysinfo.h"

#include <cstdint>

#include "pc/pc.h"
#include "utility/base_services.h"
#include "utility/equipment.h"

void sysinfo_main() {
    clear_screen();
    beep();
    pc::printf("\n\n\nThis program will read various information concerning your\n");
    pc::printf("computer and display it on the screen using functions from\n");
    pc::printf("the Talvane #1 library.\n\n\n\n\n");

    const std::uint16_t equipment = get_equipment();
    pc::printf("The equipment status is %d decimal or %x hex\n\n", static_cast<std::int16_t>(equipment),
               static_cast<unsigned>(equipment));

    const std::int16_t kilobytes = read_memory_size();
    pc::printf("There are %d Kilobytes of memory installed\n", kilobytes);

    const std::uint8_t model = get_model_byte();
    pc::printf("The model code number is %d decimal or %x hex\n", model, static_cast<unsigned>(model));
}
