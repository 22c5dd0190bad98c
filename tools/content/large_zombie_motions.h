// The large zombie's motions (large_zombie_content.h): the brute's stand, walk, throws, leaps and
// falls, the crawler's crawl on the ground, the walls and the ceiling, and what both play.
// Used by large_zombie_pack.h; not part of the game.
//
// Each is made of key poses at motion frames, eased from one to the next, the frames the
// states react to being keys: a leap record's phase switches, a hit or throw frame, a held
// frame. A pose on a wall or the ceiling is the same pose on the ground turned onto that
// surface: the ground's height above the feet becomes the distance from the wall (the class
// keeps the zombie 6.5 off a wall, on the ceiling itself), and the body rolls about its line
// of travel so that its limbs reach the surface. Walks and crawls carry the root along -z.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "large_zombie_pack.h"

namespace wqcontent {

// A pose as numbers that ease: the root's place and turns, then the bones' turns (turns; a
// positive x turn swings a hanging limb forward, toward -z, and tips the root onto its back).
enum LzField : int {
    lzX, lzY, lzZ, lzTilt, lzRoll, lzLean, lzTwist, lzHead, lzArmR, lzArmL, lzElbowR, lzElbowL,
    lzSpread, lzThighR, lzThighL, lzShinR, lzShinL, lzFootR, lzFootL, lzFieldCount
};
struct LzPose {
    double v[lzFieldCount] = {};
    LzPose& set(LzField f, double x) { v[f] = x; return *this; }
    LzPose& add(LzField f, double x) { v[f] += x; return *this; }
    LzPose& arms(double x) { v[lzArmR] = v[lzArmL] = x; return *this; }
    LzPose& elbows(double x) { v[lzElbowR] = v[lzElbowL] = x; return *this; }
    LzPose& thighs(double x) { v[lzThighR] = v[lzThighL] = x; return *this; }
    LzPose& shins(double x) { v[lzShinR] = v[lzShinL] = x; return *this; }
};

enum LzSurface : int { lzGround = 0, lzWallA, lzWallB, lzCeiling };
inline constexpr double lzRollToRight = 0.25;    // rolls the body's underside toward +x
inline constexpr double lzWallGap = 6.5;         // the class keeps a zombie this far off its wall

// The same pose on another surface: wall A lies at the zombie's +x, wall B at its -x.
WQ_CONTENT LzPose lzOn(LzPose p, int surface) {
    const double x = p.v[lzX], h = p.v[lzY];
    switch (surface) {
    case lzWallA: p.v[lzX] = lzWallGap - h, p.v[lzY] = x, p.v[lzRoll] += lzRollToRight; break;
    case lzWallB: p.v[lzX] = h - lzWallGap, p.v[lzY] = -x, p.v[lzRoll] -= lzRollToRight; break;
    case lzCeiling: p.v[lzX] = -x, p.v[lzY] = -h, p.v[lzRoll] += 0.5; break;
    default: break;
    }
    return p;
}

WQ_CONTENT MotionFrame lzFrame(std::uint32_t bones, const LzPose& p) {
    MotionFrame f;
    f.angles.resize(bones);
    f.root[0] = float(p.v[lzX]), f.root[1] = float(p.v[lzY]), f.root[2] = float(p.v[lzZ]);
    auto turn = [&](int bone, int axis, double t) { zombieAdd(f, bone, axis, t); };
    turn(zombie_bone_root, 0, p.v[lzTilt]);
    turn(zombie_bone_root, 2, p.v[lzRoll]);
    turn(zombie_bone_body, 0, p.v[lzLean]);
    turn(zombie_bone_body, 1, p.v[lzTwist]);
    turn(zombie_bone_head, 0, p.v[lzHead]);
    turn(zombie_bone_upper_arm_right, 0, p.v[lzArmR]);
    turn(zombie_bone_upper_arm_left, 0, p.v[lzArmL]);
    turn(zombie_bone_hand_right, 0, p.v[lzElbowR]);
    turn(zombie_bone_hand_left, 0, p.v[lzElbowL]);
    turn(zombie_bone_upper_arm_right, 2, p.v[lzSpread]);
    turn(zombie_bone_upper_arm_left, 2, -p.v[lzSpread]);
    turn(zombie_bone_thigh_right, 0, p.v[lzThighR]);
    turn(zombie_bone_thigh_left, 0, p.v[lzThighL]);
    turn(zombie_bone_shin_right, 0, p.v[lzShinR]);
    turn(zombie_bone_shin_left, 0, p.v[lzShinL]);
    turn(zombie_bone_foot_right, 0, p.v[lzFootR]);
    turn(zombie_bone_foot_left, 0, p.v[lzFootL]);
    return f;
}

struct LzKey {
    int frame;   // motion frame
    LzPose pose;
};

WQ_CONTENT LzPose lzPoseAt(const std::vector<LzKey>& keys, double t) {
    if (t <= keys.front().frame) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const LzKey &a = keys[i - 1], &b = keys[i];
        if (t > b.frame) continue;
        const double x = b.frame > a.frame ? (t - a.frame) / double(b.frame - a.frame) : 1.0;
        const double e = x * x * (3.0 - 2.0 * x);
        LzPose p;
        for (int k = 0; k < lzFieldCount; ++k) p.v[k] = a.pose.v[k] + (b.pose.v[k] - a.pose.v[k]) * e;
        return p;
    }
    return keys.back().pose;
}

using LzMaker = std::function<MotionFrame(std::uint32_t data_frame, std::uint32_t bones)>;

WQ_CONTENT LzMaker lzKeyed(std::vector<LzKey> keys) {
    if (keys.empty()) throw std::runtime_error("a keyed motion needs a key");
    return [keys = std::move(keys)](std::uint32_t d, std::uint32_t bones) {
        return lzFrame(bones, lzPoseAt(keys, 2.0 * double(d)));   // a data frame is two motion frames
    };
}

// ---- The poses -------------------------------------------------------------------------------

inline constexpr double lzBruteCrawlHeight = 10.5, lzCrawlerHeight = large_zombie_crawler_hip_height;

WQ_CONTENT LzPose bruteStand() {
    LzPose p;
    p.set(lzY, large_zombie_brute_hip_height).set(lzLean, -0.03).set(lzHead, 0.03).arms(0.04).elbows(0.05).set(lzSpread, 0.02);
    return p;
}
WQ_CONTENT LzPose bruteCrouch() {   // knees bent, the root 2.8 lower
    LzPose p = bruteStand();
    p.set(lzY, large_zombie_brute_hip_height - 2.8).set(lzLean, -0.07).thighs(0.12).shins(-0.24).arms(0.1);
    p.set(lzFootR, 0.12).set(lzFootL, 0.12);
    return p;
}
WQ_CONTENT LzPose bruteInTheAir() {
    LzPose p = bruteStand();
    p.set(lzY, large_zombie_brute_hip_height - 1.0).arms(0.32).elbows(0.08).set(lzSpread, 0.06);
    p.set(lzThighR, 0.12).set(lzThighL, 0.04).shins(-0.16);
    return p;
}
WQ_CONTENT LzPose bruteLying(double side) {   // +1 on the back, -1 face down
    LzPose p;
    p.set(lzY, 2.6).set(lzTilt, 0.25 * side).arms(-0.1).set(lzSpread, 0.08).set(lzThighR, 0.02);
    return p;
}
WQ_CONTENT LzPose bruteKneeling() {
    LzPose p = bruteStand();
    p.set(lzY, 7.2).set(lzLean, -0.05).set(lzThighR, 0.24).set(lzShinR, -0.24).set(lzShinL, -0.26).arms(0.06);
    return p;
}
// On all fours: the root tipped forward, arms and legs reaching down to the surface.
WQ_CONTENT LzPose lzCrawl(double height) {
    LzPose p;
    p.set(lzY, height).set(lzTilt, -0.22).set(lzHead, 0.18).arms(0.21).elbows(0.02).thighs(0.24).shins(-0.03);
    p.set(lzFootR, 0.02).set(lzFootL, 0.02);
    return p;
}
WQ_CONTENT LzPose lzCrawlCoiled(double height) {   // pressed to the surface, about to spring
    LzPose p = lzCrawl(height * 0.8);
    p.arms(0.16).elbows(0.08).thighs(0.3).shins(-0.12).set(lzHead, 0.22);
    return p;
}
WQ_CONTENT LzPose lzCrawlerSpring(double height) {   // out flat, claws first
    LzPose p = lzCrawl(height);
    p.set(lzTilt, -0.24).arms(0.38).elbows(-0.02).thighs(0.12).shins(0.0).set(lzHead, 0.2);
    return p;
}

// ---- Generators ------------------------------------------------------------------------------

inline constexpr double lzTurn = 6.283185307179586;

// A stand: the body and arms sway slowly about `base`.
WQ_CONTENT LzMaker lzSway(LzPose base, std::uint32_t last, double phase, double size = 1.0) {
    return [=](std::uint32_t d, std::uint32_t bones) {
        LzPose p = base;
        const double s = std::sin(lzTurn * double(d) / double(last) + phase) * size;
        p.add(lzLean, 0.015 * s).add(lzArmR, 0.02 * s).add(lzArmL, -0.02 * s).add(lzHead, -0.01 * s).add(lzY, -0.08 * (1.0 + s));
        return lzFrame(bones, p);
    };
}

// The brute's walk: one stride over the motion, heavy and rocking, the root carried `perFrame` a
// motion frame along -z (a negative value backs it away).
WQ_CONTENT LzMaker bruteWalk(std::uint32_t last, double perFrame, double swing) {
    return [=](std::uint32_t d, std::uint32_t bones) {
        LzPose p = bruteStand();
        const double s = std::sin(lzTurn * double(d) / double(last));
        p.add(lzThighR, swing * s).add(lzThighL, -swing * s);
        p.add(lzShinR, -0.08 * std::max(s, 0.0)).add(lzShinL, -0.08 * std::max(-s, 0.0));
        p.add(lzTwist, 0.03 * s).add(lzArmR, -0.04 * s).add(lzArmL, 0.04 * s).add(lzLean, -0.02);
        p.set(lzY, large_zombie_brute_hip_height - 0.35 * std::fabs(s));
        p.set(lzZ, -perFrame * 2.0 * double(d));
        return lzFrame(bones, p);
    };
}

// A crawl on a surface: arms and legs in diagonal pairs, the root carried along -z.
WQ_CONTENT LzMaker lzCrawlWalk(double height, int surface, std::uint32_t last, double perFrame) {
    return [=](std::uint32_t d, std::uint32_t bones) {
        LzPose p = lzCrawl(height);
        const double s = std::sin(lzTurn * double(d) / double(last));
        p.add(lzArmR, 0.06 * s).add(lzArmL, -0.06 * s).add(lzThighR, -0.06 * s).add(lzThighL, 0.06 * s);
        p.add(lzElbowR, 0.04 * std::max(-s, 0.0)).add(lzElbowL, 0.04 * std::max(s, 0.0));
        p.add(lzTwist, 0.025 * s).add(lzHead, 0.02 * s).add(lzY, -0.25 * std::fabs(s));
        p.set(lzZ, -perFrame * 2.0 * double(d));
        return lzFrame(bones, lzOn(p, surface));
    };
}

// A flinch of one region: out fast, back slowly, over the motion.
WQ_CONTENT LzMaker lzFlinch(LzPose base, std::vector<std::pair<LzField, double>> moves, std::uint32_t last) {
    return [=](std::uint32_t d, std::uint32_t bones) {
        const double x = double(d) / double(last);
        const double e = x < 0.2 ? x / 0.2 : (1.0 - x) / 0.8;
        LzPose p = base;
        for (const auto& [field, turns] : moves) p.add(field, turns * e);
        return lzFrame(bones, p);
    };
}

// The brute tearing off an arm and throwing it: the other hand wrenches it (to `tear`), it is
// drawn back high and flung forward at `hit`.
WQ_CONTENT LzMaker bruteThrow(bool right, int tear, int hit) {
    const LzField arm = right ? lzArmR : lzArmL, other = right ? lzArmL : lzArmR;
    LzPose grip = bruteStand(), wrench = bruteStand(), back = bruteStand(), flung = bruteStand(), done = bruteStand();
    grip.set(other, 0.2).set(lzTwist, right ? 0.04 : -0.04).set(arm, 0.08);
    wrench.set(other, 0.18).set(arm, 0.2).set(lzTwist, right ? 0.07 : -0.07).set(lzLean, -0.06);
    back.set(arm, 0.44).set(lzLean, 0.03).set(lzTwist, right ? -0.05 : 0.05).set(right ? lzThighL : lzThighR, 0.06);
    flung.set(arm, 0.12).set(lzLean, -0.09).set(lzTwist, right ? 0.06 : -0.06).set(right ? lzThighL : lzThighR, 0.08);
    return lzKeyed({ { 0, bruteStand() }, { tear - 10, grip }, { tear, wrench }, { hit - 8, back }, { hit, flung },
                     { hit + 10, done } });
}

// The brute's leap strike: coils, springs with the arms high and brings them down at `hit`.
WQ_CONTENT LzMaker bruteLeapStrike(LzPose from, int spring, int hit, int last) {
    LzPose high = bruteInTheAir();
    high.arms(0.45).set(lzLean, 0.03);
    LzPose strike = bruteCrouch();
    strike.arms(0.12).set(lzLean, -0.12).set(lzHead, -0.03);
    return lzKeyed({ { 0, from }, { spring - 6, bruteCrouch() }, { spring, high }, { hit - 6, high }, { hit, strike },
                     { last, bruteCrouch() } });
}

// The crawler's leap from a surface: coiled there by 8, springing out claws first from 12; and
// its strike where it lands, the claws raking at `hit`.
WQ_CONTENT LzMaker crawlerLeapOff(int surface) {
    return lzKeyed({ { 0, lzOn(lzCrawl(lzCrawlerHeight), surface) }, { 8, lzOn(lzCrawlCoiled(lzCrawlerHeight), surface) },
                     { 12, lzCrawlerSpring(lzCrawlerHeight) } });
}
WQ_CONTENT LzMaker crawlerStrike(int hit) {
    LzPose strike = lzCrawlerSpring(lzCrawlerHeight);
    strike.arms(0.28).elbows(0.1).set(lzHead, 0.26);
    return lzKeyed({ { 0, lzCrawlCoiled(lzCrawlerHeight) }, { hit - 5, lzCrawlerSpring(lzCrawlerHeight) }, { hit, strike },
                     { hit + 12, lzCrawlCoiled(lzCrawlerHeight) } });
}

// ---- The set ---------------------------------------------------------------------------------

WQ_CONTENT std::map<std::uint16_t, LzMaker> largeZombieMotionMakers() {
    auto last = [](std::uint16_t id) { return motion_data_frames(motionTableFrameCount(id)) - 1; };
    std::map<std::uint16_t, LzMaker> m;
    const LzPose stand = bruteStand(), crouch = bruteCrouch(), air = bruteInTheAir();
    const LzPose back = bruteLying(1), front = bruteLying(-1), kneel = bruteKneeling();
    const double bruteH = lzBruteCrawlHeight, crawlH = lzCrawlerHeight;
    // A pose shared by both kinds sits between the brute's and the crawler's heights.
    const double sharedH = 0.5 * (bruteH + crawlH);

    // The brute standing, walking and backing off.
    m[979] = lzSway(stand, last(979), 0.0);
    m[7] = lzSway(stand, last(7), 1.1);
    LzPose shaking = crouch;
    shaking.set(lzHead, -0.05).arms(0.02);
    m[324] = [=](std::uint32_t d, std::uint32_t b) {   // crouched, shaking its head clear
        LzPose p = shaking;
        p.add(lzTwist, 0.04 * std::sin(lzTurn * 3.0 * double(d) / double(last(324))));
        return lzFrame(b, p);
    };
    m[10] = bruteWalk(last(10), 0.16, 0.08);
    m[316] = bruteWalk(last(316), 0.28, 0.1);
    m[4] = bruteWalk(last(4), -0.12, 0.05);

    // Staggers by region: body, head, right arm, left arm, right leg, left leg.
    m[978] = lzFlinch(stand, { { lzLean, 0.06 }, { lzHead, 0.04 } }, last(978));
    m[974] = lzFlinch(stand, { { lzHead, 0.1 }, { lzLean, 0.02 } }, last(974));
    m[981] = lzFlinch(stand, { { lzArmR, -0.14 }, { lzTwist, -0.04 } }, last(981));
    m[982] = lzFlinch(stand, { { lzArmL, -0.14 }, { lzTwist, 0.04 } }, last(982));
    m[973] = lzFlinch(stand, { { lzThighR, -0.06 }, { lzShinR, -0.1 }, { lzY, -0.8 } }, last(973));
    m[972] = lzFlinch(stand, { { lzThighL, -0.06 }, { lzShinL, -0.1 }, { lzY, -0.8 } }, last(972));

    // Knocked down onto the back (held in the air at 35, down at 48), getting up, dying.
    LzPose thrown = air;
    thrown.set(lzTilt, 0.12).arms(0.22).set(lzSpread, 0.12);
    m[975] = lzKeyed({ { 0, stand }, { 12, thrown }, { 35, thrown }, { 48, back }, { 60, back } });
    LzPose sitting = back;
    sitting.set(lzTilt, 0.02).set(lzY, 3.4).thighs(0.24).arms(0.1);
    m[312] = lzKeyed({ { 0, back }, { 14, sitting }, { 26, kneel }, { 38, crouch }, { 48, stand } });
    LzPose reeling = stand;
    reeling.set(lzLean, 0.06).set(lzHead, 0.08).arms(-0.02).set(lzSpread, 0.1);
    m[315] = lzKeyed({ { 0, stand }, { 18, reeling }, { 40, kneel }, { 62, front }, { 80, front } });

    // Falls: flailing (held past 27), then the landing; the low landing from a crouch.
    LzPose flailing = air;
    flailing.arms(0.4).set(lzSpread, 0.14).set(lzY, sharedH).set(lzThighR, 0.16).set(lzThighL, -0.04);
    LzPose landed = crouch;
    landed.set(lzY, sharedH - 2.5).arms(0.16);
    m[976] = lzKeyed({ { 0, flailing }, { 27, flailing }, { 36, landed }, { 50, crouch } });
    m[980] = lzKeyed({ { 0, landed }, { 30, crouch } });

    // Leaps: the bite (0; 21), (22; 41), (42; end 43); the brute's retreat (3; 16), (17; 24),
    // (25; end 34); the retreat of the others (30; 38), (39; 65), (66; end 79); the brute's
    // leap attack, striking as it lands; the scripted strike at 66.
    LzPose bite = crouch;
    bite.set(lzLean, -0.14).set(lzHead, 0.06).arms(0.3);
    m[313] = lzKeyed({ { 0, stand }, { 21, crouch }, { 30, air }, { 38, air }, { 41, bite }, { 43, bite }, { 50, crouch } });
    m[1] = lzKeyed({ { 0, stand }, { 3, stand }, { 16, crouch }, { 20, air }, { 24, air }, { 34, crouch }, { 40, stand } });
    m[311] = lzKeyed({ { 0, stand }, { 30, stand }, { 38, crouch }, { 50, air }, { 65, air }, { 79, crouch }, { 84, stand } });
    m[3] = bruteLeapStrike(stand, 10, 28, 60);
    m[318] = bruteLeapStrike(stand, 20, 66, 72);

    // Tearing off an arm (from 26) and throwing it (48): 9 the right arm (part 5), 8 the left.
    m[9] = bruteThrow(true, 30, 48);
    m[8] = bruteThrow(false, 30, 48);
    // Regrowth: hunched over, then rearing up with both arms out at the middle (30).
    LzPose hunched = crouch, rearing = stand;
    hunched.set(lzLean, -0.1).arms(-0.04).set(lzSpread, 0.04).set(lzHead, -0.05);
    rearing.set(lzLean, 0.04).arms(0.3).set(lzSpread, 0.16).set(lzHead, 0.06);
    m[5] = lzKeyed({ { 0, stand }, { 14, hunched }, { 30, rearing }, { 46, hunched }, { 60, stand } });

    // Leaps onto a surface: coil (0; 15), fly (16; 33), land on it (34; end 43); the ceiling's
    // (0; 29), (30; 59), (60; end 87). State 14 takes wall B, 15 wall A, 16 the ceiling.
    LzPose rolling = air;
    rolling.set(lzY, sharedH).arms(0.3).thighs(0.16).shins(-0.1);
    auto toSurface = [&](int surface, int coil, int fly, int land, int end) {
        LzPose half = lzOn(lzCrawl(sharedH), surface);
        return lzKeyed({ { 0, crouch }, { coil, crouch }, { fly, rolling }, { land, half }, { end, half } });
    };
    m[319] = toSurface(lzWallB, 15, 24, 40, 48);
    m[320] = toSurface(lzWallA, 15, 24, 40, 48);
    m[338] = toSurface(lzCeiling, 29, 45, 84, 90);

    // The brute on the walls and the ceiling: waits and crawls (wall B, wall A, ceiling).
    const int bruteSurfaces[3] = { lzWallB, lzWallA, lzCeiling };
    const std::uint16_t bruteWaits[3] = { 321, 326, 337 }, bruteCrawls[3] = { 340, 341, 334 };
    for (int i = 0; i < 3; ++i) {
        const int s = bruteSurfaces[i];
        const std::uint16_t wait = bruteWaits[i], crawl = bruteCrawls[i];
        m[wait] = [=](std::uint32_t d, std::uint32_t b) {
            LzPose p = lzCrawl(bruteH);
            const double w = std::sin(lzTurn * double(d) / double(last(wait)) + 0.5 * i);
            p.add(lzHead, 0.02 * w).add(lzArmR, 0.015 * w).add(lzArmL, -0.015 * w);
            return lzFrame(b, lzOn(p, s));
        };
        m[crawl] = lzCrawlWalk(bruteH, s, last(crawl), 0.14);
    }

    // Variant 0's leap attacks: from wall B (322, 323), wall A (327, 328), the ground (331,
    // 332) and the ceiling (335, 336), each striking at its hit frame.
    const struct {
        std::uint16_t id;
        int surface, hit;
    } surfaceStrikes[] = { { 322, lzWallB, 53 }, { 323, lzWallB, 52 }, { 327, lzWallA, 53 }, { 328, lzWallA, 52 },
                           { 331, lzGround, 64 }, { 332, lzGround, 62 }, { 335, lzCeiling, 53 }, { 336, lzCeiling, 63 } };
    for (const auto& s : surfaceStrikes)
        m[s.id] = bruteLeapStrike(s.surface == lzGround ? stand : lzOn(lzCrawl(sharedH), s.surface), 21, s.hit, 70);

    // Scripted leaps: leap in (50; 55), (56; 63), (64; end 98); a chain's hops, held at 12.
    m[329] = lzKeyed({ { 0, stand }, { 50, stand }, { 55, crouch }, { 60, air }, { 63, air }, { 72, crouch }, { 98, stand } });
    m[330] = lzKeyed({ { 0, crouch }, { 7, crouch }, { 11, air }, { 17, air }, { 22, crouch }, { 30, crouch } });

    // The crawler (variant 3; variant 0's walks too) by surface: ground, wall A, wall B, ceiling.
    const int surfaces[4] = { lzGround, lzWallA, lzWallB, lzCeiling };
    const std::uint16_t waits[4] = { 561, 550, 540, 558 }, crawls[4] = { 562, 568, 565, 571 };
    const std::uint16_t strikes[4][2] = { { 531, 534 }, { 545, 547 }, { 535, 537 }, { 553, 555 } };
    const std::uint16_t retreats[4] = { 532, 546, 536, 554 }, landings[4] = { 564, 570, 567, 573 };
    const std::uint16_t knockoffs[4] = { 574, 551, 541, 559 }, getUps[4] = { 575, 552, 542, 560 };
    const std::uint16_t throws[4][2] = { { 544, 543 }, { 549, 548 }, { 539, 538 }, { 557, 556 } };
    for (int i = 0; i < 4; ++i) {
        const int s = surfaces[i];
        const std::uint16_t wait = waits[i];
        m[wait] = [=](std::uint32_t d, std::uint32_t b) {
            LzPose p = lzCrawl(crawlH);
            const double w = std::sin(lzTurn * double(d) / double(last(wait)) + 0.7 * i);
            p.add(lzHead, 0.03 * w).add(lzY, -0.15 * (1.0 + w)).add(lzTwist, 0.01 * w);
            return lzFrame(b, lzOn(p, s));
        };
        m[crawls[i]] = lzCrawlWalk(crawlH, s, last(crawls[i]), 0.22);
        m[strikes[i][0]] = crawlerLeapOff(s);   // the leap records fly on the first and strike on the second
        m[strikes[i][1]] = crawlerStrike(15);
        // Retreat leaps back onto the surface: (0; 1), (2; 21), (22; end 43).
        const LzPose on = lzOn(lzCrawl(crawlH), s), coiled = lzOn(lzCrawlCoiled(crawlH), s);
        m[retreats[i]] = lzKeyed({ { 0, lzCrawlCoiled(crawlH) }, { 2, lzCrawlerSpring(crawlH) }, { 21, lzCrawlerSpring(crawlH) },
                                   { 34, coiled }, { 43, on }, { 48, on } });
        m[landings[i]] = lzKeyed({ { 0, coiled }, { 30, on } });
        // Knocked off: flung onto its back off the surface, flailing (held past 42), then back up.
        LzPose flipped = lzCrawl(crawlH);
        flipped.add(lzRoll, 0.5).arms(0.3).thighs(0.34).shins(-0.2).set(lzSpread, 0.1);
        const LzPose off = lzOn(flipped, s);
        m[knockoffs[i]] = lzKeyed({ { 0, on }, { 14, off }, { 42, off }, { 50, off } });
        m[getUps[i]] = lzKeyed({ { 0, off }, { 16, coiled }, { 40, on } });
        // Throwing an arm (right, then left): reared back on the surface, flung at 25.
        for (int arm = 0; arm < 2; ++arm) {
            const LzField field = arm == 0 ? lzArmR : lzArmL;
            LzPose reared = lzCrawl(crawlH), flung = lzCrawl(crawlH);
            reared.set(field, -0.1).set(lzTwist, arm == 0 ? -0.05 : 0.05).set(lzHead, 0.24);
            flung.set(field, 0.42).set(lzTwist, arm == 0 ? 0.05 : -0.05);
            m[throws[i][arm]] = lzKeyed({ { 0, on }, { 18, lzOn(reared, s) }, { 25, lzOn(flung, s) }, { 40, on } });
        }
    }
    m[563] = lzCrawlWalk(crawlH, lzGround, last(563), 0.3);   // the faster crawl
    for (std::uint16_t id : { 342, 343, 344, 345 }) m[id] = lzCrawlWalk(crawlH, lzGround, last(id), 0.18 + 0.02 * (id - 342));
    // The crawler knocked onto its back (held at 44) and dying curled up on it.
    LzPose onItsBack = lzCrawl(crawlH);
    onItsBack.add(lzRoll, 0.5).set(lzY, 2.0).arms(0.32).thighs(0.4).shins(-0.3);
    LzPose curled = onItsBack;
    curled.arms(0.1).elbows(0.2).thighs(0.45).shins(-0.4).set(lzHead, 0.3);
    m[977] = lzKeyed({ { 0, lzCrawl(crawlH) }, { 20, lzCrawlerSpring(crawlH) }, { 44, onItsBack }, { 60, onItsBack } });
    m[314] = lzKeyed({ { 0, lzCrawl(crawlH) }, { 24, onItsBack }, { 48, curled }, { 60, curled } });
    // Kind 23 (variant 2): the brute's poses on its own motion ids.
    m[481] = lzSway(crouch, last(481), 0.4);
    m[475] = lzSway(stand, last(475), 2.0);
    m[482] = bruteWalk(last(482), 0.2, 0.09);
    m[477] = bruteWalk(last(477), 0.26, 0.1);
    m[476] = bruteWalk(last(476), -0.12, 0.05);
    m[483] = lzKeyed({ { 0, stand }, { 12, thrown }, { 20, thrown }, { 30, back }, { 40, back } });
    m[484] = lzFlinch(stand, { { lzLean, 0.06 }, { lzHead, 0.05 } }, last(484));
    m[485] = lzFlinch(stand, { { lzArmL, -0.14 }, { lzTwist, 0.04 } }, last(485));
    m[486] = lzFlinch(stand, { { lzArmR, -0.14 }, { lzTwist, -0.04 } }, last(486));
    m[478] = lzKeyed({ { 0, stand }, { 19, crouch }, { 24, air }, { 31, air }, { 42, crouch }, { 48, stand } });
    m[480] = bruteLeapStrike(stand, 20, 35, 50);
    m[474] = bruteLeapStrike(stand, 12, 22, 40);
    m[473] = bruteLeapStrike(stand, 26, 40, 50);
    LzPose sunk = crouch;
    sunk.set(lzY, -4.0).arms(0.4);
    m[479] = lzKeyed({ { 0, sunk }, { 20, kneel }, { 36, crouch }, { 50, stand } });
    m[530] = lzKeyed({ { 0, air }, { 20, crouch }, { 40, stand } });
    m[528] = bruteLeapStrike(stand, 20, 30, 50);
    m[526] = bruteLeapStrike(crouch, 18, 30, 50);
    m[529] = lzKeyed({ { 0, stand }, { 16, crouch }, { 24, air }, { 40, air } });
    return m;
}

// The set's motions from `makers`; a motion of the set's list with no maker is refused.
WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> largeZombieMotionsFrom(const std::map<std::uint16_t, LzMaker>& makers) {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(large_zombie_motion_set)) {
        const auto found = makers.find(id);
        if (found == makers.end() || motionTableFrameCount(id) <= 0)
            throw std::runtime_error("large zombie motion " + std::to_string(id) + " has no frames");
        out[id] = writeMotion(motionFrames(id, u16(large_zombie_kind_brute), found->second));
    }
    return out;
}
WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> largeZombieMotions() { return largeZombieMotionsFrom(largeZombieMotionMakers()); }

WQ_CONTENT wqfix::HabItemInput largeZombieMotionSetItem() { return motionSetItem(large_zombie_motion_set, largeZombieMotions()); }

}  // namespace wqcontent
