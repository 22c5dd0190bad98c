// The marsh arena of story stage 1, where special enemy A is met the second time: a grassy
// spit running out into a flooded marsh, fenced by the enemy's arena, with water behind its back
// edge and along both its sides. The enemy bursts out of the water onto the spit; in the fight
// it dives off the back, wades away past the points (190, -2150) or (270, -2150) behind it and
// comes back out of the water at a side. The second defeat place (227.3, 23.0, -2121.9) lies
// just inside the back edge, so the enemy falls backwards off the spit into the water. Shared by
// the stage script (stage_scripts/stage_01_marsh.h), the scenery pieces (scenery_pack.h) and
// the camera paths. Used by the data-pack generator and the tests.
#pragma once

namespace wqcontent {

constexpr float kMarshX = 230.0f;                // the arena's middle line, between the two wading goals
constexpr float kMarshGround = 23.0f;            // the spit's height: the second defeat place's
constexpr float kMarshWater = 21.5f;             // the marsh's surface, a little below the spit
constexpr float kMarshBackZ = -2130.0f;          // the back edge, within the defeat's 10 units of it
constexpr float kMarshFrontZ = -1975.0f;         // the side edges run from here to the back
constexpr float kMarshHalfWidth = 80.0f;         // the side edges at kMarshX -+ this; water beyond
constexpr float kMarshEnemyZ = -2085.0f;         // where the enemy comes out of the water
constexpr float kMarshEyeZ = -1958.0f;           // the camera's eye in the fight: within a leap of the enemy's place
constexpr float kMarshEyeHeight = 50.0f;         // above the spit
constexpr float kMarshDefeat[3] = { 227.3f, 23.0f, -2121.9f };

}  // namespace wqcontent
