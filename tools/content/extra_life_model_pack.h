// The extra-life animation's models (src/typing/extra_life_model_content.h), written into the
// word panels' pack after the panels' own models: a badge in the player's colour with the text
// in pale letters of the panels' pixel font, which pops out of a glint, overshoots and settles,
// hops and throws sparks as it lands, glows while it hangs there and then thins and flattens to
// a line and back to the glint. Used by the data-pack generator and the tests; not part of the
// game.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "extra_life_model_content.h"
#include "panel_model_pack.h"

namespace wqcontent {

// How one frame looks, in upright model units (y up on screen) about the drawer's point.
struct ExtraLifePose {
    float scale;   // of the whole badge: 0 draws nothing
    float lift;    // how far the badge has risen
    float fill;    // 1, or less while the strokes and the badge thin away
    float glow;    // 0..1: the halo's width and brightness; below 0 no halo
    float spark;   // 0..1 while the sparks fly, else below 0
    bool flash;    // the letters white as it lands
};

inline constexpr float kExtraLifeCell = 0.32f;
inline constexpr float kExtraLifeGlintArm = 0.8f;   // the shared end/start frame's glint, some 20 pixels across   // a font pixel: the text 5.4 x 2.2 units, 68 x 28 pixels on screen

WQ_CONTENT ExtraLifePose extraLifePose(std::int32_t frame) {
    const float f = float(frame);
    constexpr float pi = 3.14159265f;
    ExtraLifePose p{};
    // Pops in over 6 frames to 1.3, falls back under its size and settles at 1.
    if (f <= 6) {
        const float t = f / 6;
        p.scale = 1.3f * t * (2 - t);
    } else if (f <= 12) {
        p.scale = 1.3f - 0.4f * (f - 6) / 6;
    } else if (f <= 16) {
        p.scale = 0.9f + 0.1f * (f - 12) / 4;
    } else {
        p.scale = 1;
    }
    // One high hop and a small one, then a slow rise.
    if (f >= 12 && f <= 24) p.lift = 0.8f * std::sin(pi * (f - 12) / 12);
    else if (f > 24 && f <= 30) p.lift = 0.25f * std::sin(pi * (f - 24) / 6);
    else if (f > 30) p.lift = 0.03f * (f - 30);
    p.fill = f <= 34 ? 1.0f : std::max(0.0f, (float(extra_life_last_frame) - f) / (float(extra_life_last_frame) - 34));
    // The glow swells as the cue sounds at frame 15 and pulses until the fading.
    p.glow = f >= 8 && f <= 40 ? 0.5f + 0.5f * std::cos(2 * pi * (f - 15) / 10) : -1;
    p.spark = f >= 12 && f <= 32 ? (f - 12) / 20 : -1;
    p.flash = f >= 13 && f <= 17;
    if (frame <= 0 || frame >= extra_life_last_frame) p.scale = 0;   // the shared end/start frame
    return p;
}

// Narrowed by `narrow` about the middle, then turned half a turn about z, as the drawer will
// turn it back.
WQ_CONTENT ModelBlock halfTurned(ModelBlock block, float narrow) {
    for (ModelVertex& v : block.vertices) v.x = -v.x * narrow, v.y = -v.y;
    return block;
}

WQ_CONTENT ModelPart extraLifePart(const ModelBlock& block, const float colour[3]) {
    ModelPart part;
    part.colour[1] = colour[0], part.colour[2] = colour[1], part.colour[3] = colour[2];
    VertexBox box;
    box.add(block);
    box.sphere(part.sphere);
    part.blocks.push_back(block);
    return part;
}

// The letters' strokes as few rectangles as a greedy cover finds (a run of lit font pixels,
// carried down while the rows below repeat it), centred on the origin; as `fill` falls the
// strokes narrow and the text flattens with the badge.
WQ_CONTENT ModelBlock extraLifeLetters(float cell, float fill, float lift) {
    ModelBlock block;
    block.flags = model_block_triangles | model_block_packed;
    const int n = int(std::strlen(extra_life_text));
    const float width = float(6 * n - 1) * cell, height = 7 * cell;
    const float shrink = (1 - fill) * cell / 2;
    for (int k = 0; k < n; ++k) {
        const PixelGlyph* g = pixelGlyph(extra_life_text[k]);
        if (!g) continue;
        bool taken[7][5] = {};
        auto free_lit = [&](int row, int col) { return g->rows[row][col] == '#' && !taken[row][col]; };
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (!free_lit(row, col)) continue;
                int end = col, bottom = row + 1;
                while (end < 5 && free_lit(row, end)) ++end;
                auto run_free = [&](int r) {
                    for (int c = col; c < end; ++c)
                        if (!free_lit(r, c)) return false;
                    return true;
                };
                while (bottom < 7 && run_free(bottom)) ++bottom;
                for (int r = row; r < bottom; ++r)
                    for (int c = col; c < end; ++c) taken[r][c] = true;
                const float x0 = -width / 2 + float(6 * k + col) * cell, x1 = -width / 2 + float(6 * k + end) * cell;
                const float y1 = (height / 2 - float(row) * cell) * fill, y0 = (height / 2 - float(bottom) * cell) * fill;
                addRect(block, x0 + shrink, lift + y0, x1 - shrink, lift + y1, 0);
            }
    }
    return block;
}

// A frame's model: the badge, the glowing ring round it, the letters and the sparks, each a
// part of its own colour; a frame that shows nothing is one empty rectangle.
WQ_CONTENT ModelPlan extraLifeFramePlan(std::uint32_t player, std::int32_t frame) {
    const ExtraLifePose pose = extraLifePose(frame);
    const float* own = extra_life_player_colours[player < 2 ? player : 0];
    ModelPlan plan;
    if (frame <= 0 || frame >= extra_life_last_frame) {
        // The shared end/start frame: a glint in the sparks' colour, the same for both players,
        // which one badge ends on and the other begins from. The duels' word trails fly it.
        ModelBlock glint;
        glint.flags = model_block_triangles | model_block_packed;
        constexpr float arm = kExtraLifeGlintArm, waist = 0.18f * kExtraLifeGlintArm;
        addTriangle(glint, -arm, 0, 0, -waist, 0, waist);
        addTriangle(glint, arm, 0, 0, waist, 0, -waist);
        addTriangle(glint, 0, arm, -waist, 0, waist, 0);
        addTriangle(glint, 0, -arm, waist, 0, -waist, 0);
        plan.parts.push_back(extraLifePart(glint, extra_life_spark_colour));
        std::copy(plan.parts.back().sphere, plan.parts.back().sphere + 4, plan.bounds);
        return plan;
    }
    if (pose.scale <= 0 || pose.fill <= 0) {
        plan.parts.push_back(extraLifePart(rect(0, 0, 0, 0), extra_life_letter_colour));
        return plan;
    }
    const float s = pose.scale, cell = kExtraLifeCell * s, lift = pose.lift;
    const float narrow = 0.4f + 0.6f * pose.fill;   // the flattening line shortens too
    const float half_w = float(6 * std::strlen(extra_life_text) - 1) * cell / 2, half_h = 3.5f * cell;

    // The badge: a cross of two rectangles, so that its corners are cut; it flattens to a
    // line with the letters.
    const float bw = half_w + 0.6f * s, bh = (half_h + 0.45f * s) * pose.fill, cut = 0.35f * s;
    ModelBlock badge;
    badge.flags = model_block_triangles | model_block_packed;
    addRect(badge, -bw, lift - bh + cut * pose.fill, bw, lift + bh - cut * pose.fill, -0.04f);
    addRect(badge, -bw + cut, lift - bh, bw - cut, lift + bh, -0.04f);
    plan.parts.push_back(extraLifePart(halfTurned(badge, narrow), own));

    if (pose.glow >= 0) {
        const float gap = 0.1f * s, thick = (0.12f + 0.2f * pose.glow) * s;
        const float ix = bw + gap, iy = bh + gap, ox = ix + thick, oy = iy + thick * pose.fill;
        ModelBlock halo;
        halo.flags = model_block_triangles | model_block_packed;
        addRect(halo, -ox, lift + iy, ox, lift + oy, -0.04f);
        addRect(halo, -ox, lift - oy, ox, lift - iy, -0.04f);
        addRect(halo, -ox, lift - iy, -ix, lift + iy, -0.04f);
        addRect(halo, ix, lift - iy, ox, lift + iy, -0.04f);
        const float mix = 0.35f + 0.5f * pose.glow;
        const float colour[3] = { own[0] + (1 - own[0]) * mix, own[1] + (1 - own[1]) * mix, own[2] + (1 - own[2]) * mix };
        plan.parts.push_back(extraLifePart(halfTurned(halo, narrow), colour));
    }

    static const float white[3] = { 1, 1, 1 };
    plan.parts.push_back(extraLifePart(halfTurned(extraLifeLetters(cell, pose.fill, lift), narrow),
                                       pose.flash ? white : extra_life_letter_colour));

    // Eight diamonds thrown out on an ellipse round where the badge landed, shrinking as they go.
    if (pose.spark >= 0 && pose.spark < 1) {
        ModelBlock sparks;
        sparks.flags = model_block_triangles | model_block_packed;
        const float rx = half_w + 0.7f + 1.6f * pose.spark, ry = half_h + 0.3f + 0.9f * pose.spark;
        const float r = 0.4f * (1 - pose.spark);
        for (int k = 0; k < 8; ++k) {
            const float a = (float(k) + 0.5f) * 0.785398f;
            const float cx = rx * std::cos(a), cy = ry * std::sin(a);
            addTriangle(sparks, cx - r, cy, cx + r, cy, cx, cy + r);
            addTriangle(sparks, cx - r, cy, cx, cy - r, cx + r, cy);
        }
        for (ModelVertex& v : sparks.vertices) v.z = 0.02f;
        plan.parts.push_back(extraLifePart(halfTurned(sparks, narrow), extra_life_spark_colour));
    }

    VertexBox box;
    for (const ModelPart& part : plan.parts)
        for (const ModelBlock& block : part.blocks) box.add(block);
    box.sphere(plan.bounds);
    return plan;
}

// The run's plans in the order of extra_life_model_ids.
WQ_CONTENT ModelPlan extraLifeModelPlan(std::uint32_t index) {
    const extra_life_frame_of at = extra_life_frame_for_model(index);
    return extraLifeFramePlan(at.player, at.frame);
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> extraLifeModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t i = 0; i < extra_life_model_count; ++i) out.push_back(writeModel(extraLifeModelPlan(i)));
    return out;
}

}  // namespace wqcontent
