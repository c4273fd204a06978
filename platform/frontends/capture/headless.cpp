#include "frontends/capture/headless.h"

#include <cstring>

#include "frontends/keys/key_names.h"
#include "machine/machine.h"
#include "tables/video_modes.h"

namespace pc {

HeadlessFrontend::HeadlessFrontend(CaptureDirectory& capture, Settings settings)
    : capture_(capture), settings_(std::move(settings)) {}

void HeadlessFrontend::key_wanted(Machine& machine) {
    take_snapshot(machine, "key");
    const std::uint16_t key = next_key_ < settings_.keys.size() ? settings_.keys[next_key_++] : key_enter;
    machine.keyboard.push(key);
}

void HeadlessFrontend::before_mode_set(Machine& machine) {
    if (screen_changed(machine)) take_snapshot(machine, "mode");
}

void HeadlessFrontend::console_output(Machine& machine, std::uint8_t byte) {
    if (!settings_.echo_text) return;
    ModeInfo mode{};
    if (!mode_info(machine.video.kind(), machine.video.mode, mode) || mode.kind != ModeKind::text) return;
    echo_.put(byte);
}

void HeadlessFrontend::program_ended(Machine& machine) {
    if (settings_.echo_text) echo_.finish();
    take_snapshot(machine, "exit");
    std::fflush(stdout);
}

void HeadlessFrontend::take_snapshot(Machine& machine, const char* reason) {
    const SnapshotRecord& shot = capture_.snapshot(machine, reason);
    remember_screen(machine);
    if (!settings_.quiet) {
        std::fprintf(stderr, "%s/%s.png  %-4s at %8.3f s\n", capture_.directory().c_str(), shot.stem.c_str(),
                     reason, shot.seconds);
    }
}

// The screen as a person sees it: the buffer and what decides its colours.
bool HeadlessFrontend::screen_changed(const Machine& machine) const {
    std::vector<std::uint8_t> now;
    now.reserve(machine.video.buffer_size() + 20);
    now.insert(now.end(), machine.video.buffer(), machine.video.buffer() + machine.video.buffer_size());
    now.push_back(machine.video.mode);
    now.push_back(machine.video.colour_select);
    now.insert(now.end(), machine.video.palette.begin(), machine.video.palette.end());
    return now != last_screen_;
}

void HeadlessFrontend::remember_screen(const Machine& machine) {
    last_screen_.assign(machine.video.buffer(), machine.video.buffer() + machine.video.buffer_size());
    last_screen_.push_back(machine.video.mode);
    last_screen_.push_back(machine.video.colour_select);
    last_screen_.insert(last_screen_.end(), machine.video.palette.begin(), machine.video.palette.end());
}

}  // namespace pc
