// Story stage 1's way from the street to the lake passes a pond: once the second fight's large
// zombie is down, the view cuts to the pond (camera path 110 of stage 1's file 7) and looks down
// at its water while the surface ripples out from the middle and shimmers (prop kind 26, whose
// water lies at its own place in the world: the pond is built round it), between muddy banks.
// The banks last until the pond's path ends; as the view leaves, the script raises event flag
// 119, which ends the ripple on stage 1 (its section does not change before the next area's
// start sets it back). Then the stage goes on to its boss at the lake.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "scripted_props.h"
#include "stage_blocks.h"
#include "water_area_content.h"
#include "stage_01_pond_paths.h"
#include "../event_assembler.h"

namespace wqcontent::stage01pond {

constexpr std::int8_t kRippleKind = 26;
constexpr std::uint32_t kPondLeftFlag = 119;      // nothing else of stage 1 reads it

struct PondRecords {
    EventAssembler::Label ripple, banks;
};

inline PondRecords pondRecords(EventAssembler& a) {
    const float centre[3] = { water_centre_x, water_height, water_centre_z };
    const std::uint32_t still[3] = { 0, 0, 0 };
    PondRecords r;
    r.ripple = a.propRecord(centre, still, 0, 0, kRippleKind);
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
inline void pondView(EventAssembler& a, const PondRecords& r) {
    a.spawnKinds({ r.ripple });
    a.spawnCompact({ r.banks });
    cameraPath(a, kPondPath, 0, std::uint32_t(kPondFrames));
    a.waitCamera();
    a.setFlag(kPondLeftFlag);
}

}  // namespace wqcontent::stage01pond
