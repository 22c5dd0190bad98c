// The hit effects' models (src/stage/effects/effect_model_content.h): frames built of small
// boxes, one model pack for "POL.HAB". Used by the data-pack generator and the tests; not part
// of the game.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "effect_model_content.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

struct EffectColour {
    float r, g, b;
};

WQ_CONTENT void effectBox(ModelPlan& plan, const float c[3], float half, const EffectColour& col, bool translucent = false) {
    const float lo[3] = { c[0] - half, c[1] - half, c[2] - half }, hi[3] = { c[0] + half, c[1] + half, c[2] + half };
    ModelPart part = boxPart(lo, hi, model_texture_none, col.r, col.g, col.b);
    if (translucent) part.pass[2] = kPassTranslucentWord2;
    plan.parts.push_back(part);
}

WQ_CONTENT void effectSlab(ModelPlan& plan, float x0, float z0, float x1, float z1, float height, const EffectColour& col,
                       bool translucent = false) {
    const float lo[3] = { x0, 0.0f, z0 }, hi[3] = { x1, height, z1 };
    ModelPart part = boxPart(lo, hi, model_texture_none, col.r, col.g, col.b);
    if (translucent) part.pass[2] = kPassTranslucentWord2;
    plan.parts.push_back(part);
}

// A burst at time t (0 first frame, 1 last): a core that shrinks and `bits` pieces that fly
// out round it and fall a little.
WQ_CONTENT ModelPlan effectBurst(float t, int bits, float reach, float size, const EffectColour& core, const EffectColour& bit) {
    ModelPlan plan;
    const float centre[3] = { 0, 0, 0 };
    effectBox(plan, centre, size * (1.0f - 0.8f * t), core);
    for (int i = 0; i < bits; ++i) {
        const float a = 6.2831853f * float(i) / float(bits);
        const float r = reach * (0.2f + t);
        const float p[3] = { r * std::cos(a), r * 0.5f * std::sin(a * 2.0f) - reach * t * t, r * std::sin(a) };
        effectBox(plan, p, size * 0.3f * (1.0f - 0.6f * t), bit);
    }
    plan.bounds[3] = reach * 1.5f + size;
    return plan;
}

WQ_CONTENT ModelPlan effectModel(std::uint32_t id) {
    auto in = [&](const effect_model_run& r) { return id >= r.first && id < r.first + r.count; };
    auto time = [&](const effect_model_run& r) { return r.count > 1 ? float(id - r.first) / float(r.count - 1) : 0.0f; };
    const EffectColour blood = { 0.55f, 0.02f, 0.02f }, dark = { 0.35f, 0.0f, 0.0f };
    if (in(effect_splash_run)) return effectBurst(time(effect_splash_run), 6, 8.0f, 3.0f, blood, dark);
    if (in(effect_water_run)) return effectBurst(time(effect_water_run), 8, 1.5f, 0.5f, { 0.8f, 0.9f, 1.0f }, { 0.6f, 0.75f, 0.95f });
    if (in(effect_dust_run)) return effectBurst(time(effect_dust_run), 5, 1.2f, 0.5f, { 0.6f, 0.55f, 0.45f }, { 0.5f, 0.45f, 0.4f });
    if (in(effect_ember_run)) return effectBurst(time(effect_ember_run), 7, 1.6f, 0.6f, { 1.0f, 1.0f, 0.9f }, { 0.9f, 0.8f, 0.6f });
    if (in(effect_spark_run)) return effectBurst(time(effect_spark_run), 6, 1.0f, 0.4f, { 1.0f, 0.95f, 0.6f }, { 1.0f, 0.7f, 0.2f });
    // A muzzle flash one unit before the eye: a hot core that shrinks as its bits fly out, about
    // a tenth of a unit across at the scale it is drawn at (0.05 the small, 0.25 the large).
    const EffectColour flash = { 1.0f, 0.95f, 0.7f }, flare[2] = { { 1.0f, 0.6f, 0.15f }, { 0.4f, 0.7f, 1.0f } };
    if (in(effect_flash_small_run)) {
        const std::uint32_t player = (id - effect_flash_small_run.first) / 10;
        return effectBurst(float((id - effect_flash_small_run.first) % 10) / 9.0f, 6, 2.0f, 1.0f, flash, flare[player]);
    }
    if (in(effect_flash_large_a_run)) return effectBurst(time(effect_flash_large_a_run), 6, 0.6f, 0.25f, flash, flare[0]);
    if (in(effect_flash_large_b_run)) return effectBurst(time(effect_flash_large_b_run), 6, 0.6f, 0.25f, flash, flare[1]);
    ModelPlan plan;
    if (in(effect_shadow_run)) {
        // Two crossed slabs: an octagon-like blot one unit across, just above the ground.
        effectSlab(plan, -0.5f, -0.3f, 0.5f, 0.3f, 0.02f, { 0.05f, 0.05f, 0.05f }, true);
        effectSlab(plan, -0.3f, -0.5f, 0.3f, 0.5f, 0.02f, { 0.05f, 0.05f, 0.05f }, true);
    } else if (in(effect_pool_disc_run)) {
        effectSlab(plan, -1.0f, -0.6f, 1.0f, 0.6f, 0.02f, dark, true);
        effectSlab(plan, -0.6f, -1.0f, 0.6f, 1.0f, 0.02f, dark, true);
    } else if (in(effect_pool_drop_run)) {
        // A drop that falls and splashes over its 30 frames.
        const float t = time(effect_pool_drop_run);
        const float p[3] = { 0.0f, 1.0f - t, 0.0f };
        effectBox(plan, p, 0.25f + 0.15f * t, blood);
    } else if (in(effect_wake_run)) {
        // Two ripples that drift back along +z as the frames run.
        const float t = time(effect_wake_run);
        const EffectColour foam = { 0.85f, 0.92f, 1.0f };
        for (int k = 0; k < 2; ++k) {
            const float z = std::fmod(t + 0.5f * float(k), 1.0f) * 2.0f - 1.0f;
            const float w = 0.3f + 0.7f * (z + 1.0f) * 0.5f;
            effectSlab(plan, -w, z - 0.05f, w, z + 0.05f, 0.02f, foam, true);
        }
    }
    plan.bounds[3] = 1.5f;
    return plan;
}

// In the order of effect_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> effectModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : effect_model_ids) out.push_back(writeModel(effectModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput effectModelPackItem() {
    return { effect_model_pack_name, lzPackItem(writeModelPack(effectModels())) };
}

}  // namespace wqcontent
