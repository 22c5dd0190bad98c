// Story stage 1's way from the street to the lake passes a pond: once the second fight's large
// zombie is down, the view cuts to the pond (camera path 110 of stage 1's file 7) and looks down
// at its water while the surface ripples out from the middle and shimmers (prop kind 26, whose
// water lies at its own place in the world: the pond is built round it), between muddy banks.
// The banks last until the pond's path ends; as the view leaves, the script raises event flag
// 119, which ends the ripple on stage 1 (its section does not change before the next area's
// start sets it back). Behind the far bank stands an old shed (prop kind 18, tree 1): once the
// view has settled the script raises event flag 95 and the shed falls in toward the water over
// the prop's 108 frames, which lower the flag again (the marsh raises it afresh for its enemy).
// Then the stage goes on to its boss at the lake.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "fall_swing_model_content.h"
#include "model_tree_table.h"
#include "scripted_props.h"
#include "stage_props.h"
#include "stage_blocks.h"
#include "water_area_content.h"
#include "stage_01_pond_paths.h"
#include "../event_assembler.h"

namespace wqcontent::stage01pond {

constexpr std::int8_t kRippleKind = 26;
constexpr std::uint32_t kPondLeftFlag = 119;      // nothing else of stage 1 reads it
constexpr std::int8_t kShedKind = 18;
constexpr std::uint32_t kShedFallFlag = 95;       // what kind 18 plays on, on stage 1
// The shed's foot, behind the far bank: its front falls to the water's edge.
constexpr float kShedAt[3] = { water_centre_x, water_height + 1.0f, water_centre_z - 58.0f };
// The path frame the shed starts to fall on: down and gone just before the view leaves.
constexpr std::uint32_t kShedFallFrame = std::uint32_t(kPondFrames) - std::uint32_t(prop_anim_on_flag_end_frame) - 4;

struct PondRecords {
    EventAssembler::Label ripple, banks, shed;
};

WQ_CONTENT PondRecords pondRecords(EventAssembler& a) {
    const float centre[3] = { water_centre_x, water_height, water_centre_z };
    const std::uint32_t still[3] = { 0, 0, 0 };
    PondRecords r;
    r.ripple = a.propRecord(centre, still, 0, 0, kRippleKind);
    r.shed = a.propRecord(kShedAt, still, 0, 0, kShedKind);
    spawn_record banks{};
    banks.type = scripted_prop_type;
    std::memcpy(banks.position, centre, sizeof banks.position);
    const float one = 1.0f;
    std::uint32_t scale;
    std::memcpy(&scale, &one, 4);
    // model, no mesh, gone at the pond path's last frame, scale 1, no behaviour.
    r.banks = a.spawnRecord(banks, { water_pond_bank_model, 0xFFFFFFFFu,
                                     std::uint32_t(std::uint16_t(kPondPath)) | std::uint32_t(std::uint16_t(kPondFrames)) << 16,
                                     scale, 0 });
    return r;
}

// After the fight (the follow view is back and the bars have come): the pond's path plays to
// its end.
WQ_CONTENT void pondView(EventAssembler& a, const PondRecords& r) {
    a.spawnKinds({ r.ripple, r.shed });
    a.spawnCompact({ r.banks });
    cameraPath(a, kPondPath, 0, std::uint32_t(kPondFrames));
    a.waitPathFrame(kShedFallFrame);
    a.setFlag(kShedFallFlag);
    a.waitCamera();
    a.setFlag(kPondLeftFlag);
}

}  // namespace wqcontent::stage01pond
