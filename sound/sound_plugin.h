// The interface between the sound library and its plug-ins: "*.hso" modules beside the
// library exporting `SoundPlugin* CreatePlugin()`.
#pragma once

#include "wq_types.h"

class SoundFormat {
public:
    virtual const char* name() = 0;   // "PCM", "VAG", or the plug-in's own
};

// A plug-in's decode stage for one voice: turns the wave's coded bytes into PCM. The library
// calls it from one thread at a time (the decode worker, or the caller while a sound starts)
// and destroys it before the plug-in's module is freed.
class SoundDecodeStage {
public:
    virtual void destroy() = 0;
    // The PCM it writes: the voice's buffer is made in this format (bits 8 or 16).
    virtual void outputFormat(u32* rate, u32* channels, u32* bits) = 0;
    virtual void reset() = 0;   // a segment starts: no state carries over from the last one
    // Decodes whole units of `in` while they fit in `out`; *used = coded bytes taken. Returns the
    // PCM bytes written. Taking and writing nothing means a partial unit or too little room.
    virtual u32 decode(const u8* in, u32 in_size, u8* out, u32 out_size, u32* used) = 0;
};

// Makes a decode stage for one wave of the format; null when it cannot (the sound is refused).
using SoundStageFactory = SoundDecodeStage* (*)(SoundFormat* format, u32 rate, u32 channels, u32 bits);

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
