// The sound library through its DLL under Wine (ALSA's null device): the system, banks
// from kernel files (host and virtual paths) and memory, sounds on pooled voices with their
// parameters and play flags, streaming through the notification thread and the workers,
// and a clean shutdown.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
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

// What the library writes into its DirectSound buffers, in the order it writes it. Every
// secondary buffer in the process shares one method table: the tap finds it through a
// throwaway buffer on a device of its own and points its Unlock at a recorder, which keeps
// the bytes of each unlocked region per buffer and passes the call on; the table is put back
// when the tap goes. The test program does not link DirectSound: the library has it loaded.
class BufferTap {
public:
    BufferTap() {
        using CreateFn = HRESULT(WINAPI*)(const GUID*, IDirectSound8**, IUnknown*);
        const auto create = reinterpret_cast<CreateFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("dsound.dll"), "DirectSoundCreate8")));
        IDirectSound8* device = nullptr;
        if (!create || FAILED(create(nullptr, &device, nullptr))) return;
        WqNativeWindow window = nullptr;
        wqGetWindowNativeHandle(wqGetMainWindow(), &window);
        device->SetCooperativeLevel(static_cast<HWND>(window), DSSCL_PRIORITY);
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwBufferBytes = 4096;
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        if (SUCCEEDED(device->CreateSoundBuffer(&desc, &buffer, nullptr))) {
            table_ = *reinterpret_cast<void***>(buffer);
            DWORD old = 0;
            if (VirtualProtect(&table_[kUnlockSlot], sizeof(void*), PAGE_READWRITE, &old)) {
                original_ = reinterpret_cast<UnlockFn>(table_[kUnlockSlot]);
                table_[kUnlockSlot] = reinterpret_cast<void*>(&BufferTap::unlock);
            }
            buffer->Release();
        }
        device->Release();
    }
    ~BufferTap() {
        if (original_) table_[kUnlockSlot] = reinterpret_cast<void*>(original_);
    }
    bool installed() const { return original_ != nullptr; }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        written_.clear();
    }
    // Buffers in the order of their first write; a sound's first fill happens in its start.
    IDirectSoundBuffer* buffer(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return i < written_.size() ? written_[i].first : nullptr;
    }
    std::vector<u8> written(IDirectSoundBuffer* buffer) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& w : written_)
            if (w.first == buffer) return w.second;
        return {};
    }

private:
    // IUnknown (3), GetCaps, GetCurrentPosition, GetFormat, GetVolume, GetPan, GetFrequency,
    // GetStatus, Initialize, Lock, Play, SetCurrentPosition, SetFormat, SetVolume, SetPan,
    // SetFrequency, Stop, then Unlock.
    static constexpr size_t kUnlockSlot = 19;
    using UnlockFn = HRESULT(WINAPI*)(IDirectSoundBuffer*, void*, DWORD, void*, DWORD);

    static HRESULT WINAPI unlock(IDirectSoundBuffer* self, void* p1, DWORD n1, void* p2, DWORD n2) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::vector<u8>* bytes = nullptr;
            for (auto& w : written_)
                if (w.first == self) bytes = &w.second;
            if (!bytes) bytes = &written_.emplace_back(self, std::vector<u8>()).second;
            if (p1) bytes->insert(bytes->end(), static_cast<u8*>(p1), static_cast<u8*>(p1) + n1);
            if (p2) bytes->insert(bytes->end(), static_cast<u8*>(p2), static_cast<u8*>(p2) + n2);
        }
        return original_(self, p1, n1, p2, n2);
    }

    void** table_ = nullptr;
    static inline UnlockFn original_ = nullptr;
    static inline std::mutex mutex_;
    static inline std::vector<std::pair<IDirectSoundBuffer*, std::vector<u8>>> written_;
};

// Sample bytes that are never 0, so that the silence a buffer is padded with (16-bit 0) can
// be told from them, and that differ from place to place, so that bytes read at another
// offset show.
std::vector<u8> noise(u32 size, u32 seed) {
    std::vector<u8> data(size);
    for (u8& b : data) b = static_cast<u8>(1 + ((seed = seed * 1103515245u + 12345u) >> 16) % 255);
    return data;
}

std::vector<u8> withoutSilence(const std::vector<u8>& bytes) {
    std::vector<u8> kept;
    for (u8 b : bytes)
        if (b != 0) kept.push_back(b);
    return kept;
}

DWORD bufferStatus(IDirectSoundBuffer* buffer) {
    DWORD status = 0;
    return buffer && SUCCEEDED(buffer->GetStatus(&status)) ? status : 0;
}

LONG bufferVolume(IDirectSoundBuffer* buffer) {
    LONG volume = 1;
    if (buffer) buffer->GetVolume(&volume);
    return volume;
}

DWORD playCursor(IDirectSoundBuffer* buffer) {
    DWORD play = 0, write = 0;
    if (buffer) buffer->GetCurrentPosition(&play, &write);
    return play;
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

// Two sounds stream from one file-backed bank at once: the source worker refills one while
// the other's first chunks are read on this thread. Each buffer must receive exactly its
// own segment's bytes, in order (the silence around them aside).
TEST_F(SoundSystemTest, TwoStreamsFromOneBankPlayTheirOwnBytes) {
    // Each segment is longer than a voice's ring of chunks (about 2.25 s), so the worker
    // reads while both play; pitch 2 halves the wait.
    constexpr u32 kLength = 160000;
    std::vector<u8> data = noise(kLength, 7);
    const std::vector<u8> second = noise(kLength, 99);
    data.insert(data.end(), second.begin(), second.end());
    const std::string path = writeFile(srb0Write({{kFormatPcm, 0, 22050, 16, data}}, {{0, 0, kLength}, {0, kLength, kLength}}),
                                       "wq_sound_two_streams.srb");
    SoundResource* bank = wqLoadSoundResource(path.c_str(), WQ_SND_LOAD_STREAM);
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(wqSndVolume(1.0f), 0);
    BufferTap tap;
    ASSERT_TRUE(tap.installed());
    Sound* sounds[2] = {wqCreateSound(), wqCreateSound()};
    ASSERT_NE(sounds[1], nullptr);
    for (Sound* s : sounds) ASSERT_EQ(wqSetSoundPitch(s, 2.0f), 0);
    ASSERT_EQ(wqStartSound(sounds[0], wqGetSegment(bank, 0), 0), 0);
    ASSERT_EQ(wqStartSound(sounds[1], wqGetSegment(bank, 1), 0), 0);
    EXPECT_TRUE(updateUntil([&] { return !wqIsSoundPlaying(sounds[0]) && !wqIsSoundPlaying(sounds[1]); }, 15000));
    for (u32 i = 0; i < 2; ++i) {
        IDirectSoundBuffer* buffer = tap.buffer(i);
        ASSERT_NE(buffer, nullptr) << i;
        const std::vector<u8> played = withoutSilence(tap.written(buffer));
        const std::vector<u8> expected(data.begin() + i * kLength, data.begin() + (i + 1) * kLength);
        ASSERT_EQ(played.size(), expected.size()) << "segment " << i;
        size_t first_wrong = 0;
        while (first_wrong < expected.size() && played[first_wrong] == expected[first_wrong]) ++first_wrong;
        EXPECT_EQ(first_wrong, expected.size()) << "segment " << i << " differs from the bank at byte " << first_wrong;
    }
    for (Sound* s : sounds) wqReleaseSound(s);
    wqReleaseSoundResource(bank);
    std::remove(path.c_str());
}

// Volume, pause and resume seen on the sound's DirectSound buffer, not in return codes.
TEST_F(SoundSystemTest, VolumePauseAndResumeReachTheBuffer) {
    SoundResource* memory = wqLoadSoundResourceBuffer(bank_.data(), static_cast<u32>(bank_.size()), 0);
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(wqSndVolume(1.0f), 0);
    BufferTap tap;
    ASSERT_TRUE(tap.installed());
    Sound* sound = wqCreateSound();
    ASSERT_EQ(wqStartSound(sound, wqGetSegment(memory, 2), WQ_SND_PLAY_LOOP), 0);
    IDirectSoundBuffer* buffer = tap.buffer(0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(bufferVolume(buffer), 0);

    // Volumes in hundredths of a decibel: sound volume × master, each clamped to 0..1 first
    // (unclamped, 1.5 × 0.5 would give 0.75, -249).
    struct VolumeCase { f32 master, sound; LONG expected; };
    const VolumeCase volumes[] = {
        {1.0f, 0.5f, -602}, {1.5f, 0.5f, -602}, {0.5f, 1.5f, -602}, {0.5f, 1.0f, -602},
        {-0.2f, 1.0f, -10000}, {1.0f, -0.3f, -10000}, {1.0f, 1.0f, 0},
    };
    for (const auto& c : volumes) {
        EXPECT_EQ(wqSndVolume(c.master), 0);
        EXPECT_EQ(wqSetSoundVolume(sound, c.sound), 0);
        EXPECT_EQ(bufferVolume(buffer), c.expected) << c.master << " x " << c.sound;
    }

    // Paused: the buffer stops and its play cursor stands still; the frame update keeps the
    // sound. Resumed: it plays on from there.
    ASSERT_NE(bufferStatus(buffer) & DSBSTATUS_PLAYING, 0u);
    EXPECT_EQ(wqPauseSound(sound), 0);
    EXPECT_EQ(bufferStatus(buffer) & DSBSTATUS_PLAYING, 0u);
    const DWORD held = playCursor(buffer);
    const u32 first = wqGetVblankCount();
    EXPECT_TRUE(updateUntil([&] { return wqGetVblankCount() - first >= 10; }, 2000));
    EXPECT_EQ(playCursor(buffer), held);
    EXPECT_NE(wqIsSoundPlaying(sound), 0);
    EXPECT_EQ(wqResumeSound(sound), 0);
    EXPECT_NE(bufferStatus(buffer) & DSBSTATUS_PLAYING, 0u);
    EXPECT_TRUE(updateUntil([&] { return playCursor(buffer) != held; }, 2000)) << "the cursor did not move on";
    EXPECT_EQ(wqStopSound(sound), 0);
    wqReleaseSound(sound);
    wqReleaseSoundResource(memory);
}

// The frame update's work (returning the voices of ended sounds) is done once per vblank
// count, however often it is called. winmm runs every timer's callback on one thread, so a
// callback of the test's that waits holds the kernel's vblank tick: the count stands still
// while the sound ends and the update is called again and again.
TEST_F(SoundSystemTest, TwoUpdatesInOneVblankDoTheWorkOnce) {
    SoundResource* memory = wqLoadSoundResourceBuffer(bank_.data(), static_cast<u32>(bank_.size()), 0);
    ASSERT_NE(memory, nullptr);
    BufferTap tap;
    ASSERT_TRUE(tap.installed());
    Sound* sound = nullptr;
    ASSERT_EQ(wqPlaySound(wqGetSegment(memory, 1), 0, &sound), 0);   // an eighth of a second
    IDirectSoundBuffer* buffer = tap.buffer(0);
    ASSERT_NE(buffer, nullptr);

    using SetEventFn = MMRESULT(WINAPI*)(UINT, UINT, LPTIMECALLBACK, DWORD_PTR, UINT);
    const auto set_event = reinterpret_cast<SetEventFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("winmm.dll"), "timeSetEvent")));
    ASSERT_NE(set_event, nullptr);
    struct Hold { HANDLE entered, release; } hold{CreateEventA(nullptr, TRUE, FALSE, nullptr),
                                                  CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    const auto holding = [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        auto* h = reinterpret_cast<Hold*>(user);
        SetEvent(h->entered);
        WaitForSingleObject(h->release, 10000);
    };
    ASSERT_NE(set_event(1, 1, holding, reinterpret_cast<DWORD_PTR>(&hold), TIME_ONESHOT), 0u);
    ASSERT_EQ(WaitForSingleObject(hold.entered, 2000), WAIT_OBJECT_0);

    const u32 held = wqGetVblankCount();
    EXPECT_EQ(wqSndUpdate(), 0);
    // The voice ends (its buffer stopped by the library) while the count stands.
    const DWORD start = GetTickCount();
    while (bufferStatus(buffer) & DSBSTATUS_PLAYING) {
        if (GetTickCount() - start > 5000) break;
        EXPECT_EQ(wqSndUpdate(), 0);
        Sleep(5);
    }
    EXPECT_EQ(bufferStatus(buffer) & DSBSTATUS_PLAYING, 0u) << "the sound did not end";
    for (int i = 0; i < 20; ++i) EXPECT_EQ(wqSndUpdate(), 0);
    EXPECT_EQ(wqGetVblankCount(), held) << "the vblank tick was not held";
    EXPECT_NE(wqIsSoundPlaying(sound), 0) << "an update in the same vblank did the work again";

    SetEvent(hold.release);
    const DWORD released = GetTickCount();
    while (wqGetVblankCount() == held && GetTickCount() - released < 2000) Sleep(1);
    EXPECT_EQ(wqSndUpdate(), 0);
    EXPECT_EQ(wqIsSoundPlaying(sound), 0) << "the next vblank's update returned the voice";
    CloseHandle(hold.entered);
    CloseHandle(hold.release);
    wqReleaseSound(sound);
    wqReleaseSoundResource(memory);
}

// Memory a program offers for parameter records: none of it is held after the players end.
TEST_F(SoundSystemTest, NoProgramMemoryHeldAfterThePlayersEnd) {
    struct Counting : SoundAllocatorObject {
        int live = 0;
    } counting;
    counting.allocate = [](SoundAllocatorObject* self, u32 size) -> void* {
        ++static_cast<Counting*>(self)->live;
        return HeapAlloc(GetProcessHeap(), 0, size);
    };
    counting.free = [](SoundAllocatorObject* self, void* address) {
        --static_cast<Counting*>(self)->live;
        HeapFree(GetProcessHeap(), 0, address);
    };
    SoundAllocatorObject half{counting.allocate, nullptr};
    EXPECT_EQ(wqAllocateGlobalMemoryForSoundPlayers(nullptr), WQ_SND_NO_MEMORY);
    EXPECT_EQ(wqAllocateGlobalMemoryForSoundPlayers(&half), WQ_SND_NO_MEMORY);
    ASSERT_EQ(wqAllocateGlobalMemoryForSoundPlayers(&counting), 0);
    ASSERT_EQ(wqAllocateGlobalMemoryForSoundPlayers(&counting), 0);   // given again
    SoundResource* memory = wqLoadSoundResourceBuffer(bank_.data(), static_cast<u32>(bank_.size()), 0);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(wqPlaySound(wqGetSegment(memory, 2), WQ_SND_PLAY_LOOP, nullptr), 0);
    EXPECT_EQ(wqTerminateSoundPlayer(), 0);
    EXPECT_EQ(counting.live, 0);
    wqDeallocateGlobalMemoryForSoundPlayers();   // after the end: nothing to give back twice
    EXPECT_EQ(counting.live, 0);
    ASSERT_EQ(wqInitializeSoundPlayer(kVoices, 0, 0), 0);
    wqReleaseSoundResource(memory);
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
