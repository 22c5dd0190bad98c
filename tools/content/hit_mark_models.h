// The player's hit marks (src/framework/models/model_content.h), kept in the resident pack so
// that every stage, mini game and scene where a creature can strike finds them. Each is drawn
// one unit before the eye at a fiftieth of its size, half transparent: a tinted rim round the
// 100 x 80 units of the view, and a few slanted streaks across it tell the blows apart
// (claws, a bite, a blunt blow, a burn). Untextured shapes of the project's own.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "model_content.h"
#include "model_writer.h"

namespace wqcontent {

struct HitMarkLook {
    std::uint32_t model;
    float r, g, b;        // the rim's tint
    int streaks;          // slanted streaks over it
    float slant;          // their turn, radians
};

// One quad of half sizes (hx, hy), turned by `angle` about the view axis and moved to (cx, cy),
// at depth z, seen from either side.
WQ_CONTENT ModelPart hitMarkQuad(float cx, float cy, float hx, float hy, float angle, float z, float r, float g, float b) {
    const float c = std::cos(angle), s = std::sin(angle);
    const auto at = [&](float x, float y, float u, float v) {
        return ModelVertex{ cx + x * c - y * s, cy + x * s + y * c, z, 0, 0, 1, u, v };
    };
    ModelPart part;
    part.pass[2] = kPassTranslucentWord2;
    part.colour[0] = 1.0f, part.colour[1] = r, part.colour[2] = g, part.colour[3] = b;
    part.sphere[0] = cx, part.sphere[1] = cy, part.sphere[2] = z;
    part.sphere[3] = std::sqrt(hx * hx + hy * hy);
    ModelBlock strip;
    strip.flags = model_block_strip;
    strip.vertices = { at(-hx, -hy, 0, 1), at(hx, -hy, 1, 1), at(-hx, hy, 0, 0), at(hx, hy, 1, 0) };
    part.blocks.push_back(strip);
    return part;
}

WQ_CONTENT ModelPlan hitMark(const HitMarkLook& look) {
    ModelPlan plan;
    // The tint lies round the view's edges, not over its middle, where the word panels are: a
    // word stays readable through the second a hit is shown.
    const float rim = 7.0f;
    plan.parts.push_back(hitMarkQuad(0, 40.0f - rim * 0.5f, 50.0f, rim * 0.5f, 0, 0, look.r, look.g, look.b));
    plan.parts.push_back(hitMarkQuad(0, -40.0f + rim * 0.5f, 50.0f, rim * 0.5f, 0, 0, look.r, look.g, look.b));
    plan.parts.push_back(hitMarkQuad(-50.0f + rim * 0.5f, 0, rim * 0.5f, 40.0f - rim, 0, 0, look.r, look.g, look.b));
    plan.parts.push_back(hitMarkQuad(50.0f - rim * 0.5f, 0, rim * 0.5f, 40.0f - rim, 0, 0, look.r, look.g, look.b));
    // The streaks side by side across the middle, darker than the rim and a little in front.
    for (int i = 0; i < look.streaks; ++i) {
        const float x = (float(i) - float(look.streaks - 1) * 0.5f) * 9.0f;
        plan.parts.push_back(hitMarkQuad(x, 0, 2.0f, 30.0f, look.slant, 0.1f, look.r * 0.4f, look.g * 0.3f, look.b * 0.3f));
    }
    plan.bounds[3] = 64.1f;   // round the view's corners
    return plan;
}

// By model id, in the resident pack's order.
inline constexpr HitMarkLook hit_mark_looks[] = {
    { 2408, 0.55f, 0.75f, 0.15f, 0, 0.0f },    // a splash of bile
    { 2409, 0.85f, 0.1f, 0.05f, 2, 0.5f },     // two claws
    { 2410, 0.9f, 0.45f, 0.05f, 0, 0.0f },     // a burn
    { 2411, 0.6f, 0.6f, 0.65f, 1, -0.3f },     // a blunt blow
    { 2412, 0.3f, 0.3f, 0.85f, 0, 0.0f },      // a cold shock
    { 2413, 0.85f, 0.1f, 0.05f, 4, -0.5f },    // four claws, across two typists' halves
    { 2414, 0.85f, 0.1f, 0.05f, 4, -0.5f },    // four claws
    { 2415, 0.8f, 0.15f, 0.1f, 3, 0.4f },      // three claws
    { 2416, 0.9f, 0.05f, 0.05f, 0, 0.0f },     // a plain red flash
    { 2417, 0.75f, 0.05f, 0.1f, 2, 0.0f },     // a bite
    { 2418, 0.85f, 0.2f, 0.1f, 1, 0.6f },      // one claw
};
constexpr bool hit_mark_looks_in_id_order() {
    for (std::uint32_t i = 0; i < std::size(hit_mark_looks); ++i)
        if (hit_mark_looks[i].model != model_hit_mark_first + i) return false;
    return std::size(hit_mark_looks) == model_hit_mark_count;
}
static_assert(hit_mark_looks_in_id_order());

}  // namespace wqcontent
