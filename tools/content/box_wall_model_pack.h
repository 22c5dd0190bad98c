// The wooden box a box wall is built of, whole and cracked (models 6845 and 6843 of the item
// box group, src/stage/props/item_box_content.h; the plain item box and the floating box draw
// the same box). A cube as tall as a wall's step, 7.54, its origin at the middle of its bottom,
// so that the tumbling hull (prop_fixed_hull.cpp) is its corners and faces. Used by the
// data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include "model_pack.h"

namespace wqcontent {

constexpr float kWallBoxHalf = 3.77f;
constexpr float kWallBoxTop = 7.54f;

struct WallBoxTone {
    float r, g, b;
};

WQ_CONTENT void wallBoxPart(ModelPlan& plan, const float lo[3], const float hi[3], const WallBoxTone& t) {
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, t.r, t.g, t.b));
}

// A strip on one side face: `axis` 0 for the faces across x (x = +-h), 2 for those across z;
// `side` +1 or -1; along the face from a0 to a1, up from y0 to y1, standing out by `out`.
WQ_CONTENT void wallBoxFaceStrip(ModelPlan& plan, int axis, float side, float a0, float a1, float y0, float y1, float out,
                             const WallBoxTone& t) {
    const float h = kWallBoxHalf;
    const float f0 = side > 0 ? h : -h - out, f1 = side > 0 ? h + out : -h;
    float lo[3], hi[3];
    lo[1] = y0, hi[1] = y1;
    lo[axis] = f0, hi[axis] = f1;
    const int along = axis == 0 ? 2 : 0;
    lo[along] = a0, hi[along] = a1;
    wallBoxPart(plan, lo, hi, t);
}

// Whole: a body of four boards a side, the seams between them dark, framed by battens at the
// edges; cracked, the same box split by a jagged dark crack down every side and across the
// top, one board of the front knocked in.
WQ_CONTENT ModelPlan wallBoxModel(bool cracked) {
    ModelPlan plan;
    const WallBoxTone wood = { 0.66f, 0.45f, 0.23f }, seam = { 0.3f, 0.19f, 0.09f }, batten = { 0.5f, 0.32f, 0.15f };
    const WallBoxTone split = { 0.08f, 0.05f, 0.03f }, splinter = { 0.85f, 0.68f, 0.45f };
    const float h = kWallBoxHalf, top = kWallBoxTop, board = top / 4.0f;
    const float body_lo[3] = { -h, 0, -h }, body_hi[3] = { h, top, h };
    wallBoxPart(plan, body_lo, body_hi, wood);
    for (int axis : { 0, 2 })
        for (float side : { -1.0f, 1.0f }) {
            for (int k = 1; k < 4; ++k)
                wallBoxFaceStrip(plan, axis, side, -h + 0.5f, h - 0.5f, board * k - 0.06f, board * k + 0.06f, 0.02f, seam);
            // The battens round the face's edges.
            wallBoxFaceStrip(plan, axis, side, -h, -h + 0.5f, 0, top, 0.08f, batten);
            wallBoxFaceStrip(plan, axis, side, h - 0.5f, h, 0, top, 0.08f, batten);
            wallBoxFaceStrip(plan, axis, side, -h, h, 0, 0.45f, 0.08f, batten);
            wallBoxFaceStrip(plan, axis, side, -h, h, top - 0.45f, top, 0.08f, batten);
        }
    // The lid's boards.
    for (int k = 1; k < 4; ++k) {
        const float x = -h + board * k;
        const float lo[3] = { x - 0.06f, top, -h + 0.3f }, hi[3] = { x + 0.06f, top + 0.02f, h - 0.3f };
        wallBoxPart(plan, lo, hi, seam);
    }
    if (cracked) {
        // A crack steps down each side from a top corner to the foot, offset side to side.
        for (int axis : { 0, 2 })
            for (float side : { -1.0f, 1.0f }) {
                const float lean = (axis == 0 ? side : -side) * 0.55f;
                float a = 1.6f * (lean > 0 ? 1.0f : -1.0f);
                for (int step = 0; step < 7; ++step) {
                    const float y1 = top - 0.6f - step * 0.95f, y0 = y1 - 1.0f;
                    wallBoxFaceStrip(plan, axis, side, a - 0.22f, a + 0.22f, y0 < 0.5f ? 0.5f : y0, y1, 0.12f, split);
                    a += (step % 2 ? 0.2f : 0.75f) * (lean > 0 ? -1.0f : 1.0f);
                }
            }
        // Across the lid.
        for (int step = 0; step < 6; ++step) {
            const float z = -h + 0.6f + step * 1.1f, x = -1.2f + (step % 2) * 0.5f + step * 0.3f;
            const float lo[3] = { x - 0.2f, top, z }, hi[3] = { x + 0.2f, top + 0.1f, z + 1.15f };
            wallBoxPart(plan, lo, hi, split);
        }
        // The front's second board knocked in: pushed back, its broken ends light.
        const float lo[3] = { -h + 0.5f, board + 0.08f, h - 0.35f }, hi[3] = { 0.4f, 2 * board - 0.08f, h + 0.01f };
        wallBoxPart(plan, lo, hi, split);
        const float s_lo[3] = { 0.4f, board + 0.1f, h - 0.02f }, s_hi[3] = { 0.75f, 2 * board - 0.1f, h + 0.1f };
        wallBoxPart(plan, s_lo, s_hi, splinter);
    }
    plan.bounds[1] = top * 0.5f;
    plan.bounds[3] = 8.0f;
    return plan;
}

}  // namespace wqcontent
