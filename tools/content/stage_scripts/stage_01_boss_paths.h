// The camera paths of story stage 1's lake arena (stage_01_boss.h), in stage 1's own path file 7:
// path 117 the cut-scene's flight round the enemy as it shows itself, 119 the fight's still view
// over the bank, 120 the view turning down to the water after the defeat.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "../camera_path_writer.h"
#include "../lake_arena_content.h"
#include "camera_paths.h"

namespace wqcontent {

constexpr std::uint32_t kLakeCutscenePath = 117, kLakeFightPath = 119, kLakeEndPath = 120;
constexpr float kLakeCutsceneFrames = 300.0f;    // the cut-scene's show lasts 300 frames
constexpr float kLakeFightFrames = 300.0f;
constexpr float kLakeEndFrames = 120.0f;
constexpr std::int16_t kLakeEnemyGoneFrame = 110;   // on path 120: the body is taken away

// A channel through (time, value) keys, easing in and out at each (flat tangents).
WQ_CONTENT PathChannelKeys pathEased(std::initializer_list<std::pair<float, float>> keys) {
    PathChannelKeys out;
    for (const auto& [t, v] : keys) out.push_back({ t, v, 0.0f, 0.0f });
    return out;
}

WQ_CONTENT PathInput lakeCutscenePath() {
    const float t1 = kLakeCutsceneFrames * 0.5f, t2 = kLakeCutsceneFrames, g = kLakeGround;
    PathInput p;
    p.channel[0] = pathEased({ { 0.0f, kLakeX - 60.0f }, { t1, kLakeX + 50.0f }, { t2, kLakeX } });
    p.channel[1] = pathEased({ { 0.0f, g + 10.0f }, { t1, g + 25.0f }, { t2, g + kLakeEyeHeight } });
    p.channel[2] = pathEased({ { 0.0f, kLakeEnemyZ + 45.0f }, { t1, kLakeEnemyZ + 55.0f }, { t2, kLakeEyeZ } });
    p.channel[3] = path_constant(kLakeX, t2);
    p.channel[4] = pathEased({ { 0.0f, g + 34.0f }, { t1, g + 30.0f }, { t2, g + 25.0f } });
    p.channel[5] = pathEased({ { 0.0f, kLakeEnemyZ }, { t2, kLakeEnemyZ + 20.0f } });
    p.channel[6] = path_constant(0.0f, t2);
    return p;
}

WQ_CONTENT PathInput lakeFightPath() {
    const float n = kLakeFightFrames;
    PathInput p;
    p.channel[0] = path_constant(kLakeX, n);
    p.channel[1] = path_constant(kLakeGround + kLakeEyeHeight, n);
    p.channel[2] = path_constant(kLakeEyeZ, n);
    p.channel[3] = path_constant(kLakeX, n);
    p.channel[4] = path_constant(kLakeGround + 25.0f, n);
    p.channel[5] = path_constant(kLakeEnemyZ + 20.0f, n);
    p.channel[6] = path_constant(0.0f, n);
    return p;
}

WQ_CONTENT PathInput lakeEndPath() {
    const float n = kLakeEndFrames;
    PathInput p;
    p.channel[0] = pathEased({ { 0.0f, kLakeX }, { n, kLakeX + 30.0f } });
    p.channel[1] = pathEased({ { 0.0f, kLakeGround + kLakeEyeHeight }, { n, kLakeGround + 65.0f } });
    p.channel[2] = pathEased({ { 0.0f, kLakeEyeZ }, { n, kLakeEyeZ - 50.0f } });
    p.channel[3] = path_constant(kLakeX, n);
    p.channel[4] = pathEased({ { 0.0f, kLakeGround + 25.0f }, { n, kLakeWater } });
    p.channel[5] = pathEased({ { 0.0f, kLakeEnemyZ + 20.0f }, { n, kLakeBackZ - 25.0f } });
    p.channel[6] = path_constant(0.0f, n);
    return p;
}

WQ_CONTENT void stage01BossPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    auto put = [&](std::uint32_t id, const PathInput& p) { path_put_in_file(file, paths, id, p); };
    put(kLakeCutscenePath, lakeCutscenePath());
    put(kLakeFightPath, lakeFightPath());
    put(kLakeEndPath, lakeEndPath());
}

}  // namespace wqcontent
