/*
 * Holds the library's one DrawCore and takes it through building, device creation, restore and
 * release. Building fills in the configuration, which drawCoreCreate then reads, so it has to come
 * first.
 */
#include "draw_context.h"

namespace {
DrawCore g_core;
}

DrawCore& drawCore() { return g_core; }

DrawCore& drawCoreBuilt() {
    if (!g_core.built) {
        g_core = DrawCore{};
        g_core.built = true;
        g_core.config = configurationDefaults();
    }
    return g_core;
}

// The order matters: the stack is created before it is initialised, and the view gets its stack
// pointer before shading and the projection use the view. Shading receives pointers into core, so
// core must stay at its address.
void drawCoreCreate(DrawCore& core, RenderDevice* device, u32 max_constant_registers) {
    stateCacheReset(core.states, device);
    matrixStackCreate(core.stack, core.config.word[5]);
    matrixInit(core.stack);
    core.view = View{};
    core.view.stack = &core.stack;
    core.camera = Camera{};
    shadingCreate(core.shading, device, &core.states, &core.stack, &core.view, max_constant_registers);
    viewSetPerspective(core.view, core.camera.near_z, core.camera.far_z, core.camera.fov);
    core.statistics_on = (core.config.word[4] & CONFIG_STATISTICS) ? 1 : 0;
    core.statistics_last = core.statistics_running = 0;
    translucentReset(core.translucent);
    core.shadow_colour = kShadowColourDefault;
    drawCoreRestore(core);
}

u32 shadowColourPack(f32 r, f32 g, f32 b, f32 a) {
    const auto channel = [](f32 v) -> u32 {
        const f32 scaled = v * 255.0f;
        // Written as a negated test because every comparison with NaN is false. For ordinary
        // values, 0.5 scales to 127.5 and truncates to 127 (0x7F).
        if (!(scaled > 0.0f)) return 0;   // NaN too
        return scaled >= 255.0f ? 255u : static_cast<u32>(scaled);
    };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

void drawCoreRelease(DrawCore& core) {
    matrixStackRelease(core.stack);
    core.states.device = nullptr;
    core.shading.device = nullptr;
}

void drawCoreRestore(DrawCore& core) {
    stateCacheReapply(core.states);
    shadingRestore(core.shading);
}

void drawCoreSetViewportRatio(DrawCore& core, u32 width, u32 height) {
    // A height of 0 falls back to a ratio of 1 instead of dividing by zero.
    viewSetScreenRatio(core.view, height ? static_cast<f32>(width) / static_cast<f32>(height) : 1.0f);
}

void reflectionApply(DrawCore& core) {
    const ReflectionMap& r = core.reflection;
    stateSetTextureStageState(core.states, r.stage, 10, r.address_u);
    stateSetTextureStageState(core.states, r.stage, 11, r.address_v);
    stateSetTextureStageState(core.states, r.stage, 0, r.min_filter);
    stateSetTextureStageState(core.states, r.stage, 1, r.mag_filter);
    stateSetTextureFactor(core.states, r.strength, r.strength, r.strength, r.strength);
    WqSurface* map = r.surface && wqIsValidSurface(r.surface) ? r.surface : nullptr;
    // If the map cannot be bound, the stage is cleared so that it does not keep an earlier
    // texture.
    if (wqAssignSurfaceToTextureStage(r.stage, map) != 0) wqAssignSurfaceToTextureStage(r.stage, nullptr);
}
