// Story stage 4's tunnel, where the large zombies meet a ceiling: a low vaulted passage off to
// the side of the corridor (x 370..430, floor y = 0, ceiling y = 36, from z = 60 down to
// z = -300, closed at its far end). Its collision is mesh 1 of stage 4's collision file: the
// floor facing up, the walls facing in, the ceiling facing down (the one-sided segment query
// finds it from above, the way a large zombie's ceiling search probes) and the end wall facing
// the mouth. Shared by the stage script (stage_scripts/stage_04_tunnel.h), the scenery pieces
// (scenery_pack.h), the camera paths and the collision file. Used by the data-pack generator
// and the tests.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "camera_path_writer.h"
#include "collision_writer.h"
#include "corridor_content.h"

namespace wqcontent {

constexpr float kTunnelX = 400.0f;                 // the tunnel's middle line, along z
constexpr float kTunnelHalfWidth = 30.0f;
constexpr float kTunnelCeiling = 36.0f;
constexpr float kTunnelMouthZ = 60.0f;
constexpr float kTunnelEndZ = -300.0f;
constexpr float kTunnelEyeHeight = 18.0f;          // half way up
constexpr float kViewBelowEye = 15.0f;             // the stage view's point (g_view_pos) hangs this far under the eye
constexpr float kTunnelEyeStartZ = 40.0f;          // the eye walks in from here...
constexpr float kTunnelEyeZ = -20.0f;              // ...to here, where it stands for the fight
constexpr float kTunnelWalkFrames = 150.0f;
constexpr std::uint32_t kTunnelFloorId = 1;
constexpr std::uint32_t kTunnelWallId = 2;
constexpr std::uint32_t kTunnelCeilingId = 4;
constexpr std::uint32_t kTunnelWalkPath = 222;    // in stage 4's own path file 10, after its still path
constexpr std::uint32_t kTunnelMesh = 1;           // in stage 4's collision file
constexpr std::uint32_t kStage04CollisionIndex = 5;   // story stage 4's collision file

WQ_CONTENT CollisionMesh tunnelMesh() {
    const float x0 = kTunnelX - kTunnelHalfWidth, x1 = kTunnelX + kTunnelHalfWidth, h = kTunnelCeiling;
    const float z0 = kTunnelMouthZ, z1 = kTunnelEndZ;
    const collision_polygon floor = collision_quad({ x0, 0, z0 }, { x1, 0, z0 }, { x1, 0, z1 }, { x0, 0, z1 }, kTunnelFloorId);
    const collision_polygon ceiling = collision_quad({ x0, h, z0 }, { x0, h, z1 }, { x1, h, z1 }, { x1, h, z0 }, kTunnelCeilingId);
    const collision_polygon left = collision_quad({ x0, 0, z0 }, { x0, 0, z1 }, { x0, h, z1 }, { x0, h, z0 }, kTunnelWallId);
    const collision_polygon right = collision_quad({ x1, 0, z0 }, { x1, h, z0 }, { x1, h, z1 }, { x1, 0, z1 }, kTunnelWallId);
    const collision_polygon end = collision_quad({ x0, 0, z1 }, { x1, 0, z1 }, { x1, h, z1 }, { x0, h, z1 }, kTunnelWallId);
    return { { floor }, { left, right, end }, { ceiling } };
}

// Stage 4's collision file: the corridor (mesh 0) and the tunnel (mesh 1).
WQ_CONTENT std::vector<std::uint8_t> stage04CollisionFile() { return write_collision_file({ corridorMesh(), tunnelMesh() }); }

// The eye walks in under the ceiling over the path's frames and stands, looking down the
// tunnel and a little up toward the vault.
WQ_CONTENT PathInput tunnelWalkPath() {
    const float n = kTunnelWalkFrames, slope = (kTunnelEyeZ - kTunnelEyeStartZ) / n;
    PathInput p;
    p.channel[0] = path_constant(kTunnelX, n);
    p.channel[1] = path_constant(kTunnelEyeHeight, n);
    p.channel[2] = { { 0.0f, kTunnelEyeStartZ, slope, slope }, { n, kTunnelEyeZ, slope, slope } };
    p.channel[3] = path_constant(kTunnelX, n);
    p.channel[4] = path_constant(kTunnelEyeHeight + 4.0f, n);
    p.channel[5] = { { 0.0f, kTunnelEyeStartZ - 100.0f, slope, slope }, { n, kTunnelEyeZ - 100.0f, slope, slope } };
    p.channel[6] = path_constant(0.0f, n);
    return p;
}

}  // namespace wqcontent
