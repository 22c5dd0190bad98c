// The library's single state: configuration, the drawing state the pure code keeps, and the
// initialised flag. The Direct3D side (display, device, shaders) hangs off it in the
// platform files.
#pragma once

#include "configuration.h"
#include "matrix_stack.h"
#include "shading.h"
#include "state_cache.h"
#include "translucent_list.h"
#include "view.h"
#include "wq_draw.h"

// The reflection map's stage settings and the appearance modifier the mesh drawing reads.
struct ReflectionMap {
    u32 stage = 1, address_u = 1, address_v = 1, min_filter = 1, mag_filter = 1;
    f32 strength = 1.0f;
    WqSurface* surface = nullptr;  // the map; checked against the pool when it is applied
};

struct AppearanceModifier {
    u32 enabled = 0, mask = 0xFFFFFFFF, word = 0, mode = 0;
    f32 colour[4] = {1, 1, 1, 1};
};

// The shadow colour a new device starts with: black at half strength, (0, 0, 0, 0.5) packed.
constexpr u32 kShadowColourDefault = 0x7F000000;
// Packs four 0..1 channels as ARGB, each x 255 truncated and clamped to 0..255.
u32 shadowColourPack(f32 r, f32 g, f32 b, f32 a);

struct DrawCore {
    bool built = false;
    u32 initialised = 0;
    DrawConfiguration config{};
    RenderStateCache states;
    MatrixStack stack;
    View view;
    Camera camera;
    Shading shading;
    ReflectionMap reflection;
    AppearanceModifier appearance;
    TranslucentList translucent;
    u32 shadow_colour = kShadowColourDefault;  // ARGB the shadow draw darkens with
    u32 statistics_on = 0;  // configuration word 4 bit 1 as it was at initialise
    u32 statistics_last = 0;
    u32 statistics_running = 0;
};

DrawCore& drawCore();
DrawCore& drawCoreBuilt();  // builds the context (defaults) when the guard is clear

// The device state's part of initialise and terminate, over a device interface.
void drawCoreCreate(DrawCore& core, RenderDevice* device, u32 max_constant_registers);
void drawCoreRelease(DrawCore& core);
void drawCoreRestore(DrawCore& core);  // after a device reset
void drawCoreSetViewportRatio(DrawCore& core, u32 width, u32 height);
// Sets the reflection stage up for a reflective part: address modes, filters, the strength as
// the texture factor, and the map bound when it is a live surface (else the stage unbound).
void reflectionApply(DrawCore& core);
