// The item boxes' models and the drop gem (src/stage/props/item_box_content.h), built of boxes,
// one model pack for "POL.HAB". Used by the data-pack generator and the tests; not part of the
// game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "box_wall_model_pack.h"
#include "item_box_content.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

struct ItemBoxColour {
    float r, g, b;
};

WQ_CONTENT void itemBoxPart(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, const ItemBoxColour& c,
                        bool translucent = false) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    ModelPart part = boxPart(lo, hi, model_texture_none, c.r, c.g, c.b);
    if (translucent) part.pass[2] = kPassTranslucentWord2;
    plan.parts.push_back(part);
}

// Bands round the four sides of a box of half width h, between heights y0 and y1, standing
// out by t.
WQ_CONTENT void itemBoxBand(ModelPlan& plan, float h, float y0, float y1, float t, const ItemBoxColour& c) {
    itemBoxPart(plan, -h - t, y0, -h - t, h + t, y1, -h, c);
    itemBoxPart(plan, -h - t, y0, h, h + t, y1, h + t, c);
    itemBoxPart(plan, -h - t, y0, -h, -h, y1, h, c);
    itemBoxPart(plan, h, y0, -h, h + t, y1, h, c);
}

// The drawing lifts every closed box but the plain one by 0.8: their feet lie at -0.8.
WQ_CONTENT ModelPlan itemBoxModel(std::uint32_t id) {
    ModelPlan plan;
    const ItemBoxColour wood = { 0.62f, 0.42f, 0.22f }, plank = { 0.45f, 0.29f, 0.14f }, lid = { 0.72f, 0.52f, 0.3f };
    const float foot = -0.8f;
    float radius = 6.0f;
    if (id == item_gem_model) {
        // A cut gem: a wide girdle between a crown and a point.
        const ItemBoxColour gem = { 0.3f, 0.85f, 0.95f }, light = { 0.7f, 0.97f, 1.0f };
        itemBoxPart(plan, -0.9f, 0.5f, -0.9f, 0.9f, 0.9f, 0.9f, gem);
        itemBoxPart(plan, -0.55f, 0.9f, -0.55f, 0.55f, 1.2f, 0.55f, light);
        itemBoxPart(plan, -0.6f, 0.2f, -0.6f, 0.6f, 0.5f, 0.6f, gem);
        itemBoxPart(plan, -0.25f, 0.0f, -0.25f, 0.25f, 0.2f, 0.25f, gem);
        radius = 1.5f;
    } else if (id == item_box_shadow_small) {
        // Two crossed slabs: a soft blot one unit across, just above the ground.
        const ItemBoxColour dark = { 0.05f, 0.05f, 0.05f };
        itemBoxPart(plan, -0.5f, 0, -0.35f, 0.5f, 0.02f, 0.35f, dark, true);
        itemBoxPart(plan, -0.35f, 0, -0.5f, 0.35f, 0.02f, 0.5f, dark, true);
        radius = 1.0f;
    } else if (id == item_box_crate_model) {
        // A wooden crate: corner posts and slats round the body, its lid on top.
        const float h = 3.0f;
        itemBoxPart(plan, -h, foot, -h, h, 4.6f, h, wood);
        itemBoxBand(plan, h, 0.2f, 0.9f, 0.15f, plank);
        itemBoxBand(plan, h, 3.2f, 3.9f, 0.15f, plank);
        for (float sx : { -1.0f, 1.0f })
            for (float sz : { -1.0f, 1.0f })
                itemBoxPart(plan, sx * h - 0.45f, foot, sz * h - 0.45f, sx * h + 0.45f, 4.6f, sz * h + 0.45f, plank);
        itemBoxPart(plan, -h - 0.25f, 4.6f, -h - 0.25f, h + 0.25f, 5.3f, h + 0.25f, lid);
        itemBoxPart(plan, -0.3f, 5.3f, -h, 0.3f, 5.5f, h, plank);
    } else if (id == item_box_chest_model) {
        // A chest: a dark body, a domed lid in two steps, gold bands and a lock at the front.
        const ItemBoxColour body = { 0.42f, 0.2f, 0.12f }, gold = { 0.95f, 0.78f, 0.25f };
        const float w = 3.6f, d = 2.6f;
        itemBoxPart(plan, -w, foot, -d, w, 3.2f, d, body);
        itemBoxPart(plan, -w, 3.2f, -d + 0.3f, w, 4.4f, d - 0.3f, body);
        itemBoxPart(plan, -w, 4.4f, -d + 1.0f, w, 5.0f, d - 1.0f, body);
        for (float x : { -2.4f, 2.4f }) itemBoxPart(plan, x - 0.3f, foot, -d - 0.12f, x + 0.3f, 4.5f, d + 0.12f, gold);
        itemBoxPart(plan, -0.6f, 2.2f, d, 0.6f, 3.5f, d + 0.35f, gold);
    } else if (id == item_box_gift_model) {
        // A gift: a coloured box tied with a ribbon both ways and a bow on top.
        const ItemBoxColour paper = { 0.2f, 0.45f, 0.9f }, ribbon = { 1.0f, 0.85f, 0.2f };
        const float h = 3.0f;
        itemBoxPart(plan, -h, foot, -h, h, 4.8f, h, paper);
        itemBoxPart(plan, -0.4f, foot, -h - 0.1f, 0.4f, 4.9f, h + 0.1f, ribbon);
        itemBoxPart(plan, -h - 0.1f, foot, -0.4f, h + 0.1f, 4.9f, 0.4f, ribbon);
        itemBoxPart(plan, -1.6f, 4.9f, -0.5f, -0.2f, 6.0f, 0.5f, ribbon);
        itemBoxPart(plan, 0.2f, 4.9f, -0.5f, 1.6f, 6.0f, 0.5f, ribbon);
    } else if (id == item_box_plain_model || id == item_box_plain_open_model) {
        // The box walls' wooden box, whole and cracked.
        return wallBoxModel(id == item_box_plain_open_model);
    }
    plan.bounds[1] = 3.0f;
    plan.bounds[3] = radius;
    return plan;
}

// In the order of item_box_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> itemBoxModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : item_box_model_ids) out.push_back(writeModel(itemBoxModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput itemBoxModelPackItem() {
    return { item_box_model_pack_name, lzPackItem(writeModelPack(itemBoxModels())) };
}

}  // namespace wqcontent
