// What the library's per-pixel drawing path costs, against writing the same
// bytes of the same screen buffer directly.
//
//   build/benchmarks/drawing_benchmark
//
// Each drawing has three rows:
//   <drawing>/library   the library call (every pixel: address, read, mask, write)
//   <drawing>/poke      the bytes the call changes, each stored once with its
//                       final value through pc::poke (the same path into the
//                       virtual PC's memory, clock and frontend poll included)
//   <drawing>/adapter   the same bytes stored straight into the video adapter
// The counter "bytes" is the number of screen bytes the drawing changes. The
// ratio library / poke is the cost of drawing pixel by pixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/display/video_services.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "machine/machine.h"

namespace {

using Drawing = std::function<void()>;

struct Bench {
    std::unique_ptr<pc::Machine> machine = std::make_unique<pc::Machine>(pc::MachineConfig{});
    pc::MachineScope scope{*machine};
    Bench() { set_video_mode(4); }
};

// The (offset, final value) of every byte a drawing changes on a cleared screen.
std::vector<std::pair<std::uint16_t, std::uint8_t>> bytes_changed_by(const Drawing& draw) {
    Bench bench;
    const std::vector<std::uint8_t> before(bench.machine->video.buffer(), bench.machine->video.buffer() + 0x4000);
    draw();
    std::vector<std::pair<std::uint16_t, std::uint8_t>> changed;
    for (std::uint16_t offset = 0; offset < 0x4000; ++offset) {
        const std::uint8_t now = bench.machine->video.read(offset);
        if (now != before[offset]) changed.emplace_back(offset, now);
    }
    return changed;
}

// A fan of 32 lines from the middle of the screen to points around its edge.
void line_fan() {
    for (int i = 0; i < 16; ++i) {
        draw_line(100, 160, 0, static_cast<std::int16_t>(i * 21), 3);
        draw_line(100, 160, 199, static_cast<std::int16_t>(319 - i * 21), 2);
    }
}

void boxes() {
    draw_filled_box(10, 10, 110, 150, 1);
    draw_filled_box(60, 170, 190, 310, 2);
}

void circle() { draw_ellipse(100, 160, 90, 1, 1, 3); }

// Fills the whole screen; alternating the fill colour with a border colour
// that is never on the screen makes every call paint all 64000 pixels.
void full_fill(std::uint16_t& parity) {
    parity ^= 1;
    flood_fill(100, 160, parity ? 1 : 2, 3);
}

void run_library(benchmark::State& state, const Drawing& draw, std::size_t bytes) {
    Bench bench;
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void run_poke(benchmark::State& state, const std::vector<std::pair<std::uint16_t, std::uint8_t>>& bytes) {
    Bench bench;
    for (auto _ : state) {
        for (const auto& [offset, value] : bytes) pc::poke(0xB800, offset, value);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void run_adapter(benchmark::State& state, const std::vector<std::pair<std::uint16_t, std::uint8_t>>& bytes) {
    Bench bench;
    pc::VideoAdapter& video = bench.machine->video;
    for (auto _ : state) {
        for (const auto& [offset, value] : bytes) video.write(offset, value);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void register_drawing(const char* name, const Drawing& draw) {
    const auto bytes = std::make_shared<std::vector<std::pair<std::uint16_t, std::uint8_t>>>(bytes_changed_by(draw));
    const std::string base = name;
    benchmark::RegisterBenchmark((base + "/library").c_str(),
                                 [draw, bytes](benchmark::State& s) { run_library(s, draw, bytes->size()); });
    benchmark::RegisterBenchmark((base + "/poke").c_str(), [bytes](benchmark::State& s) { run_poke(s, *bytes); });
    benchmark::RegisterBenchmark((base + "/adapter").c_str(),
                                 [bytes](benchmark::State& s) { run_adapter(s, *bytes); });
}

}  // namespace

int main(int argc, char** argv) {
    register_drawing("LineFan32", line_fan);
    register_drawing("FilledBoxes", boxes);
    register_drawing("Circle90", circle);
    // The fill's bytes: every byte of both banks' 8000 displayed bytes, colour 1 or 2.
    auto parity = std::make_shared<std::uint16_t>(0);
    register_drawing("FullScreenFill", [parity] { full_fill(*parity); });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
