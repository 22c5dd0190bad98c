// SRB0 sound banks: the records as they are on disk, the bank they are read into, and the
// reader. A bank holds waves (format, rate, channels, bits, loop) and segments (a byte range
// of one wave); loaded banks keep all segment data in one block, streamed ones their source.
#pragma once

#include "wave_source.h"
#include "wq_types.h"

struct Srb0Header {           // on disk, little-endian
    char magic[4];            // "SRB0"
    u8 unused0[12];
    u16 version;              // must be 16
    u16 unused1;
    u16 segment_entry_size;   // forced to 16 when the wave entry size is 0
    u16 segment_count;
    u16 wave_entry_size;      // 0 means 32
    u16 wave_count;
    u32 unused2;
};
static_assert(sizeof(Srb0Header) == 32);

struct Srb0WaveRecord {       // the first 16 bytes of a wave entry
    u16 format;               // 1 PCM, 4 VAG
    u16 flags;                // 0x10 stereo, 0x20 loop
    u32 data_position;        // file or image offset of the wave's data
    u32 unused;
    u16 rate;
    u16 bits;
};
static_assert(sizeof(Srb0WaveRecord) == 16);

struct Srb0SegmentRecord {    // the first 16 bytes of a segment entry
    u32 unused0;
    u16 wave;
    u16 unused1;
    u32 offset;               // inside the wave's data
    u32 length;
};
static_assert(sizeof(Srb0SegmentRecord) == 16);

enum : u32 { kWaveStereo = 0x10, kWaveLoop = 0x20 };
enum : u32 { kFormatNone = 0, kFormatPcm = 1, kFormatVag = 4 };
enum : u32 { kLoadStream = 4 };   // keep the source open and stream segments from it

enum : s32 {
    WQ_SND_ERR_FORMAT = -3003,
    WQ_SND_ERR_ALLOCATION = -3021,
    WQ_SND_ERR_NOT_SRB0 = -3022,
    WQ_SND_ERR_NO_VOICE = -3032,
    WQ_SND_ERR_HEADER_READ = -49,
};

// Memory of the sound library: the DLL allocates from the kernel's system pool.
struct SoundAllocator {
    void* (*allocate)(u32 size);
    void (*free)(void* address);
};

struct BankWave {
    u32 format;         // kFormatPcm, kFormatVag or kFormatNone
    u16 rate;
    u16 channels;
    u32 bits;
    u32 loop;           // 0x10 or 0
    u32 block_align;    // 1 mono; stereo 4 (PCM) or 0x4000 (VAG interleave)
};

struct BankSegment {
    u32 position;       // source offset; after loading, offset in the data block
    u32 length;
    u16 wave;           // always below the wave count
};

struct SoundBank {
    u32 id;             // 1..0x7FFF; goes into segment handles
    u32 segment_count;
    u32 wave_count;
    BankSegment* segments;
    BankWave* waves;
    u8* data;           // null while streaming
    u32 data_size;
};

// Reads a bank from a source (`is_image` for a memory image: a short header is then -3003,
// from a file -49). 0 and *out, or -3003 short header or data, -3022 not SRB0, or a segment
// naming no wave of the bank or reaching past 32-bit offsets, -3032 or -3021 no memory.
s32 srb0ReadBank(WaveSource& source, bool is_image, u32 flags, u32 bank_id, const SoundAllocator& allocator,
                 SoundBank** out);
void srb0ReleaseBank(SoundBank* bank, const SoundAllocator& allocator);

// A segment's bytes in a loaded bank; null when streaming or out of range.
const u8* srb0SegmentData(const SoundBank& bank, u32 index, u32* out_length);

// Segment handles: (0x8000 | bank id) << 16 | segment index; 0 for none.
inline u32 segmentHandle(u32 bank_id, u32 index) { return ((0x8000u | bank_id) << 16) | (index & 0xFFFF); }
inline u32 segmentHandleBank(u32 handle) { return (handle >> 16) & 0x7FFF; }
inline u32 segmentHandleIndex(u32 handle) { return handle & 0xFFFF; }
