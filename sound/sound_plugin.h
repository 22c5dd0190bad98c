// The interface between the sound library and its plug-ins: "*.hso" modules beside the
// library exporting `SoundPlugin* CreatePlugin()`.
#pragma once

#include "wq_types.h"

class SoundFormat {
public:
    virtual const char* name() = 0;   // "PCM", "VAG", or the plug-in's own
};

// Makes a decode stage for one wave of the format: opaque to the library beyond this call.
using SoundStageFactory = void* (*)(SoundFormat* format, u32 rate, u32 channels, u32 bits);

class SoundPluginHost {
public:
    virtual s32 registerStageFactory(SoundFormat* format, SoundStageFactory factory) = 0;  // 0, or -19 table full
    virtual SoundFormat* findFormat(const char* name) = 0;                                 // null when none
};

class SoundPlugin {
public:
    virtual void attach(SoundPluginHost* host) = 0;   // called once after loading
    virtual void release() = 0;                        // called before the module is freed
};

using CreatePluginProc = SoundPlugin* (*)();
