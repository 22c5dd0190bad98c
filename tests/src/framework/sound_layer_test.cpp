// The sound layer's slots, banks and stream players over a recording device, and the WAV
// reader over files made by its own writer.
#include "sound_files.h"
#include "sound_layer.h"
#include "sound_wav.h"
#include "user_data.h"

#include <gtest/gtest.h>

#include "src/framework/recording_sound_device.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Effects are played into a table of 64 slots, while music (kind 8) and voices (kind 9) go through
// stream players, and the tests drive both against a recording device. Nothing finishes by itself
// here: a test sets ended on a buffer or complete on a stream, and sound_update then acts on it.
// The fixture starts the layer with a working device. The SoundLayerStart tests do without the
// fixture because they need the start to fail or fall back, so they install and restore the device
// themselves. The SoundWav tests need no device and work on files in memory.
class SoundLayer : public ::testing::Test {
protected:
    RecordingSoundDevice device;
    const sound_device* previous = nullptr;

    void SetUp() override {
        device.folder = SoundFiles::folder();
        previous = device.install();
        sound_set_folder(device.folder.c_str());
        // The device and folder must be in place first, because sound_init opens whichever device
        // is installed. A failed start ends the test here, before its body can use the slots.
        ASSERT_EQ(sound_init(), 1u);
    }
    void TearDown() override {
        sound_term();
        sound_set_folder(nullptr);
        sound_set_device(previous);
    }
    // The slot keeps its buffer as the device's own pointer, so the cast holds only while the
    // recording device is installed. The result is good for a slot that still has its buffer.
    RecordingSoundDevice::Buffer* buffer_of(u32 slot) {
        return static_cast<RecordingSoundDevice::Buffer*>(sound_slot_state(slot).buffer);
    }
};

TEST_F(SoundLayer, TheSameOneShotOverlapsInTwoSlotsThenReusesTheFirst) {
    ASSERT_TRUE(sound_play(1, 45, 0));
    // The first sound is still playing, so the second request takes another slot and copies the
    // loaded buffer instead of reading the file again.
    ASSERT_TRUE(sound_play(1, 45, 0));
    EXPECT_EQ(sound_slots_in_use(), 2u);
    EXPECT_EQ(device.playing_paths("COMMON_045_22.WAV"), 2u);
    EXPECT_EQ(device.buffers.size(), 2u);
    EXPECT_EQ(device.calls.back(), "duplicate SND\\SE\\COMMON\\COMMON_045_22.WAV") << "the copy shares the loaded file";

    buffer_of(0)->ended = true;
    buffer_of(1)->ended = true;
    // Ended buffers are noticed only in the update. The slots then count as stopped but keep their
    // buffers, which is what lets the next request play one again without a load.
    sound_update();
    EXPECT_EQ(sound_slot_state(0).stopped, 1);
    EXPECT_EQ(sound_slot_state(1).playing, 0);

    RecordingSoundDevice::Buffer* first = buffer_of(0);
    ASSERT_TRUE(sound_play(1, 45, 0));
    EXPECT_EQ(buffer_of(0), first) << "the first slot plays its buffer again";
    EXPECT_EQ(first->plays, 2u);
    EXPECT_EQ(first->rewinds, 1u);
    EXPECT_EQ(sound_slots_in_use(), 2u);
    EXPECT_EQ(device.buffers.size(), 2u) << "nothing loaded again";
}

TEST_F(SoundLayer, LoopsStayUntilStoppedAndFreeSlotsAreTakenFirst) {
    ASSERT_TRUE(sound_play(2, 3, 1));
    // The same mark that ends a one-shot must be ignored for a loop, so the slot stays unstopped
    // through the update.
    buffer_of(0)->ended = true;
    sound_update();
    EXPECT_EQ(sound_slot_state(0).stopped, 0) << "a loop never ends by itself";
    // Slot 0 is still held by the loop, so this sound goes to slot 1. Once the loop is stopped,
    // the next sound must go back to slot 0 and not on to slot 2.
    ASSERT_TRUE(sound_play(1, 1, 0));
    sound_stop_effect(2, 3);
    EXPECT_EQ(sound_slot_state(0).in_use, 0);
    EXPECT_TRUE(device.buffers[0]->released);
    ASSERT_TRUE(sound_play(1, 2, 0));
    EXPECT_EQ(sound_slot_state(0).index, 2) << "the freed slot is the first taken";
}

TEST_F(SoundLayer, AFullTableDropsTheNewEffectUntilOneEnds) {
    // The sounds are loops with 64 different indices, so none can end or be shared and each takes
    // a slot of its own.
    for (s32 i = 0; i < 64; ++i) ASSERT_TRUE(sound_play(1, i % 73, 1)) << i;
    EXPECT_EQ(sound_slots_in_use(), 64u);
    EXPECT_FALSE(sound_play(2, 0, 0));
    sound_stop_kind(1);
    EXPECT_EQ(sound_slots_in_use(), 0u);
    // This one-shot gets slot 0 and is the device's 65th buffer, number 64, because the refused
    // request above made none.
    ASSERT_TRUE(sound_play(2, 0, 0));
    buffer_of(0)->ended = true;
    sound_update();
    // Free slots are used before the ended one-shot's slot is given up, so these 63 loops fill
    // slots 1 to 63 and slot 0 still holds buffer 64.
    for (s32 i = 0; i < 63; ++i) ASSERT_TRUE(sound_play(1, i, 1));
    EXPECT_TRUE(sound_play(2, 5, 0)) << "the ended one-shot's slot is released and taken";
    EXPECT_TRUE(device.buffers[64]->released);
}

TEST_F(SoundLayer, ABankSwitchFreesTheKindsSlotsAndReadsTheNewFolder) {
    ASSERT_TRUE(sound_play(3, 1, 1));
    EXPECT_EQ(device.calls.back(), "load SND\\SE\\STAGE1_SE\\STAGE1_SE_001_22.WAV");
    // A sound of another kind sits in slot 1 to show that the switch frees only the slots of the
    // kind whose bank changes.
    ASSERT_TRUE(sound_play(1, 1, 0));
    ASSERT_EQ(sound_kind_set_bank(3, 5), 1u);
    EXPECT_EQ(sound_slot_state(0).in_use, 0);
    EXPECT_EQ(sound_slot_state(1).in_use, 1) << "other kinds play on";
    // The index is the same as before the switch, yet the file comes from the new folder: category
    // 3 was STAGE1_SE and category 5 is STAGE3_SE.
    ASSERT_TRUE(sound_play(3, 1, 0));
    EXPECT_EQ(device.calls.back(), "load SND\\SE\\STAGE3_SE\\STAGE3_SE_001_22.WAV");
    // Kinds run from 0 to 9, so 10 and -1 lie just outside and are refused with 0.
    EXPECT_EQ(sound_kind_set_bank(10, 1), 0u);
    EXPECT_EQ(sound_kind_set_bank(-1, 1), 0u);
}

TEST_F(SoundLayer, RequestsOutsideTheirListsPlayNothing) {
    struct Case {
        s32 kind;
        s32 index;
        bool valid;
    };
    // Most pairs stand on either side of a list's end: kind 8 holds indices 0 to 33, kind 9 holds
    // 0 to 1276 and kind 1 holds 0 to 72. Kind 5 refuses even index 0.
    const Case cases[] = {
        { 8, 33, true }, { 8, 34, false }, { 9, 1276, true }, { 9, 1277, false }, { 1, 72, true }, { 1, 73, false },
        { 0, 1, true },  { 0, 2, false },  { 5, 0, false },   { -1, 0, false },   { 10, 0, false }, { 4, 38, true },
        { 4, 39, false }, { 1, -1, false },
    };
    for (const Case& c : cases) EXPECT_EQ(sound_request_valid(c.kind, c.index), c.valid) << c.kind << "," << c.index;
    const size_t calls = device.calls.size();
    sound_stream_play(8, 34, 1);
    EXPECT_FALSE(sound_play(1, 73, 0));
    EXPECT_EQ(device.calls.size(), calls) << "refused without touching the device";
}

TEST_F(SoundLayer, AMissingFileLeavesTheSlotFree) {
    // With the folder changed after the start, the device is fine and only the file is absent. The
    // failed load must not leave a slot taken or a stream marked as playing.
    sound_set_folder("MISSING");
    EXPECT_FALSE(sound_play(1, 3, 0));
    EXPECT_EQ(sound_slots_in_use(), 0u);
    sound_stream_play(8, 3, 1);
    EXPECT_EQ(sound_is_stream_playing(8), 0u);
}

TEST_F(SoundLayer, PauseStopsWhatPlaysAndPlaysItOnWithItsLoop) {
    // One loop and one one-shot are paused together, since resuming has to start each buffer again
    // with its own loop setting.
    ASSERT_TRUE(sound_play(1, 3, 1));
    ASSERT_TRUE(sound_play(1, 4, 0));
    sound_stream_play(8, 2, 1);
    sound_pause_all(1);
    EXPECT_FALSE(device.buffers[0]->playing);
    EXPECT_FALSE(device.buffers[1]->playing);
    // State 1 is paused, as distinct from 0 for stopped, so the stream can go on from where it
    // was.
    EXPECT_EQ(device.last_stream()->state, 1u);
    sound_pause_all(0);
    EXPECT_TRUE(device.buffers[0]->playing);
    EXPECT_TRUE(device.buffers[0]->looping);
    EXPECT_FALSE(device.buffers[1]->looping);
    EXPECT_EQ(device.last_stream()->state, 2u);
}

TEST_F(SoundLayer, MusicLoopsOrStopsAtItsEnd) {
    sound_stream_play(8, 5, 0);
    RecordingSoundDevice::Stream* once = device.last_stream();
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->path, "SND\\BGM\\BGM_05.WMA");
    EXPECT_EQ(sound_is_stream_playing(8), 1u);
    once->complete = true;
    sound_update();
    EXPECT_EQ(sound_is_stream_playing(8), 0u) << "played once: stopped and rewound";

    // The player for kind 8 holds one stream at a time, so a new request releases the old one even
    // though that had already stopped.
    sound_stream_play(8, 6, 1);
    EXPECT_TRUE(once->released) << "a new request reopens the player";
    RecordingSoundDevice::Stream* looped = device.last_stream();
    looped->complete = true;
    sound_update();
    EXPECT_EQ(sound_is_stream_playing(8), 1u);
    EXPECT_EQ(looped->runs, 2u);
    sound_stream_stop(8);
    EXPECT_EQ(sound_is_stream_playing(8), 0u);

    sound_stream_play(9, 1200, 0);
    EXPECT_EQ(device.last_stream()->path, "SND\\VOICE\\V12\\V1200.WAV");
    // Kind 3 is an effect kind. The last stream is still the voice, which shows that the request
    // opened nothing.
    sound_stream_play(3, 1, 0);
    EXPECT_EQ(device.last_stream()->path, "SND\\VOICE\\V12\\V1200.WAV") << "kinds other than 8 and 9 have no player";
}

TEST_F(SoundLayer, TheSpeakerFollowsTheSettingAndGoesBackAtTheEnd) {
    EXPECT_EQ(device.speaker, sound_speaker_stereo);
    g_user_data[user_data_sound_output] = 1;
    sound_apply_speaker_setting();
    EXPECT_EQ(device.speaker, sound_speaker_mono);
    g_user_data[user_data_sound_output] = 0;
    sound_apply_speaker_setting();
    EXPECT_EQ(device.speaker, sound_speaker_stereo);
    ASSERT_TRUE(sound_play(1, 1, 1));
    // TearDown calls sound_term again after this, so the layer has to bear being ended twice.
    sound_term();
    EXPECT_EQ(device.speaker, 0x10u) << "the configuration found at start";
    EXPECT_TRUE(device.buffers[0]->released);
    EXPECT_EQ(device.calls.back(), "end");
}

TEST(SoundLayerStart, WithoutAnEffectDeviceStreamsStillPlay) {
    RecordingSoundDevice device;
    // The effect device fails to open, yet the folder is still set, because the stream players
    // work without that device and need their files.
    device.open_ok = false;
    device.folder = SoundFiles::folder();
    const sound_device* previous = device.install();
    sound_set_folder(device.folder.c_str());
    EXPECT_EQ(sound_init(), 0u);
    EXPECT_FALSE(sound_play(1, 1, 0));
    sound_stream_play(8, 1, 1);
    EXPECT_EQ(sound_is_stream_playing(8), 1u);
    // The device is a local of this test, so the layer must be ended and the previous device put
    // back before it goes out of scope.
    sound_term();
    sound_set_folder(nullptr);
    sound_set_device(previous);
}

// The manager's creation: device on the window, speakers, primary buffer; every failure leaves
// the device closed and the speaker configuration the system had.
TEST(SoundLayerStart, TheManagerOpensInOrderAndAFailureLeavesTheSystemAsItWas) {
    struct Case {
        const char* name;
        bool open_ok, stereo_fails, mono_fails, primary_ok;
        bool created;
        u32 speaker_after;
        std::vector<std::string> calls;
    };
    // In the call strings 4 is stereo, 1 is mono and 16 is 0x10, the configuration found at the
    // start. A failure after the speakers were tried puts 16 back before closing. When the open
    // itself fails there is nothing to undo, so the list stops at "open".
    const Case cases[] = {
        { "all there", true, false, false, true, true, sound_speaker_stereo, { "open", "speaker 4", "primary" } },
        { "mono only", true, true, false, true, true, sound_speaker_mono, { "open", "speaker 4", "speaker 1", "primary" } },
        { "no device", false, false, false, true, false, 0x10, { "open" } },
        { "no speakers", true, true, true, true, false, 0x10, { "open", "speaker 4", "speaker 1", "speaker 16", "close" } },
        { "no primary buffer", true, false, false, false, false, 0x10,
          { "open", "speaker 4", "primary", "speaker 16", "close" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSoundDevice device;
        device.open_ok = c.open_ok;
        device.stereo_fails = c.stereo_fails;
        device.mono_fails = c.mono_fails;
        device.primary_ok = c.primary_ok;
        int window = 0;
        const sound_device* previous = device.install();
        // The manager starts out marked as open, so the failing cases pass only if the creation
        // clears the mark.
        sound_manager manager{ 0, true };
        EXPECT_EQ(sound_manager_create(&manager, &window), c.created);
        EXPECT_EQ(manager.open, c.created);
        EXPECT_EQ(device.opened_on, &window);
        EXPECT_EQ(device.speaker, c.speaker_after);
        // Comparing the whole list also fixes the order and rules out extra calls, such as a close
        // after a successful creation.
        EXPECT_EQ(device.calls, c.calls);
        if (c.created) {
            EXPECT_EQ(manager.saved_speaker_config, 0x10u);
        }
        sound_set_device(previous);
    }
}

TEST(SoundLayerStart, StartingMakesTheManagerOnTheMainWindow) {
    RecordingSoundDevice device;
    int window = 0;
    device.window = &window;
    // The device opens but the primary buffer fails, so the manager is closed within sound_init.
    // The sound_term below must not close it a second time.
    device.primary_ok = false;
    const sound_device* previous = device.install();
    EXPECT_EQ(sound_init(), 0u) << "no primary buffer: no effects";
    EXPECT_EQ(device.opened_on, &window);
    EXPECT_FALSE(sound_play(1, 1, 0));
    sound_term();
    EXPECT_EQ(device.speaker, 0x10u);
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "close"), 1) << "closed once, at the failure";
    sound_set_device(previous);
}

TEST(SoundLayerStart, StereoRefusedFallsBackToMono) {
    RecordingSoundDevice device;
    device.stereo_fails = true;
    const sound_device* previous = device.install();
    // Mono is a full success: sound_init still returns 1, and only the speaker setting tells the
    // two outcomes apart.
    EXPECT_EQ(sound_init(), 1u);
    EXPECT_EQ(device.speaker, sound_speaker_mono);
    sound_term();
    sound_set_device(previous);
}

// ---------------------------------------------------------------------------------------
// WAV files

std::vector<u8> wav(u16 channels, u32 rate, u16 bits, u32 data_size) {
    // The sample value is mere filler, as the parser tests check the header fields and chunk
    // bounds and not the sound.
    std::vector<u8> samples(data_size, 0x11);
    std::vector<u8> file(sound_wav_file_size(data_size));
    sound_wav_write(file.data(), channels, rate, bits, samples.data(), data_size);
    return file;
}

// Overwrites four bytes in the machine's byte order, which matches WAV on a little-endian machine.
// The caller must keep at + 4 within the file, since nothing is checked here.
void put32(std::vector<u8>& f, u32 at, u32 v) { std::memcpy(f.data() + at, &v, 4); }

TEST(SoundWav, AWrittenPcmFileReadsBack) {
    const std::vector<u8> f = wav(2, 22050, 16, 400);
    sound_wav w{};
    ASSERT_EQ(sound_wav_parse(f.data(), static_cast<u32>(f.size()), &w), sound_wav_ok);
    EXPECT_EQ(w.format.channels, 2);
    EXPECT_EQ(w.format.samples_per_second, 22050u);
    // The block size is channels times bytes per sample: 2 * 16 / 8 = 4. The data begins at 44,
    // after 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header.
    EXPECT_EQ(w.format.block_align, 4);
    EXPECT_EQ(w.data_offset, 44u);
    EXPECT_EQ(w.data_size, 400u);
}

TEST(SoundWav, MalformedFilesAreRefused) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<u8>&);
        sound_wav_result expected;
    };
    // The undamaged file has 444 bytes, with the RIFF size at 4, the format chunk size at 16, the
    // tag at 20, channels at 22, block size at 32, bits at 34 and the data size at 40. A data size
    // of 401 ends at 445, one byte too far. With 0xFFFFFFF0, 44 plus the size wraps to 28 in 32
    // bits, which would look as if it fitted, so a plain sum is no proper check.
    const Case cases[] = {
        { "not RIFF", [](std::vector<u8>& f) { f[0] = 'X'; }, sound_wav_not_riff },
        { "not WAVE", [](std::vector<u8>& f) { f[8] = 'X'; }, sound_wav_not_riff },
        { "too short", [](std::vector<u8>& f) { f.resize(11); }, sound_wav_not_riff },
        { "RIFF size past the file", [](std::vector<u8>& f) { put32(f, 4, 10000); }, sound_wav_bad_chunk },
        { "data past the RIFF chunk", [](std::vector<u8>& f) { put32(f, 40, 401); }, sound_wav_bad_chunk },
        { "data size wraps", [](std::vector<u8>& f) { put32(f, 40, 0xFFFFFFF0u); }, sound_wav_bad_chunk },
        { "format chunk of 14 bytes", [](std::vector<u8>& f) { put32(f, 16, 14); }, sound_wav_no_format },
        { "format past the end", [](std::vector<u8>& f) { put32(f, 16, 0x7FFFFFFF); }, sound_wav_bad_chunk },
        { "ADPCM", [](std::vector<u8>& f) { f[20] = 2; }, sound_wav_not_pcm },
        { "no channels", [](std::vector<u8>& f) { f[22] = 0; }, sound_wav_not_pcm },
        { "12 bits", [](std::vector<u8>& f) { f[34] = 12; }, sound_wav_not_pcm },
        { "block size lies", [](std::vector<u8>& f) { f[32] = 3; }, sound_wav_not_pcm },
        { "empty data", [](std::vector<u8>& f) { put32(f, 40, 0); put32(f, 4, 36); f.resize(44); }, sound_wav_no_data },
        { "data before format", [](std::vector<u8>& f) { std::memcpy(f.data() + 12, "junk", 4); }, sound_wav_no_format },
        { "no data chunk", [](std::vector<u8>& f) { std::memcpy(f.data() + 36, "list", 4); }, sound_wav_no_data },
    };
    for (const Case& c : cases) {
        // Every case damages a fresh file, so the result comes from one fault and not from those
        // before it.
        std::vector<u8> f = wav(1, 22050, 16, 400);
        c.damage(f);
        // Exactly the bytes there are, so the sanitizers see any read past them.
        std::vector<u8> exact(f.begin(), f.end());
        // The output pointer may be null when only the verdict is wanted.
        EXPECT_EQ(sound_wav_parse(exact.data(), static_cast<u32>(exact.size()), nullptr), c.expected) << c.name;
    }
}

TEST(SoundWav, OtherChunksAreSkippedWithTheirPadding) {
    const std::vector<u8> plain = wav(1, 11025, 8, 5);
    // The first 36 bytes are the RIFF header and the format chunk, so the extra chunk lands
    // between the format and the data.
    std::vector<u8> f(plain.begin(), plain.begin() + 36);
    const u8 extra[] = { 'L', 'I', 'S', 'T', 3, 0, 0, 0, 1, 2, 3, 0 };   // odd size, one pad byte
    f.insert(f.end(), extra, extra + sizeof extra);
    f.insert(f.end(), plain.begin() + 36, plain.end());
    // The RIFF size has to grow by the 12 inserted bytes, or the data chunk would run past it and
    // be refused.
    put32(f, 4, static_cast<u32>(f.size() - 8));
    sound_wav w{};
    ASSERT_EQ(sound_wav_parse(f.data(), static_cast<u32>(f.size()), &w), sound_wav_ok);
    // The extra chunk takes 8 bytes of header, 3 of content and 1 of padding. Without the pad byte
    // the parser would look for the data chunk at 47 instead of 48 and miss it.
    EXPECT_EQ(w.data_offset, 44u + 12u);
    EXPECT_EQ(w.data_size, 5u);
}

} // namespace
