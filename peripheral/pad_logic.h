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

// The keyboard as a pad, from the 256 held bits of the shared keyboard device.
u32 padKeyboardRawButtons(const u8* held_keys);
void padKeyboardAxes(const u8* held_keys, s32* x, s32* y);

// Constant-force magnitude for a strength: × 10000, truncated, limited to ±10000.
s32 padVibrationMagnitude(f32 strength);
