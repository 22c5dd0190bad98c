// Plug-ins: "*.hso" files in the sound library's own folder, loaded by full path with only
// that folder and System32 searched for their dependencies, and asked only for "CreatePlugin".
#include <cstring>
#include <string>

#include "sound_dsound8.h"
#include "sound_plugin.h"
#include "wq_kernel.h"

namespace {

constexpr u32 kMaxFormats = 128, kMaxPlugins = 128;

// Keeps only the pointer it is given, so the string must outlive the object; the string literals
// below do.
class WaveFormatName final : public SoundFormat {
public:
    explicit WaveFormatName(const char* name) : name_(name) {}
    const char* name() override { return name_; }

private:
    const char* name_;
};

WaveFormatName g_pcm("PCM"), g_vag("VAG");

// A null factory means the name and number are known but nothing can decode the format yet.
struct FormatEntry { SoundFormat* format; u32 index; SoundStageFactory factory; };
FormatEntry g_formats[kMaxFormats];
u32 g_format_count = 0;

struct PluginEntry { HMODULE module; SoundPlugin* object; };
PluginEntry g_plugins[kMaxPlugins];
u32 g_plugin_count = 0;

// Same name, same entry; a new name takes the next index.
FormatEntry* registerFormat(SoundFormat* format, u32 index) {
    for (u32 i = 0; i < g_format_count; ++i)
        if (std::strcmp(g_formats[i].format->name(), format->name()) == 0) return &g_formats[i];
    // The limit includes PCM and VAG, which leaves room for 126 new names.
    if (g_format_count >= kMaxFormats) return nullptr;
    g_formats[g_format_count] = {format, index, nullptr};
    return &g_formats[g_format_count++];
}

class Host final : public SoundPluginHost {
public:
    // Returns 0 on success, -3 for a null format and -19 when the table is full. Registering a
    // known name replaces only its factory: a plug-in naming "PCM" keeps number 1 and the built-in
    // format object, which is what its factory will receive.
    s32 registerStageFactory(SoundFormat* format, SoundStageFactory factory) override {
        if (!format) return -3;
        // A new name takes a number beyond the bank reader's 32, so no bank wave maps to it.
        FormatEntry* entry = registerFormat(format, 32 + g_format_count);
        if (!entry) return -19;
        entry->factory = factory;
        return 0;
    }
    SoundFormat* findFormat(const char* name) override {
        if (!name) return nullptr;
        for (u32 i = 0; i < g_format_count; ++i)
            if (std::strcmp(g_formats[i].format->name(), name) == 0) return g_formats[i].format;
        return nullptr;
    }
};
Host g_host;

std::string libraryFolder() {
    HMODULE self = GetModuleHandleA("WQL-Sound-2.2.dll");
    char path[MAX_PATH] = {};
    const DWORD length = self ? GetModuleFileNameA(self, path, MAX_PATH) : 0;
    // A truncated path comes back with length MAX_PATH, so it is refused rather than used cut
    // short.
    if (length == 0 || length >= MAX_PATH) return {};
    std::string folder(path, length);
    const size_t cut = folder.find_last_of("\\/");
    // The trailing separator stays, so callers can append a file name or pattern directly.
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

}  // namespace

void pluginsLoad() {
    // The built-in names go in before the folder is looked up, so they exist even when no plug-in
    // loads. With two entries present, the first new name gets 32 + 2 = 34.
    g_format_count = 0;
    registerFormat(&g_pcm, 1);
    registerFormat(&g_vag, 4);
    const std::string folder = libraryFolder();
    if (folder.empty()) return;   // never search the current folder or PATH
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((folder + "*.hso").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (g_plugin_count >= kMaxPlugins) break;
        // In a do-while, continue still runs FindNextFileA, so skipping an entry moves the search
        // on.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string path = folder + found.cFileName;
        const HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                              LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module) continue;
        const auto create = reinterpret_cast<CreatePluginProc>(
            reinterpret_cast<void*>(GetProcAddress(module, "CreatePlugin")));
        SoundPlugin* object = create ? create() : nullptr;
        if (!object) {
            FreeLibrary(module);   // not a plug-in: does not count
            continue;
        }
        // The plug-in receives the host here, and can use it to register factories and look up
        // formats.
        object->attach(&g_host);
        g_plugins[g_plugin_count++] = {module, object};
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

void pluginsRelease() {
    for (u32 i = 0; i < g_plugin_count; ++i) {
        // The object goes before its module, because its code lives there.
        g_plugins[i].object->release();
        FreeLibrary(g_plugins[i].module);
    }
    g_plugin_count = 0;
    // Entries may point at formats and factories inside the unloaded modules, so the table is
    // emptied too.
    g_format_count = 0;
}

// Gives null both for an unknown number and for a known one without a factory, such as PCM before
// a plug-in registers one.
SoundDecodeStage* pluginCreateStage(u32 format, u32 rate, u32 channels, u32 bits) {
    for (u32 i = 0; i < g_format_count; ++i)
        if (g_formats[i].index == format)
            return g_formats[i].factory ? g_formats[i].factory(g_formats[i].format, rate, channels, bits) : nullptr;
    return nullptr;
}

u32 pluginCount() { return g_plugin_count; }
