// The lantern's models (src/stage/props/lantern_content.h), group 252's pack for "POL.HAB":
// the hanging lantern lit, its broken remains and the 72 shards. Used by the data-pack
// generator and the tests; not part of the game.
//
// The point lights a lantern borrows light nothing on screen, so the lantern shows its light
// itself: an iron cage of bright amber panes, as glass with a flame behind it, inside a
// translucent warm glow. It hangs from its origin (the game draws it at scale 3, 2 above its place), the
// body below the hook. The remains are drawn at the place itself at scale 2: the hook, the cap
// and the bent stubs of the cage. The first 30 shards are the lantern's own (amber glass and
// iron bits); the other 42 are splinters, chips and glass for the piece showers.
#pragma once
#include "content_linkage.h"

#include <array>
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
constexpr LanternColour kLanternGlow = { 1.0f, 0.72f, 0.28f };

WQ_CONTENT void lanternBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, const LanternColour& c,
                       float alpha = 1.0f) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    ModelPart part = boxPart(lo, hi, model_texture_none, c.r, c.g, c.b);
    if (alpha < 1.0f) {
        part.pass[2] = kPassTranslucentWord2;
        part.colour[0] = alpha;
    }
    plan.parts.push_back(part);
}

WQ_CONTENT void lanternBounds(ModelPlan& plan) {
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
}

// An upright prism over a convex polygon (corners in x, z, in either turn) from y0 to y1: the
// glow round as an octagon, shards as flat triangles. Side normals point away from the middle.
WQ_CONTENT ModelPart prismPart(const std::vector<std::array<float, 2>>& corner, float y0, float y1, const LanternColour& c,
                           float alpha) {
    ModelPart part;
    part.colour[1] = c.r, part.colour[2] = c.g, part.colour[3] = c.b;
    if (alpha < 1.0f) {
        part.pass[2] = kPassTranslucentWord2;
        part.colour[0] = alpha;
    }
    ModelBlock block;
    block.flags = model_block_triangles;
    auto at = [&](std::size_t k, float y) { return ModelVertex{ corner[k][0], y, corner[k][1], 0, 0, 0, 0, 0 }; };
    auto tri = [&](ModelVertex a, ModelVertex b, ModelVertex d, float nx, float ny, float nz) {
        for (ModelVertex* v : { &a, &b, &d }) v->nx = nx, v->ny = ny, v->nz = nz;
        block.vertices.push_back(a);
        block.vertices.push_back(b);
        block.vertices.push_back(d);
    };
    const std::size_t n = corner.size();
    float mid[2] = { 0, 0 };
    for (const auto& c : corner) mid[0] += c[0] / float(n), mid[1] += c[1] / float(n);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        tri(at(0, y1), at(k, y1), at(k + 1, y1), 0, 1, 0);
        tri(at(0, y0), at(k + 1, y0), at(k, y0), 0, -1, 0);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t m = (k + 1) % n;
        const float ex = corner[m][0] - corner[k][0], ez = corner[m][1] - corner[k][1];
        const float len = std::sqrt(ex * ex + ez * ez);
        float nx = len > 0 ? ez / len : 0, nz = len > 0 ? -ex / len : 0;
        const float out[2] = { (corner[k][0] + corner[m][0]) * 0.5f - mid[0], (corner[k][1] + corner[m][1]) * 0.5f - mid[1] };
        if (nx * out[0] + nz * out[1] < 0) nx = -nx, nz = -nz;
        tri(at(k, y0), at(m, y0), at(m, y1), nx, 0, nz);
        tri(at(k, y0), at(m, y1), at(k, y1), nx, 0, nz);
    }
    part.blocks.push_back(block);
    VertexBox box;
    box.add(block);
    box.sphere(part.sphere);
    return part;
}

WQ_CONTENT std::vector<std::array<float, 2>> octagon(float r) {
    std::vector<std::array<float, 2>> out;
    for (int k = 0; k < 8; ++k) {
        const float a = 0.3926991f + 0.7853982f * float(k);
        out.push_back({ r * std::cos(a), -r * std::sin(a) });
    }
    return out;
}

// A flat three-cornered shard of thickness 2t.
WQ_CONTENT ModelPart shardPrism(const float (&c)[3][2], float t, const LanternColour& colour, float alpha) {
    return prismPart({ { c[0][0], c[0][1] }, { c[1][0], c[1][1] }, { c[2][0], c[2][1] } }, -t, t, colour, alpha);
}

// The cage's heights (model units, below the hook at 0).
constexpr float kCapTop = -0.18f, kCapLow = -0.3f, kPaneTop = -0.3f, kPaneLow = -1.2f, kFootLow = -1.32f;
constexpr float kCage = 0.3f;   // half width of the panes

WQ_CONTENT ModelPlan lanternIntact() {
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
    // The panes, bright and warm as glass with a flame behind it.
    lanternBox(plan, -h + 0.01f, kPaneLow, -h + 0.01f, h - 0.01f, kPaneTop, h - 0.01f, kLanternPane);
    // The glow round the body, the faint outer one wider.
    plan.parts.push_back(prismPart(octagon(h + 0.28f), kPaneLow - 0.18f, kPaneTop + 0.1f, kLanternGlow, 0.3f));
    plan.parts.push_back(prismPart(octagon(h + 0.6f), kPaneLow - 0.4f, kPaneTop + 0.28f, kLanternGlow, 0.12f));
    lanternBounds(plan);
    return plan;
}

// The remains, drawn at the lantern's place at scale 2 where the intact lantern hung 2 above
// it at scale 3: the same hook and cap (an intact height v sits at 1.5 v + 1 here), with the
// cage's bent stubs and a few teeth of glass hanging from the cap.
WQ_CONTENT ModelPlan lanternRemains() {
    ModelPlan plan;
    auto Y = [](float v) { return 1.5f * v + 1.0f; };
    auto X = [](float v) { return 1.5f * v; };
    auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1, const LanternColour& c) {
        lanternBox(plan, X(x0), Y(y0), X(z0), X(x1), Y(y1), X(z1), c);
    };
    const float h = kCage;
    box(-0.03f, -0.02f, -0.03f, 0.03f, 0.3f, 0.03f, kLanternIron);
    box(-0.1f, 0.28f, -0.03f, 0.1f, 0.34f, 0.03f, kLanternIron);
    box(-h - 0.08f, kCapLow, -h - 0.08f, h + 0.08f, kCapTop, h + 0.08f, kLanternIron);
    box(-h * 0.55f, kCapTop, -h * 0.55f, h * 0.55f, -0.08f, h * 0.55f, kLanternIron);
    box(-0.08f, -0.08f, -0.08f, 0.08f, -0.02f, 0.08f, kLanternIron);
    const float stub[4] = { 0.34f, 0.12f, 0.22f, 0.07f };
    int i = 0;
    for (int cx = -1; cx <= 1; cx += 2)
        for (int cz = -1; cz <= 1; cz += 2, ++i)
            box(cx * h - 0.045f, kCapLow - stub[i], cz * h - 0.045f, cx * h + 0.045f, kCapLow, cz * h + 0.045f, kLanternIron);
    // Teeth of glass left in the frame.
    box(-h + 0.06f, kCapLow - 0.16f, -h, -h + 0.2f, kCapLow, -h + 0.02f, kLanternPane);
    box(0.02f, kCapLow - 0.09f, -h, 0.14f, kCapLow, -h + 0.02f, kLanternPane);
    box(h - 0.02f, kCapLow - 0.2f, -0.1f, h, kCapLow, 0.08f, kLanternPane);
    box(-h, kCapLow - 0.12f, 0.05f, -h + 0.02f, kCapLow, h - 0.08f, kLanternPane);
    lanternBounds(plan);
    return plan;
}

// Shard i (0..71): a small random-looking shape picked from its index, so that neighbouring
// shards differ.
WQ_CONTENT ModelPlan shardModel(std::uint32_t i) {
    ModelPlan plan;
    const float f = float((i * 37u) % 17u) / 16.0f;   // 0..1, scattered over the ids
    const float g = float((i * 53u) % 11u) / 10.0f;
    if (i < lantern_piece_count) {
        // The lantern's own pieces, about a pane's quarter across (drawn at half size).
        if (i % 3 == 2) {
            // A bit of the iron cage: a short bent bar.
            lanternBox(plan, -0.08f, -0.5f - 0.3f * f, -0.08f, 0.08f, 0.5f, 0.08f, kLanternIron);
            lanternBox(plan, -0.08f, 0.35f, 0.08f, 0.08f, 0.5f, 0.45f + 0.3f * g, kLanternIron);
        } else {
            // Amber glass, still warm from the flame.
            const float corner[3][2] = { { -0.7f - 0.3f * f, -0.35f }, { 0.6f + 0.3f * g, -0.55f }, { 0.1f, 0.8f + 0.3f * f } };
            plan.parts.push_back(shardPrism(corner, 0.05f, kLanternPane, 0.9f));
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

WQ_CONTENT ModelPlan lanternModel(std::uint32_t id) {
    if (id == lantern_model_intact) return lanternIntact();
    if (id == lantern_model_base) return lanternRemains();
    return shardModel(id - shard_model_first);
}

// In the order of lantern_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> lanternModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : lantern_model_ids) out.push_back(writeModel(lanternModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput lanternPackItem() { return { lantern_pack_name, lzPackItem(writeModelPack(lanternModels())) }; }

}  // namespace wqcontent
