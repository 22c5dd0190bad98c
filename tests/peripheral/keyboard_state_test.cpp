// Keyboard state from buffered events: lists, state bits, modifiers, repeat and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard_state.h"

namespace {

// Feeds made-up key events to the keyboard state and checks what each update leaves behind, with
// no device or window involved. The tests go through a helper that applies a batch of events and
// then ends the update, so one call stands for one frame. The state carries held keys and repeat
// timing from frame to frame, while the pushed and released lists describe the latest frame only.
// Text is derived from that state afterwards, so it has to be read before the next update.
constexpr u8 kA = 0x1E, kLeftShift = 0x2A, kLeftCtrl = 0x1D, kRightShift = 0x36;

// An empty list is a frame without events, not a skipped one: pushed and released marks still
// expire and repeat timing still advances.
void update(KeyboardState& s, std::vector<KeyEvent> events) {
    keyboardApplyEvents(s, events.data(), static_cast<u32>(events.size()));
    keyboardEndUpdate(s);
}

// The result is cut at the returned length, not at the terminator, so a length that is too large
// shows up as stray 'x' characters.
std::string text(const KeyboardState& s, u32 size = 64) {
    std::vector<char> buffer(size ? size : 1, 'x');
    const u32 length = keyboardInputText(s, size ? buffer.data() : nullptr, size);
    return size ? std::string(buffer.data(), length) : std::string();
}

// The state ends as released alone, with neither the held nor the pushed bit. A caller that looks
// only at the key's bits misses such a quick tap; the pushed list still has it.
TEST(KeyboardState, PressAndReleaseInOneFrameIsInBothListsAndEndsReleased) {
    KeyboardState s;
    update(s, {{kA, true}, {kA, false}});
    EXPECT_EQ(s.keys[kA], kKeyReleased);
    ASSERT_EQ(s.pushed_count, 1u);
    ASSERT_EQ(s.released_count, 1u);
    EXPECT_EQ(s.pushed[0], kA);
    EXPECT_EQ(s.released[0], kA);
}

TEST(KeyboardState, PushedAndReleasedLastOneUpdateHeldStays) {
    KeyboardState s;
    update(s, {{kA, true}});
    EXPECT_EQ(s.keys[kA], kKeyHeld | kKeyPushed);
    update(s, {});
    EXPECT_EQ(s.keys[kA], kKeyHeld);
    EXPECT_EQ(s.pushed_count, 0u);
    update(s, {{kA, false}});
    EXPECT_EQ(s.keys[kA], kKeyReleased);
    update(s, {});
    // A key passes through held and pushed, held, released and finally 0, so released also lasts
    // for a single update.
    EXPECT_EQ(s.keys[kA], 0);
}

TEST(KeyboardState, ModifiersRebuiltOnlyWhenEventsCame) {
    KeyboardState s;
    // Left and right Shift have separate bits, so releasing one modifier leaves the others in
    // place.
    update(s, {{kLeftShift, true}, {kLeftCtrl, true}, {kRightShift, true}});
    EXPECT_EQ(s.modifiers, kModLeftShift | kModLeftCtrl | kModRightShift);
    update(s, {});
    EXPECT_EQ(s.modifiers, kModLeftShift | kModLeftCtrl | kModRightShift);
    update(s, {{kLeftCtrl, false}});
    EXPECT_EQ(s.modifiers, kModLeftShift | kModRightShift);
}

TEST(KeyboardState, RepeatAfterDelayThenEveryInterval) {
    KeyboardState s;
    // Neither delay nor interval is set here, so the 30 and 5 expected below are the values a new
    // state starts with.
    s.repeat_on = 1;
    std::vector<u32> repeats;
    update(s, {{kA, true}});   // update 0
    for (u32 i = 1; i <= 45; ++i) {
        update(s, {});
        // A repeat sets the same bit and enters the same list as a real press; callers cannot tell
        // the two apart there.
        if (s.keys[kA] & kKeyPushed) {
            repeats.push_back(i);
            ASSERT_EQ(s.pushed_count, 1u);
            EXPECT_EQ(s.pushed[0], kA);
        }
    }
    EXPECT_EQ(repeats, (std::vector<u32>{30, 35, 40, 45}));
}

TEST(KeyboardState, ListsAreBoundedEvenWithRepeatsOnTopOfAFullRead) {
    KeyboardState s;
    s.repeat_on = 1;
    // With a delay of 1, the 200 keys pressed first are already due to repeat in the very next
    // update.
    s.repeat_delay = 1;
    std::vector<KeyEvent> press;
    for (u32 k = 0; k < 200; ++k) press.push_back({static_cast<u8>(k), true});
    update(s, press);
    // A full read of 256 presses of the other 56 keys fills the pushed list on its own; the
    // 200 keys still held are due to repeat on top of it.
    std::vector<KeyEvent> full;
    // Only 56 keys are left, so 256 presses run through them four times and 32 more. Repeated
    // presses of a held key are listed again, not merged.
    for (u32 i = 0; i < 256; ++i) full.push_back({static_cast<u8>(200 + i % 56), true});
    update(s, full);
    ASSERT_EQ(s.pushed_count, 256u);
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(s.pushed[i], 200 + i % 56) << i;   // the repeats found no room
    EXPECT_EQ(s.released_count, 0u);
    EXPECT_EQ(s.keys[0], kKeyHeld | kKeyPushed) << "a repeat is still marked on the key";
    // The released list holds 256 as well, however many releases one call is given.
    std::vector<KeyEvent> releases;
    // Entry 255 is key 255 % 200 = 55. The first 256 releases are kept in order and the last 44
    // are dropped.
    for (u32 i = 0; i < 300; ++i) releases.push_back({static_cast<u8>(i % 200), false});
    update(s, releases);
    EXPECT_EQ(s.released_count, 256u);
    EXPECT_EQ(s.released[255], 55);
}

TEST(KeyboardState, ClearAfterAFailedRead) {
    KeyboardState s;
    update(s, {{kA, true}, {kLeftShift, true}});
    keyboardClear(s);
    // Clearing gives 0, not the released bit: the keys vanish without a release being reported.
    EXPECT_EQ(s.keys[kA], 0);
    EXPECT_EQ(s.pushed_count, 0u);
    EXPECT_EQ(s.modifiers, 0u);
}

// The size counts the terminator, so a size of 3 leaves room for two characters.
struct TextCase { std::vector<KeyEvent> events; u32 size; const char* expected; };

TEST(KeyboardText, ColumnsByModifierAndSizeLimit) {
    // The text follows the order of the presses, not of the key codes: in the last row 0x9C comes
    // before 0x39, so both line breaks precede the space. Modifier keys choose the column but add
    // no character themselves.
    const TextCase cases[] = {
        {{{kA, true}}, 64, "a"},
        {{{kLeftShift, true}, {kA, true}}, 64, "A"},
        {{{kRightShift, true}, {0x02, true}}, 64, "!"},
        {{{kLeftCtrl, true}, {kA, true}}, 64, "\x01"},
        {{{kLeftCtrl, true}, {0x02, true}}, 64, ""},          // no Ctrl character for 1
        {{{kA, true}}, 1, ""},                                 // only room for the terminator
        {{{0x7D, true}, {0x90, true}, {0x91, true}, {0x92, true}}, 64, "\\^@:"},  // JIS keys
        {{{kLeftShift, true}, {0x7D, true}, {0x90, true}, {0x91, true}, {0x92, true}}, 64, "|~`*"},
        {{{0x10, true}, {0x11, true}, {0x12, true}}, 3, "qw"},
        {{{0x1C, true}, {0x9C, true}, {0x39, true}, {0xB5, true}}, 64, "\n\n /"},
    };
    for (const auto& c : cases) {
        // A fresh state for each case keeps keys held in one row, Shift above all, from changing
        // the column used in the next.
        KeyboardState s;
        update(s, c.events);
        EXPECT_EQ(text(s, c.size), c.expected) << "size " << c.size;
    }
    KeyboardState s;
    update(s, {{kA, true}});
    EXPECT_EQ(keyboardInputText(s, nullptr, 8), 0u);
    char one = 'x';
    // A size of 0 must not even store a terminator.
    EXPECT_EQ(keyboardInputText(s, &one, 0), 0u);
    EXPECT_EQ(one, 'x');
}

TEST(KeyboardText, TableHasItsSixtySevenRows) {
    u32 rows = 0;
    // The counter is wider than the key code, since a u8 would wrap at 255 and never end the loop.
    for (u32 k = 0; k < 256; ++k) {
        const KeyCharacters c = keyCharacters(static_cast<u8>(k));
        if (c.plain || c.shift || c.ctrl) ++rows;
    }
    EXPECT_EQ(rows, 67u);
    EXPECT_EQ(keyCharacters(0x0B).plain, '0');
    // Zero means the key has no character in that column, so Shift with this key types nothing.
    EXPECT_EQ(keyCharacters(0x0B).shift, 0);
    EXPECT_EQ(keyCharacters(0x2B).shift, '_');
}

TEST(KeyboardState, HeldKeysAscendingAndBounded) {
    KeyboardState s;
    update(s, {{0x30, true}, {0x10, true}, {0x20, true}});
    u8 keys[2] = {};
    // The keys went down as 0x30, 0x10, 0x20. The lowest two codes come back and 0x30 is cut off
    // by the capacity of 2.
    EXPECT_EQ(keyboardHeldKeys(s, keys, 2), 2u);
    EXPECT_EQ(keys[0], 0x10);
    EXPECT_EQ(keys[1], 0x20);
    EXPECT_EQ(keyboardHeldKeys(s, nullptr, 2), 0u);
}

}  // namespace
