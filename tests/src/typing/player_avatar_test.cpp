// The players on screen, against a recording of the model, picture and sound calls: the hit
// display, the muzzle flash, the lives icons and the labels.
#include "typing_play_fixture.h"

#include <set>

#include "figure_hands.h"
#include "game_update.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "picture_content.h"
#include "player_avatar.h"
#include "player_figure_content.h"

using namespace play_test;

namespace {

// Draws the hit mark, muzzle flash, lives row, scripted pose, game-over face and raised card, then
// checks what was recorded. The Players fixture sends model draws to g_models through
// record_model, while pictures and sound cues land in g_calls. Both lists grow until they are
// cleared, so a test that judges a single frame empties them just before the call it is about. The
// drawers keep their state in globals indexed by player; the fixture resets the hit display and
// the flashes, and a test that lends out a local actor takes the pointer back before it ends.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

struct ModelDraw {
    u32 model;
    f32 alpha;
    f32 m[16];
};
std::vector<ModelDraw> g_models;
// The matrix is copied during the call, because later drawing may change the top of the stack.
// Elements 12, 13 and 14 are the x, y and z of the placement, which the tests compare.
void record_model(const char*, u32 model, f32 alpha) {
    ModelDraw d{ model, alpha, {} };
    matrix_get(d.m);
    g_models.push_back(d);
}

// The tasks get game_nop as their update, so nothing advances unless a test calls a drawer or an
// update itself. The player index goes into the task's work before player_hit_display_clear runs,
// since that call is handed only the task. The destructor takes the watch off so that a later
// test's draws are not recorded here.
struct Players : Play {
    task_header* tasks[2] = {};
    Players() {
        model_bank_set_draw_watch_for_test(record_model);
        g_models.clear();
        matrix_init_stack(8);
        for (u32 p = 0; p < 2; ++p) {
            tasks[p] = task_create(game_nop, task_size_with<player_task_work>());
            task_work<player_task_work>(tasks[p])->player = p;
            g_players[p].task = tasks[p];
            player_hit_display_clear(tasks[p]);
            player_muzzle_flash_clear(p);
        }
    }
    ~Players() { model_bank_set_draw_watch_for_test(nullptr); }
};

TEST(PlayerHitDisplay, ShowsItsKindsMarkFor60FramesWithAPainVoiceAndIgnoresASecondHit) {
    Players play;
    g_typist_count = 1;
    player_hit_display_begin(play.tasks[0], 3);
    EXPECT_EQ(cue_count(0x1b16a9), 1u);
    player_hit_display_begin(play.tasks[0], 8);   // a second hit: no restart, no new kind
    EXPECT_EQ(cue_count(0x516a9), 0u);
    u32 frames = 0, pain = 0;
    // The loop runs past 60 frames to see the mark go out. The first run leaves a count of 59 and
    // draws, the fifth (f = 4) leaves 55 and sounds the voice, and the sixtieth leaves 0 and draws
    // nothing, which gives 59 drawn frames. The hit of kind 8 at f = 20 must neither change the
    // model nor lengthen this.
    for (u32 f = 0; f < 70; ++f) {
        g_models.clear();
        g_calls.clear();
        if (f == 20) player_hit_display_begin(play.tasks[0], 8);
        player_hit_display_run(play.tasks[0]);
        // Either of two cues counts as the pain voice. The sum over the whole run must be 1, so a
        // repeat in a later frame fails the test too.
        pain += cue_count(0x1ea9) + cue_count(0x11ea9);
        if (!g_models.empty()) {
            ++frames;
            EXPECT_EQ(g_models[0].model, 2409u) << "kind 3 all along";
            EXPECT_EQ(g_models[0].alpha, 0.5f);
            EXPECT_FLOAT_EQ(g_models[0].m[14], -1.02f);
            EXPECT_FLOAT_EQ(g_models[0].m[12], 0.0f) << "one typist: centred";
        }
        if (f == 3) {
            EXPECT_EQ(pain, 0u);
        }
        if (f == 4) {
            EXPECT_EQ(pain, 1u) << "the pain voice with 55 frames left";
        }
    }
    EXPECT_EQ(frames, 59u) << "drawn until the count reaches 0";
    EXPECT_EQ(pain, 1u);
}

TEST(PlayerHitDisplay, KindsByTypistsAndASecondTypistEndsIt) {
    struct Case { s32 kind; s16 typists; u32 player; u32 model; f32 x; };
    // Kind 6 appears twice because the number of typists picks the model: 2414 for one, 2413 for
    // two. With two typists the mark also moves to the player's side, -0.22 for player 0 and 0.22
    // for player 1.
    const Case cases[] = {
        { 0, 0, 0, 2418, 0.02f }, { 6, 1, 0, 2414, 0.0f }, { 6, 2, 1, 2413, 0.22f }, { 10, 2, 0, 2408, -0.22f },
    };
    for (const Case& c : cases) {
        Players play;
        g_typist_count = c.typists;
        player_hit_display_begin(play.tasks[c.player], c.kind);
        player_hit_display_run(play.tasks[c.player]);
        ASSERT_EQ(g_models.size(), 1u) << c.kind;
        EXPECT_EQ(g_models[0].model, c.model) << c.kind;
        EXPECT_FLOAT_EQ(g_models[0].m[12], c.x) << c.kind;
    }
    // Kinds outside the table show and sound nothing.
    for (s32 kind : { -1, 11, 200 }) {
        // -1 and 11 lie just outside the kinds 0 to 10, so an index check that is off by one at
        // either end fails here.
        Players play;
        player_hit_display_begin(play.tasks[0], kind);
        player_hit_display_run(play.tasks[0]);
        EXPECT_TRUE(g_models.empty()) << kind;
        EXPECT_TRUE(g_calls.empty()) << kind;
    }
    Players play;
    g_typist_count = 1;
    player_hit_display_begin(play.tasks[0], 2);
    player_hit_display_run(play.tasks[0]);
    // The mark has run for one frame, so its count is far from 0 and only the change in typists
    // can end it.
    g_typist_count = 2;
    g_models.clear();
    player_hit_display_run(play.tasks[0]);
    EXPECT_TRUE(g_models.empty()) << "a typist joined: gone at once";
    EXPECT_EQ(g_player_hit_display[0].active, 0u);
}

TEST(PlayerMuzzleFlash, AShotEveryFrameRestartsTheFirstRecordAndAFlashLastsNineFrames) {
    Players play;
    g_players[1].aim_x = 32.0f;
    g_players[1].aim_y = -64.0f;
    // Starting and drawing in each pass stands for a player who fires in every frame. The restart
    // puts record 0 back to age 0, whose model is 389, so the other records are never taken.
    for (u32 f = 0; f < 5; ++f) {
        player_muzzle_flash_start(play.tasks[1]);
        g_models.clear();
        player_muzzle_flash_draw(play.tasks[1]);
        ASSERT_EQ(g_models.size(), 2u);
        EXPECT_EQ(g_models[0].model, 389u) << "age 0 again";
        EXPECT_EQ(g_models[1].model, 3009u);
    }
    for (u32 r = 1; r < player_flash_records; ++r) EXPECT_EQ(g_muzzle_flashes[1][r].on, 0u);
    // g_models still holds the fifth shot's draw here. The flash stands at the aim point divided
    // by g_focal_scale, so this must be read before the next loop clears the list.
    EXPECT_FLOAT_EQ(g_models[0].m[12], 32.0f / g_focal_scale);
    EXPECT_FLOAT_EQ(g_models[0].m[13], -64.0f / g_focal_scale);
    std::vector<u32> ages;
    // Age 0 was drawn by the last shot, so these draws show ages 1 to 8 as models 390 to 397, and
    // the remaining four add nothing.
    for (u32 f = 0; f < 12; ++f) {
        g_models.clear();
        player_muzzle_flash_draw(play.tasks[1]);
        if (!g_models.empty()) ages.push_back(g_models[0].model - 389);
    }
    EXPECT_EQ(ages, std::vector<u32>({ 1, 2, 3, 4, 5, 6, 7, 8 })) << "ages 0..8, then off";
    EXPECT_EQ(player_muzzle_flash_on(1), 0u);
}

TEST(PlayerLives, FiveLivesStandInARowAndCycleFourFramesApart) {
    Players play;
    g_players[0].lives = 5;
    g_frame_count = 9;
    player_lives_draw(play.tasks[0]);
    std::vector<f64> pictures, xs;
    for (const call& c : g_calls)
        if (c.name == "sprite_draw") pictures.push_back(c.args[0]), xs.push_back(c.args[1]);
    // The label 1750 stands at 28 and the icons follow 32 apart. Their cycle starts at picture
    // 2038, so step 3 is 2041; a frame count of 9 makes the row wrap from 2043 back to 2038.
    EXPECT_EQ(xs, std::vector<f64>({ 28, 60, 92, 124, 156, 188 }));
    // (9 + 4 i) / 3 mod 7 for i = 0..4: 3, 4, 5, 0, 1.
    EXPECT_EQ(pictures, std::vector<f64>({ 1750, 2041, 2042, 2043, 2038, 2039 }));

    struct Hidden { u32 mode; u16 area; u32 stage; u32 flags; u8 phase; };
    // The first four rows each change one value of mode 0, area 0, stage 1, no flags, phase 2: the
    // stage, the mode, flag 0x10 and the phase. The last four pair a mode with an area.
    const Hidden hidden[] = { { 0, 0, 6, 0, 2 }, { 5, 0, 1, 0, 2 }, { 0, 0, 1, 0x10, 2 }, { 0, 0, 1, 0, 1 },
                              { 3, 11, 1, 0, 2 }, { 8, 5, 1, 0, 2 }, { 9, 9, 1, 0, 2 }, { 10, 27, 1, 0, 2 } };
    for (const Hidden& h : hidden) {
        g_game_mode = h.mode;
        g_area = h.area;
        g_stage = h.stage;
        g_stage_flags = h.flags;
        g_stage_phase = h.phase;
        g_calls.clear();
        player_lives_draw(play.tasks[0]);
        EXPECT_TRUE(g_calls.empty()) << h.mode << "/" << h.area << "/" << h.stage;
    }
    g_stage_flags = 0;
}

// Everything the lives display draws is a picture of the resident HUD group, so it shows
// in every stage without a load of its own.
TEST(PlayerLives, EveryLabelAndIconIsInTheResidentHudGroup) {
    Players play;
    std::set<u32> pictures;
    for (u32 p = 0; p < 2; ++p) {
        g_players[p].lives = 5;
        // An icon holds each of its seven pictures for three frames, so 21 frames are one full
        // cycle. The set drops the repeats.
        for (u32 frame = 0; frame < 21; ++frame) {
            g_frame_count = frame;
            g_calls.clear();
            player_lives_draw(play.tasks[p]);
            for (const call& c : g_calls)
                if (c.name == "sprite_draw") pictures.insert(u32(c.args[0]));
        }
    }
    EXPECT_EQ(pictures.size(), 2u + 2 * 7) << "both labels and both players' seven icons";
    for (u32 id : pictures) EXPECT_EQ(picture_table.group[id], picture_group_hud) << id;
}

} // namespace

namespace {

// The scripted poses are avatar hooks, called every frame: they start their motion once.
TEST(PlayerAvatarPose, TheDoorwayPoseStartsItsMotionOnceAndPlacesEachPlayer) {
    Players play;
    actor avatars[2] = {};
    for (u32 p = 0; p < 2; ++p) g_players[p].avatar = &avatars[p];
    g_player_count = 2;
    player_avatar_enter(play.tasks[0]);
    player_avatar_enter(play.tasks[1]);
    EXPECT_EQ(avatars[0].model.motion_id, 882);
    EXPECT_EQ(avatars[1].model.motion_id, 895);
    EXPECT_EQ(avatars[0].angle_y, 63715u);
    EXPECT_FLOAT_EQ(avatars[1].pos[0], -728.8f);
    EXPECT_EQ(g_players[0].flags & 1, 1u) << "shown";
    // 30 is a planted mark: starting the motion again would put the counter back.
    avatars[1].model.frame_counter = 30;
    player_avatar_enter(play.tasks[1]);
    EXPECT_EQ(avatars[1].model.frame_counter, 30) << "the next frame's call leaves the motion running";
    // The avatars are locals of this test, while g_players outlives it, so the pointers must not
    // be left behind.
    for (u32 p = 0; p < 2; ++p) g_players[p].avatar = nullptr;
}

} // namespace

namespace {

// The game-over state puts the startled face of the figure's own row on its face bone: the
// players' kinds 57 and 58 take 5692 and 5711, a stand-in with a row its own, and a figure
// without a row keeps its face.
TEST(PlayerAvatarGameOver, TheFigureTakesTheStartledFaceOfItsOwnRow) {
    struct Case {
        s16 kind;
        u32 player;
        u32 face;
    };
    // 4242 is the marker planted on the face bone below. Kind 32 has no row, so it must still be
    // there afterwards.
    const Case cases[] = { { 57, 0, 5692 }, { 58, 1, 5711 }, { 59, 1, 5729 }, { 32, 1, 4242 } };
    for (const Case& c : cases) {
        Players play;
        actor avatar = {};
        avatar.model.model_type = c.kind;
        avatar.parts[5].part_model = 4242;
        g_players[c.player].avatar = &avatar;
        g_players[c.player].state = player_state_playing;
        task_header* task = play.tasks[c.player];
        player_set_state(player_state_game_over, 1, task);
        // The update pointer is read after the state change, so the step that runs is the one the
        // new state left in the task.
        task->update(task);
        EXPECT_EQ(avatar.parts[5].part_model, c.face) << c.kind;
        g_players[c.player].avatar = nullptr;
    }
}

} // namespace

namespace {

// The avatar's raised card is held in the right hand: on the players' own tree bone 5 is the
// face, so the card rides the right forearm (bone 4), moved down to the hand.
TEST(PlayerAvatarCard, TheRaisedCardIsInTheHandNotOnTheFace) {
    Players play;
    actor avatar = {};
    avatar.model.model_type = 57;
    avatar.model.motion_id = player_motion_raise;
    avatar.model.motion_frame = player_raise_card_frame;
    g_current_actor = &avatar;
    g_model_bones = avatar.parts;
    u32 cards[2] = {};
    f32 card_y = 0.0f;
    // Both bones are drawn in the same pose and counted apart, cards[0] for bone 4 and cards[1]
    // for bone 5. The matrix starts as identity each time, so m[13] is exactly the offset the
    // drawer added.
    for (s16 bone : { s16(4), s16(5) }) {
        const bone_tree_node node = { 0, { 0, 0, 0 }, bone, 0, nullptr };
        matrix_identity();
        g_models.clear();
        player_avatar_part_draw(&node);
        for (const ModelDraw& d : g_models)
            if (d.model == 2084) ++cards[bone - 4], card_y = d.m[13];
    }
    EXPECT_EQ(cards[0], 1u) << "the card in the hand at the forearm's end";
    EXPECT_EQ(cards[1], 0u) << "the card on the face";
    EXPECT_NEAR(card_y, -1.4f - figure_right_hand(57).drop, 1e-4f);
    // Without this, a drop of 0 would satisfy the line above with the card still at the forearm's
    // end.
    EXPECT_GT(figure_right_hand(57).drop, 1.0f);
    g_current_actor = nullptr;
    g_model_bones = nullptr;
}

} // namespace
