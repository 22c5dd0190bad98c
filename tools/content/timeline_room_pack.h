// The timeline scene's room and its dressing (src/frontend/timeline/timeline_room_content.h) for
// "POL.HAB": the room is a walled yard round the zombies' places (x -20..6, z -292..-230, feet
// at y 1.9) seen from the camera's hold at (0, 9, -205): a paved floor, brick walls on three
// sides with a doorway in the back wall, and a low kerb along each side. Used by the data-pack
// generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "lz_packer.h"
#include "model_pack.h"
#include "scenery_pack.h"
#include "timeline_room_content.h"

namespace wqcontent {

WQ_CONTENT ModelPlan timelineRoom() {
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

// The yard's dressing: a street lamp by each side wall, crates stacked in the back-left corner,
// a skip by the back-right wall and a pair of drums near the camera on the right, all clear of
// the zombies' places and of the line from the camera to them.
WQ_CONTENT ModelPlan timelineDressing() {
    constexpr float y = 1.9f;
    std::vector<SceneryBox> boxes;
    // Lamps: a post, an arm reaching into the yard and a pale head under it.
    for (float side : { -1.0f, 1.0f }) {
        const float x = 60.0f * side, z = side < 0 ? -262.0f : -318.0f, arm = x - 7.0f * side;
        boxes.push_back({ { x - 0.6f, y, z - 0.6f }, { x + 0.6f, y + 34.0f, z + 0.6f }, 0.16f, 0.16f, 0.18f });
        boxes.push_back({ { std::min(x, arm), y + 33.0f, z - 0.4f }, { std::max(x, arm), y + 34.0f, z + 0.4f }, 0.16f, 0.16f, 0.18f });
        boxes.push_back({ { arm - 1.6f, y + 30.5f, z - 1.6f }, { arm + 1.6f, y + 33.0f, z + 1.6f }, 0.95f, 0.9f, 0.62f });
    }
    // Crates: three on the ground, one on top.
    const float crate = 7.0f;
    for (int i = 0; i < 3; ++i) {
        const float x = -64.0f + crate * float(i) + 0.4f * float(i), z = -345.0f + (i == 1 ? 3.0f : 0.0f);
        boxes.push_back({ { x, y, z }, { x + crate, y + crate, z + crate }, 0.52f, 0.36f, 0.18f });
    }
    boxes.push_back({ { -60.0f, y + crate, -344.0f }, { -60.0f + crate, y + 2.0f * crate, -344.0f + crate }, 0.46f, 0.31f, 0.15f });
    // A skip with its lid.
    boxes.push_back({ { 34.0f, y, -352.0f }, { 60.0f, y + 12.0f, -338.0f }, 0.16f, 0.3f, 0.2f });
    boxes.push_back({ { 33.0f, y + 12.0f, -353.0f }, { 61.0f, y + 13.0f, -337.0f }, 0.12f, 0.22f, 0.15f });
    // Two rusty drums with a dark band each.
    for (float x : { 44.0f, 51.0f }) {
        boxes.push_back({ { x, y, -196.0f }, { x + 5.0f, y + 8.5f, -191.0f }, 0.55f, 0.26f, 0.12f });
        boxes.push_back({ { x - 0.1f, y + 4.0f, -196.1f }, { x + 5.1f, y + 4.8f, -190.9f }, 0.25f, 0.12f, 0.06f });
    }
    return sceneryModel(boxes);
}

// Group 134 is asked for by the scene but holds nothing: the damage flash is the resident hit
// mark of kind 4 (hit_mark_models.h).
WQ_CONTENT wqfix::HabItemInput timelineFlashPackItem() { return { timeline_flash_pack_name, lzPackItem(writeModelPack({})) }; }

WQ_CONTENT wqfix::HabItemInput timelineRoomPackItem() {
    return { timeline_room_pack_name, lzPackItem(writeModelPack({ writeModel(timelineRoom()), writeModel(timelineDressing()) })) };
}

}  // namespace wqcontent
