// Stage 5's other way to special enemy B: out of the alley (route 1) the players come into the
// same square from the side street, and the enemy does not wait for them to look. It comes
// down the street at once: in Arcade it dashes round the players from corner to corner and
// charges one of them (initial state 6, the corner dash); in Standard it stops short and
// greets them with a volley of its projectiles (initial state 7) before it starts to circle.
// Either way there is no entrance show: the fight is in the players' view from its first frame,
// and from then on it goes as the street's fight does, down to its fall to the street, which
// ends the stage with the tally. A burnt-out van stands in the square (gimmick kind 99, a
// static model, which stays until the stage ends).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "enemy_b.h"
#include "gimmicks.h"
#include "path_rig_content.h"
#include "spawn_record.h"
#include "stage_05_enemy_b.h"
#include "stage_05_enemy_b_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage05ambush {

constexpr std::uint32_t kStage = 5;
constexpr std::uint32_t kArea = 7;                 // after the alley (3); the stage ends with it
constexpr std::uint32_t kStandardMode = 1;         // the game mode whose enemy greets with a volley
constexpr std::uint32_t kGimmickType = 0x33;
constexpr std::uint32_t kVanModel = 57;            // the street's burnt-out car
constexpr float kVanAt[3] = { stage05b::kSquareX - 70.0f, stage05b::kGround, stage05b::kSquareZ - 60.0f };

WQ_CONTENT EventAssembler::Label vanRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kGimmickType;
    std::memcpy(r.position, kVanAt, sizeof r.position);
    r.angles[1] = 0x3000;
    r.spawn_value = std::uint16_t(gimmick_kind_static);
    return a.spawnRecord(r, { kVanModel });
}

// Section 1 of the area: the square, the enemy straight into its fight, its fall and the tally.
template <typename SetUp>
inline EventAssembler::Label ambushFight(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label dashing = stage05b::enemyBRecord(a, enemy_b_corner_dash);
    const EventAssembler::Label throwing = stage05b::enemyBRecord(a, enemy_b_volley);
    const EventAssembler::Label van = vanRecord(a);
    const EventAssembler::Label tally = tallyRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(set_piece_model_group);            // the van
    stage05b::squareSetUp(a, setUp);
    a.spawnRecords({ van });
    a.waitFrames(kJoinFrames);                         // passes only while someone plays
    a.letterbox(kBarsLeave);                           // words count once the bars are gone
    // Hits land only in the players' view; the view switch ends the square's still path, which
    // would otherwise hold the free view off until its last frame, half a minute on.
    a.cameraView(kFollowView);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    const EventAssembler::Label volley = a.label();
    const EventAssembler::Label fight = a.label();
    a.jumpByMode(100 + kStandardMode, volley);
    a.spawnCompact({ dashing });
    a.jumpByMode(kStandardMode, fight);                // every mode but Standard: past the volley
    a.bind(volley);
    a.spawnCompact({ throwing });
    a.bind(fight);
    stage05b::fallAndTally(a, tally);
    a.nextSection();
    return start;
}

}  // namespace wqcontent::stage05ambush
