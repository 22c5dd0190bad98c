// Story stage 6's mounted boss passing by: its record and its area (the paths and the story in
// stage_06_mount_intro_paths.h).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "mounted_boss.h"
#include "mounted_boss_content.h"
#include "spawn_record.h"
#include "stage_06_mount_intro_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage06intro {

WQ_CONTENT EventAssembler::Label introBossRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = mounted_boss_object_type;
    for (int c = 0; c < 3; ++c) r.position[c] = kStart[c];
    mounted_boss_type_record t{};
    t.variant = 0;
    t.first_motion = 1092;   // the hover
    t.end_path = s16(kFlyPath);
    t.end_frame = kEndFrame;
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

// Section 1 of the area.
template <typename SetUp>
inline EventAssembler::Label introArea(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label boss = introBossRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(mounted_boss_group);
    a.loadMotionSet(mounted_boss_motion_set);
    a.runAllLoads();
    setUp(a);
    // Each view is played from a little before the boss's first moment on it (its rearing up at
    // 70, the rider's motion at 250 and talk at 280 while the view rests, its face and its turn at
    // 180 and 240 in the corridor's flight) to its end point: the players watch it with nothing to
    // type, so what lies between its moments is left out.
    cameraPath(a, kViewPath, kViewFrom, std::uint32_t(kGoneFrame) + 20);
    a.cameraView(kFollowView);
    a.spawnRecords({ boss });
    a.waitPathFrame(kSendOnFrame);
    a.setFlag(kSendOnFlag);
    // The view takes a new path when told to follow again; a wait for a frame reads the path
    // that plays, and the new one plays from the next frame.
    cameraPath(a, kRestPath, kRestFrom, kRestFrames + 1);   // the wait passes past its frame
    a.cameraView(kFollowView);
    a.waitFrames(2);
    a.waitPathFrame(kRestFrames);
    cameraPath(a, kFlyPath, kFlyFrom, std::uint32_t(kEndFrame) + 11);
    a.cameraView(kFollowView);
    a.waitFrames(2);
    a.waitPathFrame(std::uint32_t(kEndFrame) + 10);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage06intro
