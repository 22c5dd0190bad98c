// The camera and object paths of story stage 3's orb boss (stage_03_orb_boss.h), in the path
// files 11 and 21 that the stage loads besides its own: 242 the intro's camera, which rises from
// the hoppers' ledge up the heights' face to the fight's eye at its frame 1810 and holds there;
// 244 the introduction's flight round the boss; 245 the view of its exit; 422 its hanging
// height, 423 its descent, 424 its exit; 426..433 the final phase's routes (offsets from the
// fight's eye); 434 and 435 the blast's scales; 436 and 437 the flights of the minion of kind 0
// (in a frame at the eye, -z toward the boss). In the stage's own file, the hoppers' ledge view
// (kOrbLedgePath).
//
// The heights (boss_arena_scenery.h): a mesa whose top (kOrbGround) lies under the fight, its
// west face (kOrbEdgeX) dropping into a chasm; a stone arch spans the chasm at the boss's
// hanging place, and a ledge (kOrbLedgeGround) juts from the foot of the face south of it.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"
#include "camera_paths.h"
#include "orb_boss.h"
#include "stage_01_boss_paths.h"

namespace wqcontent {

constexpr std::uint32_t kOrbIntroPath = 242, kOrbCutscenePath = 244, kOrbExitCameraPath = 245;
constexpr std::uint32_t kOrbHangPath = 422, kOrbDescendPath = 423, kOrbExitPath = 424;
constexpr std::uint32_t kOrbRouteFirst = 426, kOrbBlastShellPath = 434, kOrbBlastFlashPath = 435;
constexpr std::uint32_t kOrbMinionPathA = 436, kOrbMinionPathB = 437;
// The intro starts while the boss still hangs (its hang is placed up to frame 1576), wakes it
// with the flash at 1639 and lets it drop at kOrbDropFrame: a short entrance.
constexpr float kOrbIntroStart = 1570.0f, kOrbLanded = 1810.0f, kOrbIntroEnd = kOrbLanded;   // it holds there
constexpr float kOrbDropFrame = 1640.0f;
constexpr float kOrbExitFrames = 240.0f;
// The fight's eye (path 242 from frame 1810) and the point it looks at.
constexpr float kOrbEye[3] = { 1053.0f, 2812.0f, -9520.0f };
constexpr float kOrbLook[3] = { 1053.0f, 2805.0f, -9770.0f };
constexpr float kOrbHangX = 752.8753f, kOrbHangZ = -9872.09f, kOrbHangY = 2830.0f;
constexpr float kOrbGround = kOrbLook[1] - 60.0f;     // the mesa's top, under the fight
constexpr float kOrbEdgeX = 860.0f;                   // the mesa's west face
constexpr float kOrbLedgeGround = 2560.0f;            // the hoppers' ledge, at the face's foot
// The scenery form of the boss hangs under the arch at this height (its class places it).
constexpr float kOrbSceneryY = 2595.0f;
// The ledge's view: the eye over its near end, looking north along the chasm at the scenery
// form under the arch; the hoppers drop between.
constexpr std::uint32_t kOrbLedgePath = 180;          // in stage 3's own path file
constexpr float kOrbLedgeEye[3] = { kOrbHangX, kOrbLedgeGround + 24.0f, -9470.0f };
constexpr float kOrbLedgeLook[3] = { kOrbHangX, kOrbSceneryY, kOrbHangZ };

WQ_CONTENT PathInput orbPath(PathChannelKeys x, PathChannelKeys y, PathChannelKeys z, PathChannelKeys lx,
                         PathChannelKeys ly, PathChannelKeys lz, float end) {
    PathInput p;
    p.channel[0] = x, p.channel[1] = y, p.channel[2] = z;
    p.channel[3] = lx, p.channel[4] = ly, p.channel[5] = lz;
    p.channel[6] = path_constant(0.0f, end);
    return p;
}

// From the ledge, where the hoppers fought, up the heights' face to the fight's eye: the view
// turns up to the boss hanging over the arch, wakes it, and follows it down to the mesa.
WQ_CONTENT PathInput orbIntroPath() {
    const float a = kOrbIntroStart, b = kOrbDropFrame, c = kOrbLanded;
    const float over = 1720.0f;   // above the mesa's top before it crosses the face
    return orbPath(pathEased({ { a, kOrbLedgeEye[0] + 20.0f }, { b, kOrbLedgeEye[0] + 45.0f }, { over, kOrbEdgeX - 20.0f }, { c, kOrbEye[0] } }),
                   pathEased({ { a, kOrbLedgeEye[1] + 10.0f }, { b, kOrbLedgeEye[1] + 100.0f }, { over, kOrbGround + 45.0f }, { c, kOrbEye[1] } }),
                   pathEased({ { a, kOrbLedgeEye[2] + 10.0f }, { b, kOrbLedgeEye[2] - 10.0f }, { over, kOrbEye[2] + 10.0f }, { c, kOrbEye[2] } }),
                   pathEased({ { a, kOrbHangX }, { b, kOrbHangX }, { c, kOrbLook[0] } }),
                   pathEased({ { a, kOrbHangY + 20.0f }, { b, kOrbHangY + 30.0f }, { c, kOrbLook[1] } }),
                   pathEased({ { a, kOrbHangZ }, { b, kOrbHangZ }, { c, kOrbLook[2] } }), c);
}

// The ledge: still, from the eye over its near end toward the arch.
WQ_CONTENT PathInput orbLedgePath() {
    const float n = 60.0f;
    return orbPath(path_constant(kOrbLedgeEye[0], n), path_constant(kOrbLedgeEye[1], n), path_constant(kOrbLedgeEye[2], n),
                   path_constant(kOrbLedgeLook[0], n), path_constant(kOrbLedgeLook[1], n), path_constant(kOrbLedgeLook[2], n), n);
}

WQ_CONTENT PathInput orbHangPath() {
    return orbPath(path_constant(kOrbHangX, 1630.0f), pathEased({ { 0.0f, kOrbHangY }, { 1310.0f, kOrbHangY }, { 1630.0f, kOrbHangY - 12.0f } }),
                   path_constant(kOrbHangZ, 1630.0f), path_constant(0.0f, 1630.0f), path_constant(0.0f, 1630.0f),
                   path_constant(0.0f, 1630.0f), 1630.0f);
}

// From under its hanging place down and across to waypoint 0, turned to the fight's eye; it
// holds under the hang until the drop.
WQ_CONTENT PathInput orbDescendPath() {
    const float* w = orb_boss_waypoints[0];
    const float d = kOrbDropFrame;
    return orbPath(pathEased({ { 1577.0f, kOrbHangX }, { d, kOrbHangX }, { kOrbLanded, w[0] } }),
                   pathEased({ { 1577.0f, kOrbHangY + 40.763f - 38.0f }, { d, kOrbHangY + 40.763f - 38.0f }, { 1720.0f, 2790.0f },
                               { kOrbLanded, w[1] } }),
                   pathEased({ { 1577.0f, kOrbHangZ }, { d, kOrbHangZ }, { kOrbLanded, w[2] } }), path_constant(0.0f, kOrbLanded),
                   pathEased({ { 1577.0f, 35360.0f }, { d, 35360.0f }, { kOrbLanded, 32768.0f } }), path_constant(0.0f, kOrbLanded),
                   kOrbLanded);
}

WQ_CONTENT PathInput orbCutscenePath() {
    const float* w = orb_boss_waypoints[0];
    const float n = 300.0f;
    return orbPath(pathEased({ { 0.0f, w[0] - 70.0f }, { 150.0f, w[0] + 60.0f }, { n, kOrbEye[0] } }),
                   pathEased({ { 0.0f, w[1] - 10.0f }, { 150.0f, w[1] + 15.0f }, { n, kOrbEye[1] } }),
                   pathEased({ { 0.0f, w[2] + 60.0f }, { 150.0f, w[2] + 70.0f }, { n, kOrbEye[2] } }),
                   path_constant(w[0], n), path_constant(w[1], n), path_constant(w[2], n), n);
}

WQ_CONTENT PathInput orbExitPose() {
    const float n = 200.0f;
    return orbPath(pathEased({ { 0.0f, kOrbLook[0] }, { n, kOrbLook[0] + 20.0f } }),
                   pathEased({ { 0.0f, kOrbLook[1] }, { n, kOrbLook[1] + 60.0f } }),
                   pathEased({ { 0.0f, kOrbLook[2] + 60.0f }, { n, kOrbLook[2] } }), path_constant(0.0f, n),
                   pathEased({ { 0.0f, 32768.0f }, { n, 40960.0f } }), path_constant(0.0f, n), n);
}

WQ_CONTENT PathInput orbExitCamera() {
    const float n = kOrbExitFrames;
    return orbPath(path_constant(kOrbEye[0], n), pathEased({ { 0.0f, kOrbEye[1] }, { n, kOrbEye[1] - 10.0f } }),
                   path_constant(kOrbEye[2], n), path_constant(kOrbLook[0], n),
                   pathEased({ { 0.0f, kOrbLook[1] }, { 200.0f, kOrbLook[1] + 60.0f }, { n, kOrbLook[1] + 60.0f } }),
                   path_constant(kOrbLook[2], n), n);
}

// Route r: an offset from the eye (the class lowers it by 37.2) that sweeps across the view.
WQ_CONTENT PathInput orbRoute(std::uint32_t r) {
    const float n = 300.0f, side = (r % 2 ? -1.0f : 1.0f) * (30.0f + 4.0f * float(r));
    return orbPath(pathEased({ { 0.0f, -side }, { n * 0.5f, side * 0.3f }, { n, side } }),
                   pathEased({ { 0.0f, 45.0f }, { n * 0.5f, 37.0f + float(r % 3) * 4.0f }, { n, 40.0f } }),
                   pathEased({ { 0.0f, -140.0f }, { n, -70.0f - float(r) * 3.0f } }), path_constant(0.0f, n),
                   path_constant(0.0f, n), path_constant(0.0f, n), n);
}

// The blast's scales: 435's eye the flash's, its look-at the first frames' sphere; 434's look-at
// the shell's.
WQ_CONTENT PathInput orbBlastScales(bool flash) {
    const float n = 100.0f;
    if (flash)
        return orbPath(pathEased({ { 0.0f, 1.0f }, { n, 6.0f } }), pathEased({ { 0.0f, 1.0f }, { n, 6.0f } }),
                       pathEased({ { 0.0f, 1.0f }, { n, 6.0f } }), pathEased({ { 0.0f, 0.5f }, { 26.0f, 3.0f }, { n, 3.0f } }),
                       pathEased({ { 0.0f, 0.5f }, { 26.0f, 3.0f }, { n, 3.0f } }),
                       pathEased({ { 0.0f, 0.5f }, { 26.0f, 3.0f }, { n, 3.0f } }), n);
    return orbPath(path_constant(0.0f, n), path_constant(0.0f, n), path_constant(0.0f, n),
                   pathEased({ { 0.0f, 1.0f }, { n, 8.0f } }), pathEased({ { 0.0f, 1.0f }, { n, 8.0f } }),
                   pathEased({ { 0.0f, 1.0f }, { n, 8.0f } }), n);
}

WQ_CONTENT PathInput orbMinionFlight(bool second) {
    const float t0 = second ? 56.0f : 70.0f, t1 = second ? 120.0f : 130.0f, s = second ? -1.0f : 1.0f;
    return orbPath(pathEased({ { 0.0f, -35.0f * s }, { t0, -35.0f * s }, { t1, 25.0f * s } }),
                   pathEased({ { 0.0f, 8.0f }, { t0, 8.0f }, { t1, -2.0f } }),
                   pathEased({ { 0.0f, -75.0f }, { t0, -75.0f }, { t1, 6.0f } }), path_constant(0.0f, t1),
                   path_constant(0.0f, t1), path_constant(0.0f, t1), t1);
}

WQ_CONTENT void stage03OrbBossPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    auto put = [&](std::uint32_t id, const PathInput& p) { path_put_in_file(file, paths, id, p); };
    put(kOrbIntroPath, orbIntroPath());
    put(kOrbLedgePath, orbLedgePath());
    put(kOrbCutscenePath, orbCutscenePath());
    put(kOrbExitCameraPath, orbExitCamera());
    put(kOrbHangPath, orbHangPath());
    put(kOrbDescendPath, orbDescendPath());
    put(kOrbExitPath, orbExitPose());
    for (std::uint32_t r = 0; r < 8; ++r) put(kOrbRouteFirst + r, orbRoute(r));
    put(kOrbBlastShellPath, orbBlastScales(false));
    put(kOrbBlastFlashPath, orbBlastScales(true));
    put(kOrbMinionPathA, orbMinionFlight(false));
    put(kOrbMinionPathB, orbMinionFlight(true));
}

}  // namespace wqcontent
