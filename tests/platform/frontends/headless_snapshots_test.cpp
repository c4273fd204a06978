// When the headless frontend takes a snapshot at a mode set: only of a screen
// that shows something the mode set before did not leave.
#include <gtest/gtest.h>

#include <string>

#include "frontends/capture/capture.h"
#include "frontends/capture/headless.h"
#include "machine/machine.h"
#include "support/program_run.h"
#include "support/video_bios_calls.h"

namespace {

TEST(HeadlessSnapshots, AModeSetTakesNoSnapshotOfWhatTheModeSetBeforeLeft) {
    const std::filesystem::path dir = scratch_dir("headless-mode-sets");
    pc::Machine machine{pc::MachineConfig{}};
    pc::CaptureDirectory capture(dir.string());
    pc::HeadlessFrontend::Settings settings;
    settings.quiet = true;
    settings.echo_text = false;
    pc::HeadlessFrontend headless(capture, settings);
    headless.begin(machine);
    machine.set_frontend(&headless);
    {
        pc::MachineScope scope(machine);
        set_mode(4);                            // the text screen DOS left is blank: nothing to show
        pc::poke(0xB800, 0, 0xC0);              // a dot
        set_mode(5);                            // 1: the dot
        call_interrupt(0x10, 0x0B00, 0x0000);   // a black background where it was black
        set_mode(4);                            // nothing a person would see changed
        set_mode(4);
        call_interrupt(0x10, 0x0B00, 0x0001);   // a blue background
        set_mode(3);                            // 2: the blue screen
        call_interrupt(0x16, 0x0000);           // 3: the key wait, whatever changed
    }
    std::string reasons;
    for (const pc::SnapshotRecord& shot : capture.snapshots()) reasons += shot.reason + " ";
    EXPECT_EQ(reasons, "mode mode key ");
    ASSERT_EQ(capture.snapshots().size(), 3u);
    EXPECT_EQ(capture.snapshots()[0].mode, 4);  // taken before the mode set clears the screen
    EXPECT_EQ(capture.snapshots()[1].mode, 4);
    capture.finish(machine, "test", "to the end");
}

}  // namespace
