// The resource manager: n loaded banks (resources) on free and used lists, and what the
// players need of them.
#pragma once

#include "srb0.h"

struct SoundResource;

const SoundAllocator& soundAllocator();   // system memory (flags 512, category 10)

// The bank with that id while its resource is loaded; null otherwise.
SoundBank* soundFindBank(u32 bank_id);
// Reads part of a segment of a streamed (or loaded) bank: bytes written, 0 at its end.
u32 soundReadSegment(u32 bank_id, u32 segment, u32 offset, void* buffer, u32 size);
u32 soundResourceBankId(SoundResource* resource);   // 0 for null or a resource not loaded
// Called before a resource's bank goes away, so that no voice keeps reading it.
using SoundBankReleaseHook = void (*)(u32 bank_id);
void soundSetBankReleaseHook(SoundBankReleaseHook hook);
