/*
 * Answers the machine's callbacks with key presses and snapshots. key_wanted() and key_polled()
 * share next_key_, so the script goes on in order whichever way the program asks for keys.
 * Snapshots go through take_snapshot(), which also renews last_screen_; before_mode_set() compares
 * with that and with the picture after_mode_set() kept. begin() has to run before the machine
 * does, so that the starting screen does not count as a change.
 */
#include "frontends/capture/headless.h"

#include <cstring>

#include "devices/display.h"
#include "frontends/capture/printable.h"
#include "frontends/keys/key_names.h"
#include "machine/machine.h"
#include "tables/video_modes.h"

namespace pc {

HeadlessFrontend::HeadlessFrontend(CaptureDirectory& capture, Settings settings)
    : capture_(capture), settings_(std::move(settings)) {}

void HeadlessFrontend::key_wanted(Machine& machine) {
    take_snapshot(machine, "key");
    // A key is about to be given, so the next stretch of polling is timed from its own first poll.
    polling_since_.reset();
    if (next_key_ >= settings_.keys.size()) {
        machine.keyboard.push(key_enter);
        return;
    }
    const ScriptedKey& key = settings_.keys[next_key_++];
    // A key of a later moment: the wait lasts until then.
    if (key.at_cycle && *key.at_cycle > machine.clock.cycles()) machine.spend(*key.at_cycle - machine.clock.cycles());
    machine.keyboard.push(key.word);
}

void HeadlessFrontend::key_polled(Machine& machine) {
    const std::uint64_t now = machine.clock.cycles();
    // Null once the script is used up; Enter then stands in, after the poll wait like any untimed
    // key.
    const ScriptedKey* next = next_key_ < settings_.keys.size() ? &settings_.keys[next_key_] : nullptr;
    bool due;
    if (next && next->at_cycle) {
        due = now >= *next->at_cycle;
    } else {
        // The first empty poll only starts the count: now minus itself is 0, so unless the poll
        // wait is 0 the key comes at a later poll.
        if (!polling_since_) polling_since_ = now;
        due = now - *polling_since_ >= settings_.poll_wait_cycles;
    }
    if (!due) return;
    take_snapshot(machine, "key");
    polling_since_.reset();
    machine.keyboard.push(next ? next->word : key_enter);
    if (next) ++next_key_;
}

// A screen the last mode set left as it is, but for registers that change
// nothing a person sees (a background set to the black it was), has nothing
// to show either.
void HeadlessFrontend::before_mode_set(Machine& machine) {
    // The plain comparison of bytes comes first, so the screen is rendered only when something
    // differs.
    if (!screen_changed(machine)) return;
    if (render_screen_indices(machine.video, machine.video.display_page).rows == picture_after_mode_set_) return;
    take_snapshot(machine, "mode");
}

void HeadlessFrontend::after_mode_set(Machine& machine) {
    picture_after_mode_set_ = render_screen_indices(machine.video, machine.video.display_page).rows;
}

void HeadlessFrontend::console_output(Machine& machine, std::uint8_t byte) {
    if (!settings_.echo_text) return;
    ModeInfo mode{};
    // A mode that mode_info() does not know is treated like a graphics mode: nothing is echoed.
    if (!mode_info(machine.video.kind(), machine.video.mode, mode) || mode.kind != ModeKind::text) return;
    echo_.put(byte);
}

void HeadlessFrontend::program_ended(Machine& machine) {
    if (settings_.echo_text) echo_.finish();
    take_snapshot(machine, "exit");
    std::fflush(stdout);
}

void HeadlessFrontend::take_snapshot(Machine& machine, const char* reason) {
    const CaptureDirectory::Snapshot taken = capture_.snapshot(machine, reason);
    // Done whatever snapshot() returned, so a screen left out as a repeat or over the limit counts
    // as seen too.
    remember_screen(machine);
    if (settings_.quiet) return;
    if (taken == CaptureDirectory::Snapshot::written) {
        const SnapshotRecord& shot = capture_.snapshots().back();
        std::fprintf(stderr, "%s/%s.png  %-4s at %8.3f s\n", printable(capture_.directory()).c_str(),
                     shot.stem.c_str(), reason, shot.seconds);
    } else if (taken == CaptureDirectory::Snapshot::over_limit && !told_limit_) {
        // Set once and not cleared, so the limit is told a single time.
        told_limit_ = true;
        std::fprintf(stderr, "%s: the limit of %zu screens is reached at %.3f s; later screens are not saved\n",
                     printable(capture_.directory()).c_str(), capture_.max_snapshots(), machine.clock.seconds());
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
    // The same parts in the same order as in screen_changed(): buffer, mode, colour select,
    // palette. If the two differed, every screen would look changed.
    last_screen_.assign(machine.video.buffer(), machine.video.buffer() + machine.video.buffer_size());
    last_screen_.push_back(machine.video.mode);
    last_screen_.push_back(machine.video.colour_select);
    last_screen_.insert(last_screen_.end(), machine.video.palette.begin(), machine.video.palette.end());
}

}  // namespace pc
