// The motions of boss type 0x45's small roles, written into the boss's own motion set: the
// thrown figures (zombie bodies, kind 0's bones) held in a member's grip and flailing, and the
// mount (the winged mount's bones) standing, turning and springing away.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>

#include "figure_pack.h"
#include "motion_set_writer.h"
#include "mounted_boss_content.h"
#include "zombie_content.h"

namespace wqcontent {

inline constexpr std::uint16_t boss45_figure_held = 583, boss45_figure_grip_first = 582, boss45_figure_grip_second = 584;
inline constexpr std::uint16_t boss45_mount_stand = 614, boss45_mount_leave = 632, boss45_mount_spring = 653;

WQ_CONTENT bool boss45IsFigureMotion(std::uint16_t m) {
    return m == boss45_figure_held || m == boss45_figure_grip_first || m == boss45_figure_grip_second;
}
WQ_CONTENT bool boss45IsMountMotion(std::uint16_t m) {
    return m == boss45_mount_stand || m == boss45_mount_leave || m == boss45_mount_spring;
}

// A held body kicks its legs and waves its arms; gripped for the throw it curls up.
WQ_CONTENT MotionFrame boss45FigureFrame(std::uint16_t motion, std::uint32_t d, std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    const double s = std::sin(double(d) * 0.9);
    const double curl = motion == boss45_figure_held ? 0.0 : 0.08;
    f.root[1] = float(zombie_hip_height);
    f.angles[zombie_bone_upper_arm_right][0] = angleOf(0.2 * s - 0.1);
    f.angles[zombie_bone_upper_arm_left][0] = angleOf(-0.2 * s - 0.1);
    f.angles[zombie_bone_thigh_right][0] = angleOf(0.12 * s - curl);
    f.angles[zombie_bone_thigh_left][0] = angleOf(-0.12 * s - curl);
    f.angles[zombie_bone_shin_right][0] = angleOf(0.1 + curl);
    f.angles[zombie_bone_shin_left][0] = angleOf(0.1 + curl);
    f.angles[zombie_bone_body][0] = angleOf(curl);
    return f;
}

// The mount's legs paddle and its tail lashes; springing away it rears its head.
WQ_CONTENT MotionFrame boss45MountFrame(std::uint16_t motion, std::uint32_t d, std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    const double pace = motion == boss45_mount_stand ? 0.15 : 0.45;
    const double s = std::sin(double(d) * pace);
    for (std::uint32_t leg : { 3u, 4u, 6u, 7u }) f.angles[leg][0] = angleOf((leg % 2 ? 0.07 : -0.07) * s);
    f.angles[5][1] = angleOf(0.06 * s);
    f.angles[2][0] = angleOf(motion == boss45_mount_stand ? 0.02 * s : -0.06);
    return f;
}

}  // namespace wqcontent
