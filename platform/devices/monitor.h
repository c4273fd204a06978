// monitor.h - the adapter's picture as the monitor on the other end shows it.
//
//   Frame frame = render_monitor(machine.video, page, Monitor::composite);
//
// rgb is the colour display on the RGBI connector: display.h's frame. The
// others take the composite output. The adapter makes that signal from the
// same dots: at each half period of its 14.31818 MHz dot clock the dot's
// colour gives a level, a square wave at the 3.579545 MHz colour subcarrier
// for colours 1-6 (a phase for each), steady low for black and steady high
// for light grey, raised by the intensity bit. A 640-dot line thus holds one
// subcarrier cycle every four dots, a 320-dot line every two pixels.
//
//   composite  an NTSC colour monitor: luminance and chrominance parted by
//              filters a subcarrier period long, the chrominance demodulated
//              against the colour burst, YUV turned to RGB. With the mode
//              register's colour burst off (as the BIOS sets modes 5 and 6)
//              the monitor's colour killer leaves the luminance: greys.
//   green, amber, white
//              a monochrome composite monitor: the whole signal, as bright
//              as it is, in the phosphor's colour (P1 green, amber, P4 white).
//
// A pure function of the video memory and the registers. Depends on display.h.
//
// crt_look() is a look for the eye, never for the captured files: the gaps
// between the scan lines darkened and a little glow around what is lit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "devices/display.h"
#include "devices/video_adapter.h"

namespace pc {

enum class Monitor : std::uint8_t { rgb, composite, green, amber, white };

// "rgb", "composite", "green", "amber" or "white", and back.
std::optional<Monitor> monitor_named(std::string_view name);
const char* monitor_name(Monitor monitor);
// The names, "rgb|composite|green|amber|white".
const char* monitor_names();

// The composite signal's timing: samples at twice the dot clock, so eight to
// a subcarrier cycle and a phase step of 45 degrees.
namespace composite {
inline constexpr int samples_per_dot = 2;  // per 640-dot (14.31818 MHz) dot
inline constexpr int samples_per_cycle = 8;
// Levels, black 0 to white 1: the colour multiplexer's output and the
// intensity bit, summed.
inline constexpr double colour_level = 2.0 / 3.0;
inline constexpr double intensity_level = 1.0 / 3.0;
// Where each colour's square wave rises, in samples after the burst's
// (colour 6's) rise, for colours 0-7 (0 and 7 have none): each colour's NTSC
// hue rounded to the 45-degree steps the dot clock's two edges can make.
inline constexpr int colour_delay[8] = {0, 4, 7, 6, 2, 3, 0, 0};
// The monitor's colour control: the chroma a burst-sized wave gives, as a
// share of full scale.
inline constexpr double saturation = 0.35;
}  // namespace composite

// The mode register's colour-burst bit (bit 2 of port 3D8h clear).
bool colour_burst_on(const VideoAdapter& video);

Frame render_monitor(const VideoAdapter& video, std::uint8_t active_page, Monitor monitor);

// The same, from display.h's dots (what render_screen_indices gives).
Frame monitor_frame(const IndexedFrame& dots, bool colour_burst, Monitor monitor);

// The frame with scan lines (each line's second row dimmed) and a glow.
Frame crt_look(const Frame& frame);

}  // namespace pc
