// Scenery for story stage 6's second mounted boss (stage_scripts/stage_06_second_mount.h), as one
// of stage 0's scenery pieces (scenery_tables.h): a ravine far off the corridor, whose stony floor
// is the height the giant's variant 1 stands at. Cliffs close it on both sides and beyond the
// giant, where the boss flies down over the far one; behind the eye it opens onto the town's edge.
// Boulders lie about its floor, none on the line from the giant to the eye that the giant walks.
#pragma once
#include "content_linkage.h"

#include <vector>

#include "boss_arena_scenery.h"
#include "stage_scripts/stage_06_second_mount_paths.h"

namespace wqcontent {

constexpr float kRavineHalfWidth = 150.0f;   // the floor's half width round the giant's x: cliffs beyond
constexpr float kRavineBackZ = -1440.0f;     // the far cliff's face, beyond the boss's flight down
constexpr float kRavineOpenZ = -880.0f;      // where the floor ends behind the eye

WQ_CONTENT std::vector<ArenaBox> ravineArena() {
    using namespace stage06second;
    const float g = kGround, cx = kGiantPlace[0], x0 = cx - kRavineHalfWidth, x1 = cx + kRavineHalfWidth;
    // The floor, wider than the cliffs so that no gap shows at their feet.
    std::vector<ArenaBox> boxes = { { { x0 - 60, g - 6, kRavineBackZ - 80 }, { x1 + 60, g, kRavineOpenZ }, 0.3f, 0.27f, 0.24f } };
    // Darker bands of scree across the floor, so that it shows the camera's turns.
    for (float z = kRavineBackZ + 30; z < kRavineOpenZ - 20; z += 55)
        boxes.push_back({ { x0 + 10, g, z }, { x1 - 10, g + 0.12f, z + 7 }, 0.22f, 0.2f, 0.18f });
    // The cliffs: stepped walls of three heights on both sides, and the far one.
    for (int k = 0; k < 6; ++k) {
        const float z0 = kRavineBackZ + float(k) * (kRavineOpenZ - kRavineBackZ) / 6.0f;
        const float z1 = z0 + (kRavineOpenZ - kRavineBackZ) / 6.0f;
        const float h = 70.0f + 22.0f * float(k % 3);
        const float shade = 0.9f + 0.1f * float(k % 2);
        boxes.push_back({ { x0 - 60, g, z0 }, { x0, g + h, z1 }, 0.36f * shade, 0.31f * shade, 0.27f * shade });
        boxes.push_back({ { x1, g, z0 }, { x1 + 60, g + h + 12.0f, z1 }, 0.34f * shade, 0.3f * shade, 0.26f * shade });
    }
    boxes.push_back({ { x0 - 60, g, kRavineBackZ - 80 }, { x1 + 60, g + 95.0f, kRavineBackZ }, 0.33f, 0.29f, 0.25f });
    // Boulders well off the giant's walk to the eye (its x within 40 of its start).
    const float rocks[][3] = { { -110, -1380, 9 }, { 95, -1330, 12 }, { -120, -1250, 7 }, { 110, -1200, 10 },
                               { -100, -1110, 8 }, { 118, -1000, 11 }, { -125, -960, 9 }, { 60, -1400, 6 } };
    for (const auto& r : rocks) {
        const float x = cx + r[0], z = r[1], s = r[2];
        boxes.push_back({ { x - s, g, z - s }, { x + s, g + 1.3f * s, z + s }, 0.42f, 0.39f, 0.35f });
    }
    return boxes;
}

}  // namespace wqcontent
