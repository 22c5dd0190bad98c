// Scenery for two boss areas that play far off the corridor, as stage 0's scenery pieces
// (scenery_tables.h):
//  - the giant walker's field (story stage 4, stage_04_boss19.h): a broad plain of red earth at
//    the boss's ground height round its route's loop, ringed by broken pillars and wall stumps,
//    with nothing on the straight lead-in that the camera and the boss walk along;
//  - the chain's lake (story stage 2, stage_02_chain.h): a translucent sheet at the height where
//    the chain dips and splashes, a dark bed under it, and a rocky bank with dead trees well
//    outside the route and the eye that rides beside it;
//  - the chain's field (its second form, stage_02_vs_chapters.h): bare earth whose top is the
//    ground the chain burrows under and pushes up, with dark cracks across it and a ring of
//    boulders and dead trees well outside the route and the eye.
// Written by scenery_pack.h; the arena's numbers come from the two areas' path headers.
#pragma once

#include <cmath>
#include <vector>

#include "stage_scripts/stage_02_chain_paths.h"
#include "stage_scripts/stage_04_boss19_paths.h"

namespace wqcontent {

// Just under the chain's swimming height (-15, boss45_chain.cpp), so that its thin body rides on
// the water rather than in it; its splashes stand on the surface.
constexpr float kLakeSurfaceY = -16.6f;
constexpr float kChainLakeOpen = 340.0f;  // open water round the loop's centre: the route and the eye stay inside
// The field's top: just under the second route's riding height (-12.5), where the ground bump
// starts to raise the earth (-13.475).
constexpr float kChainFieldTop = -13.5f;
constexpr float kChainFieldOpen = 300.0f;  // bare earth round the second loop's centre: no boulder inside

// One box of a piece: its corners and colour (scenery_pack.h makes the models).
struct ArenaBox {
    float lo[3], hi[3];
    float r, g, b;
};

// Distance from (x, z) to the segment a-b on the ground plane.
inline float arenaSegmentDistance(float x, float z, const float a[2], const float b[2]) {
    const float dx = b[0] - a[0], dz = b[1] - a[1];
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0.0f ? ((x - a[0]) * dx + (z - a[1]) * dz) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = a[0] + t * dx - x, ez = a[1] + t * dz - z;
    return std::sqrt(ex * ex + ez * ez);
}

// The field: a plain of red earth whose top is the boss's ground, so that its feet stand on it.
inline std::vector<ArenaBox> boss19Field() {
    const float g = kBoss19Ground;
    // Far wider than the fight, so that the plain reaches the sky's foot all round.
    std::vector<ArenaBox> boxes = { { { -2400, g - 4, -4200 }, { 2700, g, -1100 }, 0.34f, 0.2f, 0.16f } };
    // Darker furrows across it, so that the ground shows its movement while the chase runs.
    for (float z = -2120; z < -1500; z += 60) boxes.push_back({ { -420, g, z }, { 480, g + 0.15f, z + 6 }, 0.24f, 0.13f, 0.1f });
    // Broken pillars round the loop outside the eye's circle, and wall stumps further out; none
    // within 25 units of the lead-in from the boss's start to the loop's first point.
    const float from[2] = { kBoss19StartX, kBoss19StartZ };
    const float to[2] = { kBoss19LoopX + kBoss19LoopRadius, kBoss19LoopZ };
    for (int k = 0; k < 14; ++k) {
        const float a = 6.2831853f * float(k) / 14.0f;
        const float r = kBoss19LoopRadius + 55.0f + 12.0f * float(k % 3);
        const float x = kBoss19LoopX + r * std::cos(a), z = kBoss19LoopZ - r * std::sin(a);
        if (arenaSegmentDistance(x, z, from, to) < 25.0f) continue;
        const float h = 14.0f + 9.0f * float((k * 5) % 4);
        boxes.push_back({ { x - 4, g, z - 4 }, { x + 4, g + h, z + 4 }, 0.5f, 0.46f, 0.42f });
        boxes.push_back({ { x - 5, g + h, z - 5 }, { x + 5, g + h + 2, z + 5 }, 0.42f, 0.38f, 0.35f });
    }
    for (int k = 0; k < 10; ++k) {
        const float a = 6.2831853f * (float(k) + 0.5f) / 10.0f;
        const float r = kBoss19LoopRadius + 170.0f;
        const float x = kBoss19LoopX + r * std::cos(a), z = kBoss19LoopZ - r * std::sin(a);
        if (arenaSegmentDistance(x, z, from, to) < 25.0f) continue;
        boxes.push_back({ { x - 22, g, z - 3 }, { x + 22, g + 8.0f + 4.0f * float(k % 3), z + 3 }, 0.38f, 0.3f, 0.27f });
    }
    return boxes;
}

// The lake's still surface (translucent).
inline std::vector<ArenaBox> chainLakeSurface() {
    const float cx = kChainForm0.centreX, cz = kChainForm0.centreZ;
    return { { { cx - 520, kLakeSurfaceY - 0.2f, cz - 520 }, { cx + 520, kLakeSurfaceY, cz + 520 }, 0.1f, 0.2f, 0.3f } };
}

// The lake's dark bed, and its bank: rocks well outside the lead-in and the eye's ride, dead
// trees on them.
inline std::vector<ArenaBox> chainLakeBank() {
    const float cx = kChainForm0.centreX, cz = kChainForm0.centreZ, y = kLakeSurfaceY;
    const float reach = kChainLakeOpen + 75.0f;   // a rock's half-diagonal clear of the open water
    std::vector<ArenaBox> boxes = { { { cx - 520, y - 30, cz - 520 }, { cx + 520, y - 26, cz + 520 }, 0.08f, 0.12f, 0.1f } };
    for (int k = 0; k < 28; ++k) {
        const float a = 6.2831853f * float(k) / 28.0f;
        const float r = reach + 20.0f * float(k % 3);
        const float x = cx + r * std::cos(a), z = cz - r * std::sin(a);
        const float half = 28.0f + 8.0f * float((k * 3) % 4), top = y + 4.0f + 3.0f * float(k % 4);
        boxes.push_back({ { x - half, y - 28, z - half }, { x + half, top, z + half }, 0.26f, 0.24f, 0.2f });
        if (k % 3 == 0) {
            boxes.push_back({ { x - 1.2f, top, z - 1.2f }, { x + 1.2f, top + 26, z + 1.2f }, 0.22f, 0.17f, 0.13f });
            boxes.push_back({ { x - 7, top + 18, z - 0.8f }, { x + 1, top + 19.6f, z + 0.8f }, 0.22f, 0.17f, 0.13f });
        }
    }
    // A few stones standing out of the water in the loop's middle, clear of the chain's circle.
    for (int k = 0; k < 3; ++k) {
        const float x = cx - 20.0f + 22.0f * float(k), z = cz + 12.0f - 15.0f * float(k);
        boxes.push_back({ { x - 5, y - 20, z - 5 }, { x + 5, y + 3.0f + 4.0f * float(k), z + 5 }, 0.36f, 0.36f, 0.34f });
    }
    return boxes;
}

// The field: one slab of earth, darker cracks across it that show the chain's speed as it passes,
// and boulders with dead trees on them outside the open ground.
inline std::vector<ArenaBox> chainField() {
    const float cx = kChainForm1.centreX, cz = kChainForm1.centreZ, y = kChainFieldTop;
    std::vector<ArenaBox> boxes = { { { cx - 640, y - 6, cz - 640 }, { cx + 640, y, cz + 640 }, 0.3f, 0.25f, 0.2f } };
    for (int k = 0; k < 9; ++k) {
        const float z = cz - 200.0f + 50.0f * float(k), w = 60.0f + 25.0f * float(k % 4);
        const float x = cx - 170.0f + 37.0f * float((k * 5) % 9);
        boxes.push_back({ { x - w, y, z - 1.5f }, { x + w, y + 0.1f, z + 1.5f }, 0.2f, 0.16f, 0.13f });
    }
    for (int k = 0; k < 24; ++k) {
        const float a = 6.2831853f * (float(k) + 0.5f) / 24.0f;
        const float r = kChainFieldOpen + 30.0f + 18.0f * float(k % 3);
        const float x = cx + r * std::cos(a), z = cz - r * std::sin(a);
        const float half = 12.0f + 5.0f * float((k * 3) % 4), top = y + 8.0f + 5.0f * float(k % 4);
        boxes.push_back({ { x - half, y - 2, z - half }, { x + half, top, z + half }, 0.4f, 0.36f, 0.3f });
        if (k % 4 == 1) {
            boxes.push_back({ { x - 1.2f, top, z - 1.2f }, { x + 1.2f, top + 24, z + 1.2f }, 0.22f, 0.17f, 0.13f });
            boxes.push_back({ { x - 1, top + 16, z - 0.8f }, { x + 7, top + 17.6f, z + 0.8f }, 0.22f, 0.17f, 0.13f });
        }
    }
    return boxes;
}

}  // namespace wqcontent
