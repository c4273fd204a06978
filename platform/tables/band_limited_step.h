// band_limited_step.h - the speaker synthesis's band-limited step, as a table.
//
//   const float* left = band_limited_step::row(phase);   // phase 0 .. phases
//
// A change of level drawn without aliasing: the step rises from 0 to 1 over
// the 2 * half_width samples around the change (the integral of a windowed
// sinc that passes up to about 20 kHz at 48 kHz and stops from the Nyquist
// frequency up). Row p, tap k is the step at sample k - (half_width - 1)
// after a change p / phases of a sample after a sample point; a change
// between two rows mixes them. The table is made by
// tools/step_table/make_step_table and compiled in (band_limited_step.cpp).
#pragma once

#include <array>
#include <cstddef>

namespace pc::band_limited_step {

inline constexpr int half_width = 32;
inline constexpr int taps = 2 * half_width;
inline constexpr int phases = 512;

extern const std::array<float, (phases + 1) * taps> rows;

inline const float* row(int phase) { return rows.data() + static_cast<std::size_t>(phase) * taps; }

}  // namespace pc::band_limited_step
