// The base services: one BIOS or DOS call each, results passed on unchanged.
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/printer_models.h"
#include "support/fresh_machine.h"
#include "utility/base_services.h"

namespace {

class BaseServices : public FreshMachine {};

// Calls the service before and after a printer is attached, so the status reflects the attachment
// while the byte record covers every call.
TEST_F(BaseServices, PrinterOutSendsTheLowByteAndReturnsTheStatus) {
    EXPECT_EQ(printer_out(0x141), pc::ParallelPort::status_offline);  // nothing attached
    machine.printer.attach(pc::make_printer_model(pc::PrinterKind::ibm));
    EXPECT_EQ(printer_out(0x42), pc::ParallelPort::status_ready);
    EXPECT_EQ(printer_out(-1), pc::ParallelPort::status_ready);
    // The port records a byte even with no printer attached, and attaching one keeps the record.
    // Only the low byte goes out: 0x141 leaves 41h, and -1, which is FFFFh in 16 bits, leaves FFh.
    EXPECT_EQ(machine.printer.bytes(), (std::vector<std::uint8_t>{0x41, 0x42, 0xFF}));
}

// Uses no fixture, because the configuration has to be filled in before its machine is built. The
// services take no machine argument, so the scope has to be in place before they are called.
TEST(BaseServicesConfig, EquipmentMemoryAndModelByteComeFromTheMachine) {
    pc::MachineConfig config;
    config.equipment = 0xC2C1;
    config.memory_kb = 256;
    config.model_byte = 0xFD;
    pc::Machine machine(config);
    pc::MachineScope scope(machine);
    // The literal is the int 49857, so the result must come back unsigned; the same bits as a
    // signed 16-bit value would be -15679 and fail.
    EXPECT_EQ(get_equipment(), 0xC2C1);
    EXPECT_EQ(get_memory_size(), 256);
    EXPECT_EQ(get_model_byte(), 0xFD);
}

TEST_F(BaseServices, KeyPeekLeavesTheKeyForKeyRead) {
    machine.keyboard.push(0x1E61);
    // A key word holds the scan code in its high byte (1Eh) and the character in its low byte
    // (61h, 'a'). Peeking twice shows that the first peek took nothing out of the buffer.
    EXPECT_EQ(key_peek(), 0x1E61);
    EXPECT_EQ(key_peek(), 0x1E61);
    EXPECT_EQ(key_read(), 0x1E61);
    EXPECT_TRUE(machine.keyboard.empty());
    // The buffer is empty here, so this read has to ask the frontend. One wait in total also
    // proves that the earlier read was served from the buffer.
    frontend.keys_to_press = {0x011B};  // key_read waits for the next key
    EXPECT_EQ(key_read(), 0x011B);
    EXPECT_EQ(frontend.key_waits, 1);
}

TEST_F(BaseServices, ReadConsoleKeyGivesOneByteAndSplitsExtendedKeys) {
    frontend.keys_to_press = {0xE0FF, 0x4800, 0x1E61};  // a byte FFh, cursor up, 'a'
    // Three keys take four reads. E0FFh has a nonzero low byte and gives 255, not -1; 4800h has a
    // zero low byte, so it gives 0 and then its scan code 48h on the next call; 1E61h gives just
    // 61h.
    const std::int16_t expected[] = {0xFF, 0x00, 0x48, 0x61};
    for (std::int16_t value : expected) EXPECT_EQ(read_console_key(), value);
}

TEST_F(BaseServices, ClearScreenClearsTheTextScreenInItsMode) {
    pc::printf("some text");
    // Stops the test unless text really reached the screen; on a blank screen the check for a
    // space below would prove nothing.
    ASSERT_EQ(video_byte(0), 's');
    // The result packs the column count above the mode: 50h is 80 columns, 03h is mode 3. The
    // graphics test's 0x2804 is 40 columns in mode 4 in the same way.
    EXPECT_EQ(clear_screen(), 0x5003);
    EXPECT_EQ(machine.video.mode, 3);
    EXPECT_EQ(video_byte(0), ' ');
    EXPECT_EQ(machine.bios_data.cursor_column(0), 0);
}

TEST_F(BaseServices, ClearScreenInGraphicsModeStaysThere) {
    pc::Registers in, out;
    in.ax.x = 0x0004;
    pc::int86(0x10, in, out);
    // Puts a nonzero byte in video memory, so the all-zero comparison fails if the clear does
    // nothing.
    machine.video.write(0x100, 0xFF);
    EXPECT_EQ(clear_screen(), 0x2804);
    EXPECT_EQ(machine.video.mode, 4);
    EXPECT_EQ(screen_copy(), std::vector<std::uint8_t>(machine.video.buffer_size(), 0));
}

TEST_F(BaseServices, BeepSoundsTheBellAndPrintsNothing) {
    // Logging must be on before the beep, or the search for the speaker's port write below has
    // nothing to look at.
    machine.log_ports = true;
    const std::vector<std::uint8_t> before = screen_copy();
    beep();
    EXPECT_TRUE(changed_bytes(before).empty());
    EXPECT_EQ(machine.bios_data.cursor_column(0), 0);
    EXPECT_EQ(machine.console, std::vector<std::uint8_t>{0x07});
    // The speaker was gated on: timer channel 2 and port 61h bits 0-1.
    const bool gated = std::any_of(machine.port_log.begin(), machine.port_log.end(), [](const pc::PortAccess& a) {
        // Both low bits must be set in one write. Reads of the port are passed over, since they
        // switch nothing on.
        return a.output && a.port == 0x61 && (a.value & 0x03) == 0x03;
    });
    EXPECT_TRUE(gated);
}

}  // namespace
