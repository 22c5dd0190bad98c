// The players' own figures (src/typing/player_figure_content.h): the motions every avatar plays
// in one set for "MOT.HAB", and the torch of the opening scene (group 44) for "POL.HAB". The
// figures' parts are the versus modes' packs (versus_figure_pack.h, vs_boss_model_pack.h).
// Used by the data-pack generator and the tests; not part of the game.
//
// The motions are those of a person on the VS Boss host's tree: standing and breathing, a
// stride, a turn, stooping for the torch and rising with it, a hand raised, and the game over's
// fall to the knees and forward.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "player_figure_content.h"
#include "vs_boss_model_pack.h"

namespace wqcontent {

// The motion frame data frame d shows (frame f shows data frame f / 2).
WQ_CONTENT double playerFrame(std::uint32_t d) { return 2.0 * double(d); }

// 0 before `from`, 1 after `to`, eased between.
WQ_CONTENT double playerEase(double t, double from, double to) {
    const double x = std::clamp((t - from) / (to - from), 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

inline constexpr float playerHipHeight = zombie_hip_height * vs_presenter_scale;
// The legs' measures on the tree: the hip joint's drop and the thigh, down to the knee.
inline constexpr float playerKneeHeight = (1.0f + 4.2f) * vs_presenter_scale;

// A person at ease: upright, arms hanging a little out from the sides, a slow breath.
WQ_CONTENT MotionFrame playerStance(std::uint32_t bones, double t) {
    MotionFrame f = vsHostStance(bones);
    const double s = std::sin(zombieTurn * t / 120.0);
    zombieAdd(f, zombie_bone_body, 0, 0.004 * s);
    zombieAdd(f, zombie_bone_head, 0, -0.004 * s);
    zombieAdd(f, zombie_bone_upper_arm_right, 2, 0.01);
    zombieAdd(f, zombie_bone_upper_arm_left, 2, -0.01);
    zombieAdd(f, zombie_bone_forearm_right, 0, 0.02);
    zombieAdd(f, zombie_bone_forearm_left, 0, 0.02);
    return f;
}

// A stride in place over `frames` motion frames: the path the scene gives the avatar moves it.
WQ_CONTENT MotionFrame playerWalk(std::uint32_t bones, double t, double frames) {
    MotionFrame f = playerStance(bones, t);
    const double s = std::sin(zombieTurn * t / frames);
    zombieAdd(f, zombie_bone_thigh_right, 0, 0.07 * s);
    zombieAdd(f, zombie_bone_thigh_left, 0, -0.07 * s);
    zombieAdd(f, zombie_bone_shin_right, 0, -0.09 * std::max(0.0, -s));
    zombieAdd(f, zombie_bone_shin_left, 0, -0.09 * std::max(0.0, s));
    zombieAdd(f, zombie_bone_upper_arm_right, 0, -0.05 * s);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, 0.05 * s);
    zombieAdd(f, zombie_bone_body, 1, 0.01 * s);
    f.root[1] = playerHipHeight - 0.3f * float(std::fabs(s));
    return f;
}

// Turning a quarter toward the door: the body, then the head further.
WQ_CONTENT MotionFrame playerTurn(std::uint32_t bones, double t, double side) {
    MotionFrame f = playerStance(bones, t);
    const double e = playerEase(t, 0.0, 32.0);
    zombieAdd(f, zombie_bone_root, 1, side * 0.12 * e);
    zombieAdd(f, zombie_bone_head, 1, side * 0.05 * e);
    return f;
}

// Standing ready: the weight forward, the hands up before the chest.
WQ_CONTENT MotionFrame playerReady(std::uint32_t bones, double t) {
    MotionFrame f = playerStance(bones, t);
    zombieAdd(f, zombie_bone_body, 0, -0.02);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, 0.06);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, 0.06);
    zombieAdd(f, zombie_bone_forearm_right, 0, 0.12);
    zombieAdd(f, zombie_bone_forearm_left, 0, 0.12);
    return f;
}

// Stooping for the torch with the left hand (down by the hand frame), then up with it held
// forward.
WQ_CONTENT MotionFrame playerPickUp(std::uint32_t bones, double t) {
    MotionFrame f = playerStance(bones, t);
    const double down = playerEase(t, 20.0, double(player_pick_up_hand_frame)) *
                        (1.0 - playerEase(t, double(player_pick_up_hand_frame), 80.0));
    const double held = playerEase(t, double(player_pick_up_hand_frame), 80.0);
    zombieAdd(f, zombie_bone_body, 0, -0.13 * down);
    zombieAdd(f, zombie_bone_head, 0, -0.04 * down);
    zombieAdd(f, zombie_bone_thigh_right, 0, 0.1 * down);
    zombieAdd(f, zombie_bone_thigh_left, 0, 0.1 * down);
    zombieAdd(f, zombie_bone_shin_right, 0, -0.16 * down);
    zombieAdd(f, zombie_bone_shin_left, 0, -0.16 * down);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, 0.12 * down + 0.18 * held);
    zombieAdd(f, zombie_bone_forearm_left, 0, 0.06 * held);
    f.root[1] = playerHipHeight - float(3.0 * down);
    return f;
}

// The right hand raised high, there from the card frame on.
WQ_CONTENT MotionFrame playerRaise(std::uint32_t bones, double t) {
    MotionFrame f = playerStance(bones, t);
    const double up = playerEase(t, 15.0, double(player_raise_card_frame));
    zombieAdd(f, zombie_bone_upper_arm_right, 0, 0.36 * up);
    zombieAdd(f, zombie_bone_upper_arm_right, 2, 0.03 * up);
    zombieAdd(f, zombie_bone_forearm_right, 0, 0.05 * up);
    zombieAdd(f, zombie_bone_head, 0, 0.03 * up);
    return f;
}

// The game over: the head drops, the legs give way to the knees by 70 and the body slumps
// forward by 110, the arms hanging; the last frame is held.
WQ_CONTENT MotionFrame playerGameOver(std::uint32_t bones, double t) {
    MotionFrame f = playerStance(bones, std::min(t, 30.0));
    const double bow = playerEase(t, 5.0, 30.0), kneel = playerEase(t, 30.0, 70.0), slump = playerEase(t, 70.0, 110.0);
    zombieAdd(f, zombie_bone_head, 0, -0.05 * bow - 0.03 * slump);
    zombieAdd(f, zombie_bone_shin_right, 0, -0.24 * kneel);
    zombieAdd(f, zombie_bone_shin_left, 0, -0.24 * kneel);
    zombieAdd(f, zombie_bone_foot_right, 0, 0.2 * kneel);
    zombieAdd(f, zombie_bone_foot_left, 0, 0.2 * kneel);
    zombieAdd(f, zombie_bone_body, 0, -0.03 * kneel - 0.09 * slump);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, 0.04 * kneel + 0.05 * slump);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, 0.04 * kneel + 0.05 * slump);
    zombieAdd(f, zombie_bone_upper_arm_right, 2, 0.02 * slump);
    zombieAdd(f, zombie_bone_upper_arm_left, 2, -0.02 * slump);
    f.root[1] = playerHipHeight + float((double(playerKneeHeight) + 0.4 - double(playerHipHeight)) * kneel);
    return f;
}

WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> playerMotions() {
    const u16 kind = 57;   // every avatar's tree has the host's 16 bones
    auto make = [&](std::uint16_t id, MotionFrame (*frame)(std::uint32_t, double)) {
        return writeMotion(motionFrames(id, kind, [=](std::uint32_t d, std::uint32_t b) { return frame(b, playerFrame(d)); }));
    };
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    out[player_motion_stand] = make(player_motion_stand, playerStance);
    out[player_motion_game_over] = make(player_motion_game_over, playerGameOver);
    out[player_motion_walk] = make(player_motion_walk, [](std::uint32_t b, double t) { return playerWalk(b, t, 64.0); });
    out[player_motion_walk_second] =
        make(player_motion_walk_second, [](std::uint32_t b, double t) { return playerWalk(b, t + 32.0, 64.0); });
    out[player_motion_turn] = make(player_motion_turn, [](std::uint32_t b, double t) { return playerTurn(b, t, 1.0); });
    out[player_motion_turn_second] = make(player_motion_turn_second, [](std::uint32_t b, double t) { return playerTurn(b, t, -1.0); });
    out[player_motion_ready] = make(player_motion_ready, playerReady);
    out[player_motion_pick_up] = make(player_motion_pick_up, playerPickUp);
    out[player_motion_raise] = make(player_motion_raise, playerRaise);
    return out;
}
WQ_CONTENT wqfix::HabItemInput playerMotionSetItem() { return motionSetItem(player_figure_motion_set, playerMotions()); }

// The torch: a dark barrel along z, its head and a yellow lens at -z (the way it shines).
WQ_CONTENT ModelPlan playerTorch() {
    ModelPlan plan;
    zombieBox(plan, -0.6f, -0.6f, -2.8f, 0.6f, 0.6f, 3.0f, { 0.16f, 0.16f, 0.18f });
    zombieBox(plan, -0.9f, -0.9f, -3.8f, 0.9f, 0.9f, -2.8f, { 0.45f, 0.45f, 0.48f });
    zombieBox(plan, -0.7f, -0.7f, -3.95f, 0.7f, 0.7f, -3.8f, { 1.0f, 0.92f, 0.45f });
    zombieBox(plan, -0.25f, 0.6f, -1.0f, 0.25f, 0.8f, 0.2f, { 0.75f, 0.15f, 0.1f });   // the switch
    zombieBounds(plan);
    return plan;
}
WQ_CONTENT wqfix::HabItemInput playerPropsPackItem() {
    return { player_props_pack_name, lzPackItem(writeModelPack({ writeModel(playerTorch()) })) };
}

}  // namespace wqcontent
