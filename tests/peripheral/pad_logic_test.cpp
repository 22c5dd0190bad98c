// Pad logic over recorded device states: maps, button words, directions, scaling.
#include <gtest/gtest.h>

#include <vector>

#include "pad_logic.h"

namespace {

// A row's product id can override its button count: at 8 buttons, raw 0x2 must give 0x80 for
// product 0x010A04B4, while the rows with product 0 rest on the count alone. The row of 5 buttons
// with raw 0xFFFF giving 0 also pins that the direction bits lie above the low sixteen, since the
// same map turns them into 0x8000 and 0x4000.
TEST(PadMaps, ChosenByButtonCount) {
    struct Case { u32 buttons, product, raw, mapped; };
    const Case cases[] = {
        {4, 0, 0xF, 0x40 | 0x20 | 0x80 | 0x10},
        {6, 0, 0x30, 0x4 | 0x8},
        {8, 0, 0xC1, 0x40 | 0x1 | 0x2},
        {8, 0x010A04B4, 0x2, 0x80},
        {9, 0x0026045E, 0x24, 0x10000 | 0x20100},
        {12, 0x50441241, 0x800, 0x100},
        {16, 0x18020925, 0x8001, 0x10 | 0x8000},
        {5, 0, 0xFFFF, 0},                      // other counts map no buttons
        {5, 0, kRawLeft | kRawDown, 0x8000 | 0x4000},   // but every map has the directions
        {4, 0, kRawRight | kRawUp, 0x2000 | 0x1000},
    };
    // The failure message prints the button count alone, so rows sharing a count (4, 5 and 8) look
    // alike in it; the raw and mapped values tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(padMapButtons(padChooseButtonMap(c.buttons, c.product), c.raw), c.mapped) << c.buttons;
    EXPECT_EQ(padMapButtons(padKeyboardButtonMap(), 0x1 | 0x20 | 0x800), 0x40u | 0x1u | 0x400u);
}

TEST(PadButtons, HeldPushedReleased) {
    // The first argument is the present word, the second the one before. Bit 2 is new, so it is
    // pushed; bit 0 is gone, so it is released; bit 1 is in both words and appears in held alone.
    const ButtonWords w = padButtonWords(0b0110, 0b0011);
    EXPECT_EQ(w.held, 0b0110u);
    EXPECT_EQ(w.pushed, 0b0100u);
    EXPECT_EQ(w.released, 0b0001u);
}

TEST(PadDirections, PointOfView) {
    struct Case { u32 angle, bits; };
    // Angles are hundredths of a degree, clockwise from up, so a diagonal sets two bits and 36000
    // wraps round to up. A centred hat may read as all ones in 32 bits or in the low 16 alone, and
    // neither may count as an angle.
    const Case cases[] = {
        {0, kRawUp}, {4500, kRawUp | kRawRight}, {9000, kRawRight}, {13500, kRawRight | kRawDown},
        {18000, kRawDown}, {22500, kRawDown | kRawLeft}, {27000, kRawLeft}, {31500, kRawLeft | kRawUp},
        {36000, kRawUp}, {0xFFFFFFFF, 0}, {0xFFFF, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(padPovDirections(c.angle), c.bits) << c.angle;
}

TEST(PadDirections, FromAxesAtQuarterLines) {
    const AxisRange r{0, 65535};
    // A direction sets in only within the outer quarter of the range. For 0..65535 the lower line
    // lies near 16383, so x = 16382 is left while y = 16384 is not yet up.
    EXPECT_EQ(padAxisDirections(32768, 32768, r, r), 0u);
    EXPECT_EQ(padAxisDirections(0, 65535, r, r), kRawLeft | kRawDown);
    EXPECT_EQ(padAxisDirections(65535, 0, r, r), kRawRight | kRawUp);
    EXPECT_EQ(padAxisDirections(16382, 16384, r, r), kRawLeft);
}

TEST(PadAxes, ScaledToTheSharedRange) {
    struct Case { s32 value; AxisRange device, shared; s32 expected; };
    // The fraction must be dropped after the shared minimum is added: 32768 × 255 / 65535 is about
    // 127.5, less 128 is -0.5, which gives 0. Dropping it before the addition would give -1. The
    // last row has spans of about four thousand million on both sides, so neither the differences
    // nor their product fit in 32 bits.
    const Case cases[] = {
        {0, {0, 65535}, {-128, 127}, -128},
        {65535, {0, 65535}, {-128, 127}, 127},
        {32768, {0, 65535}, {-128, 127}, 0},
        {7, {5, 5}, {-128, 127}, 0},            // empty device range: the centre
        {-1, {-1, 1}, {-128, 127}, -128},
        {1, {-1, 1}, {-128, 127}, 127},
        {0, {-1, 1}, {-100, 100}, 0},
        {2000000000, {-2000000000, 2000000000}, {-2147483647, 2147483647}, 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(padScaleAxis(c.value, c.device, c.shared), c.expected) << c.value;
}

// Pads as their devices report their axes (kinds in the order of enumeration, each with a
// range): every axis keeps the slot of its kind, and a slot the pad lacks reads the centre.
TEST(PadAxes, EachAxisKeepsTheSlotOfItsKind) {
    struct Reported { u32 slot; AxisRange range; };
    struct Case { const char* name; std::vector<Reported> reported; u32 count; s32 expected[4]; };
    const AxisRange wide{0, 65535}, shared{-128, 127};
    // The device's values of X, Y, Z and rotation Z: none of them scales to the centre (0).
    const s32 values[4] = {0, 65535, 0, 65535};
    // For the repeated X, the value 0 tells which range was kept: it is the minimum of 0..65535
    // and gives -128, but the middle of -70000..70000, which would give 0.
    const Case cases[] = {
        {"X Y", {{kPadSlotX, wide}, {kPadSlotY, wide}}, 2, {-128, 127, 0, 0}},
        {"X Y Rz, no Z", {{kPadSlotX, wide}, {kPadSlotY, wide}, {kPadSlotRz, wide}}, 3, {-128, 127, 0, 127}},
        {"Rz Y X", {{kPadSlotRz, wide}, {kPadSlotY, wide}, {kPadSlotX, wide}}, 3, {-128, 127, 0, 127}},
        {"X Y Z Rz", {{kPadSlotX, wide}, {kPadSlotY, wide}, {kPadSlotZ, wide}, {kPadSlotRz, wide}}, 4, {-128, 127, -128, 127}},
        {"Rz alone", {{kPadSlotRz, wide}}, 1, {0, 0, 0, 127}},
        {"X twice keeps its first range", {{kPadSlotX, wide}, {kPadSlotX, {-70000, 70000}}}, 1, {-128, 0, 0, 0}},
        {"no axis of the four", {{kPadSlots, wide}}, 0, {0, 0, 0, 0}},
        {"none", {}, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        PadAxes axes;
        // A repeated axis is still accepted with true although it adds nothing to the count; false
        // is for a slot outside the four.
        for (const auto& r : c.reported) EXPECT_EQ(padAxesAdd(axes, r.slot, r.range), r.slot < kPadSlots) << c.name;
        EXPECT_EQ(padAxisCount(axes.present), c.count) << c.name;
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(padAxisValue(axes.present, values, axes.ranges, i, shared), c.expected[i]) << c.name << " slot " << i;
        EXPECT_EQ(padAxisValue(axes.present, values, axes.ranges, 4, {-100, 300}), 100) << c.name;   // past the four
    }
}

TEST(PadKeyboard, KeysAndAxes) {
    u8 held[256] = {};
    // The high bit, 0x80, marks a key as down, as in DirectInput's keyboard state.
    held[0xCB] = held[0x2C] = held[0x4C] = held[0x1C] = 0x80;
    EXPECT_EQ(padKeyboardRawButtons(held), kRawLeft | 0x1u | 0x400u | 0x100u);
    // Both start at 9 so that the zeros below prove the call writes them even when no keypad
    // direction is held. The left arrow is down here, yet it sets a raw button and leaves the axes
    // alone.
    s32 x = 9, y = 9;
    padKeyboardAxes(held, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    held[0x4B] = held[0x4D] = held[0x48] = 0x80;   // keypad 4 and 6 together: 6 wins
    padKeyboardAxes(held, &x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -1);
    // Keypad 8 is still held, so 2 wins over 8 just as 6 wins over 4.
    held[0x50] = 0x80;
    padKeyboardAxes(held, &x, &y);
    EXPECT_EQ(y, 1);
}

// The strength is limited to -1..1, multiplied by 10000 and cut to a whole number: 0.12345 makes
// 1234.5 and comes out as 1234.
TEST(PadVibration, Magnitude) {
    EXPECT_EQ(padVibrationMagnitude(2.0f), 10000);
    EXPECT_EQ(padVibrationMagnitude(-3.0f), -10000);
    EXPECT_EQ(padVibrationMagnitude(0.0f), 0);
    EXPECT_EQ(padVibrationMagnitude(0.12345f), 1234);
    EXPECT_EQ(padVibrationMagnitude(-0.5f), -5000);
}

}  // namespace
