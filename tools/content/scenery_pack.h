// Stage 0's scenery pieces (src/stage/scenery/scenery_tables.h): the corridor's floors, walls,
// crates, lamps, fence, gate and pillars as untextured boxes, in the scenery group's pack for
// "POL.HAB". Each piece's bounding sphere holds all its boxes: the scenery task culls by it.
// The corridor's collision (corridor_content.h) is the floor at y = 0 and the walls at
// x = +-50; the pieces sit on and against it.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "boss_arena_scenery.h"
#include "corridor_content.h"
#include "lake_arena_content.h"
#include "marsh_arena_content.h"
#include "lz_packer.h"
#include "model_pack.h"
#include "scenery_tables.h"
#include "tunnel_content.h"

namespace wqcontent {

struct SceneryBox {
    float lo[3], hi[3];
    float r, g, b;
};

WQ_CONTENT ModelPlan sceneryModel(const std::vector<SceneryBox>& boxes, std::uint32_t word2 = kPassOpaqueWord2, float alpha = 1.0f) {
    ModelPlan plan;
    VertexBox all;
    for (const SceneryBox& x : boxes) {
        ModelPart part = boxPart(x.lo, x.hi, model_texture_none, x.r, x.g, x.b);
        part.pass[2] = word2;
        part.colour[0] = alpha;
        all.add(part.blocks[0]);
        plan.parts.push_back(part);
    }
    all.sphere(plan.bounds);
    return plan;
}

// A floor section from z0 down to z1 (z1 < z0): asphalt with a dashed centre line.
WQ_CONTENT ModelPlan sceneryFloor(float z0, float z1) {
    std::vector<SceneryBox> boxes = { { { -50, -2, z1 }, { 50, 0, z0 }, 0.28f, 0.28f, 0.3f } };
    for (float z = z0 - 10; z - 20 > z1; z -= 40) boxes.push_back({ { -1, 0, z - 20 }, { 1, 0.05f, z }, 0.85f, 0.8f, 0.4f });
    return sceneryModel(boxes);
}

// A wall on side s (-1 left, +1 right) from z0 to z1: brick with a row of dark windows.
WQ_CONTENT ModelPlan sceneryWall(float s, float z0, float z1) {
    const float inner = 50.0f * s, outer = 53.0f * s;
    std::vector<SceneryBox> boxes = { { { std::min(inner, outer), 0, z1 }, { std::max(inner, outer), 100, z0 }, 0.45f, 0.3f, 0.25f } };
    const float face = inner - 0.3f * s;
    for (float z = z0 - 20; z - 25 > z1; z -= 50) {
        boxes.push_back({ { std::min(face, inner), 40, z - 25 }, { std::max(face, inner), 70, z }, 0.08f, 0.08f, 0.12f });
    }
    return sceneryModel(boxes);
}

WQ_CONTENT ModelPlan sceneryCrates() {
    return sceneryModel({ { { -45, 0, -60 }, { -33, 12, -48 }, 0.55f, 0.4f, 0.2f },
                          { { -44, 12, -58 }, { -36, 20, -50 }, 0.6f, 0.45f, 0.25f },
                          { { 34, 0, -150 }, { 46, 12, -138 }, 0.55f, 0.4f, 0.2f },
                          { { 30, 0, -250 }, { 40, 10, -240 }, 0.5f, 0.38f, 0.2f },
                          { { -46, 0, -300 }, { -30, 14, -286 }, 0.55f, 0.4f, 0.2f } });
}

// Lamp posts down both sides of the yard, their heads bright.
WQ_CONTENT ModelPlan sceneryLamps() {
    std::vector<SceneryBox> boxes;
    for (float z = -380; z > -700; z -= 80)
        for (float s : { -1.0f, 1.0f }) {
            const float x = 44.0f * s;
            boxes.push_back({ { x - 0.6f, 0, z - 0.6f }, { x + 0.6f, 45, z + 0.6f }, 0.2f, 0.2f, 0.22f });
            boxes.push_back({ { x - 2.0f, 45, z - 2.0f }, { x + 2.0f, 48, z + 2.0f }, 1.0f, 0.9f, 0.55f });
        }
    return sceneryModel(boxes);
}

// A chain fence of pale translucent panels along both sides of the yard.
WQ_CONTENT ModelPlan sceneryFence() {
    std::vector<SceneryBox> boxes;
    for (float s : { -1.0f, 1.0f }) boxes.push_back({ { 38.0f * s - 0.2f, 0, -690 }, { 38.0f * s + 0.2f, 18, -360 }, 0.7f, 0.75f, 0.8f });
    return sceneryModel(boxes, kPassTranslucentWord2, 0.45f);
}

// The gate across the corridor's end at z = -1000, an opening 30 wide in its middle.
// Its collision is the corridor's (corridor_content.h), opening and all.
WQ_CONTENT ModelPlan sceneryGate() {
    const float g = kGateHalfOpening, gh = kGateOpeningHeight, z = -kCorridorLength;
    return sceneryModel({ { { -53, 0, z - 4 }, { -g, 100, z + 4 }, 0.35f, 0.33f, 0.32f },
                          { { g, 0, z - 4 }, { 53, 100, z + 4 }, 0.35f, 0.33f, 0.32f },
                          { { -g, gh, z - 4 }, { g, 100, z + 4 }, 0.35f, 0.33f, 0.32f },
                          { { -g, 0, z - 30 }, { g, gh, z - 28 }, 0.15f, 0.12f, 0.1f } });
}

WQ_CONTENT ModelPlan sceneryPillars() {
    std::vector<SceneryBox> boxes;
    for (float z : { -760.0f, -860.0f, -950.0f })
        for (float s : { -1.0f, 1.0f }) boxes.push_back({ { 30.0f * s - 3, 0, z - 3 }, { 30.0f * s + 3, 80, z + 3 }, 0.6f, 0.58f, 0.55f });
    return sceneryModel(boxes);
}

// Story stage 1's lake arena (lake_arena_content.h): the muddy bank the enemy fights on, with
// reed clumps at its corners and a stone lip along its back edge; the water beyond, a still
// translucent sheet at the surface's height.
WQ_CONTENT ModelPlan sceneryLakeBank() {
    const float x0 = kLakeX - kLakeHalfWidth - 60.0f, x1 = kLakeX + kLakeHalfWidth + 60.0f, g = kLakeGround;
    std::vector<SceneryBox> boxes = { { { x0, g - 6, kLakeBackZ }, { x1, g, kLakeFrontZ + 120.0f }, 0.30f, 0.25f, 0.16f },
                                      { { x0, g - 2, kLakeBackZ - 2 }, { x1, g + 0.6f, kLakeBackZ + 2 }, 0.42f, 0.42f, 0.4f } };
    for (float sx : { -1.0f, 1.0f })
        for (float z : { kLakeFrontZ, kLakeBackZ + 8.0f }) {
            const float x = kLakeX + sx * (kLakeHalfWidth + 6.0f);
            for (int k = 0; k < 3; ++k) {
                const float dx = -2.5f + 2.5f * float(k), h = 8.0f + 3.0f * float((k + 1) % 3);
                boxes.push_back({ { x + dx - 0.4f, g, z - 0.4f + float(k) }, { x + dx + 0.4f, g + h, z + 0.4f + float(k) }, 0.35f, 0.45f, 0.2f });
            }
        }
    return sceneryModel(boxes);
}
WQ_CONTENT ModelPlan sceneryLakeWater() {
    return sceneryModel({ { { kLakeX - 400.0f, kLakeWater - 0.2f, kLakeBackZ - 500.0f }, { kLakeX + 400.0f, kLakeWater, kLakeBackZ },
                            0.12f, 0.22f, 0.3f } },
                        kPassTranslucentWord2, 0.75f);
}

// Story stage 4's tunnel (tunnel_content.h): a wet concrete floor, grey block walls with a dark
// band along their foot, a ribbed vault just above the collision's ceiling and a sealed end.
WQ_CONTENT ModelPlan sceneryTunnel() {
    const float x0 = kTunnelX - kTunnelHalfWidth, x1 = kTunnelX + kTunnelHalfWidth, h = kTunnelCeiling;
    const float z0 = kTunnelMouthZ, z1 = kTunnelEndZ;
    std::vector<SceneryBox> boxes = { { { x0 - 3, -2, z1 }, { x1 + 3, 0, z0 }, 0.25f, 0.26f, 0.27f },
                                      { { x0 - 3, 0, z1 }, { x0, h, z0 }, 0.42f, 0.42f, 0.44f },
                                      { { x1, 0, z1 }, { x1 + 3, h, z0 }, 0.42f, 0.42f, 0.44f },
                                      { { x0 - 3, h, z1 }, { x1 + 3, h + 3, z0 }, 0.33f, 0.32f, 0.34f },
                                      { { x0 - 3, 0, z1 - 3 }, { x1 + 3, h + 3, z1 }, 0.3f, 0.28f, 0.28f },
                                      { { x0, 0, z1 }, { x0 + 0.3f, 4, z0 }, 0.12f, 0.12f, 0.14f },
                                      { { x1 - 0.3f, 0, z1 }, { x1, 4, z0 }, 0.12f, 0.12f, 0.14f } };
    // Ribs across the vault every 30 units, hanging a little below it so that they show.
    for (float z = z0 - 15; z > z1; z -= 30) boxes.push_back({ { x0, h - 1.5f, z - 1.5f }, { x1, h, z + 1.5f }, 0.22f, 0.2f, 0.2f });
    return sceneryModel(boxes);
}

// Lamps down the middle of the vault, between the ribs.
WQ_CONTENT ModelPlan sceneryTunnelLamps() {
    std::vector<SceneryBox> boxes;
    for (float z = kTunnelMouthZ - 30; z > kTunnelEndZ; z -= 60)
        boxes.push_back({ { kTunnelX - 1.5f, kTunnelCeiling - 1.0f, z - 4 }, { kTunnelX + 1.5f, kTunnelCeiling, z + 4 }, 1.0f, 0.85f, 0.5f });
    return sceneryModel(boxes);
}

// Story stage 1's marsh arena (marsh_arena_content.h): a grassy spit no wider than the arena,
// with a stone lip along its back edge and dead stumps along its sides, running out into the
// marsh; the water, a still translucent sheet a little below it, behind and beside it.
WQ_CONTENT ModelPlan sceneryMarshSpit() {
    const float x0 = kMarshX - kMarshHalfWidth, x1 = kMarshX + kMarshHalfWidth, g = kMarshGround;
    std::vector<SceneryBox> boxes = { { { x0, g - 8, kMarshBackZ }, { x1, g, kMarshFrontZ + 60.0f }, 0.22f, 0.3f, 0.14f },
                                      { { x0, g - 2, kMarshBackZ - 2 }, { x1, g + 0.6f, kMarshBackZ + 2 }, 0.4f, 0.4f, 0.38f } };
    for (float sx : { -1.0f, 1.0f })
        for (float z = kMarshFrontZ - 10.0f; z > kMarshBackZ + 10.0f; z -= 45.0f) {
            const float x = kMarshX + sx * (kMarshHalfWidth - 4.0f), h = 6.0f + 0.05f * (kMarshFrontZ - z);
            boxes.push_back({ { x - 1.2f, g, z - 1.2f }, { x + 1.2f, g + h, z + 1.2f }, 0.3f, 0.24f, 0.18f });
        }
    return sceneryModel(boxes);
}
WQ_CONTENT ModelPlan sceneryMarshWater() {
    return sceneryModel({ { { kMarshX - 400.0f, kMarshWater - 0.2f, kMarshBackZ - 500.0f }, { kMarshX + 400.0f, kMarshWater, kMarshFrontZ + 60.0f },
                            0.16f, 0.24f, 0.2f } },
                        kPassTranslucentWord2, 0.75f);
}

WQ_CONTENT ModelPlan sceneryArena(const std::vector<ArenaBox>& boxes, std::uint32_t word2 = kPassOpaqueWord2, float alpha = 1.0f) {
    std::vector<SceneryBox> out;
    for (const ArenaBox& b : boxes) out.push_back({ { b.lo[0], b.lo[1], b.lo[2] }, { b.hi[0], b.hi[1], b.hi[2] }, b.r, b.g, b.b });
    return sceneryModel(out, word2, alpha);
}

WQ_CONTENT ModelPlan sceneryStage0Model(std::int32_t model) {
    switch (model) {
    case scenery_model_floor_street: return sceneryFloor(0, -350);
    case scenery_model_floor_yard: return sceneryFloor(-350, -700);
    case scenery_model_floor_gate: return sceneryFloor(-700, -1000);
    case scenery_model_left_wall_near: return sceneryWall(-1, 0, -700);
    case scenery_model_right_wall_near: return sceneryWall(1, 0, -700);
    case scenery_model_left_wall_far: return sceneryWall(-1, -700, -1000);
    case scenery_model_right_wall_far: return sceneryWall(1, -700, -1000);
    case scenery_model_crates: return sceneryCrates();
    case scenery_model_lamps: return sceneryLamps();
    case scenery_model_fence: return sceneryFence();
    case scenery_model_gate: return sceneryGate();
    case scenery_model_lake_bank: return sceneryLakeBank();
    case scenery_model_lake_water: return sceneryLakeWater();
    case scenery_model_tunnel: return sceneryTunnel();
    case scenery_model_tunnel_lamps: return sceneryTunnelLamps();
    case scenery_model_marsh_spit: return sceneryMarshSpit();
    case scenery_model_marsh_water: return sceneryMarshWater();
    case scenery_model_boss19_field: return sceneryArena(boss19Field());
    case scenery_model_chain_lake_bank: return sceneryArena(chainLakeBank());
    case scenery_model_chain_lake_water: return sceneryArena(chainLakeSurface(), kPassTranslucentWord2, 0.75f);
    case scenery_model_chain_field: return sceneryArena(chainField());
    case scenery_model_enemy_b_square: return sceneryArena(enemyBSquare());
    case scenery_model_orb_boss_heights: return sceneryArena(orbBossHeights());
    default: return sceneryPillars();
    }
}

// In the order of scenery_stage0_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> sceneryStage0Models() {
    std::vector<std::vector<std::uint8_t>> out;
    for (u32 id : scenery_stage0_model_ids.id) out.push_back(writeModel(sceneryStage0Model(std::int32_t(id))));
    return out;
}

WQ_CONTENT wqfix::HabItemInput sceneryStage0PackItem() {
    return { scenery_stage0_pack_name, lzPackItem(writeModelPack(sceneryStage0Models())) };
}

}  // namespace wqcontent
