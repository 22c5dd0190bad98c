// The keyboard tutorial's instructor's own motions (0x3eb..0x3f4), in the VS Boss host's set 48
// whose figure it shares (src/frontend/tutorial/tutorial_instructor.h): a wave as it arrives, a
// greeting bow, and idle gestures, each a gentle swing of one or two bones about the host's
// upright stance. Used by the data-pack generator; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "tutorial_instructor.h"
#include "vs_presenter_content.h"
#include "zombie_pack.h"

namespace wqcontent {

struct InstructorSwing {
    std::uint32_t bone, axis;
    double amplitude;   // turns
    double cycles;      // swings over the motion
};
struct InstructorMotionPlan {
    InstructorSwing swings[2];
};
// By motion id - 0x3eb.
inline constexpr InstructorMotionPlan instructorMotionPlans[instructor_motion_count] = {
    { { { zombie_bone_upper_arm_right, 2, 0.22, 0.5 }, { zombie_bone_forearm_right, 2, 0.06, 3.0 } } },   // a wave
    { { { zombie_bone_body, 0, 0.05, 0.5 }, { zombie_bone_head, 0, 0.04, 0.5 } } },                    // a bow
    { { { zombie_bone_body, 2, 0.015, 1.0 }, { zombie_bone_head, 2, -0.02, 1.0 } } },                  // a sway
    { { { zombie_bone_head, 1, 0.08, 0.5 }, { zombie_bone_body, 1, 0.03, 0.5 } } },                    // a look aside
    { { { zombie_bone_upper_arm_right, 2, 0.05, 0.5 }, { zombie_bone_upper_arm_left, 2, -0.05, 0.5 } } },   // a shrug
    { { { zombie_bone_head, 0, 0.04, 2.0 }, { zombie_bone_body, 0, 0.01, 2.0 } } },                    // nods
    { { { zombie_bone_upper_arm_left, 0, 0.18, 0.5 }, { zombie_bone_head, 1, -0.04, 0.5 } } },         // points at the board
    { { { zombie_bone_thigh_right, 0, 0.03, 2.0 }, { zombie_bone_body, 2, 0.01, 1.0 } } },             // a tapping foot
    { { { zombie_bone_upper_arm_right, 0, 0.16, 0.5 }, { zombie_bone_forearm_right, 0, 0.1, 0.5 } } },    // a raised finger
    { { { zombie_bone_upper_arm_right, 2, 0.2, 0.5 }, { zombie_bone_upper_arm_left, 2, -0.2, 0.5 } } },   // both arms up
};

WQ_CONTENT void addInstructorMotions(std::map<std::uint16_t, std::vector<std::uint8_t>>& out) {
    const u16 kind = u16(vs_presenter_kind);
    // The instructor's own motions, then the demonstration figure's, which points at the board.
    for (std::uint32_t i = 0; i <= instructor_motion_count; ++i) {
        const std::uint16_t id = i < instructor_motion_count ? std::uint16_t(instructor_motion_first + s32(i))
                                                             : std::uint16_t(instructor_demo_motion);
        const std::uint32_t last = motion_data_frames(motionTableFrameCount(id)) - 1;
        const InstructorMotionPlan plan = instructorMotionPlans[i < instructor_motion_count ? i : 6];
        out[id] = writeMotion(motionFrames(id, kind, [=](std::uint32_t d, std::uint32_t bones) {
            MotionFrame f;
            f.angles.resize(bones);
            f.root[1] = zombie_hip_height * vs_presenter_scale;
            f.angles[zombie_bone_upper_arm_right][2] = angleOf(0.015);
            f.angles[zombie_bone_upper_arm_left][2] = angleOf(-0.015);
            for (const InstructorSwing& s : plan.swings) {
                // Out and back: zero at both ends, so that one motion follows another smoothly.
                const double t = std::sin(zombieTurn * 0.5 * s.cycles * 2.0 * double(d) / double(last ? last : 1));
                zombieAdd(f, s.bone, s.axis, s.amplitude * (s.cycles == 0.5 ? std::fabs(t) : t));
            }
            return f;
        }));
    }
}

}  // namespace wqcontent
