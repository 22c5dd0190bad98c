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
//    boulders and dead trees well outside the route and the eye;
//  - special enemy B's square (story stage 5, stage_05_enemy_b.h): paving ringed by dark
//    buildings with lit windows, open well beyond the circle the enemy flies round the eye,
//    and a street leaving it ahead, down which the enemy flies in and over which it falls;
//  - the orb boss's heights (story stage 3, stage_03_orb_boss.h): a mesa of pale rock whose
//    top is the ground under the fight, its west face dropping into a chasm with a dark floor
//    far below, a far ridge across it, a stone arch over the chasm under which the boss's
//    scenery form hangs, and the ledge at the face's foot where the hoppers fight.
// Written by scenery_pack.h; the arena's numbers come from the two areas' path headers.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "stage_scripts/stage_02_chain_paths.h"
#include "stage_scripts/stage_03_orb_boss_paths.h"
#include "stage_scripts/stage_04_boss19_paths.h"
#include "stage_scripts/stage_05_enemy_b_paths.h"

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
WQ_CONTENT float arenaSegmentDistance(float x, float z, const float a[2], const float b[2]) {
    const float dx = b[0] - a[0], dz = b[1] - a[1];
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0.0f ? ((x - a[0]) * dx + (z - a[1]) * dz) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = a[0] + t * dx - x, ez = a[1] + t * dz - z;
    return std::sqrt(ex * ex + ez * ez);
}

// The field: a plain of red earth whose top is the boss's ground, so that its feet stand on it.
WQ_CONTENT std::vector<ArenaBox> boss19Field() {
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
WQ_CONTENT std::vector<ArenaBox> chainLakeSurface() {
    const float cx = kChainForm0.centreX, cz = kChainForm0.centreZ;
    return { { { cx - 520, kLakeSurfaceY - 0.2f, cz - 520 }, { cx + 520, kLakeSurfaceY, cz + 520 }, 0.1f, 0.2f, 0.3f } };
}

// The lake's dark bed, and its bank: rocks well outside the lead-in and the eye's ride, dead
// trees on them.
WQ_CONTENT std::vector<ArenaBox> chainLakeBank() {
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
WQ_CONTENT std::vector<ArenaBox> chainField() {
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

// The side of a building that faces the open ground, where its windows are.
enum class ArenaFace { minus_z, plus_z, minus_x, plus_x };

// A building from (x0, z0) to (x1, z1), `h` high, with rows of lit windows on the side `face`.
WQ_CONTENT void arenaBuilding(std::vector<ArenaBox>& boxes, float x0, float z0, float x1, float z1, float h, ArenaFace face,
                          float g, float shade) {
    boxes.push_back({ { x0, g, z0 }, { x1, g + h, z1 }, 0.24f * shade, 0.22f * shade, 0.26f * shade });
    boxes.push_back({ { x0 - 1, g + h, z0 - 1 }, { x1 + 1, g + h + 2, z1 + 1 }, 0.16f, 0.15f, 0.17f });
    // A lit band of windows a storey, one box each: the square is drawn every frame of the fight.
    for (float y = g + 18; y + 10 < g + h; y += 24) {
        const bool along_x = face == ArenaFace::minus_z || face == ArenaFace::plus_z;
        const float out = face == ArenaFace::plus_z || face == ArenaFace::plus_x ? 0.4f : -0.4f;
        const float at = face == ArenaFace::plus_z ? z1 : face == ArenaFace::minus_z ? z0 : face == ArenaFace::plus_x ? x1 : x0;
        const float lo = std::min(at, at + out), hi = std::max(at, at + out);
        if (along_x) boxes.push_back({ { x0 + 8, y, lo }, { x1 - 8, y + 10, hi }, 0.75f, 0.62f, 0.3f });
        else boxes.push_back({ { lo, y, z0 + 8 }, { hi, y + 10, z1 - 8 }, 0.75f, 0.62f, 0.3f });
    }
}

// Special enemy B's square: paving round the eye, buildings on every side outside the open
// ground, and the street ahead between two long blocks, closed by a last building at its end.
WQ_CONTENT std::vector<ArenaBox> enemyBSquare() {
    using namespace stage05b;
    const float cx = kSquareX, cz = kSquareZ, g = kGround, o = kSquareOpen, w = kStreetHalfWidth, d = 60.0f;
    std::vector<ArenaBox> boxes = { { { cx - 700, g - 4, kStreetEndZ - 400 }, { cx + 700, g, cz + 500 }, 0.3f, 0.29f, 0.28f } };
    // Paving joints across the open square, so that its floor shows the camera's turns.
    for (float z = cz - o; z < cz + o; z += 40) boxes.push_back({ { cx - o, g, z }, { cx + o, g + 0.1f, z + 1.2f }, 0.22f, 0.21f, 0.2f });
    for (float x = cx - o; x < cx + o; x += 40) boxes.push_back({ { x, g, cz - o }, { x + 1.2f, g + 0.1f, cz + o }, 0.22f, 0.21f, 0.2f });
    // The street's kerbs and its dashed middle line.
    for (const float s : { -1.0f, 1.0f })
        boxes.push_back({ { cx + s * w - 1.5f, g, kStreetEndZ }, { cx + s * w + 1.5f, g + 1.0f, cz - o }, 0.45f, 0.44f, 0.42f });
    for (float z = cz - o - 10; z - 20 > kStreetEndZ; z -= 40) boxes.push_back({ { cx - 1, g, z - 20 }, { cx + 1, g + 0.1f, z }, 0.85f, 0.8f, 0.4f });
    // Behind the eye and on both sides: blocks of three heights, facing the square.
    const float heights[3] = { 110.0f, 150.0f, 95.0f };
    const float third = 2 * (o + d) / 3, side_third = 2 * o / 3;
    for (int k = 0; k < 3; ++k) {
        const float x0 = cx - o - d + float(k) * third;
        arenaBuilding(boxes, x0, cz + o, x0 + third, cz + o + d, heights[k], ArenaFace::minus_z, g, 1.0f - 0.1f * float(k % 2));
    }
    for (const float s : { -1.0f, 1.0f }) {
        const float x0 = s < 0 ? cx - o - d : cx + o;
        const ArenaFace inward = s < 0 ? ArenaFace::plus_x : ArenaFace::minus_x;
        for (int k = 0; k < 3; ++k) {
            const float z1 = cz + o - float(k) * side_third;
            arenaBuilding(boxes, x0, z1 - side_third, x0 + d, z1, heights[(k + (s < 0 ? 1 : 2)) % 3], inward, g, 0.9f + 0.1f * float(k % 2));
        }
        // Ahead, the corner block on each side of the street's mouth, then the long block that
        // lines the street to its end.
        const float mx0 = s < 0 ? cx - o - d : cx + w, mx1 = s < 0 ? cx - w : cx + o + d;
        arenaBuilding(boxes, mx0, cz - o - d, mx1, cz - o, 130.0f, ArenaFace::plus_z, g, 0.95f);
        const float lx0 = s < 0 ? cx - w - d : cx + w;
        arenaBuilding(boxes, lx0, kStreetEndZ, lx0 + d, cz - o - d, 120.0f, inward, g, 0.85f);
    }
    arenaBuilding(boxes, cx - w - d, kStreetEndZ - d, cx + w + d, kStreetEndZ, 140.0f, ArenaFace::plus_z, g, 1.0f);
    return boxes;
}

// The orb boss's heights. Nothing stands within the fight's reach: the mesa's rim stones lie
// south and east of the eye, beyond the boss's waypoints and routes (x 960..1150, z -9680..
// -9870); the arch's underside is well above the scenery form's top, and the ledge runs from
// under the ledge eye to past where the hoppers land.
WQ_CONTENT std::vector<ArenaBox> orbBossHeights() {
    const float g = kOrbGround, e = kOrbEdgeX, l = kOrbLedgeGround, floor = 2280.0f;
    std::vector<ArenaBox> boxes = {
        { { e, floor, -10600 }, { e + 1100, g, -9000 }, 0.52f, 0.5f, 0.46f },              // the mesa
        { { e - 900, floor - 20, -10600 }, { e, floor, -9000 }, 0.12f, 0.11f, 0.13f },     // the chasm's floor
        { { e - 900, floor, -10600 }, { e - 300, g + 25, -9000 }, 0.38f, 0.36f, 0.34f },  // the far ridge
        { { e - 180, l - 30, -9760 }, { e, l, -9380 }, 0.46f, 0.43f, 0.4f },               // the ledge
        { { e - 300, kOrbSceneryY + 55, kOrbHangZ - 18 }, { e, kOrbSceneryY + 75, kOrbHangZ + 18 }, 0.42f, 0.4f, 0.38f },   // the arch
    };
    // Bands of strata along the face, that show the intro's camera climbing it.
    for (float y = l + 40; y < g - 20; y += 45) boxes.push_back({ { e - 1.5f, y, -10600 }, { e, y + 8, -9000 }, 0.4f, 0.38f, 0.35f });
    // Standing stones on the mesa's rim, south of the eye and east of the routes; cracks across
    // its top that show the boss's flight over it.
    for (int k = 0; k < 9; ++k) {
        const float x = 1240.0f + 55.0f * float(k % 3) + 9.0f * float(k), z = -9420.0f - 70.0f * float(k);
        const float h = 12.0f + 7.0f * float((k * 5) % 4);
        boxes.push_back({ { x - 4, g, z - 4 }, { x + 4, g + h, z + 4 }, 0.44f, 0.42f, 0.4f });
    }
    for (int k = 0; k < 8; ++k) {
        const float z = -9600.0f - 60.0f * float(k), w = 50.0f + 20.0f * float(k % 3);
        const float x = 1000.0f + 35.0f * float((k * 3) % 5);
        boxes.push_back({ { x - w, g, z - 1.2f }, { x + w, g + 0.1f, z + 1.2f }, 0.36f, 0.34f, 0.31f });
    }
    return boxes;
}

}  // namespace wqcontent
