// drawing_fixture.h - a fresh machine with a cleared graphics screen and the
// library's globals reset, plus ways to read back what a drawing did:
// pixel sets, text pictures of a window, and the order of pixel writes.
//
// Build-neutral: everything is read back with read_pixel, so the same tests
// run against either display surface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/video_services.h"
#include "graphics/turtle/turtle.h"
#include "support/fresh_machine.h"

using Pixel = std::pair<int, int>;  // (row, column)

class DrawingTest : public FreshMachine {
protected:
    void SetUp() override {
        DrawState = {};
        TurtleState = {};
        clear_screen();
    }

    // A cleared screen in this build's graphics mode.
    void clear_screen() { set_video_mode(machine.video.kind() == pc::VideoKind::tandy ? 9 : 4); }

    static std::uint16_t pixel(int row, int column) {
        return read_pixel(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
    }

    // Every pixel of the screen that is not colour 0.
    static std::set<Pixel> lit_pixels() {
        std::set<Pixel> found;
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 320; ++column) {
                if (pixel(row, column) != 0) found.insert({row, column});
            }
        }
        return found;
    }

    static std::set<Pixel> pixels_of(std::uint16_t colour) {
        std::set<Pixel> found;
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 320; ++column) {
                if (pixel(row, column) == colour) found.insert({row, column});
            }
        }
        return found;
    }

    // Rows top to bottom of the window, one character a pixel: '.' for
    // colour 0, else the colour's digit.
    static std::vector<std::string> picture(int top, int left, int bottom, int right) {
        std::vector<std::string> rows;
        for (int row = top; row <= bottom; ++row) {
            std::string line;
            for (int column = left; column <= right; ++column) {
                const std::uint16_t colour = pixel(row, column);
                line += colour == 0 ? '.' : static_cast<char>('0' + colour);
            }
            rows.push_back(line);
        }
        return rows;
    }

    // The whole screen's colours, row by row.
    static std::vector<std::uint16_t> screen_pixels() {
        std::vector<std::uint16_t> all;
        all.reserve(64000);
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 320; ++column) all.push_back(pixel(row, column));
        }
        return all;
    }
};

// Records, while it lives, the order in which pixels of a window change.
// The machine tells it after every memory access; it compares the window
// with its last look and notes each pixel that changed. A pixel written
// with the colour it already had is not seen, so draw on a clear window.
class WriteOrder : public pc::Frontend {
public:
    WriteOrder(pc::Machine& machine, int top, int left, int bottom, int right)
        : machine_(machine), previous_(machine.frontend()), top_(top), left_(left), bottom_(bottom), right_(right) {
        busy_ = true;
        for (int row = top_; row <= bottom_; ++row) {
            for (int column = left_; column <= right_; ++column) last_.push_back(read(row, column));
        }
        busy_ = false;
        machine_.set_frontend(this);
        machine_.set_poll_interval(1);
    }
    ~WriteOrder() override {
        machine_.set_poll_interval(0);
        machine_.set_frontend(previous_);
    }
    WriteOrder(const WriteOrder&) = delete;
    WriteOrder& operator=(const WriteOrder&) = delete;

    void key_wanted(pc::Machine& machine) override { machine.keyboard.push(0x1C0D); }
    void time_passed(pc::Machine&) override {
        if (busy_) return;  // our own reads come back here
        busy_ = true;
        std::size_t i = 0;
        for (int row = top_; row <= bottom_; ++row) {
            for (int column = left_; column <= right_; ++column, ++i) {
                const std::uint16_t now = read(row, column);
                if (now != last_[i]) {
                    last_[i] = now;
                    order.push_back({row, column});
                }
            }
        }
        busy_ = false;
    }

    std::vector<Pixel> order;

private:
    static std::uint16_t read(int row, int column) {
        return read_pixel(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
    }

    pc::Machine& machine_;
    pc::Frontend* previous_;
    int top_, left_, bottom_, right_;
    std::vector<std::uint16_t> last_;
    bool busy_ = false;
};
