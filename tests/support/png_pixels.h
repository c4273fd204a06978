// png_pixels.h - a PNG file's pixels, to compare pictures by what they show.
//
//   EXPECT_TRUE(same_picture(dir / "screenshot-001.png", out / "001-key.png"));
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// The pixels of a PNG file as 0xRRGGBB, or nothing.
inline std::optional<std::vector<std::uint32_t>> read_png(const std::filesystem::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Set between the two libpng calls: a palette or grey file is converted to three bytes a
    // pixel, and PNG_IMAGE_SIZE reckons by this format.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
    // Written only after a full read; on failure the caller's values stay as they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Red is the high byte: bytes 255, 128, 0 give 0xFF8000.
        pixels[i] = static_cast<std::uint32_t>(bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2]);
    }
    return pixels;
}

// False when either file cannot be read, even if both fail. Sizes are compared because 2 x 3 and 3
// x 2 pictures can hold equal pixel lists.
inline bool same_picture(const std::filesystem::path& a, const std::filesystem::path& b) {
    int width_a = 0, height_a = 0, width_b = 0, height_b = 0;
    const auto pixels_a = read_png(a, width_a, height_a);
    const auto pixels_b = read_png(b, width_b, height_b);
    return pixels_a && pixels_b && width_a == width_b && height_a == height_b && *pixels_a == *pixels_b;
}
