// The sound library through its DLL under Wine (ALSA's null device): the system, banks
// from kernel files (host and virtual paths) and memory, sounds on pooled voices with their
// parameters and play flags, streaming through the notification thread and the workers,
// and a clean shutdown.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../../tools/fixtures/srb0_writer.h"
#include "wq_kernel.h"
#include "wq_sound.h"

namespace {

constexpr u32 kVoices = 4;

std::vector<u8> tone(u32 frames, u32 channels, u32 period) {
    std::vector<u8> data(frames * channels * 2);
    for (u32 i = 0; i < frames * channels; ++i) {
        const s16 v = static_cast<s16>(8000.0 * std::sin(6.2831853 * (i / channels) / period));
        std::memcpy(data.data() + i * 2, &v, 2);
    }
    return data;
}

// Runs the frame update until the condition holds or the time is up.
bool updateUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return false;
        EXPECT_EQ(wqSndUpdate(), 0);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    }
    return true;
}

std::string writeFile(const std::vector<u8>& bytes, const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// Waves: 0 a short mono tone (0.25 s), 1 a stereo looped tone, 2 VAG data; segments: 0 all of
// wave 0, 1 its second half, 2 wave 1, 3 the VAG wave.
std::vector<u8> testBank() {
    return srb0Write({{kFormatPcm, 0, 22050, 16, tone(5512, 1, 50)},
                      {kFormatPcm, kWaveStereo | kWaveLoop, 22050, 16, tone(4410, 2, 40)},
                      {kFormatVag, 0, 22050, 4, std::vector<u8>(512, 0)}},
                     {{0, 0, 11024}, {0, 5512, 5512}, {1, 0, 17640}, {2, 0, 512}});
}

// Before the kernel has a main window there is nothing to bind DirectSound to: the start
// fails with its code, the library stays uninitialised and its update does nothing.
TEST(SoundWithoutWindow, InitialiseFailsCleanly) {
    ASSERT_EQ(wqGetMainWindow(), nullptr);
    EXPECT_EQ(wqSndInitialize(24, 1), WQ_SND_NO_VOICE);
    EXPECT_EQ(wqSndUpdate(), 0);
    wqSndTerminate();
}

// A module beside the library named *.hso but without "CreatePlugin" is loaded by its full
// path and freed at once; so is the test plug-in, whose CreatePlugin declines unless asked.
TEST(SoundPlugins, ModuleWithoutCreatePluginIsFreed) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe);
    folder.resize(folder.find_last_of('\\') + 1);
    const std::string fake = folder + "wq_not_a_plugin.hso";
    ASSERT_TRUE(CopyFileA((folder + "WQL-Peripheral-2.2.dll").c_str(), fake.c_str(), FALSE));
    ASSERT_EQ(wqInitializeEx(0x2000000, 4096), 0);
    KernelWindow* window = wqCreateMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(wqSndInitialize(24, 1), 0);
    EXPECT_EQ(GetModuleHandleA("wq_not_a_plugin.hso"), nullptr);
    EXPECT_EQ(GetModuleHandleA("wqtest.hso"), nullptr);
    wqSndTerminate();
    wqReleaseWindow(window);
    wqTerminate();
    DeleteFileA(fake.c_str());
}

class SoundSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(wqInitializeEx(0x2000000, 4096), 0);
        window_ = wqCreateMainWindow();
        ASSERT_NE(window_, nullptr);
        // The game's calls: before initialising, the update does nothing.
        EXPECT_EQ(wqSndUpdate(), 0);
        ASSERT_EQ(wqSndInitialize(24, 1), 0) << "DirectSound did not open under the rig";
        ASSERT_EQ(wqInitializeSoundPlayer(kVoices, 0, 0), 0);
        ASSERT_EQ(wqInitializeSoundResource(4), 0);
        bank_ = testBank();
        path_ = writeFile(bank_, "wq_sound_wine_test.srb");
    }
    static void TearDownTestSuite() {
        wqSndTerminate();
        std::remove(path_.c_str());
        wqReleaseWindow(window_);
        wqTerminate();
    }
    static inline KernelWindow* window_ = nullptr;
    static inline std::vector<u8> bank_;
    static inline std::string path_;
};

TEST_F(SoundSystemTest, VersionMixerVolumeAndSpeaker) {
    int minor = 0;
    wqGetSoundLibraryVersion(nullptr, &minor, nullptr);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(wqInitializeMixer(44100, 2, 2, 0), WQ_SND_UNSUPPORTED_FORMAT);
    EXPECT_EQ(wqInitializeMixer(22050, 4, 2, 0), 0);
    EXPECT_EQ(wqSndVolume(1.5f), 0);
    EXPECT_EQ(wqSndVolume(0.8f), 0);
    s32 speaker = 0;
    wqSndGetSpeakerType(&speaker);
    EXPECT_EQ(speaker, 2);
    wqSndSetSpeakerType(1);
    wqSndGetSpeakerType(&speaker);
    EXPECT_EQ(speaker, 1);
    wqSndSetSpeakerType(2);
    // Every vblank's update succeeds.
    const u32 first = wqGetVblankCount();
    EXPECT_TRUE(updateUntil([&] { return wqGetVblankCount() - first >= 5; }, 2000));
}

TEST_F(SoundSystemTest, SoundsPlayWithParametersEndAndFreeTheirVoices) {
    SoundResource* memory = wqLoadSoundResourceBuffer(bank_.data(), static_cast<u32>(bank_.size()), 0);
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(wqGetSegmentCount(memory), 4u);
    const u32 whole = wqGetSegment(memory, 0);

    Sound* sound = nullptr;
    ASSERT_EQ(wqPlaySound(whole, 0, &sound), 0);
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(wqIsSoundPlaying(sound), 0);
    EXPECT_EQ(wqSetSoundVolume(sound, 0.5f), 0);
    EXPECT_EQ(wqSetSoundPan(sound, -0.5f), 0);
    EXPECT_EQ(wqSetSoundPitch(sound, 2.0f), 0);
    EXPECT_EQ(wqStartSound(sound, whole, 0), WQ_SND_PLAYING);
    // A quarter second at double speed: it ends by itself and the update takes its voice.
    EXPECT_TRUE(updateUntil([&] { return !wqIsSoundPlaying(sound); }, 5000));
    EXPECT_EQ(wqReleaseSound(sound), sound);

    // Sounds started without an out pointer go free when they end: the pool is whole again.
    for (u32 i = 0; i < kVoices; ++i) ASSERT_EQ(wqPlaySound(wqGetSegment(memory, 1), 0, nullptr), 0);
    EXPECT_EQ(wqPlaySound(whole, 0, nullptr), WQ_SND_NO_VOICE);
    Sound* none = reinterpret_cast<Sound*>(1);
    EXPECT_EQ(wqPlaySound(whole, 0, &none), WQ_SND_NO_VOICE);
    EXPECT_EQ(none, nullptr);
    Sound* taken[kVoices] = {};
    EXPECT_TRUE(updateUntil([&] {
        for (u32 i = 0; i < kVoices; ++i)
            if (!taken[i] && !(taken[i] = wqCreateSound())) return false;
        return true;
    }, 5000));
    for (Sound* s : taken) wqReleaseSound(s);

    EXPECT_EQ(wqPlaySound(0, 0, nullptr), WQ_SND_NULL);
    EXPECT_EQ(wqStartSound(nullptr, whole, 0), WQ_SND_NULL);
    wqReleaseSoundResource(memory);
}

TEST_F(SoundSystemTest, PlayFlagsLoopsAndStops) {
    SoundResource* memory = wqLoadSoundResourceBuffer(bank_.data(), static_cast<u32>(bank_.size()), 0);
    ASSERT_NE(memory, nullptr);
    const u32 looped = wqGetSegment(memory, 2);
    Sound* a = wqCreateSound();
    Sound* b = wqCreateSound();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(wqStartSound(a, looped, WQ_SND_PLAY_LOOP), 0);
    // Exclusive: refused while a plays the segment, and both stay as they were.
    EXPECT_EQ(wqStartSound(b, looped, WQ_SND_PLAY_EXCLUSIVE), WQ_SND_PLAYING);
    EXPECT_NE(wqIsSoundPlaying(a), 0);
    EXPECT_EQ(wqIsSoundPlaying(b), 0);
    // 0x11: stop the other first, then loop.
    ASSERT_EQ(wqStartSound(b, looped, WQ_SND_PLAY_STOP_OTHERS | WQ_SND_PLAY_LOOP), 0);
    EXPECT_EQ(wqIsSoundPlaying(a), 0);
    EXPECT_NE(wqIsSoundPlaying(b), 0);
    // The looped sound outlives its data many times over.
    const u32 first = wqGetVblankCount();
    EXPECT_TRUE(updateUntil([&] { return wqGetVblankCount() - first >= 90; }, 5000));
    EXPECT_NE(wqIsSoundPlaying(b), 0);
    EXPECT_EQ(wqPauseSound(b), 0);
    EXPECT_EQ(wqResumeSound(b), 0);
    EXPECT_EQ(wqStopSegmentSound(looped), 0);
    EXPECT_EQ(wqIsSoundPlaying(b), 0);
    // A VAG wave without a plug-in is refused, not played as PCM.
    EXPECT_EQ(wqStartSound(a, wqGetSegment(memory, 3), 0), WQ_SND_UNSUPPORTED_FORMAT);
    EXPECT_EQ(wqIsSoundPlaying(a), 0);
    // One buffer plays a whole list: a list mixing mono and stereo waves is refused.
    const u32 mixed[2] = {wqGetSegment(memory, 0), looped};
    EXPECT_EQ(wqStartSoundForList(a, mixed, 2, 0), WQ_SND_UNSUPPORTED_FORMAT);
    // Releasing a playing sound keeps it playing until it is stopped with its resource.
    ASSERT_EQ(wqStartSound(a, looped, WQ_SND_PLAY_LOOP), 0);
    wqReleaseSound(a);
    EXPECT_NE(wqIsSoundPlaying(a), 0);
    EXPECT_EQ(wqStopSoundResourceSound(memory), 0);
    EXPECT_EQ(wqIsSoundPlaying(a), 0);
    wqReleaseSound(b);
    wqReleaseSoundResource(memory);
}

TEST_F(SoundSystemTest, StreamedFromTheFileThroughTheThreads) {
    SoundResource* streamed = wqLoadSoundResource(path_.c_str(), WQ_SND_LOAD_STREAM);
    ASSERT_NE(streamed, nullptr);
    SoundResource* loaded = wqLoadSoundResource(path_.c_str(), 0);
    ASSERT_NE(loaded, nullptr);
    Sound* sound = nullptr;
    const u32 list[3] = {wqGetSegment(streamed, 0), wqGetSegment(streamed, 1), wqGetSegment(streamed, 0)};
    ASSERT_EQ(wqPlaySoundList(list, 3, 0, &sound), 0);
    EXPECT_TRUE(updateUntil([&] { return !wqIsSoundPlaying(sound); }, 8000));
    wqReleaseSound(sound);

    // A streamed looping sound still playing when its resource goes: stopped first.
    ASSERT_EQ(wqPlaySound(wqGetSegment(streamed, 2), WQ_SND_PLAY_LOOP, &sound), 0);
    Sound* from_memory = nullptr;
    ASSERT_EQ(wqPlaySound(wqGetSegment(loaded, 2), WQ_SND_PLAY_LOOP, &from_memory), 0);
    const u32 first = wqGetVblankCount();
    EXPECT_TRUE(updateUntil([&] { return wqGetVblankCount() - first >= 30; }, 3000));
    wqReleaseSoundResource(streamed);
    EXPECT_EQ(wqIsSoundPlaying(sound), 0);
    wqReleaseSound(sound);
    // Terminating the players with a sound playing returns after the threads have ended;
    // they can be started again.
    EXPECT_EQ(wqTerminateSoundPlayer(), 0);
    EXPECT_EQ(wqCreateSound(), nullptr);
    ASSERT_EQ(wqInitializeSoundPlayer(kVoices, 0, 0), 0);
    ASSERT_EQ(wqPlaySound(wqGetSegment(loaded, 0), 0, &sound), 0);
    EXPECT_TRUE(updateUntil([&] { return !wqIsSoundPlaying(sound); }, 5000));
    wqReleaseSoundResource(loaded);
}

// Banks are read through the kernel: a virtual path resolves through the mount of the
// executable's folder at "/", a streamed bank keeps its kernel file until released, and a
// missing or short file gives null and its slot back.
TEST_F(SoundSystemTest, BanksLoadThroughTheKernelsFiles) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe);
    folder.resize(folder.find_last_of('\\') + 1);
    const std::string beside = folder + "wq_sound_wine_bank.srb";
    const std::string cut = folder + "wq_sound_wine_short.srb";
    std::FILE* f = std::fopen(beside.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bank_.data(), 1, bank_.size(), f);
    std::fclose(f);
    f = std::fopen(cut.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bank_.data(), 1, 31, f);
    std::fclose(f);

    const u32 open_before = wqGetOpenFileCount();
    for (int i = 0; i < 5; ++i) {   // more failures than the four slots
        EXPECT_EQ(wqLoadSoundResource("/wq_sound_no_such_bank.srb", 0), nullptr);
        EXPECT_EQ(wqLoadSoundResource("/wq_sound_wine_short.srb", WQ_SND_LOAD_STREAM), nullptr);
    }
    EXPECT_EQ(wqGetOpenFileCount(), open_before) << "a failed load closes its file";

    SoundResource* streamed = wqLoadSoundResource("/wq_sound_wine_bank.srb", WQ_SND_LOAD_STREAM);
    ASSERT_NE(streamed, nullptr);
    EXPECT_EQ(wqGetSegmentCount(streamed), 4u);
    EXPECT_EQ(wqGetOpenFileCount(), open_before + 1);
    SoundResource* loaded = wqLoadSoundResource("/wq_sound_wine_bank.srb", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(wqGetOpenFileCount(), open_before + 1) << "a loaded bank closes its file";
    SoundResource* others[2] = {wqLoadSoundResource(beside.c_str(), 0), wqLoadSoundResource(beside.c_str(), 0)};
    EXPECT_NE(others[0], nullptr);
    EXPECT_NE(others[1], nullptr) << "every failed load gave its slot back";

    // Both play their data: the streamed one from the open file.
    Sound* sound = nullptr;
    ASSERT_EQ(wqPlaySound(wqGetSegment(streamed, 1), 0, &sound), 0);
    EXPECT_TRUE(updateUntil([&] { return !wqIsSoundPlaying(sound); }, 5000));
    ASSERT_EQ(wqStartSound(sound, wqGetSegment(loaded, 1), 0), 0);
    EXPECT_TRUE(updateUntil([&] { return !wqIsSoundPlaying(sound); }, 5000));
    wqReleaseSound(sound);

    wqReleaseSoundResource(streamed);
    EXPECT_EQ(wqGetOpenFileCount(), open_before);
    wqReleaseSoundResource(loaded);
    for (SoundResource* r : others) wqReleaseSoundResource(r);
    DeleteFileA(beside.c_str());
    DeleteFileA(cut.c_str());
}

// With the test plug-in taking part ("wqtest.hso", a 4-bit decoder registered for VAG), VAG
// waves are decoded by its stage on the decode worker and played as 16-bit PCM.
class SoundDecodePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEnvironmentVariableA("WQ_TEST_PLUGIN", "1");
        ASSERT_EQ(wqInitializeEx(0x2000000, 4096), 0);
        window_ = wqCreateMainWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(wqSndInitialize(24, 1), 0);
        ASSERT_EQ(wqInitializeSoundPlayer(kVoices, 0, 0), 0);
        ASSERT_EQ(wqInitializeSoundResource(4), 0);
        plugin_ = GetModuleHandleA("wqtest.hso");
        ASSERT_NE(plugin_, nullptr) << "the test plug-in was not loaded from beside the library";
    }
    void TearDown() override {
        wqSndTerminate();
        if (window_) wqReleaseWindow(window_);
        wqTerminate();
        SetEnvironmentVariableA("WQ_TEST_PLUGIN", nullptr);
    }
    LONG query(const char* name) {
        const auto proc = reinterpret_cast<LONG (*)()>(reinterpret_cast<void*>(GetProcAddress(plugin_, name)));
        return proc ? proc() : -1;
    }
    KernelWindow* window_ = nullptr;
    HMODULE plugin_ = nullptr;
};

TEST_F(SoundDecodePluginTest, VagWavesPlayThroughThePluginStage) {
    // Wave 0: 4096 coded bytes (8192 samples, about 0.37 s); segments 0 all of it, 1 its
    // second half. A PCM wave beside it still plays as it is.
    std::vector<u8> coded(4096);
    for (u32 i = 0; i < coded.size(); ++i) coded[i] = static_cast<u8>(i * 37);
    const std::vector<u8> bank = srb0Write({{kFormatVag, 0, 22050, 4, coded},
                                            {kFormatPcm, 0, 22050, 16, tone(2205, 1, 50)}},
                                           {{0, 0, 4096}, {0, 2048, 2048}, {1, 0, 4410}});
    SoundResource* resource = wqLoadSoundResourceBuffer(bank.data(), static_cast<u32>(bank.size()), 0);
    ASSERT_NE(resource, nullptr);

    Sound* sound = nullptr;
    const u32 list[2] = {wqGetSegment(resource, 0), wqGetSegment(resource, 1)};
    ASSERT_EQ(wqPlaySoundList(list, 2, 0, &sound), 0);
    EXPECT_EQ(query("TestPluginLiveStages"), 1);
    EXPECT_TRUE(updateUntil([&] { return !wqIsSoundPlaying(sound); }, 5000));
    // Every coded byte went through the decoder once, it started afresh at each segment, it
    // ran on a library thread, and the ended sound destroyed its stage.
    EXPECT_EQ(query("TestPluginDecodedBytes"), 4096 + 2048);
    EXPECT_EQ(query("TestPluginResets"), 2);
    EXPECT_NE(query("TestPluginDecodeThread"), 0);
    EXPECT_NE(static_cast<DWORD>(query("TestPluginDecodeThread")), GetCurrentThreadId());
    EXPECT_EQ(query("TestPluginLiveStages"), 0);

    // A looped VAG sound outlives its data; stopping it destroys its stage.
    ASSERT_EQ(wqStartSound(sound, list[1], WQ_SND_PLAY_LOOP), 0);
    const u32 first = wqGetVblankCount();
    EXPECT_TRUE(updateUntil([&] { return wqGetVblankCount() - first >= 30; }, 3000));
    EXPECT_NE(wqIsSoundPlaying(sound), 0);
    EXPECT_GT(query("TestPluginDecodedBytes"), 4096 + 2 * 2048);
    EXPECT_EQ(wqStopSound(sound), 0);
    EXPECT_EQ(query("TestPluginLiveStages"), 0);
    // The PCM wave still plays as it is, but not in one list with a decoded one.
    EXPECT_EQ(wqPlaySound(wqGetSegment(resource, 2), 0, nullptr), 0);
    const u32 mixed[2] = {list[0], wqGetSegment(resource, 2)};
    EXPECT_EQ(wqStartSoundForList(sound, mixed, 2, 0), WQ_SND_UNSUPPORTED_FORMAT);
    EXPECT_EQ(query("TestPluginLiveStages"), 0);
    wqReleaseSound(sound);
    wqReleaseSoundResource(resource);
}

TEST(SoundStubs, AnswerAsDocumented) {
    EXPECT_EQ(wqStartSoundForLoopedList(nullptr, nullptr, 0, 0), WQ_SND_NULL);
    Sound* unchanged = reinterpret_cast<Sound*>(0x10);
    EXPECT_EQ(wqPlaySoundForLoopedList(nullptr, 0, 0, &unchanged), 0);
    EXPECT_EQ(unchanged, reinterpret_cast<Sound*>(0x10));
    EXPECT_EQ(wqLoadBand("x"), WQ_SND_NOT_SUPPORTED);
    EXPECT_EQ(wqCreateSoundPath(0), nullptr);
    EXPECT_EQ(wqGetBand(1, 2), 0u);
}

}  // namespace
