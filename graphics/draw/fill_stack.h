// fill_stack.h - the fills' stacks of pending seed points (internal).
//
// A stack is a fixed 2048-byte area of 512 (row, column) entries, last in,
// first out. Where the areas live differs between builds, so each surface
// folder defines them (display/<surface>/fill_stacks.cpp): flood_fill_stack()
// and stroke_fill_stack() return the area each fill runs on.
//
// A push onto a full stack drops the entry and writes nothing: the fill then
// leaves that seed's run unvisited (unless another seed reaches it) rather
// than writing past its area.
#pragma once

#include <cstdint>

struct FillEntry {
    std::int16_t row;
    std::int16_t column;
};

struct FillStack {
    static constexpr std::uint16_t capacity = 512;

    FillEntry entries[capacity];
    std::uint16_t depth;  // entries in use

    // False, with nothing written, when the stack is full.
    bool push(std::int16_t row, std::int16_t column) {
        if (depth >= capacity) return false;
        entries[depth] = FillEntry{row, column};
        ++depth;
        return true;
    }
    // False when the stack is empty.
    bool pop(FillEntry& entry) {
        if (depth == 0) return false;
        --depth;
        entry = entries[depth];
        return true;
    }
};

static_assert(sizeof(FillStack::entries) == 2048, "a fill stack is a 2048-byte area");

FillStack& flood_fill_stack();
FillStack& stroke_fill_stack();
