// The lantern's models (src/stage/props/lantern_content.h), group 252's pack for "POL.HAB":
// the hanging lantern lit, its broken remains and the 72 shards. Used by the data-pack
// generator and the tests; not part of the game.
//
// The point lights a lantern borrows light nothing on screen, so the lantern shows its light
// itself: an iron cage of bright amber panes round a white-hot flame, inside a translucent
// warm glow. It hangs from its origin (the game draws it at scale 3, 2 above its place), the
// body below the hook. The remains are drawn at the place itself at scale 2: the hook, the cap
// and the bent stubs of the cage. The first 30 shards are the lantern's own (amber glass and
// iron bits); the other 42 are splinters, chips and glass for the piece showers.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "lantern_content.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

struct LanternColour {
    float r, g, b;
};

constexpr LanternColour kLanternIron = { 0.2f, 0.15f, 0.1f };
constexpr LanternColour kLanternPane = { 1.0f, 0.78f, 0.32f };
constexpr LanternColour kLanternFlame = { 1.0f, 0.97f, 0.75f };
constexpr LanternColour kLanternGlow = { 1.0f, 0.72f, 0.28f };

inline void lanternBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, const LanternColour& c,
                       float alpha = 1.0f) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    ModelPart part = boxPart(lo, hi, model_texture_none, c.r, c.g, c.b);
    if (alpha < 1.0f) {
        part.pass[2] = kPassTranslucentWord2;
        part.colour[0] = alpha;
    }
    plan.parts.push_back(part);
}

inline void lanternBounds(ModelPlan& plan) {
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
}

// The cage's heights (model units, below the hook at 0).
constexpr float kCapTop = -0.18f, kCapLow = -0.3f, kPaneTop = -0.3f, kPaneLow = -1.2f, kFootLow = -1.32f;
constexpr float kCage = 0.3f;   // half width of the panes

inline ModelPlan lanternIntact() {
    ModelPlan plan;
    const float h = kCage;
    // The hook and its ring.
    lanternBox(plan, -0.03f, -0.02f, -0.03f, 0.03f, 0.3f, 0.03f, kLanternIron);
    lanternBox(plan, -0.1f, 0.28f, -0.03f, 0.1f, 0.34f, 0.03f, kLanternIron);
    // A peaked cap in two steps, and the foot plate.
    lanternBox(plan, -h - 0.08f, kCapLow, -h - 0.08f, h + 0.08f, kCapTop, h + 0.08f, kLanternIron);
    lanternBox(plan, -h * 0.55f, kCapTop, -h * 0.55f, h * 0.55f, -0.08f, h * 0.55f, kLanternIron);
    lanternBox(plan, -0.08f, -0.08f, -0.08f, 0.08f, -0.02f, 0.08f, kLanternIron);
    lanternBox(plan, -h - 0.06f, kFootLow, -h - 0.06f, h + 0.06f, kPaneLow, h + 0.06f, kLanternIron);
    // Corner posts and a band half-way, so the four panes read as framed glass.
    for (int cx = -1; cx <= 1; cx += 2)
        for (int cz = -1; cz <= 1; cz += 2)
            lanternBox(plan, cx * h - 0.045f, kPaneLow, cz * h - 0.045f, cx * h + 0.045f, kPaneTop, cz * h + 0.045f, kLanternIron);
    const float mid = (kPaneTop + kPaneLow) * 0.5f;
    lanternBox(plan, -h - 0.02f, mid - 0.025f, -h - 0.02f, h + 0.02f, mid + 0.025f, h + 0.02f, kLanternIron);
    // The panes, bright and warm as lit glass, and the flame inside.
    lanternBox(plan, -h + 0.01f, kPaneLow, -h + 0.01f, h - 0.01f, kPaneTop, h - 0.01f, kLanternPane);
    lanternBox(plan, -0.09f, kPaneLow + 0.15f, -0.09f, 0.09f, mid + 0.15f, 0.09f, kLanternFlame, 0.9f);
    // The glow round the body, the faint outer one wider.
    lanternBox(plan, -h - 0.22f, kPaneLow - 0.2f, -h - 0.22f, h + 0.22f, kPaneTop + 0.12f, h + 0.22f, kLanternGlow, 0.35f);
    lanternBox(plan, -h - 0.5f, kPaneLow - 0.45f, -h - 0.5f, h + 0.5f, kPaneTop + 0.3f, h + 0.5f, kLanternGlow, 0.15f);
    lanternBounds(plan);
    return plan;
}

// The remains, drawn at the lantern's place at scale 2: the hook from the hanging point (1.0)
// down to the cap (its top at 0.625, where the intact cap was), and the cage's bent stubs
// with a few teeth of glass still in them.
inline ModelPlan lanternRemains() {
    ModelPlan plan;
    const float top = 0.625f, s = 1.5f;   // the intact lantern's scale over this one's
    const float h = kCage * s;
    lanternBox(plan, -0.04f, top, -0.04f, 0.04f, 1.0f, 0.04f, kLanternIron);
    lanternBox(plan, -h - 0.1f, top - 0.18f, -h - 0.1f, h + 0.1f, top, h + 0.1f, kLanternIron);
    const float stub[4] = { 0.35f, 0.18f, 0.27f, 0.1f };
    int i = 0;
    for (int cx = -1; cx <= 1; cx += 2)
        for (int cz = -1; cz <= 1; cz += 2, ++i) {
            const float low = top - 0.18f - stub[i];
            lanternBox(plan, cx * h - 0.06f, low, cz * h - 0.06f, cx * h + 0.06f, top - 0.18f, cz * h + 0.06f, kLanternIron);
        }
    lanternBox(plan, -h + 0.05f, top - 0.32f, -h, -h + 0.25f, top - 0.18f, -h + 0.02f, kLanternPane);
    lanternBox(plan, h - 0.2f, top - 0.26f, h - 0.02f, h - 0.05f, top - 0.18f, h, kLanternPane);
    lanternBox(plan, -h, top - 0.24f, h - 0.3f, -h + 0.02f, top - 0.18f, h - 0.1f, kLanternPane);
    lanternBounds(plan);
    return plan;
}

// A flat three-cornered shard of thickness t, turned so that it tumbles visibly.
inline ModelPart shardPrism(const float (&corner)[3][2], float t, const LanternColour& c, float alpha) {
    ModelPart part;
    part.colour[1] = c.r, part.colour[2] = c.g, part.colour[3] = c.b;
    if (alpha < 1.0f) {
        part.pass[2] = kPassTranslucentWord2;
        part.colour[0] = alpha;
    }
    ModelBlock block;
    block.flags = model_block_triangles;
    auto at = [&](int k, float y) { return ModelVertex{ corner[k][0], y, corner[k][1], 0, 0, 0, 0, 0 }; };
    auto tri = [&](ModelVertex a, ModelVertex b, ModelVertex d, float nx, float ny, float nz) {
        for (ModelVertex* v : { &a, &b, &d }) v->nx = nx, v->ny = ny, v->nz = nz;
        block.vertices.push_back(a);
        block.vertices.push_back(b);
        block.vertices.push_back(d);
    };
    tri(at(0, t), at(1, t), at(2, t), 0, 1, 0);
    tri(at(0, -t), at(2, -t), at(1, -t), 0, -1, 0);
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        float ex = corner[n][0] - corner[k][0], ez = corner[n][1] - corner[k][1];
        const float len = std::sqrt(ex * ex + ez * ez);
        const float nx = len > 0 ? ez / len : 0, nz = len > 0 ? -ex / len : 0;
        tri(at(k, -t), at(n, -t), at(n, t), nx, 0, nz);
        tri(at(k, -t), at(n, t), at(k, t), nx, 0, nz);
    }
    part.blocks.push_back(block);
    VertexBox box;
    box.add(block);
    box.sphere(part.sphere);
    return part;
}

// Shard i (0..71): a small random-looking shape picked from its index, so that neighbouring
// shards differ.
inline ModelPlan shardModel(std::uint32_t i) {
    ModelPlan plan;
    const float f = float((i * 37u) % 17u) / 16.0f;   // 0..1, scattered over the ids
    const float g = float((i * 53u) % 11u) / 10.0f;
    if (i < lantern_piece_count) {
        if (i % 3 == 2) {
            // A bit of the iron cage: a short bent bar.
            lanternBox(plan, -0.05f, -0.3f - 0.2f * f, -0.05f, 0.05f, 0.3f, 0.05f, kLanternIron);
            lanternBox(plan, -0.05f, 0.2f, 0.05f, 0.05f, 0.3f, 0.25f + 0.2f * g, kLanternIron);
        } else {
            // Amber glass, still warm from the flame.
            const float corner[3][2] = { { -0.4f - 0.2f * f, -0.2f }, { 0.35f + 0.2f * g, -0.3f }, { 0.05f, 0.45f + 0.2f * f } };
            plan.parts.push_back(shardPrism(corner, 0.03f, kLanternPane, 0.85f));
        }
    } else {
        const std::uint32_t kind = i % 3;
        if (kind == 0) {
            // A wooden splinter.
            const LanternColour wood = { 0.55f + 0.15f * f, 0.38f + 0.1f * f, 0.18f };
            lanternBox(plan, -0.06f, -0.04f, -0.5f - 0.3f * g, 0.06f, 0.04f, 0.5f + 0.2f * f, wood);
        } else if (kind == 1) {
            // A chip of concrete or brick.
            const LanternColour chip = { 0.5f + 0.2f * g, 0.45f + 0.05f * f, 0.42f };
            const float corner[3][2] = { { -0.35f, -0.25f - 0.15f * g }, { 0.3f + 0.15f * f, -0.2f }, { -0.05f, 0.35f } };
            plan.parts.push_back(shardPrism(corner, 0.12f, chip, 1.0f));
        } else {
            // Pale window glass.
            const LanternColour glass = { 0.75f, 0.85f, 0.9f };
            const float corner[3][2] = { { -0.45f, -0.15f }, { 0.4f, -0.35f - 0.2f * f }, { 0.1f * g, 0.5f } };
            plan.parts.push_back(shardPrism(corner, 0.02f, glass, 0.7f));
        }
    }
    lanternBounds(plan);
    return plan;
}

inline ModelPlan lanternModel(std::uint32_t id) {
    if (id == lantern_model_intact) return lanternIntact();
    if (id == lantern_model_base) return lanternRemains();
    return shardModel(id - shard_model_first);
}

// In the order of lantern_model_ids.
inline std::vector<std::vector<std::uint8_t>> lanternModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : lantern_model_ids) out.push_back(writeModel(lanternModel(id)));
    return out;
}

inline wqfix::HabItemInput lanternPackItem() { return { lantern_pack_name, lzPackItem(writeModelPack(lanternModels())) }; }

}  // namespace wqcontent
