// turtle_moves.h - the turtle pages' moves written as the page reads them:
// R n (turn right), L n (turn left), C k (pen colour), F n (forward), D n (delay).
//
//   constexpr TurtleMove figures[] = {R(150), C(1), F(50), D(500)};
//   run_turtle_moves(figures);
//
// Shared by both demonstrations' turtle pages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/sound/tones.h"
#include "graphics/turtle/turtle.h"

enum class TurtleCommand : std::uint8_t { right, left, colour, forward, pause };

struct TurtleMove {
    TurtleCommand command;
    std::int16_t amount;
};

constexpr TurtleMove R(std::int16_t n) { return {TurtleCommand::right, n}; }
constexpr TurtleMove L(std::int16_t n) { return {TurtleCommand::left, n}; }
constexpr TurtleMove C(std::int16_t k) { return {TurtleCommand::colour, k}; }
constexpr TurtleMove F(std::int16_t n) { return {TurtleCommand::forward, n}; }
constexpr TurtleMove D(std::int16_t n) { return {TurtleCommand::pause, n}; }

template <std::size_t N>
void run_turtle_moves(const TurtleMove (&moves)[N]) {
    for (const TurtleMove& m : moves) {
        switch (m.command) {
            case TurtleCommand::right: turtle_right(m.amount); break;
            case TurtleCommand::left: turtle_left(m.amount); break;
            case TurtleCommand::colour: turtle_color(m.amount); break;
            case TurtleCommand::forward: turtle_forward(m.amount); break;
            case TurtleCommand::pause: delay(static_cast<std::uint16_t>(m.amount)); break;
        }
    }
}
