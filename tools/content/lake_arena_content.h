// The lake arena of story stage 1, where a player first meets special enemy A: a muddy bank in
// front of the camera, fenced on three sides by the enemy's own arena (its corners), with deep
// water behind its back edge. The first defeat place (-1338.2, -23.0, -1931.1), facing the
// camera, lies just inside the back edge, so the collapse takes the enemy back off the bank into
// the water. Shared by the stage script (stage_scripts/stage_01_boss.h), the scenery pieces
// (scenery_pack.h) and the camera paths. Used by the data-pack generator and the tests.
#pragma once

namespace wqcontent {

constexpr float kLakeX = -1338.2f;               // the arena's middle line, along z
constexpr float kLakeGround = -23.0f;            // the bank's height: the first defeat place's
constexpr float kLakeWater = -24.5f;             // the water's surface, a little below the bank
constexpr float kLakeBackZ = -1945.0f;           // the back edge: water beyond it
constexpr float kLakeFrontZ = -1790.0f;          // the side edges run from here to the back
constexpr float kLakeHalfWidth = 80.0f;          // the side edges at kLakeX -+ this
constexpr float kLakeEnemyZ = -1900.0f;          // where the enemy drops in, facing the camera
constexpr float kLakeEyeZ = -1773.0f;            // the camera's eye in the fight: within a leap of the enemy's place
constexpr float kLakeEyeHeight = 50.0f;          // above the bank
constexpr float kLakeDefeat[3] = { -1338.2f, -23.0f, -1931.1f };

}  // namespace wqcontent
