// Keys a live frontend hands the program: scripted first, one per wait; typed
// keys beyond what the keyboard buffer holds are lost, as on the PC.
#include <gtest/gtest.h>

#include "frontends/keys/key_feed.h"
#include "machine/machine.h"

namespace {

TEST(KeyFeed, ScriptedKeysOnePerCallThenNone) {
    pc::Machine machine{pc::MachineConfig{}};
    pc::KeyFeed feed({0x1E61, 0x3062});
    EXPECT_TRUE(feed.deliver_scripted(machine.keyboard));
    EXPECT_EQ(machine.keyboard.size(), 1u);
    EXPECT_TRUE(feed.deliver_scripted(machine.keyboard));
    EXPECT_FALSE(feed.deliver_scripted(machine.keyboard));
    EXPECT_EQ(machine.keyboard.pop(), 0x1E61);
    EXPECT_EQ(machine.keyboard.pop(), 0x3062);
    EXPECT_TRUE(machine.keyboard.empty());
}

TEST(KeyFeed, TypedKeysFillTheBufferAndTheRestAreLost) {
    pc::Machine machine{pc::MachineConfig{}};
    pc::KeyFeed feed;
    EXPECT_FALSE(feed.any_typed());
    // Five keys already wait in the buffer; twenty more are typed.
    for (std::uint16_t key = 0; key < 5; ++key) machine.keyboard.push(static_cast<std::uint16_t>(0x0200 + key));
    for (std::uint16_t key = 0; key < 20; ++key) feed.typed(static_cast<std::uint16_t>(0x1000 + key));
    EXPECT_TRUE(feed.any_typed());
    feed.deliver_typed(machine.keyboard);
    EXPECT_FALSE(feed.any_typed());
    ASSERT_EQ(machine.keyboard.size(), pc::KeyBuffer::capacity);
    for (std::uint16_t key = 0; key < 5; ++key) EXPECT_EQ(machine.keyboard.pop(), 0x0200 + key);
    for (std::uint16_t key = 0; key < 10; ++key) EXPECT_EQ(machine.keyboard.pop(), 0x1000 + key);  // in the order typed
    EXPECT_TRUE(machine.keyboard.empty());
}

}  // namespace
