// The stage's look models that every scene may draw, kept in the resident pack
// (model_content.h): the dark view quad of the letterbox bars and the screen shade, the rain
// streak, the sky dome and the horizon ring that turns with nothing. Untextured shapes of the
// project's own; the sky and the hills face straight up so that the scene light colours every
// band alike.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>

#include "model_writer.h"

namespace wqcontent {

// A quad in z = 0, centred, seen from either side (cull index 0: no culling).
WQ_CONTENT ModelBlock flatQuad(float half_x, float half_y) {
    ModelBlock b;
    b.flags = model_block_strip;
    b.vertices = { { -half_x, -half_y, 0, 0, 0, 1, 0, 1 }, { half_x, -half_y, 0, 0, 0, 1, 1, 1 },
                   { -half_x, half_y, 0, 0, 0, 1, 0, 0 },  { half_x, half_y, 0, 0, 0, 1, 1, 0 } };
    return b;
}

WQ_CONTENT ModelPart flatPart(float half_x, float half_y, std::uint32_t word2, float a, float r, float g, float b) {
    ModelPart part;
    part.pass[2] = word2;
    part.colour[0] = a, part.colour[1] = r, part.colour[2] = g, part.colour[3] = b;
    part.sphere[3] = std::sqrt(half_x * half_x + half_y * half_y);
    part.blocks.push_back(flatQuad(half_x, half_y));
    return part;
}

// The letterbox bar: 1.2 wide and 0.15 tall, so that at depth 1 two bars centred at
// +-0.36 cover the top and bottom eighth of the view and leave it after 40 slide steps; the
// shade and the cover scale it by 8 in height over the whole view.
WQ_CONTENT ModelPlan viewQuad() {
    ModelPlan plan;
    plan.parts.push_back(flatPart(0.6f, 0.075f, kPassTranslucentWord2, 1.0f, 0.0f, 0.0f, 0.0f));
    plan.bounds[3] = plan.parts[0].sphere[3];
    return plan;
}

// A thin pale streak, a little translucent itself; drawn at alpha 0.5 and stretched 3.5 times.
WQ_CONTENT ModelPlan rainStreak() {
    ModelPlan plan;
    plan.parts.push_back(flatPart(0.02f, 0.35f, kPassTranslucentWord2, 0.7f, 0.75f, 0.82f, 0.9f));
    plan.bounds[3] = plan.parts[0].sphere[3];
    return plan;
}

// A band of the sphere of radius r between two elevations (radians), as a strip of `sides`
// quads facing inward; normals up.
WQ_CONTENT ModelBlock ringBand(float r, float low, float high, int sides, float y_low_offset = 0.0f) {
    ModelBlock b;
    b.flags = model_block_strip;
    for (int i = 0; i <= sides; ++i) {
        const float t = 6.2831853f * float(i) / float(sides);
        const float c = std::cos(t), s = std::sin(t);
        const float u = float(i) / float(sides);
        b.vertices.push_back({ r * std::cos(high) * c, r * std::sin(high), r * std::cos(high) * s, 0, 1, 0, u, 0 });
        b.vertices.push_back({ r * std::cos(low) * c, r * std::sin(low) + y_low_offset, r * std::cos(low) * s, 0, 1, 0, u, 1 });
    }
    return b;
}

inline constexpr float kSkyRadius = 2000.0f;   // drawn at 1.2 times: well inside the far plane (8000)

// Dusk over the town: eight bands from below the horizon to the top, orange at the horizon to
// deep blue overhead, dark ground haze below them, and a ring of faint clouds high up that
// shows the dome's slow turn.
WQ_CONTENT ModelPlan skyDome() {
    ModelPlan plan;
    ModelPart haze;
    haze.colour[1] = 0.2f, haze.colour[2] = 0.14f, haze.colour[3] = 0.12f;
    haze.sphere[3] = kSkyRadius;
    haze.blocks.push_back(ringBand(kSkyRadius, -1.5707963f, -0.2f, 24));
    plan.parts.push_back(haze);
    const int bands = 8;
    const float low = -0.2f, top = 1.5707963f;
    for (int k = 0; k < bands; ++k) {
        const float t = float(k) / float(bands - 1);
        ModelPart part;
        part.pass[1] = kPassLessEqualWord1;
        part.colour[1] = 0.9f - 0.78f * t, part.colour[2] = 0.55f - 0.4f * t, part.colour[3] = 0.35f + 0.1f * t;
        part.sphere[3] = kSkyRadius;
        const float a = low + (top - low) * float(k) / float(bands), b = low + (top - low) * float(k + 1) / float(bands);
        part.blocks.push_back(ringBand(kSkyRadius, a, b, 24));
        plan.parts.push_back(part);
    }
    // Clouds: a dozen faint patches just inside the dome at about 20 degrees up, a little
    // lighter than the band behind them (a bright or dark cloud crossing a fixed part of the
    // screen would change its light more than the screen tests allow for a still stage).
    ModelPart clouds;
    clouds.colour[1] = 0.74f, clouds.colour[2] = 0.5f, clouds.colour[3] = 0.44f;
    clouds.sphere[3] = kSkyRadius;
    ModelBlock patches;
    patches.flags = model_block_triangles;
    for (int i = 0; i < 12; ++i) {
        const float t = 6.2831853f * (float(i) + 0.3f * float(i % 3)) / 12.0f, w = 0.12f + 0.05f * float(i % 4);
        const float e0 = 0.28f + 0.06f * float(i % 2), e1 = e0 + 0.07f, r = kSkyRadius * 0.97f;
        auto at = [&](float angle, float elevation) {
            return ModelVertex{ r * std::cos(elevation) * std::cos(angle), r * std::sin(elevation),
                                r * std::cos(elevation) * std::sin(angle), 0, 1, 0, 0, 0 };
        };
        const ModelVertex q[4] = { at(t - w, e0), at(t + w, e0), at(t - w, e1), at(t + w, e1) };
        for (int j : { 0, 1, 2, 2, 1, 3 }) patches.vertices.push_back(q[j]);
    }
    clouds.blocks.push_back(patches);
    plan.parts.push_back(clouds);
    plan.bounds[3] = kSkyRadius;
    return plan;
}

// A dark ridge round the horizon against the dusk: a ring at radius 1800 from 100 below the
// eye to 60 above it. Its top is level, so that each screen row of the backdrop is one colour
// whatever way the camera looks (the screen tests tell a figure from the backdrop row by row).
WQ_CONTENT ModelPlan horizonRing() {
    ModelPlan plan;
    ModelPart part;
    part.colour[1] = 0.1f, part.colour[2] = 0.08f, part.colour[3] = 0.13f;
    const float r = 1800.0f;
    part.sphere[3] = r + 10.0f;
    ModelBlock b;
    b.flags = model_block_strip;
    const int sides = 48;
    for (int i = 0; i <= sides; ++i) {
        const float t = 6.2831853f * float(i) / float(sides);
        const float peak = 60.0f;
        const float c = std::cos(t), s = std::sin(t);
        b.vertices.push_back({ r * c, peak, r * s, 0, 1, 0, 0, 0 });
        b.vertices.push_back({ r * c, -100.0f, r * s, 0, 1, 0, 0, 1 });
    }
    part.blocks.push_back(b);
    plan.parts.push_back(part);
    plan.bounds[3] = part.sphere[3];
    return plan;
}

}  // namespace wqcontent
