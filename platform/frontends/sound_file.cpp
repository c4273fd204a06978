/*
 * Renders the speaker's events into samples, builds the complete WAV file in memory and writes it
 * with one call.
 */
#include "frontends/sound_file.h"

#include <cstdint>
#include <vector>

#include "devices/speaker_audio.h"
#include "frontends/capture.h"
#include "machine/machine.h"

namespace pc {

namespace {

// Puts the low byte first, as WAV requires, whatever the host's byte order: 0x1234 goes out as 34
// 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

void write_sound_file(Machine& machine, const std::string& path) {
    const std::vector<std::int16_t> samples =
        render_speaker(machine.speaker.events(), machine.clock.cycles(), audio_sample_rate);
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> file;
    file.reserve(44 + data_bytes);
    for (char c : {'R', 'I', 'F', 'F'}) file.push_back(static_cast<std::uint8_t>(c));
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    put32(file, 36 + data_bytes);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) file.push_back(static_cast<std::uint8_t>(c));
    // The length of the PCM format fields that follow.
    put32(file, 16);
    put16(file, 1);  // PCM
    put16(file, 1);  // mono
    put32(file, audio_sample_rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; one channel of 16 bits
    // makes a frame 2 bytes.
    put32(file, audio_sample_rate * 2);
    put16(file, 2);
    put16(file, 16);
    for (char c : {'d', 'a', 't', 'a'}) file.push_back(static_cast<std::uint8_t>(c));
    put32(file, data_bytes);
    for (std::int16_t sample : samples) put16(file, static_cast<std::uint16_t>(sample));
    write_file(path, file.data(), file.size());
}

}  // namespace pc
