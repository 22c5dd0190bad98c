/*
 * Converts raw pad or keyboard input into shared button bits, axis values and force magnitudes.
 * Hat and axis positions become raw direction bits, which go through a button map together with
 * the ordinary buttons; comparing the mapped word with the previous one then yields presses and
 * releases. The functions keep no state between calls, so the caller stores the previous word and
 * the axis data.
 */
#include "pad_logic.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

// Every map sends the four direction bits (raw 16-19) to left, right, up and down.
constexpr ButtonMap makeMap(std::initializer_list<u32> buttons) {
    // Entry i holds the output bits for raw bit i, and entries not set stay zero. A list may have
    // at most 16 buttons, since the directions are written over entries 16 to 19 afterwards.
    ButtonMap map{};
    u32 i = 0;
    for (u32 b : buttons) map.entries[i++] = b;
    map.entries[16] = 0x8000;
    map.entries[17] = 0x2000;
    map.entries[18] = 0x1000;
    map.entries[19] = 0x4000;
    return map;
}

// Still passes the four directions, as every map does.
constexpr ButtonMap kMapNone = makeMap({});
constexpr ButtonMap kMapA = makeMap({0x40, 0x20, 0x80, 0x10});
constexpr ButtonMap kMapB = makeMap({0x40, 0x20, 0x80, 0x10, 0x4, 0x8});
constexpr ButtonMap kMapC = makeMap({0x40, 0x80, 0x20, 0x10, 0x4, 0x8, 0x1, 0x2});
// An entry may carry more than one bit: 0x20100 raises both 0x20000 and 0x100.
constexpr ButtonMap kMapD = makeMap({0x40, 0x20, 0x10000, 0x80, 0x10, 0x20100, 0x4, 0x8, 0x800});
constexpr ButtonMap kMapE = makeMap({0x80, 0x10, 0x40, 0x20, 0x4, 0x8, 0x1, 0x2, 0x200, 0x400, 0x800, 0x100});
// The last four buttons produce the same bits as up, right, down and left, so they act as
// directions.
constexpr ButtonMap kMapF = makeMap({0x10, 0x20, 0x40, 0x80, 0x1, 0x2, 0x4, 0x8,
                                     0x800, 0x100, 0x200, 0x400, 0x1000, 0x2000, 0x4000, 0x8000});
constexpr ButtonMap kMapKeyboard = makeMap({0x40, 0x20, 0x80, 0x10, 0x4, 0x1, 0x8, 0x2, 0x800, 0x100, 0x200, 0x400});

struct KeyBit { u8 key; u32 bit; };
// The bits are raw ones, still to be mapped: through kMapKeyboard, key 0x2C sets raw bit 0x1 and
// comes out as 0x40.
constexpr KeyBit kKeyboardPadKeys[] = {
    {0xCB, kRawLeft}, {0xCD, kRawRight}, {0xC8, kRawUp}, {0xD0, kRawDown},
    {0x2C, 0x1}, {0x2D, 0x2}, {0x1E, 0x4}, {0x1F, 0x8}, {0x10, 0x10}, {0x02, 0x20},
    {0x11, 0x40}, {0x03, 0x80}, {0x1C, 0x100}, {0x01, 0x200}, {0x4C, 0x400},
};

}  // namespace

// The product-specific choices of the known pads select maps equal to their counts'
// defaults, so the count alone decides.
const ButtonMap& padChooseButtonMap(u32 buttons, u32 /*product*/) {
    switch (buttons) {
    case 4: return kMapA;
    case 6: return kMapB;
    case 8: return kMapC;
    case 9: return kMapD;
    case 12: return kMapE;
    case 16: return kMapF;
    // Any other count, 10 for instance, keeps only the directions.
    default: return kMapNone;
    }
}

const ButtonMap& padKeyboardButtonMap() { return kMapKeyboard; }

// ORs the entries of all set raw bits. With kMapA, raw 0x10001 gives 0x40 | 0x8000 = 0x8040.
u32 padMapButtons(const ButtonMap& map, u32 raw) {
    u32 mapped = 0;
    for (u32 i = 0; i < 32; ++i)
        if (raw & (1u << i)) mapped |= map.entries[i];
    return mapped;
}

// Returns the held, newly pressed and newly released bits. Current 0x6 after previous 0x3 gives
// 0x6, 0x4 and 0x1.
ButtonWords padButtonWords(u32 current, u32 previous) {
    return {current, current & ~previous, previous & ~current};
}

u32 padPovDirections(u32 angle) {
    // Only the low 16 bits are tested, so 0xFFFF and 0xFFFFFFFF both count as centred.
    if ((angle & 0xFFFF) == 0xFFFF) return 0;  // centred
    const u32 p = angle;
    u32 bits = 0;
    // Angles are hundredths of a degree, clockwise from up. Each direction covers 120 degrees and
    // overlaps its neighbours by 30, which makes the diagonals: 4500 is up and right, 3000 is up
    // alone.
    if (p < 6000 || (p > 30000 && p <= 36000)) bits |= kRawUp;
    if (p > 3000 && p < 15000) bits |= kRawRight;
    if (p > 12000 && p < 24000) bits |= kRawDown;
    if (p > 21000 && p < 33000) bits |= kRawLeft;
    return bits;
}

u32 padAxisDirections(s32 x, s32 y, AxisRange xr, AxisRange yr) {
    // Spans are taken in 64 bits because max - min can exceed an s32. The middle half of the range
    // gives no direction: for -1000..1000 the limits are -500 and 500.
    const s64 xspan = s64(xr.max) - xr.min, yspan = s64(yr.max) - yr.min;
    u32 bits = 0;
    if (x < xr.min + xspan / 4) bits |= kRawLeft;
    if (x > xr.min + 3 * xspan / 4) bits |= kRawRight;
    if (y < yr.min + yspan / 4) bits |= kRawUp;
    if (y > yr.min + 3 * yspan / 4) bits |= kRawDown;
    return bits;
}

s32 padScaleAxis(s32 value, AxisRange device, AxisRange shared) {
    // An empty device range would divide by zero below, so it reads as the shared centre.
    if (device.min == device.max) return static_cast<s32>((s64(shared.min) + shared.max) / 2);
    // Device 0..200 onto shared -1000..1000 gives a factor of 10, so 50 becomes -1000 + 500 =
    // -500.
    const f64 factor = (f64(shared.max) - shared.min) / (f64(device.max) - device.min);
    // In 64 bits: a wide range or a value outside the device's range must not overflow.
    s64 scaled = s64(shared.min) + static_cast<s64>(factor * (f64(value) - device.min) + 0.5);
    if (scaled > INT32_MAX) scaled = INT32_MAX;
    if (scaled < INT32_MIN) scaled = INT32_MIN;
    return static_cast<s32>(scaled);
}

bool padAxesAdd(PadAxes& axes, u32 slot, AxisRange range) {
    if (slot >= kPadSlots) return false;
    // Adding a slot that is already present succeeds but keeps its earlier range.
    if (!(axes.present & (1u << slot))) axes.ranges[slot] = range;
    axes.present |= 1u << slot;
    return true;
}

u32 padAxisCount(u32 present) {
    u32 count = 0;
    for (u32 i = 0; i < kPadSlots; ++i)
        if (present & (1u << i)) ++count;
    return count;
}

s32 padAxisValue(u32 present, const s32* values, const AxisRange* ranges, u32 slot, AxisRange shared) {
    // The slot bound is tested first, which keeps the shift and the array reads in range. An
    // absent axis reads as centred.
    if (slot >= kPadSlots || !(present & (1u << slot)))
        return static_cast<s32>((s64(shared.min) + shared.max) / 2);
    return padScaleAxis(values[slot], ranges[slot], shared);
}

// Here a held key has bit 0x80 set, as in DirectInput's device state, not kKeyHeld, so
// KeyboardState::keys does not fit. The array must reach at least index 0xD0.
u32 padKeyboardRawButtons(const u8* held) {
    u32 raw = 0;
    for (const auto& k : kKeyboardPadKeys)
        if (held[k.key] & 0x80) raw |= k.bit;
    return raw;
}

// When opposite keys are held together, the positive direction wins.
void padKeyboardAxes(const u8* held, s32* x, s32* y) {
    *x = (held[0x4D] & 0x80) ? 1 : (held[0x4B] & 0x80) ? -1 : 0;
    *y = (held[0x50] & 0x80) ? 1 : (held[0x48] & 0x80) ? -1 : 0;
}

s32 padVibrationMagnitude(f32 strength) {
    const f64 scaled = f64(strength) * 10000.0;
    // Limits are applied before the cast, since converting an out-of-range value to an integer is
    // undefined. In between, fractions are cut off: 0.5 gives 5000.
    if (!(scaled > -10000.0)) return scaled != scaled ? 0 : -10000;  // NaN gives no force
    if (scaled >= 10000.0) return 10000;
    return static_cast<s32>(scaled);
}
