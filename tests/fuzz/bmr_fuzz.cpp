// libFuzzer target: any bytes as a BMR image. The parser must refuse or describe it, and
// every range it accepts must lie in the data; the described pixel data are then read
// through the stream as the loader reads them. Files whose surfaces are of a modest size are
// also loaded whole over the memory-backed texture device, and released again.
#include <cstdlib>
#include <vector>

#include "bmr_chips.h"
#include "bmr_format.h"
#include "data_stream.h"
#include "draw/fake_texture_device.h"
#include "surface_area.h"
#include "wq_draw.h"

namespace {

const BmrMemory kHeap{[](u32 size) { return std::malloc(size ? size : 1); }, [](void* p) { std::free(p); }};

// Sizes the fake device allocates in full: kept small so that the run stays in bounded memory.
bool modest(const BmrDescription& d) {
    for (const BmrSurfacePlan& s : d.surfaces)
        if (s.record.width > 512 || s.record.height > 512 || s.data_size > (4u << 20)) return false;
    return true;
}

void loadWhole(const uint8_t* data, size_t size) {
    FakeTextureDevice device;
    device.palettes = size & 1;
    bmrSetMemory(&kHeap);
    if (surfaceAreaCreate(&device, 32, true) == 0 && wqInitializeBmr(2, 2) == 0) {
        WqBmrImage* image = wqLoadBmrFromMemory(data, u32(size), 2, u32(size % 3));
        if (image) {
            for (u32 i = 0; WqBmrChip* chip = wqGetBmrChip(image, i); ++i) wqSetBmrChipTexture(chip);
            if (wqReleaseBmr(image) != 0) std::abort();
        }
        wqTerminateBmr();
        if (wqGetSurfaceCount() != 0) std::abort();
    }
    surfaceAreaDestroy();
    bmrSetMemory(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    MemoryStream stream(data, size);
    BmrDescription d;
    if (bmrParse(stream, &d) != 0) return 0;
    for (const BmrPaletteRecord& p : d.palettes) {
        if (!bmrPaletteSize(p.entry_count)) continue;
        if (p.entries_offset + u64(p.entry_count) * 4 > size) std::abort();
        u32 entries[kBmrPaletteEntries];
        if (p.entry_count && (!stream.seek(p.entries_offset, 2) || stream.read(entries, p.entry_count * 4u) != p.entry_count * 4u))
            std::abort();
    }
    const SlideExpander expander;
    for (const BmrSurfacePlan& s : d.surfaces) {
        if (!s.has_pixels) continue;
        if (s.record.data_offset + u64(s.record.stored_size) > size) std::abort();
        if (!s.pixels_fit || s.data_size > (64u << 20)) continue;
        std::vector<u8> buffer(s.data_size);
        if (s.record.stored_size && !stream.seek(s.record.data_offset, 2)) std::abort();
        if (s.record.packing == BMR_STORED) {
            if (stream.read(buffer.data(), s.data_size) != s.data_size) std::abort();
        } else if (s.record.stored_size) {
            stream.readPacked(buffer.data(), s.data_size, s.record.stored_size, expander);
        }
    }
    if (modest(d)) loadWhole(data, size);
    return 0;
}
