// How fast a printed sheet is made: a page full of text struck (each strike
// lays its ink) and rendered, as the graphics printer's wires strike it and
// as the daisy wheel's typeface does; and packed for its PNG file and PDF page.
//
//   build/benchmarks/paper_benchmark
#include <benchmark/benchmark.h>

#include <cstdint>

#include "devices/paper.h"
#include "frontends/capture/packed_picture.h"

namespace {

// `lines` lines of 80 characters from the top, as a test page fills a sheet (60) or a third of one (20).
pc::Paper full_page(pc::Pen pen, double column_pitch, double row_pitch, int lines = 60) {
    pc::Paper paper(0.75);
    for (int line = 0; line < lines; ++line) {
        for (int column = 0; column < 80; ++column) {
            const auto code = static_cast<std::uint8_t>(33 + (line * 80 + column) % 94);
            paper.strike({code, pc::glyph_rows(code), 0.25 + column * 0.1, 0.5 + line / 6.0, column_pitch, row_pitch, pen});
        }
    }
    paper.note(0.1, 0.2, "a note in the margin");
    return paper;
}

void BM_SheetOfDots(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(full_page(pc::Pen::dots, 1.0 / 80, 1.0 / 72).render_finished(0));
}
BENCHMARK(BM_SheetOfDots)->Unit(benchmark::kMillisecond);

void BM_SheetOfType(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(full_page(pc::Pen::smooth, 1.0 / 120, 1.0 / 48).render_finished(0));
}
BENCHMARK(BM_SheetOfType)->Unit(benchmark::kMillisecond);

void BM_SheetPacked(benchmark::State& state) {
    const pc::FinishedSheet sheet = full_page(pc::Pen::dots, 1.0 / 80, 1.0 / 72).render_finished(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pc::pack_picture(pc::Paper::pixel_width, sheet.palette, sheet.rows, sheet.row_at));
    }
}
BENCHMARK(BM_SheetPacked)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThirdOfASheetPacked(benchmark::State& state) {
    const pc::FinishedSheet sheet = full_page(pc::Pen::dots, 1.0 / 80, 1.0 / 72, 20).render_finished(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pc::pack_picture(pc::Paper::pixel_width, sheet.palette, sheet.rows, sheet.row_at));
    }
}
BENCHMARK(BM_ThirdOfASheetPacked)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
