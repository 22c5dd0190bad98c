// Scene control and the game update: the boot route, scene requests and the frame they take
// effect in, changes held back by a save message, the kept tree of scene 14, the pass-through
// scene, the pause rules, the option bytes of game mode 7, the object-type table, and the way
// from the mode select into a stage and back through the abort path.
#include <cstring>
#include <string>
#include <vector>

#include "actor_services.h"
#include "credits.h"
#include "frontend_services.h"
#include "game_update.h"
#include "minigame1.h"
#include "minigame11.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "pause_screen.h"
#include "picture_content.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "render_replay.h"
#include "scene_fixture.h"
#include "stage_play.h"
#include "stage_services.h"
#include "enemy_a.h"
#include "boss19.h"
#include "goal_controller.h"
#include "enemy_b.h"
#include "large_zombie.h"
#include "zombie.h"

using namespace scene_test;

namespace {

// Registered by a namespace-scope initialiser, so the environment is known before the test
// program's main runs the tests. GoogleTest takes ownership of the object and deletes it; the
// pointer is kept only because an initialiser needs a variable.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// Trace lines collected while keep_trace is installed. The vector outlives a single test, so each
// test that reads it clears it first and puts the old trace procedure back afterwards.
std::vector<std::string> g_traces;
void keep_trace(const char* text) { g_traces.emplace_back(text); }
// True when some collected line contains `part`; a substring is enough, so the tests do not depend
// on the rest of a message's wording.
bool traced(const std::string& part) {
    for (const std::string& t : g_traces)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// Adds nothing to the fixture; it gives the scene tests a suite name of their own, apart from the
// Pause suite, which has its own set-up.
class SceneControl : public GameFixture {};

// Runs frames until the scene is the wanted one (at most limit frames); the scenes entered on
// the way, each checked for an empty task heap at its change.
std::vector<u32> run_until_scene(u32 wanted, u32 limit, u32 baseline_blocks) {
    // The scene the run starts in is not listed, only those changed to. When the limit runs out
    // the list simply ends early, so callers compare the list or check g_scene themselves.
    std::vector<u32> entered;
    for (u32 i = 0; i < limit && g_scene != wanted; ++i) {
        const u32 before = g_scene;
        // Update and present are called apart so that the checks stand between them: the old
        // scene's tasks must be gone before the new scene has run and created its own.
        game_update();
        if (g_scene != before) {
            entered.push_back(g_scene);
            EXPECT_TRUE(tree_empty()) << "entering scene " << g_scene;
            // An empty tree alone would miss a block that was allocated outside it and not freed;
            // the count has to return to what it was before the first scene ran.
            EXPECT_EQ(blocks_in_use(), baseline_blocks) << "entering scene " << g_scene;
        }
        frame_present();
    }
    return entered;
}

TEST_F(SceneControl, BootRunsTheSplashThenTheModeSelectEachSetUpOnce) {
    const u32 baseline = blocks_in_use();
    EXPECT_EQ(g_scene, u32(scene_splash));
    for (u32 i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(tree_empty()) << "the splash has its players' tasks";

    // Only the mode select is expected, as the splash is the starting scene and so is not recorded
    // as entered.
    const std::vector<u32> entered = run_until_scene(scene_mode_select, 1000, baseline);
    EXPECT_EQ(entered, std::vector<u32>({ scene_mode_select }));
    // The first of these twenty frames is the set-up and leaves state 1; the other nineteen run
    // the drum, which is where the timer value of 19 below comes from.
    for (u32 i = 0; i < 20; ++i) frame();
    EXPECT_EQ(g_scene, u32(scene_mode_select));
    EXPECT_EQ(count_calls("sound_play_cue", 0x20000331), 1u) << "the splash ran once, with its voice";
    EXPECT_EQ(g_scene_state, 1u) << "set up once, then the drum";
    EXPECT_EQ(g_scene_timer, 19u) << "the drum ran in every frame after the set-up";

    // Esc on the mode select quits without a question.
    g_quit_enable = 1;
    type_key(scan_escape);
    frame();
    EXPECT_EQ(g_quit_enable, 0);
    // Esc has cleared the word; it is set again so that the quit does not linger after this test.
    g_quit_enable = 1;
}

TEST_F(SceneControl, TheDemoSwitchSendsTheBootSplashToTheDemoOnce) {
    const u32 baseline = blocks_in_use();
    g_start_with_demo = 1;
    EXPECT_EQ(run_until_scene(scene_demo_play, 1000, baseline), std::vector<u32>({ scene_demo_play }));
    // The switch is used up by the splash that obeyed it. Were it still set, the second splash
    // below would go to the demo again.
    EXPECT_EQ(g_start_with_demo, 0);
    scene_request(scene_splash);
    // Here the splash is listed, because this run starts in the demo and the requested splash is
    // itself a change.
    EXPECT_EQ(run_until_scene(scene_mode_select, 1000, baseline), std::vector<u32>({ scene_splash, scene_mode_select }))
        << "the next splash goes on to the mode select";
}

TEST_F(SceneControl, TheLaterOfTwoRequestsInAFrameWins) {
    scene_request(scene_rankings);
    // There is one request word and no queue, so the second call overwrites the first and the
    // rankings are not entered at all.
    scene_request(scene_options);
    frame();
    EXPECT_EQ(g_scene, u32(scene_options));
    // The change is made after the old scene's turn in the frame: state 0 shows that the options
    // have not yet run their set-up, and -1 marks the request as taken.
    EXPECT_EQ(g_scene_state, 0u);
    EXPECT_EQ(g_scene_request, -1);
}

TEST_F(SceneControl, ASaveMessageHoldsBackTheChangeOfScenes5_6And15) {
    struct Case {
        u32 from;
        u32 to;
        bool held;
    };
    // Each row is a pair of scenes and whether the message blocks the change. Being held on either
    // side is enough: the splash blocks when left, the demo and the stage when entered, while
    // options to timeline passes.
    const Case cases[] = {
        { scene_splash, scene_options, true },        // leaving a held scene
        { scene_options, scene_timeline, false },     // neither scene is held
        { scene_timeline, scene_demo_play, true },    // entering a held scene
        { scene_options, scene_stage_play, true },
    };
    for (const Case& c : cases) {
        // The message is closed first, left open by an unheld row before this one; otherwise
        // entering a held scene such as the splash would itself be held back.
        save_msg_set_state_for_test(0);
        scene_request(static_cast<s32>(c.from));
        // The first frame applies the change and the second runs the scene, so the from-scene is
        // past its first turn before its calls are counted.
        frame();
        frame();
        ASSERT_EQ(g_scene, c.from);
        // The splash is seen by its picture, the stand-in scenes by their names.
        const char* from_name = c.from == scene_splash ? "sprite_draw_params" : c.from == scene_options ? "options" : "timeline";
        g_calls.clear();

        save_msg_set_state_for_test(3);   // load requested: a message dialogue runs
        scene_request(static_cast<s32>(c.to));
        frame();
        if (!c.held) {
            // An unheld change is applied in the very frame of the request, although the message
            // is still open.
            EXPECT_EQ(g_scene, c.to) << c.from << " -> " << c.to;
            continue;
        }
        EXPECT_EQ(g_scene, c.from) << c.from << " -> " << c.to;
        EXPECT_EQ(g_scene_change_held, 1u);
        // Counted after the requesting frame, in which the from-scene may still have had its turn.
        // The five frames that follow must add nothing to the count.
        const u32 calls = count_calls(from_name);
        for (u32 i = 0; i < 5; ++i) frame();
        EXPECT_EQ(g_scene, c.from);
        EXPECT_EQ(count_calls(from_name), calls) << "no scene function runs while the change is held";

        save_msg_set_state_for_test(0);
        frame();
        EXPECT_EQ(g_scene, c.to) << "applied in the first frame after the message closed";
        EXPECT_EQ(g_scene_change_held, 0u);
    }
}

TEST_F(SceneControl, RequestingScene14KeepsTheTreeAndAnyOtherSceneFreesIt) {
    scene_request(scene_options);
    frame();
    ASSERT_TRUE(tree_empty());
    // A task whose update does nothing neither ends nor changes by itself, so whether it is still
    // in the tree depends on the scene change alone.
    task_header* kept = task_create(game_nop, sizeof(task_header));
    ASSERT_NE(kept, nullptr);

    scene_request(scene_keep_tree);
    frame();
    EXPECT_EQ(g_scene, u32(scene_keep_tree));
    // The same pointer is expected, not just a tree with something in it: the task was kept, not
    // freed and made again. The tree was empty before, so it has to be the root's first child.
    EXPECT_EQ(task_get_root()->first_pre, kept);

    scene_request(scene_options);
    frame();
    EXPECT_TRUE(tree_empty());
}

TEST_F(SceneControl, Scene18GoesOnToTheModeSelectAtTheEndOfItsFrame) {
    scene_request(scene_pass_through);
    // The first frame only enters the scene. The second runs it, and its own request is applied at
    // the end of that same frame, so it lasts one frame.
    frame();
    EXPECT_EQ(g_scene, u32(scene_pass_through));
    frame();
    EXPECT_EQ(g_scene, u32(scene_mode_select));
    EXPECT_EQ(g_scene_state, 0u);
}

TEST_F(SceneControl, TheModeSelectIsSavedAtOnceEvenWithSavingOff) {
    g_user_data[user_data_saving] = 0;
    // No frame is run before the counts: the save happens inside scene_request itself, not when
    // the change is applied.
    scene_request(scene_mode_select);
    EXPECT_EQ(count_calls("save_user_data_if_enabled", 1), 1u) << "written with saving forced on";
    EXPECT_EQ(g_user_data[user_data_saving], 0) << "the option is the player's again";
    scene_request(scene_options);
    // The total stays at one, so a request for a scene other than the mode select writes nothing
    // here.
    EXPECT_EQ(count_calls("save_user_data_if_enabled"), 1u);
}

TEST_F(SceneControl, TheFullResetRunsAtTheEndOfTheFrameWithOrWithoutAChange) {
    scene_request(scene_options);
    frame();
    // Credits and timer are given values other than zero, so that the zeros below can only come
    // from the reset.
    credit_set(5);
    g_scene_timer = 40;
    game_request_reset();
    // Only the update is run, so that g_skip_flip is read before frame_present gets its turn.
    game_update();
    EXPECT_EQ(g_scene, u32(scene_options));
    EXPECT_EQ(credit_count(0), 0u);
    EXPECT_EQ(g_scene_timer, 0u);
    EXPECT_EQ(g_skip_flip, 1u) << "the half-reset frame is not shown";
    EXPECT_EQ(g_full_reset_request, 0u);
    frame_present();
}

// ---------------------------------------------------------------------------------------
// Pause

class Pause : public GameFixture {
protected:
    // Puts the game straight into a running stage by writing the scene words, with no request and
    // no stage set-up. Both players start in state 5, the playing state; tests that need another
    // state change it themselves.
    void SetUp() override {
        GameFixture::SetUp();
        g_scene = scene_stage_play;
        g_scene_state = stage_state_running;
        g_stage_root = nullptr;
        g_players[0].state = 5;
        g_players[1].state = 5;
    }
    void press_pause(u32 player) { press(player, scan_pause); }
    // Takes two frames, one for the press and one for the release, so a following press of the
    // same key counts as new. Tests that compare frame counters have to allow for both.
    void press(u32 player, u32 scan) {
        // The one keyboard is handed to the player who is to press; without this the key would
        // count for whoever had it last.
        key_set_keyboard_player(player);
        type_key(scan);
        frame();   // pressed
        frame();   // released
    }
};
constexpr u32 scan_space = 0x39;

TEST_F(Pause, OnlyAPlayingPlayerPausesAndOnlyThatPlayerUnpauses) {
    struct Case {
        const char* what;
        s16 state0, state1;
        u32 stage_flags;
        u16 paused;
        s16 pause_player;
        u32 presser;
        u16 expect_paused;
        s16 expect_player;
    };
    // Columns are the two player states, stage flags, pause word and pausing player before the
    // press, then the presser and the two expected values. In the last row the pausing player is
    // -1, nobody in particular, and player 0's press takes the pause from 1 to 0.
    const Case cases[] = {
        { "player 0 playing pauses", 5, 5, 3, 0, 0, 0, 1, 0 },
        { "player 1 playing pauses", 5, 5, 3, 0, 0, 1, 1, 1 },
        { "player 0 joining does not", 3, 5, 3, 0, 0, 0, 0, 0 },
        { "player 1 out does not", 5, 9, 3, 0, 0, 1, 0, 0 },
        { "not while the HUD is hidden", 5, 5, 0x8, 0, 0, 0, 0, 0 },
        { "the other player does not unpause", 5, 5, 3, 1, 0, 1, 1, 0 },
        { "the pausing player unpauses", 5, 5, 3, 1, 1, 1, 0, 1 },
        { "any other pauser: player 0 unpauses", 5, 5, 3, 1, -1, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        // Every word the rule reads is written anew for each row, so no row depends on how the one
        // before it ended.
        g_players[0].state = c.state0;
        g_players[1].state = c.state1;
        g_stage_flags = c.stage_flags;
        g_paused = c.paused;
        g_pause_player = c.pause_player;
        press_pause(c.presser);
        EXPECT_EQ(g_paused, c.expect_paused) << c.what;
        // The pausing player has a meaning only while the game is paused, so it is not compared in
        // rows that end unpaused.
        if (c.expect_paused) {
            EXPECT_EQ(g_pause_player, c.expect_player) << c.what;
        }
    }
}

TEST_F(Pause, NothingOfTheSceneRunsWhilePausedAndTheSoundFollows) {
    // One frame runs first, so the timer is read from a scene that is already going and a stopped
    // timer means something.
    frame();
    const u32 timer = g_scene_timer;
    press_pause(0);
    ASSERT_EQ(g_paused, 1);
    EXPECT_EQ(count_calls("sound_pause_all", 1), 1u);
    const u32 paused_timer = g_scene_timer;
    EXPECT_EQ(paused_timer, timer) << "the pressing frame already stops the scene";
    for (u32 i = 0; i < 5; ++i) frame();
    EXPECT_EQ(g_scene_timer, paused_timer);
    // At least five rather than exactly five, because the frames inside press_pause may already
    // have drawn the picture.
    EXPECT_GE(count_calls("sprite_draw", 2783), 5u) << "player 0's pause picture";
    press_pause(0);
    EXPECT_EQ(g_paused, 0);
    EXPECT_EQ(count_calls("sound_pause_all", 0), 1u);
    EXPECT_GT(g_scene_timer, paused_timer);
}

// Keyboards without a Pause key: Space resumes, for the player who paused only, and the Space
// is the pause's, not a key of the scene that runs on in that frame (it would be a typing miss).
TEST_F(Pause, SpaceResumesThePausingPlayersPauseAndIsNotPassedOn) {
    struct Case {
        const char* what;
        u16 paused;
        s16 pause_player;
        u32 presser;
        u16 expect_paused;
    };
    const Case cases[] = {
        { "Space does not pause", 0, 0, 0, 0 },
        { "the pausing player's Space resumes", 1, 0, 0, 0 },
        { "player 1's Space resumes player 1's pause", 1, 1, 1, 0 },
        { "the other player's Space does not", 1, 0, 1, 1 },
    };
    for (const Case& c : cases) {
        g_paused = c.paused;
        g_pause_player = c.pause_player;
        key_set_keyboard_player(c.presser);
        type_key(scan_space);
        // Only the update is run here, so the key state is examined as the scene would have found
        // it in the frame of the press.
        game_update();   // the press
        EXPECT_EQ(g_paused, c.expect_paused) << c.what;
        if (c.paused && !c.expect_paused) {
            // Zero means the pause took the Space out of the pressed keys when it resumed. Rows
            // that did not resume are not checked.
            EXPECT_EQ(key_peek_pressed(c.presser), 0) << c.what << ": the scene saw the Space";
        }
        frame_present();
        // Without a frame for the release, the Space of the next row would be a key still held and
        // not a new press.
        frame();   // the release
    }
}

// While paused the scene does not run, yet the screen shows it: the calls of the last frame it
// drew are made again, then the dim over the whole screen and the pausing player's panel.
TEST_F(Pause, APausedFrameDrawsTheLastSceneDimmedUnderThePanel) {
    namespace rr = render_recorder;
    // Catches the drawing calls for as long as this object lives, so primitives can be compared
    // byte for byte.
    rr::Install recorder;
    frame();
    // A scene frame that draws a quad of its own, as the stage's models and pictures do.
    render_screen_vertex quad[4] = {};
    // The corners differ in x, 100 to 103, and carry an unusual colour, so these bytes are not
    // mistaken for another draw's.
    for (u32 k = 0; k < 4; ++k) quad[k] = { f32(100 + k), 50, 0, 1, 0xFF123456u, 0, 0, 0 };
    rr::g = rr::State{};
    // Only calls between begin and end are kept for replay; the quad stands in for what a running
    // scene would have drawn there.
    render_replay_record_begin();
    render_api().draw_primitive(5, 3, quad, 4, 0);
    render_replay_record_end();
    const std::vector<u8> scene_quad = rr::g.primitives.at(0);

    key_set_keyboard_player(0);
    type_key(scan_pause);
    game_update();
    ASSERT_EQ(g_paused, 1);
    frame_present();
    // Both records are emptied after the pausing frame, so what is found below comes from one
    // frame that was paused from its start.
    g_calls.clear();
    rr::g = rr::State{};
    frame();
    ASSERT_EQ(g_paused, 1);
    ASSERT_FALSE(rr::g.primitives.empty()) << "the paused frame draws nothing of the scene";
    // Index 0 matters: the scene has to be drawn first, or it would lie over the dim and the panel
    // instead of under them.
    EXPECT_EQ(rr::g.primitives[0], scene_quad);
    EXPECT_EQ(count_calls("stage_draw_screen_shade"), 0u) << "no shade hides the scene";
    bool dim = false;
    for (const call& c : g_calls)
        if (c.name == "sprite_draw_params" && c.args[0] == f64(picture_pause_dim)) {
            dim = true;
            // Arguments 4 and 5 are scales of a picture taken as 8 by 8: 80 and 60 are expected,
            // giving 640 by 480.
            EXPECT_DOUBLE_EQ(c.args[4] * 8, 640.0) << "across the screen";
            EXPECT_DOUBLE_EQ(c.args[5] * 8, 480.0);
            EXPECT_FLOAT_EQ(f32(c.args[7]), pause_dim_alpha);
        }
    EXPECT_TRUE(dim) << "the dim";
    EXPECT_EQ(count_calls("sprite_draw", picture_pause_left), 1u) << "player 0's panel";

    // Resumed, the scene draws for itself again.
    press_pause(0);
    ASSERT_EQ(g_paused, 0);
    g_calls.clear();
    frame();
    EXPECT_EQ(count_calls("sprite_draw", picture_pause_left), 0u);
}

TEST_F(Pause, LosingTheWindowPausesAndComingBackDoesNot) {
    g_active_player = 1;
    g_app_active = 0;
    // One frame without the window is enough to pause; no key is involved.
    frame();
    EXPECT_EQ(g_paused, 1);
    EXPECT_EQ(g_pause_player, 1) << "the player playing alone";
    g_app_active = 1;
    for (u32 i = 0; i < 3; ++i) frame();
    EXPECT_EQ(g_paused, 1);
    // An automatic pause follows the same ownership rule as a pressed one: it belongs to player 1,
    // so player 0's key leaves it alone.
    press_pause(0);
    EXPECT_EQ(g_paused, 1) << "player 0 did not pause it";
    press_pause(1);
    EXPECT_EQ(g_paused, 0);

    // The last pause left player 1 in g_pause_player, so the 0 expected below has to be written by
    // this new pause.
    g_active_player = 2;   // both play: player 0 stands for them
    g_app_active = 0;
    frame();
    EXPECT_EQ(g_pause_player, 0);
}

TEST_F(Pause, AnAbortCancelsThePause) {
    press_pause(0);
    ASSERT_EQ(g_paused, 1);
    // The play timer is switched on at 10, so a stage that ran even once during the abort would
    // show as a larger time.
    g_play_timer_on = 1;
    g_play_time = 10;
    g_abort_request = 1;
    game_update();
    EXPECT_EQ(g_paused, 0);
    EXPECT_EQ(g_play_time, 10u) << "the stage does not run in the abort's frame";
    // The abort's request is made and used up within this one update: the word is back at -1 and
    // the scene has already changed.
    EXPECT_EQ(g_scene_request, -1);
    EXPECT_EQ(g_scene, u32(scene_title)) << "the abort went to the title";
    frame_present();
}

// ---------------------------------------------------------------------------------------
// Game mode 7 options

const u8 g_player_bytes[13] = { 3, 4, 0, 0, 9, 1, 9, 0, 0, 1, 9, 9, 2 };
// The hook further down captures nothing, so it reports what it saw through this variable.
bool g_saved_player_bytes = false;

TEST_F(SceneControl, GameMode7PlaysWithOptionBytesOfItsOwnAndGivesThePlayersBack) {
    const u8* player_bytes = g_player_bytes;
    // Differs from the player's bytes at four places, indexes 2, 3, 7 and 8, which become 1, 4, 1
    // and 1; the other nine must come through the override untouched.
    const u8 mode7_bytes[13] = { 3, 4, 1, 4, 9, 1, 9, 1, 1, 1, 9, 9, 2 };
    std::memcpy(g_user_data, player_bytes, sizeof g_player_bytes);

    struct Step {
        u32 from;
        s32 to;
        u32 mode;
        const u8* expect_bytes;
        u32 expect_mode;
        u32 expect_backup;
    };
    // The steps run in order and share one state: bytes and backup carry over from row to row, and
    // only scene, mode and request are set for each. The last row leaves the backup held on
    // purpose, for the shutdown check after the loop.
    const Step steps[] = {
        { scene_mode_select, scene_stage_play, 7, mode7_bytes, 7, 1 },    // entering overrides
        { scene_stage_play, scene_game_over, 7, player_bytes, 0, 0 },     // leaving puts back
        { scene_mode_select, scene_stage_play, 0, player_bytes, 0, 0 },   // other modes: nothing
        { scene_stage_play, scene_title, 0, player_bytes, 0, 0 },
        { scene_mode_select, scene_stage_play, 7, mode7_bytes, 7, 1 },
        { scene_stage_play, scene_stage_play, 7, player_bytes, 0, 0 },    // a restart leaves mode 7 too
        { scene_options, scene_stage_play, 7, mode7_bytes, 7, 1 },
        { scene_stage_play, scene_stage_play, 0, mode7_bytes, 0, 1 },     // not mode 7: kept as it is
    };
    for (const Step& s : steps) {
        g_scene = s.from;
        g_game_mode = s.mode;
        g_scene_request = s.to;
        // Called directly, so no scene function runs between steps and only the exchange of the
        // bytes is tested.
        scene_apply_request();
        EXPECT_EQ(std::memcmp(g_user_data, s.expect_bytes, 13), 0) << s.from << " -> " << s.to << " mode " << s.mode;
        EXPECT_EQ(g_game_mode, s.expect_mode) << s.from << " -> " << s.to;
        EXPECT_EQ(game_options_backup_held(), s.expect_backup) << s.from << " -> " << s.to;
    }

    // Shutting down in a stage of mode 7 saves the player's bytes.
    g_game_mode = 7;
    // The comparison is made at the moment of the save. Looking at the bytes after game_term would
    // not tell whether they were put back before or after being written.
    g_standin_call_hook = [](const char* name, const f64*, u32) {
        if (std::string(name) == "save_user_data_if_enabled") g_saved_player_bytes = std::memcmp(g_user_data, g_player_bytes, 13) == 0;
    };
    g_saved_player_bytes = false;
    game_term();
    EXPECT_TRUE(g_saved_player_bytes);
}

// ---------------------------------------------------------------------------------------
// Tables and indexes

TEST_F(SceneControl, ObjectTypesTakeTheirConstructorsAndOthersDoNothing) {
    frame();   // the splash's state 0 fills the table
    EXPECT_EQ(g_object_type_handlers[0x30], zombie_init);
    EXPECT_EQ(g_object_type_handlers[0x31], large_zombie_init);
    EXPECT_EQ(g_object_type_handlers[0x14], enemy_a_init);
    EXPECT_EQ(g_object_type_handlers[0x32], enemy_b_init);
    EXPECT_EQ(g_object_type_handlers[0x19], boss19_init);
    EXPECT_EQ(g_object_type_handlers[0x71], goal_controller_init);
    EXPECT_EQ(g_object_type_handlers[0x73], minigame_hub_create);
    EXPECT_EQ(g_object_type_handlers[0x74], minigame1_create);
    EXPECT_EQ(g_object_type_handlers[0x79], minigame11_create);
    EXPECT_EQ(g_object_type_handlers[0x75], minigame_game_object_create);
    // Ids without a constructor, taken from across the table, along with 0x7D, which must have
    // one; 0x7E, just above it, is refused further down.
    for (u32 id : { 0x00u, 0x0Fu, 0x1Cu, 0x54u, 0x56u, 0x67u, 0x7Du + 0u }) {
        if (id == 0x7D) {
            EXPECT_NE(object_type_handler(id), game_nop);
        } else {
            EXPECT_EQ(object_type_handler(id), game_nop) << id;
        }
    }
    u32 with_constructor = 0;
    for (task_update_fn h : g_object_type_handlers)
        if (h != game_nop) ++with_constructor;
    // Catches an entry lost or added by mistake anywhere in the table; a deliberate new object
    // type has to raise this number too.
    EXPECT_EQ(with_constructor, 72u);

    // Ids from event data are checked before the table is read.
    g_traces.clear();
    const TraceProc old = wqSetTraceProc(keep_trace);
    EXPECT_EQ(object_type_handler(0x7E), game_nop);
    EXPECT_EQ(object_type_handler(0xFFFFFFFF), game_nop);
    // One good entry, one whose id 200 lies outside the table, and the -1 that ends the list. The
    // bad one must be skipped with a trace, not written past the end.
    const object_type_entry odd[] = { { 0x20, zombie_init }, { 200, enemy_b_init }, { -1, nullptr } };
    object_type_handlers_fill(odd);
    wqSetTraceProc(old);
    EXPECT_EQ(g_object_type_handlers[0x20], zombie_init);
    // Filling replaces the whole table: 0x30 held zombie_init above and is not in the new list, so
    // it falls back to doing nothing.
    EXPECT_EQ(g_object_type_handlers[0x30], game_nop);
    EXPECT_TRUE(traced("object type 200"));
}

TEST_F(SceneControl, ScenesAndRoutesOutsideTheTablesRunNothing) {
    EXPECT_EQ(scene_route_next(1, scene_splash), s32(scene_mode_select));
    EXPECT_EQ(scene_route_next(0, scene_timeline), s32(scene_demo_play));
    // The number of rows used as an index is the first one past the end, and likewise
    // scene_id_count for the column; both give -1, the value that means no request.
    EXPECT_EQ(scene_route_next(scene_route_rows, scene_splash), -1);
    EXPECT_EQ(scene_route_next(0, scene_id_count), -1);

    g_traces.clear();
    const TraceProc old = wqSetTraceProc(keep_trace);
    // An unknown scene number is still accepted as the current scene; it just has no function to
    // run, so the game stays there until another request.
    scene_request(40);
    frame();
    EXPECT_EQ(g_scene, 40u);
    for (u32 i = 0; i < 3; ++i) frame();
    EXPECT_EQ(g_scene, 40u);
    scene_goto_next();
    EXPECT_EQ(g_scene_request, -1) << "no route entry: no request";
    // Now the scene is a valid one and the route is not, so the other index of the table is tried
    // by itself.
    g_route = scene_route_rows;
    g_scene = scene_title;
    scene_goto_next();
    EXPECT_EQ(g_scene_request, -1);
    wqSetTraceProc(old);
    EXPECT_TRUE(traced("scene 40 has no scene function"));
    EXPECT_TRUE(traced("has no next scene"));
}

TEST(BezierPoint4, InterpolatesFourControlPoints) {
    // Four points of x, y, z, w one after another: (0,0,0,1), (1,2,0,1), (3,2,4,1) and (4,0,8,1).
    // The curve has to start exactly on the first and end exactly on the last.
    const f32 control[16] = { 0, 0, 0, 1, 1, 2, 0, 1, 3, 2, 4, 1, 4, 0, 8, 1 };
    f32 p[4];
    math_bezier_point4(p, control, 0.0f);
    EXPECT_EQ(std::vector<f32>(p, p + 4), std::vector<f32>({ 0, 0, 0, 1 }));
    math_bezier_point4(p, control, 1.0f);
    EXPECT_EQ(std::vector<f32>(p, p + 4), std::vector<f32>({ 4, 0, 8, 1 }));
    // The weights 1, 3, 3, 1 over 8 give x 16/8 = 2, y 12/8 = 1.5 and z 20/8 = 2.5; w stays 1
    // because the weights add up to 1.
    math_bezier_point4(p, control, 0.5f);   // (P0 + 3 P1 + 3 P2 + P3) / 8
    EXPECT_FLOAT_EQ(p[0], (0 + 3 + 9 + 4) / 8.0f);
    EXPECT_FLOAT_EQ(p[1], (0 + 6 + 6 + 0) / 8.0f);
    EXPECT_FLOAT_EQ(p[2], (0 + 0 + 12 + 8) / 8.0f);
    EXPECT_FLOAT_EQ(p[3], 1.0f);
}

// ---------------------------------------------------------------------------------------
// End to end over the stand-ins

TEST_F(SceneControl, EnterPlaysAStageAndEscReturnsThroughTheAbortPathToTheTitlesLogoWhereEnterGoesOn) {
    const u32 baseline = blocks_in_use();
    run_until_scene(scene_mode_select, 1000, baseline);
    ASSERT_EQ(g_scene, u32(scene_mode_select));
    // Gives the mode select a frame of its own before Enter is typed, since the run above stops as
    // soon as the scene is entered.
    frame();

    type_key(scan_enter);
    const std::vector<u32> to_stage = run_until_scene(scene_stage_play, 10, baseline);
    EXPECT_EQ(to_stage, std::vector<u32>({ scene_stage_play }));
    EXPECT_EQ(g_game_mode, 0u);
    for (u32 i = 0; i < 31; ++i) frame();
    EXPECT_EQ(g_scene_state, u32(stage_state_running));
    // Sixty more frames show that the running state lasts and is not merely passed through.
    for (u32 i = 0; i < 60; ++i) frame();
    EXPECT_EQ(g_scene, u32(scene_stage_play));
    EXPECT_EQ(g_scene_state, u32(stage_state_running)) << "player 0 plays";
    EXPECT_EQ(g_players[0].state, 5);
    EXPECT_EQ(g_player_count, 1);

    type_key(scan_escape);
    std::vector<u32> back;
    // Scene changes are gathered by hand with whole frames, without the heap checks of
    // run_until_scene; the list then proves that no other scene lies between stage and title.
    for (u32 i = 0; i < 10 && g_scene != scene_title; ++i) {
        const u32 before = g_scene;
        frame();
        if (g_scene != before) back.push_back(g_scene);
    }
    EXPECT_EQ(back, std::vector<u32>({ scene_title }));
    frame();   // the title's set-up takes the skip word: its logo comes at once
    EXPECT_EQ(g_title_skip, 0u);
    // The title was entered a frame ago, so a timer this high can only have been moved ahead to
    // the logo.
    EXPECT_GT(g_scene_timer, 800u);
    for (u32 i = 0; i < 40; ++i) frame();   // past the frames the title holds the keys reset
    ASSERT_EQ(g_scene, u32(scene_title));
    type_key(scan_enter);
    for (u32 i = 0; i < 10 && g_scene != scene_mode_select; ++i) frame();
    EXPECT_EQ(g_scene, u32(scene_mode_select));
    // State 9 is the state of a player who is out: the stage's player 0, in state 5 before, has
    // been put back.
    EXPECT_EQ(g_players[0].state, 9) << "nobody plays on the mode select";
}

} // namespace
