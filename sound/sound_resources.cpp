// Sound resources: banks loaded from files or memory images, addressed by segment handles.
#include "sound_resources.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "wq_kernel.h"
#include "wq_sound.h"

// One slot of the manager. While a streamed bank is in use, either file or image is set, depending
// on which load call made it. A bank read fully into memory keeps neither, since its bytes are
// then in bank->data.
struct SoundResource {
    SoundBank* bank = nullptr;
    WaveSource* file = nullptr;                     // a streamed file, or null
    std::unique_ptr<MemoryWaveSource> image;       // a streamed image, or null
    // A source has one position, and the voices of a streamed bank read it from the source
    // worker, the decode worker and the caller's thread (a stream's first chunks): each
    // read sets the position and reads under this lock, or one stream reads at another's.
    std::mutex read_lock;
    bool used = false;
};

namespace {

constexpr u32 kMaxBankId = 0x7FFF;

struct ResourceManager {
    bool ready = false;
    std::vector<SoundResource> slots;
};
ResourceManager g_resources;
SoundBankReleaseHook g_release_hook = nullptr;

// A linear scan for the first unused slot; null when every slot is taken, which makes the load
// calls return null.
SoundResource* freeSlot() {
    for (auto& r : g_resources.slots)
        if (!r.used) return &r;
    return nullptr;
}

// The id is the slot's index plus one, so the first slot gives 1 and 0 stays free to mean "no
// bank". soundFindBank undoes this with bank_id - 1. A slot that is reused gives its next bank the
// same id.
u32 bankIdOf(const SoundResource* r) { return static_cast<u32>(r - g_resources.slots.data()) + 1; }

SoundResource* usedResource(SoundResource* r) {
    if (!r || !g_resources.ready || g_resources.slots.empty()) return nullptr;
    // Handles come back from the caller as raw pointers, so one outside the slot array is refused
    // before r->used is read.
    if (r < g_resources.slots.data() || r >= g_resources.slots.data() + g_resources.slots.size()) return nullptr;
    return r->used ? r : nullptr;
}

void releaseSlot(SoundResource& r) {
    // The hook runs first, while the bank and its source still exist, so voices can let go of them
    // before the memory is freed below. A load that failed has no bank and skips it.
    if (g_release_hook && r.bank) g_release_hook(r.bank->id);
    srb0ReleaseBank(r.bank, soundAllocator());
    if (r.file) {
        r.file->close();
        delete r.file;
    }
    r.image.reset();
    r.bank = nullptr;
    r.file = nullptr;
    r.used = false;
}

SoundResource* finishLoad(SoundResource* slot, s32 result) {
    if (result == 0) return slot;
    wqTrace("Sound: bank not loaded (%d)\n", result);
    // A failed load may have set just some of the fields; releaseSlot copes with a null bank, file
    // or image and makes the slot free again.
    releaseSlot(*slot);
    return nullptr;
}

}  // namespace

u32 soundResourceBankId(SoundResource* resource) {
    const SoundResource* r = usedResource(resource);
    return r ? r->bank->id : 0;
}

void soundSetBankReleaseHook(SoundBankReleaseHook hook) { g_release_hook = hook; }

SoundBank* soundFindBank(u32 bank_id) {
    if (bank_id == 0 || bank_id > g_resources.slots.size()) return nullptr;
    SoundResource& r = g_resources.slots[bank_id - 1];
    return r.used ? r.bank : nullptr;
}

u32 soundReadSegment(u32 bank_id, u32 segment, u32 offset, void* buffer, u32 size) {
    SoundBank* bank = soundFindBank(bank_id);
    if (!bank || segment >= bank->segment_count) return 0;
    const BankSegment& s = bank->segments[segment];
    if (offset >= s.length) return 0;
    // The check above guarantees offset < length, so the subtraction cannot wrap. With length 100,
    // offset 90 and size 32, ten bytes are read.
    if (size > s.length - offset) size = s.length - offset;
    if (bank->data) {
        std::memcpy(buffer, bank->data + s.position + offset, size);
        return size;
    }
    // No data block means a streamed bank: s.position is then an offset in the source, not in
    // bank->data.
    SoundResource& r = g_resources.slots[bank_id - 1];
    WaveSource* source = r.file ? r.file : r.image.get();
    if (!source) return 0;
    std::lock_guard<std::mutex> lock(r.read_lock);
    source->setOffset(s.position + offset);
    u32 count = 0;
    if (source->read(buffer, size, &count) != 0) return 0;
    return count < size ? count : size;
}

WQ_API s32 wqInitializeSoundResource(u32 n) {
    if (g_resources.ready) wqTerminateSoundResource();
    if (n > kMaxBankId) n = kMaxBankId;   // bank ids must fit a segment handle
    // A slot holds a mutex and cannot be moved, so the vector is built at its full size and never
    // grows. This also keeps the SoundResource pointers given to callers valid until the manager
    // ends.
    g_resources.slots = std::vector<SoundResource>(n);
    g_resources.ready = true;
    return 0;
}

WQ_API s32 wqTerminateSoundResource() {
    if (!g_resources.ready) return 0;
    for (auto& r : g_resources.slots)
        if (r.used) releaseSlot(r);
    g_resources.slots.clear();
    g_resources.ready = false;
    return 0;
}

WQ_API SoundResource* wqLoadSoundResource(const char* path, u32 flags) {
    if (!g_resources.ready || !path) return nullptr;
    SoundResource* slot = freeSlot();
    if (!slot) return nullptr;
    slot->used = true;
    slot->file = openFileWaveSource(path);
    if (!slot->file) return finishLoad(slot, -51);
    s32 result;
    {
        BufferedWaveReader reader(*slot->file);
        // The reader refers to *slot->file, so its scope closes before the file can be deleted
        // below. A streamed bank keeps the file for soundReadSegment.
        result = srb0ReadBank(reader, false, flags, bankIdOf(slot), soundAllocator(), &slot->bank);
    }
    if (result == 0 && !(flags & kLoadStream)) {
        slot->file->close();   // everything is in memory now
        delete slot->file;
        slot->file = nullptr;
    }
    return finishLoad(slot, result);
}

WQ_API SoundResource* wqLoadSoundResourceBuffer(const void* address, u32 size, u32 flags) {
    if (!g_resources.ready || !address || size == 0) return nullptr;
    SoundResource* slot = freeSlot();
    if (!slot) return nullptr;
    slot->used = true;
    slot->image = std::make_unique<MemoryWaveSource>(address, size);
    const s32 result = srb0ReadBank(*slot->image, true, flags, bankIdOf(slot), soundAllocator(), &slot->bank);
    if (result == 0 && !(flags & kLoadStream)) slot->image.reset();
    return finishLoad(slot, result);
}

WQ_API void wqReleaseSoundResource(SoundResource* resource) {
    if (SoundResource* r = usedResource(resource)) releaseSlot(*r);
}

WQ_API u32 wqGetSegmentCount(SoundResource* resource) {
    const SoundResource* r = usedResource(resource);
    return r ? r->bank->segment_count : 0;
}

WQ_API u32 wqGetSegment(SoundResource* resource, u32 index) {
    const SoundResource* r = usedResource(resource);
    if (!r || index >= r->bank->segment_count) return 0;
    // Bank 2, index 5 gives 0x80020005. The top bit is set in every real handle, so the 0 returned
    // above cannot be mistaken for one.
    return segmentHandle(r->bank->id, index);
}

WQ_API void wqGetSegmentList(SoundResource* resource, const u32* indices, u32* out, u32 n) {
    if (!indices || !out) return;
    for (u32 i = 0; i < n; ++i) out[i] = wqGetSegment(resource, indices[i]);
}
