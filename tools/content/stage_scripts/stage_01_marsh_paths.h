// The camera paths of story stage 1's marsh arena (stage_01_marsh.h), in stage 1's own path
// file 7: path 121 the cut-scene's flight round the enemy as it bursts out of the water; 122 the
// view that rises to watch it wade away after its first dive (it sets off at frame 95); 123 the
// view that opens wide to show it come back out at a side (at frame 100) and settles on the
// fight's view again (both are played from a little before those frames); 124 and 125 the two low fly-bys over the
// water while it is under (161 frames, the enemy drives them itself); 126 the fight's still view
// over the spit; 127 the view turning down to the water after the defeat.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "../camera_path_writer.h"
#include "../marsh_arena_content.h"
#include "camera_paths.h"
#include "stage_01_boss_paths.h"

namespace wqcontent {

constexpr std::uint32_t kMarshCutscenePath = 121, kMarshWithdrawPath = 122, kMarshReturnPath = 123;
constexpr std::uint32_t kMarshFlyByPathA = 124, kMarshFlyByPathB = 125;
constexpr std::uint32_t kMarshFightPath = 126, kMarshEndPath = 127;
constexpr float kMarshCutsceneFrames = 300.0f;
constexpr float kMarshWithdrawFrames = 100.0f;   // past frame 95, where the enemy wades off
constexpr float kMarshReturnFrames = 140.0f;     // past frame 100, where it comes back out
// Where the script starts them: a little before the enemy's frames, so that its withdrawal
// keeps the players waiting no longer than it must.
constexpr float kMarshWithdrawFrom = 60.0f, kMarshReturnFrom = 70.0f;
constexpr float kMarshFlyByFrames = 161.0f;
constexpr float kMarshFightFrames = 300.0f;
constexpr float kMarshEndFrames = 120.0f;
constexpr std::int16_t kMarshEnemyGoneFrame = 110;   // on path 127: the body is taken away

namespace marsh_paths {
constexpr float g = kMarshGround;
// The fight's view: eye and look-at.
constexpr float eye[3] = { kMarshX, g + kMarshEyeHeight, kMarshEyeZ };
constexpr float look[3] = { kMarshX, g + 25.0f, kMarshEnemyZ + 20.0f };

// Eye and look-at through the same key times, each channel eased.
struct PathKey {
    float t;
    float eye[3], look[3];
};
WQ_CONTENT PathInput eased(std::initializer_list<PathKey> keys) {
    PathInput p;
    for (std::uint32_t c = 0; c < 6; ++c) {
        PathChannelKeys k;
        for (const PathKey& key : keys) k.push_back({ key.t, c < 3 ? key.eye[c] : key.look[c - 3], 0.0f, 0.0f });
        p.channel[c] = k;
    }
    p.channel[6] = path_constant(0.0f, (keys.end() - 1)->t);
    return p;
}
}  // namespace marsh_paths

WQ_CONTENT PathInput marshCutscenePath() {
    using namespace marsh_paths;
    const float z = kMarshEnemyZ, x = kMarshX, n = kMarshCutsceneFrames;
    return eased({ { 0.0f, { x + 70.0f, g + 8.0f, z + 40.0f }, { x, g + 30.0f, z } },
                   { n * 0.5f, { x - 45.0f, g + 22.0f, z + 60.0f }, { x, g + 32.0f, z } },
                   { n, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } } });
}

WQ_CONTENT PathInput marshWithdrawPath() {
    using namespace marsh_paths;
    const float x = kMarshX;
    return eased({ { 0.0f, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } },
                   { kMarshWithdrawFrom, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } },
                   { kMarshWithdrawFrames, { x, g + 110.0f, kMarshFrontZ + 20.0f }, { x, g, kMarshBackZ - 30.0f } } });
}

WQ_CONTENT PathInput marshReturnPath() {
    using namespace marsh_paths;
    const float x = kMarshX;
    return eased({ { 0.0f, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } },
                   { kMarshReturnFrom, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } },
                   { 92.0f, { x, g + 80.0f, kMarshEyeZ + 40.0f }, { x, g + 10.0f, kMarshEnemyZ } },
                   { 115.0f, { x, g + 80.0f, kMarshEyeZ + 40.0f }, { x, g + 10.0f, kMarshEnemyZ } },
                   { kMarshReturnFrames, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } } });
}

// Low over the water from one side of the spit round to the other, looking at where the enemy
// went under; `side` -1 starts on the left.
WQ_CONTENT PathInput marshFlyByPath(float side) {
    using namespace marsh_paths;
    const float x = kMarshX, z = kMarshBackZ - 40.0f, n = kMarshFlyByFrames;
    return eased({ { 0.0f, { x + side * 140.0f, g + 12.0f, z + 60.0f }, { x, g, z } },
                   { n * 0.5f, { x + side * 20.0f, g + 18.0f, z - 90.0f }, { x, g, z } },
                   { n, { x - side * 140.0f, g + 12.0f, z + 40.0f }, { x, g + 10.0f, kMarshEnemyZ } } });
}

WQ_CONTENT PathInput marshFightPath() {
    using namespace marsh_paths;
    return eased({ { 0.0f, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } },
                   { kMarshFightFrames, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } } });
}

WQ_CONTENT PathInput marshEndPath() {
    using namespace marsh_paths;
    return eased({ { 0.0f, { eye[0], eye[1], eye[2] }, { look[0], look[1], look[2] } },
                   { kMarshEndFrames, { kMarshX - 30.0f, g + 65.0f, kMarshEyeZ - 50.0f }, { kMarshX, kMarshWater, kMarshBackZ - 25.0f } } });
}

WQ_CONTENT void stage01MarshPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    auto put = [&](std::uint32_t id, const PathInput& p) { path_put_in_file(file, paths, id, p); };
    put(kMarshCutscenePath, marshCutscenePath());
    put(kMarshWithdrawPath, marshWithdrawPath());
    put(kMarshReturnPath, marshReturnPath());
    put(kMarshFlyByPathA, marshFlyByPath(-1.0f));
    put(kMarshFlyByPathB, marshFlyByPath(1.0f));
    put(kMarshFightPath, marshFightPath());
    put(kMarshEndPath, marshEndPath());
}

}  // namespace wqcontent
