// Sound cues as a table: each cue, in its scene and mode, against what reaches a recording
// sound device (the files loaded and how they play, the streams opened and stopped).
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "sound_cues.h"
#include "sound_layer.h"
#include "save_files.h"
#include "user_data.h"

#include <gtest/gtest.h>

#include "src/framework/recording_sound_device.h"

#include <string>
#include <vector>

namespace {

// Cues go in through sound_play_cue, and the tests judge them by what the recording device holds
// afterwards: its call strings, effect buffers and music or voice streams. The scene, game mode,
// stage, area and input method are globals that change what a cue means, so SetUp puts them at a
// known start and a test changes what it needs. The device must be installed before
// sound_cue_init, and TearDown ends the sound layer before the previous device goes back. Stream
// states read here as 0 stopped and 2 playing.
class SoundCues : public ::testing::Test {
protected:
    RecordingSoundDevice device;
    const sound_device* previous = nullptr;

    void SetUp() override {
        device.folder = SoundFiles::folder();
        previous = device.install();
        sound_set_folder(device.folder.c_str());
        g_scene = 3;
        g_game_mode = 0;
        g_stage = 0;
        g_area = 0;
        g_user_data[user_data_input_method] = 0;
        sound_cue_init();
        // Calls made while the layer starts are dropped, so an empty list later means that the cue
        // itself reached nothing.
        device.calls.clear();
    }
    void TearDown() override {
        // The layer has to end while the recording device is still installed, because its slots
        // and streams belong to that device.
        sound_term();
        sound_set_folder(nullptr);
        sound_set_device(previous);
        g_scene = 0;
    }
    // The last file the device was asked to load or stream, and whether an effect loops.
    std::string last_call() const { return device.calls.empty() ? "" : device.calls.back(); }
};

TEST_F(SoundCues, EffectCuesPlayTheirKindsFile) {
    struct Case {
        u32 scene;
        u32 mode;
        u32 cue;
        const char* call;   // "" nothing reaches the device
        bool loop;
    };
    // The same cue can give different files: 0x1DA9 in mode 7 plays COMMON_066 in scene 6 but
    // COMMON_061 in scene 3, which is the shift of 5 confined to stage play.
    const Case cases[] = {
        { 3, 0, 0x21A9, "load SND\\SE\\START_COIN\\START_COIN_000_22.WAV", false },
        { 3, 0, 0x3416A9, "load SND\\SE\\COMMON\\COMMON_045_22.WAV", false },      // never looped
        { 3, 0, 0x34A9, "load SND\\SE\\COMMON\\COMMON_071_22.WAV", true },         // a loop's start
        { 3, 0, 0x5517A9, "load SND\\SE\\QV_SE\\QV_SE_051_22.WAV", false },
        { 3, 0, 0x18A9, "load SND\\SE\\STAGE1_SE\\STAGE1_SE_000_22.WAV", false },  // kind 3: the stage's bank
        { 3, 0, 0x2225A9, "load SND\\SE\\STAGE6_SE\\STAGE6_SE_021_22.WAV", false },   // played as kind 4
        { 6, 7, 0x1DA9, "load SND\\SE\\COMMON\\COMMON_066_22.WAV", false },        // mode 7 in stage play: + 5
        { 3, 7, 0x1DA9, "load SND\\SE\\COMMON\\COMMON_061_22.WAV", false },
        { 3, 0, 0x818A9, "", false },                                              // index -1
        { 3, 0, 0x12345, "", false },                                              // no row
        { 3, 0, 0, "", false },
        { 3, 0, 0x30000001, "", false },                                           // kind 3: ignored
    };
    for (const Case& c : cases) {
        g_scene = c.scene;
        g_game_mode = c.mode;
        // Without this, a silent case would find the call of the case before it and fail its
        // comparison with the empty string.
        device.calls.clear();
        sound_play_cue(c.cue);
        EXPECT_EQ(last_call(), c.call) << std::hex << c.cue;
        if (c.call[0]) {
            // The newest buffer is the cue's own, since the check above has just shown that the
            // last call was its load.
            EXPECT_EQ(device.buffers.back()->looping, c.loop) << std::hex << c.cue;
        }
        // Sounds are stopped between cases so that one case, above all the loop of 0x34A9, does
        // not play on into the next.
        sound_stop_kind(0);
        sound_stop_effects();
        sound_stop_kind(4);
    }
}

TEST_F(SoundCues, ALoopEndsByItsStopCue) {
    sound_play_cue(0x34A9);
    ASSERT_EQ(device.playing_paths("COMMON_071"), 1u);
    sound_play_cue(0x134A9);
    EXPECT_EQ(device.playing_paths("COMMON_071"), 0u);
    // The call count is taken after the first stop, so a repeated stop that touched the device at
    // all would show as a difference.
    const size_t calls = device.calls.size();
    sound_play_cue(0x134A9);
    EXPECT_EQ(device.calls.size(), calls) << "a second stop does nothing";

    // Kind 3 has no fixed folder, so its bank must be selected before the cue. SetUp's mode 0 and
    // stage 0 give STAGE1_SE.
    sound_select_stage_bank();   // stage 0: STAGE1_SE
    sound_play_cue(0x2130A9);
    ASSERT_EQ(device.playing_paths("STAGE1_SE_021"), 1u);
    EXPECT_TRUE(device.buffers.back()->looping);
    sound_play_cue(0x3030A9);    // a kind-255 row: stops the loop, plays nothing
    EXPECT_EQ(device.playing_paths("STAGE1_SE_021"), 0u);
}

TEST_F(SoundCues, MusicCuesPlayTheirTrackOnceOrLooped) {
    struct Case {
        u32 cue;
        const char* path;
        u32 runs_after_end;   // 2: looped, 1: played once
    };
    const Case cases[] = {
        { 0x10000008, "SND\\BGM\\BGM_12.WMA", 1 },
        { 0x10000028, "SND\\BGM\\BGM_00.WMA", 2 },
        { 0x10000000, "SND\\BGM\\BGM_05.WMA", 2 },
        { 0x10000025, "SND\\BGM\\BGM_18.WMA", 1 },
    };
    for (const Case& c : cases) {
        sound_play_cue(c.cue);
        RecordingSoundDevice::Stream* s = device.last_stream();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->path, c.path);
        EXPECT_EQ(sound_current_music_cue(), c.cue);
        // Marking the stream complete plays the part of the track reaching its end. The next
        // sound_update then either starts it again, taking runs from 1 to 2, or leaves runs at 1.
        s->complete = true;
        sound_update();
        EXPECT_EQ(s->runs, c.runs_after_end) << std::hex << c.cue;
    }
    // A refused cue is recognised by the stream count standing still. The row is the low part of
    // the cue: 0x34 is 52, the first value past rows 0 to 51.
    const size_t streams = device.streams.size();
    sound_play_cue(0x10000002);   // a row of -1
    sound_play_cue(0x10000034);   // past the 52 rows
    sound_play_cue(0x10000FFF);
    EXPECT_EQ(device.streams.size(), streams);
    // This command stops the music and also clears the current cue, unlike the stop-all effect cue
    // tested further down.
    sound_play_cue(0x80000000);
    EXPECT_EQ(sound_current_music_cue(), 0u);
    EXPECT_EQ(device.last_stream()->state, 0u);
}

TEST_F(SoundCues, VoiceCuesTakeTheirColumnAndStayInTheTable) {
    // Row 5 is V0005 in game mode 0 and V0825 in mode 7. The folder is the file number divided by
    // 100, so 825 lies in V08.
    sound_play_cue(0x20000005);
    EXPECT_EQ(device.last_stream()->path, "SND\\VOICE\\V00\\V0005.WAV");
    g_game_mode = 7;
    sound_play_cue(0x20000005);
    EXPECT_EQ(device.last_stream()->path, "SND\\VOICE\\V08\\V0825.WAV") << "game mode 7's take";
    g_game_mode = 0;
    const size_t streams = device.streams.size();
    // 0x333 is 819, the last row, and 0x334 is 820, so these two cues check both sides of the
    // table's end.
    sound_play_cue(0x20000333);   // row 819: silent
    sound_play_cue(0x20000334);   // row 820: past the table
    sound_play_cue(0x20000FFF);
    EXPECT_EQ(device.streams.size(), streams);
}

TEST_F(SoundCues, StopCommandsAndTheStopAllEffect) {
    sound_play_cue(0x10000028);
    sound_play_cue(0x20000001);
    sound_play_cue(0x34A9);
    // Streams are recorded in the order they were opened: the music cue came first and the voice
    // cue second.
    RecordingSoundDevice::Stream* music = device.streams[0];
    RecordingSoundDevice::Stream* voice = device.streams[1];
    // Stopping the voice must leave the music running, hence the check for state 2 beside the one
    // for state 0.
    sound_play_cue(0x80000002);
    EXPECT_EQ(voice->state, 0u);
    EXPECT_EQ(music->state, 2u);
    sound_play_cue(0x80000001);
    EXPECT_EQ(device.playing_paths("COMMON"), 0u);
    // The voice was stopped above, so it is started again to give the stop-all effect both a music
    // and a voice stream to end.
    sound_play_cue(0x20000001);
    sound_play_cue(0x100A0);
    EXPECT_EQ(music->state, 0u);
    EXPECT_EQ(device.last_stream()->state, 0u);
    EXPECT_EQ(sound_current_music_cue(), 0x10000028u) << "the stop-all effect keeps the current music cue";
    sound_stop_all();
    EXPECT_EQ(sound_current_music_cue(), 0u);
}

TEST_F(SoundCues, KanaKeyLessonsSubstituteTheirVoices) {
    // The substitution is shown with scene 6, game mode 2 and input method 1 together. The later
    // steps undo the input method and then the scene, and each time the cue keeps its own voice:
    // 0x74 is 116, so V0116, where the substitute 0x60 is 96, so V0096.
    g_scene = 6;
    g_game_mode = 2;
    g_user_data[user_data_input_method] = 1;
    sound_play_cue(0x20000074);
    EXPECT_EQ(device.last_stream()->path, "SND\\VOICE\\V00\\V0096.WAV") << "0x20000074 becomes 0x20000060";
    g_user_data[user_data_input_method] = 0;
    sound_play_cue(0x20000074);
    EXPECT_EQ(device.last_stream()->path, "SND\\VOICE\\V01\\V0116.WAV");
    g_user_data[user_data_input_method] = 1;
    g_scene = 3;
    sound_play_cue(0x20000074);
    EXPECT_EQ(device.last_stream()->path, "SND\\VOICE\\V01\\V0116.WAV") << "only in stage play";
}

TEST_F(SoundCues, StageBanksByModeStageAndArea) {
    struct Case {
        u32 mode;
        u32 stage;
        u16 area;
        s8 lesson;
        s32 category;
    };
    // Some rows differ in a single input to show that it counts. In mode 10 at stage 16, area 15
    // gives category 3 and area 4 gives 9; in mode 2 at stage 8, lessons 14, 6 and -1 give 1, 0
    // and 3.
    const Case cases[] = {
        { 0, 0, 0, 0, 3 },   { 0, 5, 0, 0, 8 },   { 0, 9, 0, 0, 3 },   { 0, 16, 0, 0, 9 },  { 0, 19, 0, 0, 0 },
        { 0, 20, 0, 0, 3 },  { 10, 16, 15, 0, 3 }, { 10, 16, 4, 0, 9 }, { 2, 8, 0, 14, 1 },  { 2, 8, 0, 6, 0 },
        { 2, 8, 0, -1, 3 },  { 3, 7, 0, 0, 3 },
        // Game mode 3 by the drill of the area, its row in the drill table: area 17 plays drill 7,
        // whose bank is category 4; area 15 drill 4 (category 3); the menu (area 0) none.
        { 3, 7, 17, 0, 4 },  { 3, 7, 15, 0, 3 }, { 3, 7, 25, 0, 3 },
    };
    for (const Case& c : cases) {
        g_game_mode = c.mode;
        g_stage = c.stage;
        g_area = c.area;
        g_lesson_mode = c.lesson;
        sound_select_stage_bank();
        EXPECT_EQ(sound_kind_category(3), c.category) << c.mode << " " << c.stage << " " << c.area << " " << int(c.lesson);
    }
    // The explicit selection ends with kind 3 on category 3 for -1 and on category 4 for 3. The
    // second call shows the change, as the last table row had already left category 3.
    sound_select_bank(4, -1);
    EXPECT_EQ(sound_kind_category(3), 3);
    sound_select_bank(4, 3);
    EXPECT_EQ(sound_kind_category(3), 4);
}

TEST(AppSystemDate, IsTheSevenByteRecordOfTheUtcClock) {
    const save_date when = { 2031, 12, 24, 23, 59, 58 };
    // A fixed date takes the place of the clock, so the expected bytes can be written out.
    save_files_set_date_for_test(&when);
    u8 date[7] = {};
    EXPECT_EQ(app_get_system_date(date), 1u);
    // The year takes two bytes, low byte first: 2031 is 0x07EF, stored as 0xEF, 0x07. Month, day,
    // hour, minute and second follow in one byte each.
    const u8 expected[7] = { 0xEF, 0x07, 12, 24, 23, 59, 58 };
    for (u32 i = 0; i < 7; ++i) EXPECT_EQ(date[i], expected[i]) << i;
    save_files_set_date_for_test(nullptr);
}

} // namespace
