// The floating crate, its lid half and the box pair's landing puff (src/stage/props/
// crate_content.h), one model pack for "POL.HAB", built round the hulls the game tests them
// against (crate_hulls.h). Used by the data-pack generator and the tests; not part of the game.
//
// The crate hangs from the middle of its top: a slatted cube 7.35 on a side reaching down to
// its floor, dark corner posts, two bands of slats round it and a lid of planks. A lid half is
// a panel of three planks on two battens, lying flat about its middle. The puff is 15 frames
// of a flat grey cloud that spreads and thins.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "crate_content.h"
#include "crate_hulls.h"
#include "lantern_model_pack.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

constexpr LanternColour kCrateWood = { 0.66f, 0.47f, 0.25f };
constexpr LanternColour kCrateDark = { 0.4f, 0.26f, 0.12f };
constexpr LanternColour kCratePlank = { 0.74f, 0.55f, 0.32f };
constexpr LanternColour kPuffDust = { 0.72f, 0.68f, 0.6f };

WQ_CONTENT ModelPlan crateBody() {
    ModelPlan plan;
    const float h = crate_side * 0.5f, low = -crate_side;
    lanternBox(plan, -h + 0.15f, low + 0.15f, -h + 0.15f, h - 0.15f, -0.15f, h - 0.15f, kCrateWood);
    for (float y0 : { low + 1.0f, low + 4.6f }) {
        const float y1 = y0 + 1.2f, t = 0.15f;
        lanternBox(plan, -h, y0, -h, h, y1, -h + t, kCratePlank);
        lanternBox(plan, -h, y0, h - t, h, y1, h, kCratePlank);
        lanternBox(plan, -h, y0, -h, -h + t, y1, h, kCratePlank);
        lanternBox(plan, h - t, y0, -h, h, y1, h, kCratePlank);
    }
    for (float sx : { -1.0f, 1.0f })
        for (float sz : { -1.0f, 1.0f })
            lanternBox(plan, sx * h - (sx > 0 ? 0.6f : 0.0f), low, sz * h - (sz > 0 ? 0.6f : 0.0f), sx * h + (sx < 0 ? 0.6f : 0.0f), 0.0f,
                       sz * h + (sz < 0 ? 0.6f : 0.0f), kCrateDark);
    for (int k = 0; k < 3; ++k) {
        const float z0 = -h + 0.1f + k * (crate_side - 0.2f) / 3.0f;
        lanternBox(plan, -h, -0.3f, z0, h, 0.0f, z0 + (crate_side - 0.2f) / 3.0f - 0.08f, kCratePlank);
    }
    lanternBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan crateLidHalf() {
    ModelPlan plan;
    const float l = lid_half_length, d = lid_half_depth, t = lid_half_thickness;
    for (int k = 0; k < 3; ++k) {
        const float z0 = -d + k * (2 * d / 3.0f);
        lanternBox(plan, -l, 0.0f, z0 + 0.04f, l, t, z0 + 2 * d / 3.0f - 0.04f, kCratePlank);
    }
    for (float x : { -l + 0.4f, l - 1.0f }) lanternBox(plan, x, -t, -d, x + 0.6f, 0.0f, d, kCrateDark);
    lanternBounds(plan);
    return plan;
}

// Frame f (0..14): the cloud spreads from 2 to 9 across and thins away.
WQ_CONTENT ModelPlan landingPuff(std::uint32_t f) {
    ModelPlan plan;
    const float s = float(f) / float(landing_puff_frames - 1);
    const float r = 1.0f + 3.5f * s, alpha = 0.7f * (1.0f - s) + 0.05f;
    plan.parts.push_back(prismPart(octagon(r), 0.0f, 0.4f + 0.8f * s, kPuffDust, alpha));
    plan.parts.push_back(prismPart(octagon(r * 0.6f), 0.2f, 1.0f + 1.2f * s, kPuffDust, alpha * 0.7f));
    lanternBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan crateModel(std::uint32_t id) {
    if (id == crate_model) return crateBody();
    if (id == crate_lid_model) return crateLidHalf();
    return landingPuff(id - landing_puff_first);
}

// In the order of crate_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> crateModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : crate_model_ids) out.push_back(writeModel(crateModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput cratePackItem() { return { crate_model_pack_name, lzPackItem(writeModelPack(crateModels())) }; }

}  // namespace wqcontent
