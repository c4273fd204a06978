// tone_analysis.h - what frequencies a stretch of rendered audio holds, for tests.
//
//   const Spectrum s = spectrum_of(samples, 4800, 16384, 48000);
//   EXPECT_NEAR(s.peak_hz(), 440.0, s.bin_hz);
//
// A Blackman-Harris window (side lobes under -92 dB) and a radix-2 FFT; each
// bin holds the amplitude of a sine at that frequency, in sample units.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

struct Spectrum {
    double bin_hz = 0.0;
    std::vector<double> amplitude;  // bins 0 to length / 2

    std::size_t peak_bin() const {
        std::size_t best = 1;
        for (std::size_t i = 1; i < amplitude.size(); ++i) {
            if (amplitude[i] > amplitude[best]) best = i;
        }
        return best;
    }
    double peak_hz() const { return static_cast<double>(peak_bin()) * bin_hz; }

    // The strongest frequency at or above `lowest_hz`, placed between bins by
    // a parabola through the peak's log amplitude and its neighbours' (with
    // the spectrum zero-padded four times or more, within a hundredth of a bin).
    double refined_peak_hz(double lowest_hz = 0.0) const {
        std::size_t best = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(lowest_hz / bin_hz)));
        for (std::size_t i = best; i + 1 < amplitude.size(); ++i) {
            if (amplitude[i] > amplitude[best]) best = i;
        }
        if (best + 1 >= amplitude.size()) return static_cast<double>(best) * bin_hz;
        const double a = std::log(amplitude[best - 1] + 1e-12), b = std::log(amplitude[best] + 1e-12),
                     c = std::log(amplitude[best + 1] + 1e-12);
        const double denominator = a - 2.0 * b + c;
        const double offset = denominator == 0.0 ? 0.0 : 0.5 * (a - c) / denominator;
        return (static_cast<double>(best) + offset) * bin_hz;
    }
};

// `length` samples from `from` on; `length` must be a power of two. With
// `windowed` below `length`, only the first `windowed` samples are taken and
// the rest is zero padding, for a finer grid of bins.
inline Spectrum spectrum_of(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t length,
                            double sample_rate, std::size_t windowed = 0) {
    if (windowed == 0 || windowed > length) windowed = length;
    std::vector<std::complex<double>> x(length);
    double window_sum = 0.0;
    for (std::size_t i = 0; i < windowed; ++i) {
        const double phase = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(windowed);
        const double w = 0.35875 - 0.48829 * std::cos(phase) + 0.14128 * std::cos(2 * phase) -
                         0.01168 * std::cos(3 * phase);
        window_sum += w;
        x[i] = from + i < samples.size() ? w * samples[from + i] : 0.0;
    }
    // Iterative radix-2 FFT.
    for (std::size_t i = 1, j = 0; i < length; ++i) {
        std::size_t bit = length >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t size = 2; size <= length; size <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(size));
        for (std::size_t start = 0; start < length; start += size) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < size / 2; ++k) {
                const std::complex<double> a = x[start + k];
                const std::complex<double> b = x[start + k + size / 2] * w;
                x[start + k] = a + b;
                x[start + k + size / 2] = a - b;
                w *= turn;
            }
        }
    }
    Spectrum s;
    s.bin_hz = sample_rate / static_cast<double>(length);
    s.amplitude.resize(length / 2 + 1);
    for (std::size_t i = 0; i <= length / 2; ++i) s.amplitude[i] = 2.0 * std::abs(x[i]) / window_sum;
    return s;
}

inline double decibels(double ratio) { return 20.0 * std::log10(ratio); }
