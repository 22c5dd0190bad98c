/*
 * Turns an SRB0 source into a bank. The header gives the counts and entry sizes, the wave records
 * are read next, and each segment's position is then worked out from its wave. With kLoadStream
 * the bank is returned at that point; otherwise the segments' bytes are copied into one data block
 * and their positions rewritten to match. A failure frees what was allocated and leaves *out null,
 * while a finished bank belongs to the caller, who returns it through srb0ReleaseBank with the
 * same allocator.
 */
#include "srb0.h"

#include <cstring>
#include <new>

namespace {

constexpr char kMagic[4] = {'S', 'R', 'B', '0'};
constexpr u64 kMaxOffset = 0xFFFFFFFFu;

u32 blockAlign(u32 format, u32 channels) {
    if (channels == 1) return 1;
    return format == kFormatVag ? 0x4000 : 4;
}

// Reads `size` bytes at `offset`; false on a short read. Offsets are 64-bit so that an
// entry beyond 4 GiB is refused instead of wrapping to the start of the file.
bool readAt(WaveSource& source, u64 offset, void* buffer, u32 size) {
    // The end may be at most 0xFFFFFFFF: 15 bytes at 0xFFFFFFF0 pass, 16 are refused. The cast
    // below therefore loses nothing.
    if (offset + size > kMaxOffset) return false;
    source.setOffset(static_cast<u32>(offset));
    u32 count = 0;
    return source.read(buffer, size, &count) == 0 && count == size;
}

}  // namespace

void srb0ReleaseBank(SoundBank* bank, const SoundAllocator& allocator) {
    if (!bank) return;
    // The data block goes first, since its pointer is stored in the bank. Segments and waves share
    // the bank's own block and need no free of their own.
    if (bank->data) allocator.free(bank->data);
    allocator.free(bank);
}

s32 srb0ReadBank(WaveSource& source, bool is_image, u32 flags, u32 bank_id, const SoundAllocator& allocator,
                 SoundBank** out) {
    *out = nullptr;
    Srb0Header header;
    source.setOffset(0);
    u32 count = 0;
    if (source.read(&header, sizeof header, &count) < 0 || count != sizeof header)
        return is_image ? WQ_SND_ERR_FORMAT : WQ_SND_ERR_HEADER_READ;
    if (std::memcmp(header.magic, kMagic, 4) != 0 || header.version != 16) return WQ_SND_ERR_NOT_SRB0;
    u32 wave_size = header.wave_entry_size, segment_size = header.segment_entry_size;
    // A wave entry size of 0 overrides the segment entry size too, whatever the header says.
    // Larger entries also work: the sizes are used as strides, and the bytes after each 16-byte
    // record are skipped.
    if (wave_size == 0) {
        wave_size = 32;
        segment_size = 16;
    }

    // One block: the bank, its segments, then its waves.
    const u32 segments = header.segment_count, waves = header.wave_count;
    // Both counts come from 16-bit fields, so this 32-bit sum cannot wrap.
    const u32 bytes = sizeof(SoundBank) + segments * sizeof(BankSegment) + waves * sizeof(BankWave);
    auto* block = static_cast<u8*>(allocator.allocate(bytes));
    if (!block) return WQ_SND_ERR_NO_VOICE;
    auto* bank = new (block) SoundBank{};
    bank->id = bank_id;
    bank->segment_count = segments;
    bank->wave_count = waves;
    bank->segments = reinterpret_cast<BankSegment*>(block + sizeof(SoundBank));
    bank->waves = reinterpret_cast<BankWave*>(block + sizeof(SoundBank) + segments * sizeof(BankSegment));
    // The waves' data positions, kept until the segments are placed.
    auto* positions = static_cast<u32*>(allocator.allocate(waves ? waves * 4 : 4));
    if (!positions) {
        srb0ReleaseBank(bank, allocator);
        return WQ_SND_ERR_NO_VOICE;
    }
    // For failures while positions is still allocated; after it is freed below, errors release
    // just the bank.
    auto fail = [&](s32 code) {
        allocator.free(positions);
        srb0ReleaseBank(bank, allocator);
        return code;
    };

    const u64 waves_at = sizeof(Srb0Header);
    for (u32 i = 0; i < waves; ++i) {
        Srb0WaveRecord r;
        if (!readAt(source, waves_at + u64(i) * wave_size, &r, sizeof r)) return fail(WQ_SND_ERR_FORMAT);
        BankWave& w = bank->waves[i];
        // An unknown format does not refuse the bank; the wave is marked kFormatNone and the
        // others stay usable.
        w.format = (r.format == kFormatPcm || r.format == kFormatVag) ? u32{r.format} : u32{kFormatNone};
        w.rate = r.rate;
        w.channels = (r.flags & kWaveStereo) ? 2 : 1;
        w.bits = r.bits;
        w.loop = (r.flags & kWaveLoop) ? 0x10 : 0;
        w.block_align = blockAlign(w.format, w.channels);
        positions[i] = r.data_position;
    }
    // Two waves of 32 bytes put the segment table at 32 + 64 = 96.
    const u64 segments_at = waves_at + u64(waves) * wave_size;
    u64 total = 0;
    for (u32 j = 0; j < segments; ++j) {
        Srb0SegmentRecord r;
        if (!readAt(source, segments_at + u64(j) * segment_size, &r, sizeof r)) return fail(WQ_SND_ERR_FORMAT);
        // A segment names a wave of this bank, and its bytes lie within 32-bit offsets.
        if (r.wave >= waves) return fail(WQ_SND_ERR_NOT_SRB0);
        const u64 position = u64(positions[r.wave]) + r.offset;
        if (position + r.length > kMaxOffset) return fail(WQ_SND_ERR_NOT_SRB0);
        bank->segments[j] = {static_cast<u32>(position), r.length, r.wave};
        total += r.length;
    }
    allocator.free(positions);

    if (flags & kLoadStream) {
        *out = bank;
        return 0;
    }
    // The sum is 64-bit: lengths whose sum passes 32 bits are refused, not wrapped.
    if (total > kMaxOffset) {
        srb0ReleaseBank(bank, allocator);
        return WQ_SND_ERR_ALLOCATION;
    }
    // An empty bank still gets one byte, because null data is what marks a bank as streamed.
    bank->data = static_cast<u8*>(allocator.allocate(total ? static_cast<u32>(total) : 1));
    if (!bank->data) {
        srb0ReleaseBank(bank, allocator);
        return WQ_SND_ERR_ALLOCATION;
    }
    bank->data_size = static_cast<u32>(total);
    u32 at = 0;
    for (u32 j = 0; j < segments; ++j) {
        BankSegment& s = bank->segments[j];
        if (s.length && !readAt(source, s.position, bank->data + at, s.length)) {
            srb0ReleaseBank(bank, allocator);
            return WQ_SND_ERR_FORMAT;   // the bank names data its file or image does not hold
        }
        // Changed after the read, which needed the source offset. Segments of 100 and 50 bytes end
        // up at 0 and 100; ranges that overlap in the source are stored twice.
        s.position = at;
        at += s.length;
    }
    *out = bank;
    return 0;
}

const u8* srb0SegmentData(const SoundBank& bank, u32 index, u32* out_length) {
    if (out_length) *out_length = 0;
    if (!bank.data || index >= bank.segment_count) return nullptr;
    const BankSegment& s = bank.segments[index];
    if (out_length) *out_length = s.length;
    return bank.data + s.position;
}
