// The water area's models (src/stage/props/water_area_content.h): a plank of weathered boards
// 40 long and 10 wide (the span its float samples cover), a wide sheet of blue-green water, and
// the critter: a small grey rat whose legs swing through its ten frames. Used by the data-pack
// generator and the tests; not part of the game. Also stage 1's pond and its banks.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "lz_packer.h"
#include "model_pack.h"
#include "water_area_content.h"

namespace wqcontent {

WQ_CONTENT void waterBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, float r, float g, float b,
                     float alpha = 1.0f) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    ModelPart part = boxPart(lo, hi, model_texture_none, r, g, b);
    if (alpha < 1.0f) {
        part.pass[2] = kPassTranslucentWord2;
        part.colour[0] = alpha;
    }
    plan.parts.push_back(part);
}

WQ_CONTENT void waterBounds(ModelPlan& plan) {
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
}

WQ_CONTENT ModelPlan waterPlankModel() {
    ModelPlan plan;
    // Three boards side by side on two cross battens.
    for (int i = 0; i < 3; ++i) {
        const float z0 = -5.0f + 3.4f * float(i);
        const float shade = 0.55f + 0.07f * float(i);
        waterBox(plan, -20.0f, -0.4f, z0, 20.0f, 0.4f, z0 + 3.1f, shade, shade * 0.72f, shade * 0.45f);
    }
    for (const float x : { -14.0f, 14.0f }) waterBox(plan, x - 1.2f, -1.2f, -5.2f, x + 1.2f, -0.4f, 5.2f, 0.35f, 0.24f, 0.14f);
    waterBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan waterSheetModel() {
    ModelPlan plan;
    waterBox(plan, -160.0f, -0.6f, -220.0f, 160.0f, 0.0f, 40.0f, 0.12f, 0.38f, 0.5f, 0.8f);
    waterBounds(plan);
    return plan;
}

// Frame f of the critter's walk: a body, a head and a tail, and legs that swing with the frame.
WQ_CONTENT ModelPlan waterCritterModel(std::uint32_t frame) {
    ModelPlan plan;
    waterBox(plan, -0.9f, 0.6f, -1.6f, 0.9f, 1.7f, 1.4f, 0.45f, 0.42f, 0.4f);
    waterBox(plan, -0.6f, 0.9f, 1.4f, 0.6f, 1.7f, 2.5f, 0.5f, 0.46f, 0.44f);
    waterBox(plan, -0.15f, 0.9f, -3.4f, 0.15f, 1.1f, -1.6f, 0.7f, 0.55f, 0.55f);
    const float swing = 0.5f * std::sin(float(frame) * 6.2831853f / 10.0f);
    for (int side = 0; side < 2; ++side) {
        const float x = side ? 0.5f : -0.8f;
        const float s = side ? swing : -swing;
        waterBox(plan, x, 0.0f, 0.8f + s - 0.15f, x + 0.3f, 0.7f, 0.8f + s + 0.15f, 0.35f, 0.32f, 0.3f);
        waterBox(plan, x, 0.0f, -1.0f - s - 0.15f, x + 0.3f, 0.7f, -1.0f - s + 0.15f, 0.35f, 0.32f, 0.3f);
    }
    waterBounds(plan);
    return plan;
}

// The thrown crate, about its middle (it spins there): a box of boards 9 on a side with dark
// corner posts and a band of planks round it. Each hit it takes costs it a look: split (the band
// gone, one post knocked off), then stove in (a corner of the box caved, two posts left).
WQ_CONTENT ModelPlan waterThrownCrateModel(int hits = 0) {
    ModelPlan plan;
    const float h = 4.5f, t = 0.5f, cave = hits >= 2 ? 1.6f : 0.0f;
    waterBox(plan, -h + 0.2f, -h + 0.2f, -h + 0.2f, h - 0.2f - cave, h - 0.2f - cave, h - 0.2f, 0.66f, 0.47f, 0.25f);
    int post = 0;
    for (const float sx : { -1.0f, 1.0f })
        for (const float sz : { -1.0f, 1.0f }) {
            if (post++ >= 4 - hits) continue;
            const float x0 = sx < 0 ? -h : h - 1.0f, z0 = sz < 0 ? -h : h - 1.0f;
            waterBox(plan, x0, -h, z0, x0 + 1.0f, h, z0 + 1.0f, 0.38f, 0.25f, 0.12f);
        }
    if (hits == 0)
        waterBox(plan, -h - t * 0.2f, -1.0f, -h - t * 0.2f, h + t * 0.2f, 1.0f, h + t * 0.2f, 0.78f, 0.6f, 0.36f);
    waterBounds(plan);
    return plan;
}

// Stage 1's pond, in world coordinates round the ripple centre at the water's height: rows of
// small squares (strips), fine enough for the rings the ripple draws near the middle. The
// ripple rewrites every vertex's height, so nothing else may share the model: the banks are
// their own model.
WQ_CONTENT ModelPlan waterPondModel() {
    constexpr int kCells = 24;
    const float step = 2.0f * water_pond_half / float(kCells);
    ModelPlan plan;
    ModelPart part;
    part.colour[1] = 0.1f, part.colour[2] = 0.32f, part.colour[3] = 0.42f;
    for (int row = 0; row < kCells; ++row) {
        ModelBlock strip;
        strip.flags = model_block_strip;
        const float z0 = water_centre_z - water_pond_half + step * float(row);
        for (int col = 0; col <= kCells; ++col) {
            const float x = water_centre_x - water_pond_half + step * float(col);
            const float u = float(col) / float(kCells);
            strip.vertices.push_back({ x, water_height, z0, 0, 1, 0, u, float(row) / float(kCells) });
            strip.vertices.push_back({ x, water_height, z0 + step, 0, 1, 0, u, float(row + 1) / float(kCells) });
        }
        part.blocks.push_back(strip);
    }
    const float lo[3] = { water_centre_x - water_pond_half, water_height - 0.2f, water_centre_z - water_pond_half };
    const float hi[3] = { water_centre_x + water_pond_half, water_height + 0.2f, water_centre_z + water_pond_half };
    sphereOfBox(lo, hi, part.sphere);
    sphereOfBox(lo, hi, plan.bounds);
    plan.parts.push_back(part);
    return plan;
}

// The pond's muddy banks about its centre, a little above the water, with a few reeds.
WQ_CONTENT ModelPlan waterPondBankModel() {
    ModelPlan plan;
    const float h = water_pond_half, w = 14.0f, lo = -3.0f, hi = 1.2f;
    waterBox(plan, -h - w, lo, -h - w, h + w, hi, -h, 0.32f, 0.27f, 0.16f);
    waterBox(plan, -h - w, lo, h, h + w, hi, h + w, 0.34f, 0.29f, 0.17f);
    waterBox(plan, -h - w, lo, -h, -h, hi, h, 0.3f, 0.26f, 0.15f);
    waterBox(plan, h, lo, -h, h + w, hi, h, 0.33f, 0.28f, 0.16f);
    const float reeds[5][2] = { { -h + 1.0f, -h + 4.0f }, { -h + 2.5f, -h + 1.5f }, { h - 2.0f, -h + 2.0f }, { h - 1.0f, 6.0f }, { -6.0f, h - 1.5f } };
    for (const auto& r : reeds) waterBox(plan, r[0] - 0.3f, lo, r[1] - 0.3f, r[0] + 0.3f, hi + 7.0f, r[1] + 0.3f, 0.35f, 0.5f, 0.2f);
    waterBounds(plan);
    return plan;
}

// The juggling ball, 3 in radius (its shot sphere): a red and white ball made of three crossed
// slabs and a core, so that its spin shows.
WQ_CONTENT ModelPlan waterJuggleBallModel() {
    ModelPlan plan;
    const float r = 3.0f, t = 1.9f;
    waterBox(plan, -t, -t, -t, t, t, t, 0.92f, 0.92f, 0.9f);
    waterBox(plan, -r, -t * 0.8f, -t * 0.8f, r, t * 0.8f, t * 0.8f, 0.85f, 0.12f, 0.1f);
    waterBox(plan, -t * 0.8f, -r, -t * 0.8f, t * 0.8f, r, t * 0.8f, 0.95f, 0.95f, 0.92f);
    waterBox(plan, -t * 0.8f, -t * 0.8f, -r, t * 0.8f, t * 0.8f, r, 0.85f, 0.12f, 0.1f);
    waterBounds(plan);
    return plan;
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> waterAreaModels() {
    std::vector<std::vector<std::uint8_t>> out;
    out.push_back(writeModel(waterPlankModel()));
    out.push_back(writeModel(waterSheetModel()));
    for (std::uint32_t f = 0; f < water_critter_frames; ++f) out.push_back(writeModel(waterCritterModel(f)));
    out.push_back(writeModel(waterThrownCrateModel()));
    out.push_back(writeModel(waterJuggleBallModel()));
    out.push_back(writeModel(waterThrownCrateModel(1)));
    out.push_back(writeModel(waterThrownCrateModel(2)));
    out.push_back(writeModel(waterPondModel()));
    out.push_back(writeModel(waterPondBankModel()));
    return out;
}

WQ_CONTENT wqfix::HabItemInput waterAreaPackItem() {
    return { water_area_pack_name, lzPackItem(writeModelPack(waterAreaModels())) };
}

}  // namespace wqcontent
