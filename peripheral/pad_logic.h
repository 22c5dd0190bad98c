// Pad logic that needs no device: button maps and their choice, mapped and raw button
// words, direction bits from a point-of-view angle or from the X/Y axes, axis scaling to
// the shared range, the keyboard pad's keys and the vibration magnitude.
#pragma once

#include "wq_types.h"

enum : u32 {
    kRawLeft = 0x10000, kRawRight = 0x20000, kRawUp = 0x40000, kRawDown = 0x80000,
};

struct ButtonMap { u32 entries[32]; };
struct AxisRange { s32 min, max; };

// The map for a pad with `buttons` buttons whose product identifier starts with `product`.
const ButtonMap& padChooseButtonMap(u32 buttons, u32 product);
const ButtonMap& padKeyboardButtonMap();
u32 padMapButtons(const ButtonMap& map, u32 raw);

struct ButtonWords { u32 held, pushed, released; };
ButtonWords padButtonWords(u32 current, u32 previous);

// Directions from a point-of-view angle in hundredths of degrees (centred: 0xFFFF in the
// low word gives none).
u32 padPovDirections(u32 angle);
// Directions from X and Y when there is no point-of-view controller.
u32 padAxisDirections(s32 x, s32 y, AxisRange x_range, AxisRange y_range);

s32 padScaleAxis(s32 value, AxisRange device, AxisRange shared);

// A pad's four axis values are X, Y, Z and rotation Z, in that order. An axis lands in the
// slot of its kind, as the device reports it (the DirectInput side tells the kind from the
// object's type), never in the next free one: a pad with X, Y and rotation Z but no Z keeps
// its rotation Z in slot 3, and slot 2 stays empty.
enum : u32 { kPadSlotX, kPadSlotY, kPadSlotZ, kPadSlotRz, kPadSlots };

struct PadAxes {
    u32 present = 0;                       // bit i: the pad has slot i
    AxisRange ranges[kPadSlots] = {};      // the device's range of each slot it has
};
// Records an axis the device reported; false for a slot that is not one of the four. A slot
// reported twice keeps its first range.
bool padAxesAdd(PadAxes& axes, u32 slot, AxisRange range);
u32 padAxisCount(u32 present);            // the slots a pad has (its axis-count property)
// Slot i in the shared range: the device value scaled when the pad has that axis, else the
// range centre (also for a slot of 4 or more).
s32 padAxisValue(u32 present, const s32* values, const AxisRange* ranges, u32 slot, AxisRange shared);

// The keyboard as a pad, from the 256 held bits of the shared keyboard device.
u32 padKeyboardRawButtons(const u8* held_keys);
void padKeyboardAxes(const u8* held_keys, s32* x, s32* y);

// Constant-force magnitude for a strength: × 10000, truncated, limited to ±10000.
s32 padVibrationMagnitude(f32 strength);
