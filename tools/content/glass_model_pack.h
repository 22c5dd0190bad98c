// The glass panes' models (src/stage/props/glass_content.h), whole and broken, one model pack
// for "POL.HAB". Used by the data-pack generator and the tests; not part of the game.
//
// Glass is pale, translucent blue-green in a frame; a broken pane keeps its frame and a few
// jagged teeth of glass along its edges. The panes stand in the x-y plane facing +z, at the
// heights the game registers their shots: the tall window and the house window from their
// foot, the screen and the street lamp round 5 above their foot, the rest about their middle.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "glass_content.h"
#include "lantern_model_pack.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

constexpr LanternColour kGlass = { 0.72f, 0.9f, 0.95f };
constexpr LanternColour kGlassFrame = { 0.3f, 0.22f, 0.16f };
constexpr LanternColour kGlassMetal = { 0.35f, 0.37f, 0.4f };
constexpr LanternColour kGlassScreen = { 0.2f, 0.45f, 0.6f };
constexpr LanternColour kGlassLit = { 1.0f, 0.9f, 0.55f };
constexpr LanternColour kGlassBrick = { 0.6f, 0.33f, 0.25f };
constexpr float kGlassAlpha = 0.45f;

// A three-cornered tooth of glass in the x-y plane, t thick about z.
WQ_CONTENT ModelPart glassTooth(float ax, float ay, float bx, float by, float cx, float cy, float z, float t) {
    ModelPart part;
    part.colour[0] = kGlassAlpha + 0.15f;
    part.colour[1] = kGlass.r, part.colour[2] = kGlass.g, part.colour[3] = kGlass.b;
    part.pass[2] = kPassTranslucentWord2;
    ModelBlock block;
    block.flags = model_block_triangles;
    auto v = [&](float x, float y, float zz, float nz) { return ModelVertex{ x, y, zz, 0, 0, nz, 0, 0 }; };
    for (ModelVertex q : { v(ax, ay, z + t, 1), v(bx, by, z + t, 1), v(cx, cy, z + t, 1) }) block.vertices.push_back(q);
    for (ModelVertex q : { v(ax, ay, z - t, -1), v(cx, cy, z - t, -1), v(bx, by, z - t, -1) }) block.vertices.push_back(q);
    part.blocks.push_back(block);
    VertexBox box;
    box.add(block);
    box.sphere(part.sphere);
    return part;
}

// A framed pane from (x0, y0) to (x1, y1): whole, glass across it; broken, teeth along the edges.
WQ_CONTENT void glassFramedPane(ModelPlan& plan, float x0, float y0, float x1, float y1, float frame, const LanternColour& fc,
                            bool broken, const LanternColour& glass = kGlass) {
    const float d = 0.15f;
    lanternBox(plan, x0 - frame, y0 - frame, -d, x1 + frame, y0, d, fc);
    lanternBox(plan, x0 - frame, y1, -d, x1 + frame, y1 + frame, d, fc);
    lanternBox(plan, x0 - frame, y0, -d, x0, y1, d, fc);
    lanternBox(plan, x1, y0, -d, x1 + frame, y1, d, fc);
    if (!broken) {
        lanternBox(plan, x0, y0, -0.05f, x1, y1, 0.05f, glass, kGlassAlpha);
        // A glint across the glass.
        const float w = x1 - x0, h = y1 - y0;
        plan.parts.push_back(glassTooth(x0 + 0.15f * w, y1 - 0.1f * h, x0 + 0.3f * w, y1 - 0.1f * h, x0 + 0.1f * w, y1 - 0.35f * h,
                                        0.08f, 0.01f));
        return;
    }
    const float w = x1 - x0, h = y1 - y0;
    plan.parts.push_back(glassTooth(x0, y1, x0 + 0.35f * w, y1, x0, y1 - 0.45f * h, 0, 0.04f));
    plan.parts.push_back(glassTooth(x1 - 0.2f * w, y1, x1, y1, x1, y1 - 0.3f * h, 0, 0.04f));
    plan.parts.push_back(glassTooth(x0, y0, x0 + 0.25f * w, y0, x0, y0 + 0.3f * h, 0, 0.04f));
    plan.parts.push_back(glassTooth(x0 + 0.4f * w, y0, x1, y0, x1 - 0.1f * w, y0 + 0.22f * h, 0, 0.04f));
    plan.parts.push_back(glassTooth(x1, y0 + 0.4f * h, x1, y0 + 0.7f * h, x1 - 0.18f * w, y0 + 0.5f * h, 0, 0.04f));
}

WQ_CONTENT ModelPlan glassModel(std::uint32_t id) {
    ModelPlan plan;
    bool broken = true;
    for (std::uint32_t w : glass_whole_models) broken = broken && w != id;
    const std::uint32_t whole = broken ? id - 1 : id;   // the broken model follows the whole one
    switch (whole) {
    case 4783:   // a house's upper window, 4.4 by 5 from its foot
        glassFramedPane(plan, -2.2f, 0.2f, 2.2f, 5.0f, 0.3f, kGlassFrame, broken);
        lanternBox(plan, -2.6f, -0.3f, -0.2f, 2.6f, 0.0f, 0.7f, kGlassFrame);   // the sill
        break;
    case 6299:   // a tall shop window, 10 by 14 from 1 above its foot
        glassFramedPane(plan, -5.0f, 1.0f, 5.0f, 15.0f, 0.5f, kGlassFrame, broken);
        lanternBox(plan, -5.5f, 0.0f, -0.3f, 5.5f, 0.5f, 0.3f, kGlassFrame);
        lanternBox(plan, -0.15f, 1.0f, -0.1f, 0.15f, 15.0f, 0.1f, kGlassFrame);   // the middle bar
        break;
    case 6235:   // a glass screen on two legs, 8 by 6 round 5 up
        glassFramedPane(plan, -4.0f, 2.0f, 4.0f, 8.0f, 0.25f, kGlassMetal, broken);
        for (float x : { -3.5f, 3.5f }) lanternBox(plan, x - 0.15f, 0.0f, -0.15f, x + 0.15f, 1.75f, 0.15f, kGlassMetal);
        break;
    case 514: {   // a bottle, 4 tall about its middle
        const float t = 0.6f;
        if (!broken) {
            lanternBox(plan, -t, -2.0f, -t, t, 0.8f, t, kGlass, 0.6f);
            lanternBox(plan, -0.25f, 0.8f, -0.25f, 0.25f, 2.0f, 0.25f, kGlass, 0.6f);
            lanternBox(plan, -0.28f, 1.8f, -0.28f, 0.28f, 2.1f, 0.28f, kGlassFrame);
        } else {
            lanternBox(plan, -t, -2.0f, -t, t, -0.8f, t, kGlass, 0.6f);
            plan.parts.push_back(glassTooth(-t, -0.8f, 0.0f, -0.8f, -t, 0.2f, t, 0.04f));
            plan.parts.push_back(glassTooth(0.1f, -0.8f, t, -0.8f, t, -0.1f, -t, 0.04f));
        }
        break;
    }
    case 6021:   // a street lamp: a post and a glass lantern round 5 up
        lanternBox(plan, -0.2f, 0.0f, -0.2f, 0.2f, 3.8f, 0.2f, kGlassMetal);
        lanternBox(plan, -1.3f, 6.2f, -1.3f, 1.3f, 6.6f, 1.3f, kGlassMetal);
        if (!broken) lanternBox(plan, -1.1f, 3.8f, -1.1f, 1.1f, 6.2f, 1.1f, kGlassLit, 0.75f);
        else plan.parts.push_back(glassTooth(-1.1f, 6.2f, 0.2f, 6.2f, -1.1f, 5.0f, 1.1f, 0.04f));
        lanternBox(plan, -1.2f, 3.6f, -1.2f, 1.2f, 3.8f, 1.2f, kGlassMetal);
        break;
    case 6293:   // a globe lamp about its middle
        lanternBox(plan, -0.5f, 1.4f, -0.5f, 0.5f, 1.9f, 0.5f, kGlassMetal);
        if (!broken) plan.parts.push_back(prismPart(octagon(1.5f), -1.4f, 1.4f, kGlassLit, 0.7f));
        else plan.parts.push_back(glassTooth(-0.5f, 1.4f, 0.5f, 1.4f, 0.0f, 0.3f, 0.0f, 0.04f));
        break;
    case 6291:   // a glass door, 4 by 8 about its middle
        glassFramedPane(plan, -2.0f, -4.0f, 2.0f, 4.0f, 0.3f, kGlassMetal, broken);
        lanternBox(plan, 1.3f, -0.6f, 0.15f, 1.5f, 0.6f, 0.4f, kGlassMetal);   // the handle
        break;
    case 6446:   // a wide shop window, 10 by 6 about its middle
        glassFramedPane(plan, -5.0f, -3.0f, 5.0f, 3.0f, 0.4f, kGlassFrame, broken);
        break;
    case 7693:   // a monitor about its middle: a screen in a dark case
        lanternBox(plan, -1.9f, -1.5f, -1.0f, 1.9f, 1.5f, -0.1f, kGlassMetal);
        glassFramedPane(plan, -1.6f, -1.2f, 1.6f, 1.2f, 0.3f, kGlassMetal, broken, kGlassScreen);
        break;
    default:     // 6449: variant 9's brick surround for its window (drawn at 0.8 of its size)
        lanternBox(plan, -5.2f, -0.4f, -0.6f, 5.2f, 0.8f, 0.6f, kGlassBrick);
        lanternBox(plan, -5.2f, 12.4f, -0.6f, 5.2f, 13.4f, 0.6f, kGlassBrick);
        lanternBox(plan, -5.2f, 0.8f, -0.6f, -4.2f, 12.4f, 0.6f, kGlassBrick);
        lanternBox(plan, 4.2f, 0.8f, -0.6f, 5.2f, 12.4f, 0.6f, kGlassBrick);
        if (broken) lanternBox(plan, -4.2f, 0.8f, 0.0f, 4.2f, 1.0f, 0.8f, kGlass, kGlassAlpha);   // glass fallen on the sill
        break;
    }
    lanternBounds(plan);
    return plan;
}

// In the order of glass_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> glassModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : glass_model_ids) out.push_back(writeModel(glassModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput glassPackItem() { return { glass_model_pack_name, lzPackItem(writeModelPack(glassModels())) }; }

}  // namespace wqcontent
