// The device side of the library's 2D aids (fade, sprites, debug console, performance meter,
// memory bars): what the library's life and the flip call, and the drawing helpers they share.
#pragma once

#include "draw_d3d8.h"
#include "overlay_vertex.h"

// Life with the library: set-up at the end of initialise, tear-down at the start of
// terminate (the console's texture goes with the device).
void overlaySetUp();
void overlayTearDown();

// The flip's steps: meter timing and drawing before the present, counters after it.
void overlayFlipBeforePresent(Display& d);
void overlayFlipAfterPresent(bool presented);

// The 2D state save: depth write, fog and culling switched off, and back.
struct Saved2D { u32 depth_write, fog, culling; };
Saved2D overlaySave2D();
void overlayRestore2D(const Saved2D& saved);
void overlayUnbindStage0();
// A strip of kind-3 vertices through the primitive path.
void overlayDrawStrip(const ScreenVertex* v, u32 count);

// The console's part of the set-up and tear-down.
void consoleRelease();
// The meter's and memory bars' part.
void meterDeviceSetUp();
void meterDeviceFlip(Display& d);
void meterDeviceFlipEnd();
// The sprites' and fade's part.
void spritesSetUp();
void spritesResetPriority();
