// A decoder plug-in for the Wine tests, built as "wqtest.hso" beside the sound library: it
// decodes VAG waves as plain 4-bit samples (low nibble first) into 16-bit PCM. The bin folder
// is shared by every test program, so it takes part only when WQ_TEST_PLUGIN is set; otherwise
// CreatePlugin returns null and the library frees it like any other non-plug-in.
#include <windows.h>

#include "sound_plugin.h"

namespace {

volatile LONG g_decoded_bytes = 0;   // coded bytes taken by every stage
volatile LONG g_live_stages = 0;     // made and not yet destroyed
volatile LONG g_resets = 0;
volatile DWORD g_decode_thread = 0;

class NibbleStage final : public SoundDecodeStage {
public:
    NibbleStage(u32 rate, u32 channels) : rate_(rate), channels_(channels) { InterlockedIncrement(&g_live_stages); }
    void destroy() override {
        InterlockedDecrement(&g_live_stages);
        delete this;
    }
    void outputFormat(u32* rate, u32* channels, u32* bits) override {
        *rate = rate_;
        *channels = channels_;
        *bits = 16;
    }
    void reset() override { InterlockedIncrement(&g_resets); }
    u32 decode(const u8* in, u32 in_size, u8* out, u32 out_size, u32* used) override {
        const u32 units = in_size < out_size / 4 ? in_size : out_size / 4;   // a byte makes two samples
        for (u32 i = 0; i < units; ++i) {
            for (u32 half = 0; half < 2; ++half) {
                const s32 nibble = (in[i] >> (4 * half)) & 0xF;
                const s16 sample = static_cast<s16>(((nibble ^ 8) - 8) * 4096);
                CopyMemory(out + 4 * i + 2 * half, &sample, 2);
            }
        }
        *used = units;
        InterlockedExchangeAdd(&g_decoded_bytes, static_cast<LONG>(units));
        g_decode_thread = GetCurrentThreadId();
        return units * 4;
    }

private:
    u32 rate_, channels_;
};

SoundDecodeStage* makeStage(SoundFormat*, u32 rate, u32 channels, u32) { return new NibbleStage(rate, channels); }

class NibblePlugin final : public SoundPlugin {
public:
    void attach(SoundPluginHost* host) override {
        if (SoundFormat* vag = host->findFormat("VAG")) host->registerStageFactory(vag, makeStage);
    }
    void release() override {}
};
NibblePlugin g_plugin;

}  // namespace

extern "C" __declspec(dllexport) SoundPlugin* CreatePlugin() {
    return GetEnvironmentVariableA("WQ_TEST_PLUGIN", nullptr, 0) ? &g_plugin : nullptr;
}

// What the test reads back while the plug-in is loaded.
extern "C" __declspec(dllexport) LONG TestPluginDecodedBytes() { return g_decoded_bytes; }
extern "C" __declspec(dllexport) LONG TestPluginLiveStages() { return g_live_stages; }
extern "C" __declspec(dllexport) LONG TestPluginResets() { return g_resets; }
extern "C" __declspec(dllexport) DWORD TestPluginDecodeThread() { return g_decode_thread; }
