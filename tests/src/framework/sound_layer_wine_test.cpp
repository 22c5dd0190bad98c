// The sound layer on the real devices under Wine: DirectSound effects from WAV files the test
// writes, and the data pack's WMA music through DirectShow.
#include "sound_files.h"
#include "sound_layer.h"
#include "sound_wav.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the sound layer's public calls against real devices and reads its slot records and stream
// position back. The fixture writes small WAV files under a temporary folder, picks the platform
// device and that folder, then initialises the layer; its tests play effects and let real time
// pass between sound_update calls. The music test stands outside the fixture, so it does its own
// setup and shutdown.
void write_file(const fs::path& path, const std::vector<u8>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A quarter of a second of a 440 Hz tone, 22,050 Hz mono.
std::vector<u8> tone_wav() {
    // Integer division comes first: 22050 / 4 is 5512 samples, and two bytes each make 11024, so
    // the buffer always holds whole samples.
    std::vector<u8> samples(22050 / 4 * 2);
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        const auto v = static_cast<s16>(8000.0 * std::sin(6.2831853 * 440.0 * static_cast<double>(i) / 22050.0));
        // WAV stores 16-bit samples low byte first: -2 (0xFFFE) becomes FE, then FF.
        samples[2 * i] = static_cast<u8>(v & 0xFF);
        samples[2 * i + 1] = static_cast<u8>((v >> 8) & 0xFF);
    }
    std::vector<u8> file(sound_wav_file_size(static_cast<u32>(samples.size())));
    sound_wav_write(file.data(), 1, 22050, 16, samples.data(), static_cast<u32>(samples.size()));
    return file;
}

fs::path effect_path(const fs::path& folder, u32 category, u32 index) {
    char name[sound_name_size];
    EXPECT_EQ(sound_effect_name(category, index, name, sizeof name), 1u);
    // Joining a path that starts with a separator would discard the folder's own directories, so
    // the name's first character is skipped.
    std::string relative = name + 1;   // without the leading backslash
    return folder / relative;
}

class SoundLayerWine : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        folder = fs::temp_directory_path() / "wq_sound_layer";
        fs::remove_all(folder);
        write_file(effect_path(folder, 0, 45), tone_wav());
        write_file(effect_path(folder, 3, 0), tone_wav());
        // A RIFF size of 4 covers just the WAVE tag: the header is well formed, but no format or
        // data chunk follows.
        write_file(effect_path(folder, 0, 46), { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E' });
        sound_set_device(sound_platform_device());
        sound_set_folder(folder.string().c_str());
        ASSERT_EQ(sound_init(), 1u) << "DirectSound under the rig's null ALSA device";
    }
    void TearDown() override {
        sound_term();
        sound_set_folder(nullptr);
        // The error_code overload does not throw, so a file that cannot be deleted does not fail
        // the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Frames of the game until the condition holds or three seconds pass.
    template <class F>
    bool update_until(F done) {
        // 300 rounds of at least 10 ms each give the three seconds.
        for (u32 i = 0; i < 300; ++i) {
            sound_update();
            if (done()) return true;
            Sleep(10);
        }
        return false;
    }
};

TEST_F(SoundLayerWine, TwoCopiesOverlapThenTheFirstSlotIsReused) {
    ASSERT_TRUE(sound_play(1, 45, 0));
    ASSERT_TRUE(sound_play(1, 45, 0));
    EXPECT_EQ(sound_slots_in_use(), 2u);
    EXPECT_EQ(sound_slot_state(0).playing, 1);
    EXPECT_EQ(sound_slot_state(1).playing, 1);
    EXPECT_NE(sound_slot_state(0).buffer, sound_slot_state(1).buffer);
    ASSERT_TRUE(update_until([] { return sound_slot_state(0).stopped && sound_slot_state(1).stopped; }))
        << "both quarter-second copies end";
    // A finished slot keeps its buffer and still counts as in use, so the third play restarts slot
    // 0 and the count stays at 2.
    void* first = sound_slot_state(0).buffer;
    ASSERT_TRUE(sound_play(1, 45, 0));
    EXPECT_EQ(sound_slot_state(0).buffer, first);
    EXPECT_EQ(sound_slot_state(0).playing, 1);
    EXPECT_EQ(sound_slots_in_use(), 2u);
}

TEST_F(SoundLayerWine, ABankSwitchFreesTheKindsSlots) {
    // The last argument asks for a loop: slot 0 repeats, while slot 1 below plays once.
    ASSERT_TRUE(sound_play(3, 0, 1));
    ASSERT_TRUE(sound_play(1, 45, 0));
    for (u32 i = 0; i < 50; ++i) {   // past the tone's length
        sound_update();
        Sleep(10);
    }
    EXPECT_EQ(sound_slot_state(0).stopped, 0) << "the loop plays on";
    EXPECT_EQ(sound_kind_set_bank(3, 5), 1u);
    EXPECT_EQ(sound_slot_state(0).in_use, 0);
    // Slot 1 belongs to kind 1, so switching kind 3's bank leaves it alone, even though its tone
    // has ended.
    EXPECT_EQ(sound_slot_state(1).in_use, 1);
    EXPECT_FALSE(sound_play(3, 0, 0)) << "STAGE3_SE has no files here";
}

TEST_F(SoundLayerWine, AMalformedOrMissingWavIsRefused) {
    EXPECT_FALSE(sound_play(1, 46, 0));
    // Index 47 is never written by SetUp, so this is the missing file; 46 is the header without
    // chunks.
    EXPECT_FALSE(sound_play(1, 47, 0));
    EXPECT_EQ(sound_slots_in_use(), 0u);
}

TEST(SoundLayerWineMusic, TheDataPacksMusicPlaysAdvancesAndStops) {
    sound_set_device(sound_platform_device());
    sound_set_folder(nullptr);   // the SOUND folder beside the program, where the data pack lies
    sound_init();
    sound_stream_play(sound_kind_music, 0, 0);
    ASSERT_EQ(sound_is_stream_playing(sound_kind_music), 1u) << "the data pack's SOUND\\BGM\\BGM_00.WMA (make_data_pack)";
    const f64 start = sound_stream_position(sound_kind_music);
    // At least one second passes; asking for only 0.3 of progress leaves room for a slow start.
    for (u32 i = 0; i < 100; ++i) {
        sound_update();
        Sleep(10);
    }
    const f64 later = sound_stream_position(sound_kind_music);
    EXPECT_GT(later, start + 0.3) << "the position tracks the clock";
    sound_stream_stop(sound_kind_music);
    EXPECT_EQ(sound_is_stream_playing(sound_kind_music), 0u);
    EXPECT_LT(sound_stream_position(sound_kind_music), 0.1) << "stopped and rewound";
    sound_term();
}

} // namespace
