// The timeline scene's room (src/frontend/timeline/timeline_room_content.h) for "POL.HAB": a
// walled yard round the zombies' places (x -20..6, z -292..-230, feet at y 1.9) seen from the
// camera's hold at (0, 9, -205): a paved floor, brick walls on three sides with a doorway in
// the back wall, and a low kerb along each side. Used by the data-pack generator and the
// tests; not part of the game.
#pragma once

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "lz_packer.h"
#include "model_pack.h"
#include "scenery_pack.h"
#include "timeline_room_content.h"

namespace wqcontent {

inline ModelPlan timelineRoom() {
    constexpr float floor_y = 1.9f, x0 = -70.0f, x1 = 70.0f, z_back = -360.0f, z_front = -150.0f, wall = 48.0f;
    std::vector<SceneryBox> boxes = {
        { { x0, floor_y - 1.0f, z_back }, { x1, floor_y, z_front }, 0.3f, 0.3f, 0.32f },              // paving
        { { x0 - 4.0f, floor_y, z_back }, { x0, floor_y + wall, z_front }, 0.45f, 0.22f, 0.18f },    // left wall
        { { x1, floor_y, z_back }, { x1 + 4.0f, floor_y + wall, z_front }, 0.45f, 0.22f, 0.18f },    // right wall
        // The back wall either side of its doorway, and the lintel over it.
        { { x0, floor_y, z_back - 4.0f }, { -12.0f, floor_y + wall, z_back }, 0.42f, 0.2f, 0.16f },
        { { 12.0f, floor_y, z_back - 4.0f }, { x1, floor_y + wall, z_back }, 0.42f, 0.2f, 0.16f },
        { { -12.0f, floor_y + 26.0f, z_back - 4.0f }, { 12.0f, floor_y + wall, z_back }, 0.42f, 0.2f, 0.16f },
        { { -12.0f, floor_y, z_back - 8.0f }, { 12.0f, floor_y + 26.0f, z_back - 4.0f }, 0.05f, 0.05f, 0.07f },   // the dark beyond
        { { x0, floor_y, z_back }, { x0 + 6.0f, floor_y + 1.5f, z_front }, 0.55f, 0.55f, 0.52f },    // kerbs
        { { x1 - 6.0f, floor_y, z_back }, { x1, floor_y + 1.5f, z_front }, 0.55f, 0.55f, 0.52f },
    };
    // Courses of darker brick along the walls, every 8 units up.
    for (float y = floor_y + 8.0f; y < floor_y + wall; y += 8.0f) {
        boxes.push_back({ { x0, y, z_back }, { x0 + 0.3f, y + 0.6f, z_front }, 0.3f, 0.14f, 0.12f });
        boxes.push_back({ { x1 - 0.3f, y, z_back }, { x1, y + 0.6f, z_front }, 0.3f, 0.14f, 0.12f });
    }
    return sceneryModel(boxes);
}

// Group 134 is asked for by the scene but holds nothing: the damage flash is the resident hit
// mark of kind 4 (hit_mark_models.h).
inline wqfix::HabItemInput timelineFlashPackItem() { return { timeline_flash_pack_name, lzPackItem(writeModelPack({})) }; }

inline wqfix::HabItemInput timelineRoomPackItem() {
    return { timeline_room_pack_name, lzPackItem(writeModelPack({ writeModel(timelineRoom()) })) };
}

}  // namespace wqcontent
