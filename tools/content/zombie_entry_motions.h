// The common zombie's motions beyond walking, striking and dying: the scripted entries (lying,
// rising, climbing out, hiding, leaps, jumps and falls, grabs), the followers' acts on their
// leader, the riders, the wandering bodies and the thrower's (kind 1) stands, walks and
// throws. Used by zombie_pack.h; not part of the game.
//
// Most are made of key poses at motion frames, eased from one to the next: the frames the
// states react to (a sit-up at 21, hands on the edge at 22, a flight that starts at 35) are
// keys, so a reader of the motion sees at that frame what the state expects.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "zombie_pack.h"

namespace wqcontent {

// A whole-body pose as offsets from the zombie's stance (turns; a positive x turn swings a
// hanging limb forward, toward -z, and tips the root onto its back).
struct ZombiePose {
    float x = 0, y = zombie_hip_height, z = 0;   // the root
    double tilt = 0, roll = 0;                    // the root about x and z
    double lean = 0;                              // the body about x (negative: forward)
    double arms = 0, elbows = 0, spread = 0;      // both arms: raise, bend, apart
    double thigh_r = 0, thigh_l = 0, shin_r = 0, shin_l = 0;
    double head = 0;
};

WQ_CONTENT ZombiePose zombieCrouch(float y = 5.2f) {
    ZombiePose p;
    p.y = y;
    p.lean = -0.05;
    p.thigh_r = p.thigh_l = 0.14;
    p.shin_r = p.shin_l = -0.26;
    p.arms = 0.02;
    return p;
}
WQ_CONTENT ZombiePose zombieLying(double side) {   // side +1 on the back, -1 face down
    ZombiePose p;
    p.y = 1.5f;
    p.tilt = 0.25 * side;
    p.arms = -0.1;
    p.spread = 0.06;
    return p;
}
WQ_CONTENT ZombiePose zombieSitting() {
    ZombiePose p;
    p.y = 2.2f;
    p.lean = -0.03;
    p.thigh_r = p.thigh_l = 0.24;
    p.arms = 0.1;
    return p;
}
WQ_CONTENT ZombiePose zombieKneeling() {
    ZombiePose p;
    p.y = 4.6f;
    p.lean = -0.04;
    p.thigh_r = 0.22;
    p.shin_r = -0.22;
    p.shin_l = -0.25;
    p.arms = 0.08;
    return p;
}
WQ_CONTENT ZombiePose zombieInTheAir() {
    ZombiePose p;
    p.thigh_r = 0.12;
    p.thigh_l = 0.06;
    p.shin_r = p.shin_l = -0.18;
    p.arms = 0.3;
    p.spread = 0.05;
    return p;
}
WQ_CONTENT ZombiePose zombieReaching(double arms, double lean) {
    ZombiePose p;
    p.arms = arms;
    p.lean = lean;
    return p;
}
WQ_CONTENT ZombiePose zombieAt(ZombiePose p, float y, float z) {
    p.y = y;
    p.z = z;
    return p;
}

WQ_CONTENT MotionFrame zombiePoseFrame(std::uint32_t bones, const ZombiePose& p) {
    MotionFrame f = zombieStance(bones);
    f.root[0] = p.x, f.root[1] = p.y, f.root[2] = p.z;
    zombieAdd(f, zombie_bone_root, 0, p.tilt);
    zombieAdd(f, zombie_bone_root, 2, p.roll);
    zombieAdd(f, zombie_bone_body, 0, p.lean);
    zombieAdd(f, zombie_bone_head, 0, p.head);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, p.arms);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, p.arms);
    zombieAdd(f, zombie_bone_forearm_right, 0, p.elbows);
    zombieAdd(f, zombie_bone_forearm_left, 0, p.elbows);
    zombieAdd(f, zombie_bone_upper_arm_right, 2, p.spread);
    zombieAdd(f, zombie_bone_upper_arm_left, 2, -p.spread);
    zombieAdd(f, zombie_bone_thigh_right, 0, p.thigh_r);
    zombieAdd(f, zombie_bone_thigh_left, 0, p.thigh_l);
    zombieAdd(f, zombie_bone_shin_right, 0, p.shin_r);
    zombieAdd(f, zombie_bone_shin_left, 0, p.shin_l);
    return f;
}

struct ZombieKey {
    int frame;   // motion frame
    ZombiePose pose;
};

// The pose at motion frame t: eased between the keys around it, held before the first and
// after the last.
WQ_CONTENT ZombiePose zombiePoseAt(const std::vector<ZombieKey>& keys, double t) {
    if (keys.empty()) return {};
    if (t <= keys.front().frame) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ZombieKey &a = keys[i - 1], &b = keys[i];
        if (t > b.frame) continue;
        const double x = b.frame > a.frame ? (t - a.frame) / double(b.frame - a.frame) : 1.0;
        const double e = x * x * (3.0 - 2.0 * x);
        auto mix = [e](double u, double v) { return u + (v - u) * e; };
        ZombiePose p;
        p.x = float(mix(a.pose.x, b.pose.x)), p.y = float(mix(a.pose.y, b.pose.y)), p.z = float(mix(a.pose.z, b.pose.z));
        p.tilt = mix(a.pose.tilt, b.pose.tilt), p.roll = mix(a.pose.roll, b.pose.roll), p.lean = mix(a.pose.lean, b.pose.lean);
        p.arms = mix(a.pose.arms, b.pose.arms), p.elbows = mix(a.pose.elbows, b.pose.elbows);
        p.spread = mix(a.pose.spread, b.pose.spread);
        p.thigh_r = mix(a.pose.thigh_r, b.pose.thigh_r), p.thigh_l = mix(a.pose.thigh_l, b.pose.thigh_l);
        p.shin_r = mix(a.pose.shin_r, b.pose.shin_r), p.shin_l = mix(a.pose.shin_l, b.pose.shin_l);
        p.head = mix(a.pose.head, b.pose.head);
        return p;
    }
    return keys.back().pose;
}

WQ_CONTENT std::function<MotionFrame(std::uint32_t, std::uint32_t)> zombieKeyed(std::vector<ZombieKey> keys) {
    return [keys = std::move(keys)](std::uint32_t d, std::uint32_t bones) {
        return zombiePoseFrame(bones, zombiePoseAt(keys, 2.0 * double(d)));   // a data frame is two motion frames
    };
}

// A throw from one arm: drawn back high, flung forward at the hit frame, then down; the
// other leg steps forward.
WQ_CONTENT std::function<MotionFrame(std::uint32_t, std::uint32_t)> zombieThrow(bool right, int hit, int last) {
    return [=](std::uint32_t d, std::uint32_t bones) {
        const double t = 2.0 * double(d);
        double raise, lean;
        if (t <= hit) {
            const double x = t / hit;   // back and up until 0.7, then flung forward
            raise = x < 0.7 ? 0.42 * (x / 0.7) : 0.42 - 0.32 * ((x - 0.7) / 0.3);
            lean = x < 0.7 ? 0.03 * (x / 0.7) : 0.03 - 0.09 * ((x - 0.7) / 0.3);
        } else {
            const double x = std::min(1.0, (t - hit) / double(last - hit));
            raise = 0.1 * (1.0 - x);
            lean = -0.06 * (1.0 - x);
        }
        ZombiePose p;
        (right ? p.thigh_l : p.thigh_r) = 0.05;
        MotionFrame f = zombiePoseFrame(bones, p);
        zombieAdd(f, right ? zombie_bone_upper_arm_right : zombie_bone_upper_arm_left, 0, raise);
        zombieAdd(f, zombie_bone_body, 0, lean);
        zombieAdd(f, zombie_bone_body, 1, (right ? 0.03 : -0.03) * (raise - 0.1));
        return f;
    };
}

// Adds the set's other motions to `m`; `last(id)` is a motion's last data frame.
WQ_CONTENT void zombieEntryMotionMakers(std::map<std::uint16_t, ZombieFrameFn>& m, const std::function<std::uint32_t(std::uint16_t)>& last) {
    const ZombiePose stand{}, crouch = zombieCrouch(), low = zombieCrouch(4.0f), back = zombieLying(1), front = zombieLying(-1);
    const ZombiePose air = zombieInTheAir();

    ZombiePose bite = back;
    bite.head = -0.06, bite.arms = 0.12, bite.tilt = 0.2, bite.y = 2.2f;
    m[1041] = zombieKeyed({ { 0, back }, { 24, bite }, { 44, back }, { 60, back } });
    m[186] = zombieKeyed({ { 0, back }, { 10, back }, { 21, zombieSitting() }, { 27, zombieKneeling() },
                           { 40, crouch }, { 54, stand } });
    // Climbing out: the root starts below the edge, the arms over it.
    ZombiePose hanging = zombieReaching(0.42, -0.02), planted = zombieReaching(0.2, -0.14), knee = zombieKneeling();
    planted.thigh_r = 0.1;
    m[180] = zombieKeyed({ { 0, zombieAt(hanging, -5.0f, 3.0f) }, { 22, zombieAt(planted, 1.0f, 1.6f) },
                           { 35, zombieAt(knee, 4.6f, 0.6f) }, { 48, crouch }, { 58, stand } });
    ZombiePose low_sway = low;
    low_sway.head = 0.03, low_sway.lean = -0.07;
    m[187] = zombieKeyed({ { 0, low }, { 30, low_sway }, { 60, low } });
    ZombiePose ready = crouch, ready_b = crouch;
    ready.arms = 0.14, ready_b.arms = 0.18, ready_b.head = -0.02;
    m[300] = zombieKeyed({ { 0, ready }, { 30, ready_b }, { 60, ready } });
    ZombiePose dive = air;
    dive.lean = -0.1, dive.arms = 0.36;
    m[393] = zombieKeyed({ { 0, stand }, { 12, crouch }, { 15, crouch }, { 20, air }, { 26, dive }, { 30, crouch },
                           { 40, stand } });
    m[297] = zombieKeyed({ { 0, stand }, { 28, crouch }, { 34, crouch }, { 40, air }, { 76, air }, { 82, crouch },
                           { 92, crouch }, { 99, stand } });
    m[970] = zombieKeyed({ { 0, stand }, { 38, crouch }, { 44, crouch }, { 50, air }, { 76, air }, { 82, crouch },
                           { 90, crouch }, { 98, stand } });
    m[964] = zombieKeyed({ { 0, stand }, { 26, crouch }, { 34, low }, { 40, air }, { 50, air } });
    ZombiePose air_b = air;
    air_b.arms = 0.38, air_b.thigh_r = 0.04, air_b.thigh_l = 0.12;
    m[999] = zombieKeyed({ { 0, air }, { 15, air_b }, { 30, air } });
    ZombiePose tumbling = air;
    tumbling.tilt = 0.14, tumbling.arms = -0.05, tumbling.spread = 0.1;
    m[1072] = zombieKeyed({ { 0, air }, { 20, tumbling }, { 40, back }, { 73, back } });
    ZombiePose flail = zombieReaching(0.45, 0.02);
    flail.spread = 0.1, flail.thigh_r = 0.1, flail.thigh_l = -0.04;
    // The body falling from a hold waits for this motion's frame 60 before it falls: it runs
    // past that and holds its last frame while the body drops.
    m[1074] = zombieKeyed({ { 0, zombieReaching(0.3, 0) }, { 30, flail }, { 64, flail } });
    m[1073] = zombieKeyed({ { 0, zombieCrouch(3.6f) }, { 14, front }, { 69, front } });
    ZombiePose coming_up = low;
    coming_up.arms = 0.3;
    m[963] = zombieKeyed({ { 0, low }, { 16, coming_up }, { 34, zombieReaching(0.34, -0.04) }, { 48, stand } });
    ZombiePose risen = zombieReaching(0.24, -0.02);
    m[966] = zombieKeyed({ { 0, crouch }, { 38, risen }, { 50, stand } });
    ZombiePose grab_high = zombieReaching(0.36, -0.04), grab_down = zombieReaching(0.04, -0.14);
    m[188] = zombieKeyed({ { 0, stand }, { 20, grab_high }, { 30, grab_down }, { 44, grab_down }, { 60, stand } });
    m[189] = zombieKeyed({ { 0, zombieReaching(0.1, 0) }, { 15, crouch }, { 30, zombieReaching(0.1, 0) } });
    ZombiePose grab_low = zombieReaching(-0.02, -0.18);
    grab_low.y = 7.5f;
    m[179] = zombieKeyed({ { 0, stand }, { 18, grab_high }, { 30, grab_low }, { 46, grab_low }, { 60, stand } });

    // Followers on their leader: each motion loops, so it ends where it starts.
    m[458] = [=](std::uint32_t d, std::uint32_t b) { return zombieAttackFrame(d, b, last(458), zombieDataFrame(30)); };
    m[1028] = [=](std::uint32_t d, std::uint32_t b) { return zombieAttackFrame(d, b, last(1028), zombieDataFrame(34)); };
    ZombiePose biting = zombieReaching(0.16, -0.12);
    biting.head = -0.06;
    m[462] = zombieKeyed({ { 0, zombieReaching(0.16, -0.04) }, { 30, biting }, { 60, zombieReaching(0.16, -0.04) } });
    ZombiePose tearing = zombieReaching(0.2, -0.06);
    tearing.spread = 0.16;
    m[464] = zombieKeyed({ { 0, zombieReaching(0.2, -0.06) }, { 30, tearing }, { 60, zombieReaching(0.2, -0.06) } });
    ZombiePose kick = stand;
    kick.thigh_r = 0.2, kick.lean = 0.04;
    m[466] = zombieKeyed({ { 0, stand }, { 24, kick }, { 34, stand }, { 60, stand } });
    ZombiePose stamp = stand;
    stamp.thigh_l = 0.16, stamp.shin_l = -0.2, stamp.lean = -0.06;
    m[605] = zombieKeyed({ { 0, stand }, { 20, stamp }, { 28, stand }, { 60, stand } });
    ZombiePose pull = zombieReaching(0.1, 0.06);
    pull.y = 8.4f;
    m[672] = zombieKeyed({ { 0, zombieReaching(0.2, -0.08) }, { 30, pull }, { 60, zombieReaching(0.2, -0.08) } });
    ZombiePose cling = zombieReaching(0.22, -0.1), cling_b = cling;
    cling.thigh_r = cling.thigh_l = 0.1, cling.elbows = 0.05;
    cling_b.thigh_r = cling_b.thigh_l = 0.1, cling_b.elbows = 0.08, cling_b.head = -0.04;
    m[459] = zombieKeyed({ { 0, cling }, { 30, cling_b }, { 60, cling } });
    m[463] = zombieKeyed({ { 0, cling }, { 20, air }, { 45, back }, { 60, back } });
    m[465] = zombieKeyed({ { 0, cling }, { 16, zombieReaching(0.3, 0.05) }, { 45, front }, { 60, front } });
    m[471] = zombieKeyed({ { 0, front }, { 20, zombieKneeling() }, { 40, crouch }, { 56, stand } });
    ZombiePose flat_dive = air;
    flat_dive.lean = -0.2, flat_dive.arms = 0.32, flat_dive.thigh_r = flat_dive.thigh_l = -0.04;
    m[1109] = zombieKeyed({ { 0, stand }, { 10, crouch }, { 20, dive }, { 38, flat_dive } });
    m[1110] = zombieKeyed({ { 0, flat_dive }, { 20, zombieAt(front, 2.4f, 0) } });
    m[1107] = zombieKeyed({ { 0, zombieReaching(0.1, 0.06) }, { 20, back }, { 44, back } });
    ZombiePose fours = zombieReaching(0.3, -0.22), fours_b = fours;
    fours.y = fours_b.y = 4.0f, fours.thigh_r = fours.thigh_l = 0.2, fours_b.thigh_r = fours_b.thigh_l = 0.2;
    fours.shin_r = fours.shin_l = fours_b.shin_r = fours_b.shin_l = -0.25;
    fours_b.head = 0.04;
    m[1112] = zombieKeyed({ { 0, fours }, { 30, fours_b }, { 60, fours } });

    // Riders.
    ZombiePose seated = zombieSitting(), seated_b = seated;
    seated.y = seated_b.y = 5.0f, seated.arms = 0.16, seated_b.arms = 0.2, seated_b.head = 0.02;
    m[1055] = zombieKeyed({ { 0, seated }, { 30, seated_b }, { 60, seated } });
    ZombiePose thrown = air;
    thrown.tilt = 0.1, thrown.spread = 0.12;
    m[1029] = zombieKeyed({ { 0, seated }, { 15, seated }, { 26, thrown }, { 42, back }, { 60, back } });

    // Wandering bodies: slow shambles, each a little different.
    m[1078] = [=](std::uint32_t d, std::uint32_t b) { return zombieWalkFrame(d, b, last(1078), 0.08f, 0.05); };
    m[1080] = [=](std::uint32_t d, std::uint32_t b) {
        MotionFrame f = zombieWalkFrame(d, b, last(1080), 0.1f, 0.06);
        zombieAdd(f, zombie_bone_body, 0, -0.05);
        zombieAdd(f, zombie_bone_head, 2, 0.04);
        return f;
    };
    m[1082] = [=](std::uint32_t d, std::uint32_t b) {
        MotionFrame f = zombieWalkFrame(d, b, last(1082), 0.06f, 0.04);
        zombieAdd(f, zombie_bone_upper_arm_right, 0, -0.12);
        zombieAdd(f, zombie_bone_body, 2, 0.03);
        return f;
    };

    // The thrower: stands and walks of its rows, and its throws (right arm, left arm) and lunge.
    for (std::uint16_t id : { 1032, 1057, 826, 827, 13 }) {
        const double phase = 0.4 * double(id % 7);
        m[id] = [=](std::uint32_t d, std::uint32_t b) { return zombieStandFrame(d, b, last(id), phase); };
    }
    m[1079] = [=](std::uint32_t d, std::uint32_t b) { return zombieWalkFrame(d, b, last(1079), 0.17f, 0.07); };
    m[833] = [=](std::uint32_t d, std::uint32_t b) { return zombieWalkFrame(d, b, last(833), 0.2f, 0.08); };
    for (std::uint16_t id : { 1025, 825, 11 })
        m[id] = [=](std::uint32_t d, std::uint32_t b) { return zombieWalkFrame(d, b, last(id), 0.35f, 0.09); };
    for (std::uint16_t id : { 1065, 822, 12 })
        m[id] = [=](std::uint32_t d, std::uint32_t b) { return zombieSideStepFrame(d, b, last(id)); };
    m[1035] = zombieThrow(true, 30, 50);
    m[1037] = zombieThrow(false, 30, 50);
    m[1040] = [=](std::uint32_t d, std::uint32_t b) { return zombieAttackFrame(d, b, last(1040), zombieDataFrame(62)); };
}

}  // namespace wqcontent
