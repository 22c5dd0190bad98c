// Story stage 6's mounted boss as scenery (object type 0x22, variant 3) over the survivors'
// clearing (stage_06_people.h): the beast and its rider hover on the ridge west of the eye
// while the survivors call for help, a sign of the fight to come. It stands until the boss's
// own area turns the view to its path (stage_06_mounted_boss_paths.h), where the fighting
// boss flies in from the same ridge.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "mounted_boss.h"
#include "mounted_boss_content.h"
#include "spawn_record.h"
#include "stage_06_mounted_boss_paths.h"
#include "../event_assembler.h"

namespace wqcontent::stage06mountscenery {

constexpr std::int8_t kVariant = 3;
constexpr std::uint32_t kEndPath = stage06mount::kViewPath;   // the fight's view: its first frame ends it
constexpr float kPlace[3] = { -1180.0f, 55.0f, -540.0f };
constexpr std::uint32_t kFacingEye = 0xC000;

WQ_CONTENT EventAssembler::Label sceneryRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = mounted_boss_object_type;
    for (int c = 0; c < 3; ++c) r.position[c] = kPlace[c];
    r.angles[1] = kFacingEye;
    mounted_boss_type_record t{};
    t.variant = kVariant;
    t.first_motion = 1092;   // the hover
    t.end_path = s16(kEndPath);
    t.end_frame = 0;
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

}  // namespace wqcontent::stage06mountscenery
