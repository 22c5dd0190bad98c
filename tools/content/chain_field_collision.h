// The ground of the chain's field (its second form, boss_arena_scenery.h) as collision: mesh 1 of
// story stage 2's collision file, the corridor being mesh 0. It covers the stretch where the
// chain's front end runs under the earth (some 80 units ahead of its root while the root passes
// the end of the lead-in and the start of the loop, or closes the loop) with a grid fine enough
// for its ground bump to find vertices within its 10-unit reach; one group per row of the grid,
// so that a query far off reads only the rows' boxes. The whole file must fit the game's stage
// collision buffer (event_tables.h), which a grid under the whole loop would not.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "boss_arena_scenery.h"
#include "collision_writer.h"
#include "corridor_content.h"
#include "stage_scripts/stage_02_chain_paths.h"

namespace wqcontent {

constexpr std::uint32_t kStage02CollisionIndex = 3;   // story stage 2's collision file
constexpr std::uint32_t kChainFieldMesh = 1;
constexpr std::uint32_t kChainFieldGroundId = 1;
constexpr float kChainFieldCell = 5.0f;
// The patch, from the loop's centre: the loop's first point lies at (+radius, 0), the lead-in
// comes from +z and the loop leaves toward -z.
constexpr float kChainFieldPatchX0 = 70.0f, kChainFieldPatchX1 = 145.0f;
constexpr float kChainFieldPatchZ0 = -125.0f, kChainFieldPatchZ1 = 20.0f;

WQ_CONTENT CollisionMesh chainFieldMesh() {
    const float cx = kChainForm1.centreX, cz = kChainForm1.centreZ, y = kChainFieldTop, s = kChainFieldCell;
    CollisionMesh mesh;
    for (float z = kChainFieldPatchZ0; z < kChainFieldPatchZ1; z += s) {
        CollisionGroup row;
        for (float x = kChainFieldPatchX0; x < kChainFieldPatchX1; x += s) {
            const float x0 = cx + x, z0 = cz + z;
            row.push_back(collision_quad({ x0, y, z0 }, { x0, y, z0 + s }, { x0 + s, y, z0 + s }, { x0 + s, y, z0 },
                                         kChainFieldGroundId));
        }
        mesh.push_back(row);
    }
    return mesh;
}

// Stage 2's collision file: the corridor (mesh 0) and the chain's field (mesh 1).
WQ_CONTENT std::vector<std::uint8_t> stage02CollisionFile() { return write_collision_file({ corridorMesh(), chainFieldMesh() }); }

}  // namespace wqcontent
