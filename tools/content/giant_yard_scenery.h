// Scenery for the goal course of the word giant (stage_scripts/stage_10_word_giant.h), as one of
// stage 0's scenery pieces (scenery_tables.h): a walled yard far off the corridor, paved at the
// height the giant's variant 2 stands at, with the giant's place at its back, the eye's at its
// front and the gap in its back wall through which the zombies come.
#pragma once
#include "content_linkage.h"

#include <vector>

#include "boss_arena_scenery.h"

namespace wqcontent {

constexpr float kGiantYardPlace[3] = { 35.0f, 23.0f, -1839.0f };   // where the class puts the word giant
constexpr float kGiantYardEye[3] = { 35.0f, 56.0f, -1720.0f };
constexpr float kGiantYardLookAt[3] = { 35.0f, 38.0f, -1839.0f };
constexpr float kGiantYardHalfWidth = 110.0f;
constexpr float kGiantYardBackZ = -1960.0f, kGiantYardFrontZ = -1640.0f;
constexpr float kGiantYardGateHalfWidth = 28.0f;                      // the gap in the back wall

WQ_CONTENT std::vector<ArenaBox> giantYard() {
    const float g = kGiantYardPlace[1], cx = kGiantYardPlace[0];
    const float x0 = cx - kGiantYardHalfWidth, x1 = cx + kGiantYardHalfWidth;
    std::vector<ArenaBox> boxes = { { { x0 - 400, g - 4, kGiantYardBackZ - 400 }, { x1 + 400, g, kGiantYardFrontZ + 200 }, 0.28f, 0.3f, 0.26f } };
    // Flagstones: joints across the paving inside the walls.
    for (float z = kGiantYardBackZ + 20; z < kGiantYardFrontZ; z += 30)
        boxes.push_back({ { x0, g, z }, { x1, g + 0.1f, z + 1.2f }, 0.2f, 0.21f, 0.19f });
    for (float x = x0 + 20; x < x1; x += 30)
        boxes.push_back({ { x, g, kGiantYardBackZ }, { x + 1.2f, g + 0.1f, kGiantYardFrontZ }, 0.2f, 0.21f, 0.19f });
    // The walls: both sides, and the back with its gap behind the giant.
    const float h = 26.0f, t = 4.0f;
    for (const float x : { x0 - t, x1 }) boxes.push_back({ { x, g, kGiantYardBackZ }, { x + t, g + h, kGiantYardFrontZ }, 0.46f, 0.42f, 0.36f });
    boxes.push_back({ { x0 - t, g, kGiantYardBackZ - t }, { cx - kGiantYardGateHalfWidth, g + h, kGiantYardBackZ }, 0.44f, 0.4f, 0.34f });
    boxes.push_back({ { cx + kGiantYardGateHalfWidth, g, kGiantYardBackZ - t }, { x1 + t, g + h, kGiantYardBackZ }, 0.44f, 0.4f, 0.34f });
    // Gate posts, and pillars along the side walls.
    for (const float s : { -1.0f, 1.0f }) {
        const float x = cx + s * (kGiantYardGateHalfWidth + 3);
        boxes.push_back({ { x - 3, g, kGiantYardBackZ - 5 }, { x + 3, g + h + 10, kGiantYardBackZ + 1 }, 0.5f, 0.46f, 0.4f });
        for (float z = kGiantYardBackZ + 60; z < kGiantYardFrontZ; z += 80) {
            const float px = s < 0 ? x0 + 2 : x1 - 2;
            boxes.push_back({ { px - 3, g, z - 3 }, { px + 3, g + h + 6, z + 3 }, 0.5f, 0.46f, 0.4f });
        }
    }
    return boxes;
}

}  // namespace wqcontent
