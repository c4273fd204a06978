// daisy_wheel.h - a daisy-wheel printer with the Diablo 630 command set.
//
// Each character is struck as it arrives, from a 10-pitch wheel whose type
// stays the same size whatever the spacing. The carriage moves by the
// horizontal motion index (HMI, 1/120 inch a character: ESC US n sets n/120,
// ESC S the default 12/120), the paper by the vertical motion index (VMI,
// 1/48 inch: ESC RS n sets n/48, default 8/48, six lines an inch).
//
//   CR            to the left margin        LF        paper on one line, no return
//   ESC LF        paper back one line       FF        to the top of the next form
//   ESC U / ESC D half a line on / back     BS, HT    back one character; next tab stop
//   ESC 9         left margin here          ESC 1, 2, 8  set a tab here, clear all, clear here
//   ESC E / ESC R underline on / off        ESC O, ESC W, ESC &  bold, shadow, both off
//   ESC FF n      form length n lines       ESC 5 / ESC 6  print forwards / backwards
//   ESC CR P      reset                     ESC /, ESC \, ESC EM: no change to the page
//
// The paper comes back at most reverse_reach behind the farthest it has gone,
// so the sheets above that leave the printer as the job goes.
//
// Shadow strikes each character twice, 1/120 inch apart; bold three times.
// Characters 20h-7Eh are on the wheel; other bytes are ignored and logged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/paper.h"
#include "devices/printer.h"

namespace pc {

class DaisyWheel : public PrinterModel {
public:
    static constexpr int across_per_inch = 120;
    static constexpr int down_per_inch = 48;
    static constexpr int default_hmi = 12;        // 10 characters per inch
    static constexpr int default_vmi = 8;         // 6 lines per inch
    static constexpr int default_form_lines = 66;  // 11 inches
    static constexpr int carriage_width = 1584;   // 13.2 inches of travel
    static constexpr int reverse_reach = 528;     // 11 inches: the paper comes back no further
    // Where carriage position 0 and the first line lie on the sheet, in inches.
    static constexpr double left_edge = 1.0;
    static constexpr double top_of_form = 0.5;

    DaisyWheel();

    void receive(std::uint8_t byte) override;
    const Paper& finish() override;
    std::optional<FinishedSheet> take_finished_sheet() override { return paper_.take_finished_sheet(); }

    const Paper& paper() const override { return paper_; }
    int carriage_position() const { return x_; }  // 1/120 inch from position 0
    int paper_position() const { return y_; }     // 1/48 inch from the first line
    int hmi() const { return hmi_; }
    int vmi() const { return vmi_; }
    int left_margin() const { return left_margin_; }
    int form_length() const { return form_length_; }  // 1/48 inch

private:
    void reset();
    void strike_character(std::uint8_t code);
    void move_carriage(int amount);
    void move_paper(int to);
    void tab();
    void escape_command(std::uint8_t code);
    void parameter(std::uint8_t n);
    void ignored(const char* what, std::uint8_t code);

    Paper paper_;
    int x_ = 0;
    int y_ = 0;
    int farthest_ = 0;  // the farthest paper position fed
    int hmi_ = default_hmi;
    int vmi_ = default_vmi;
    int left_margin_ = 0;
    int form_length_ = default_form_lines * default_vmi;
    int form_top_ = 0;  // paper position of the current form's top
    bool underline_ = false;
    bool bold_ = false;
    bool shadow_ = false;
    bool backward_ = false;
    std::vector<int> tab_stops_;  // carriage positions, rising

    enum class Escape : std::uint8_t { none, code, after_cr, parameter };
    Escape escape_ = Escape::none;
    std::uint8_t command_ = 0;
};

}  // namespace pc
