// How the library's loaders read their files: a byte stream with seek and packed reads, a
// stream over memory, and the loader protocol (load from memory, or from a file name by
// reading the whole file first). Every read, seek and expansion stays inside the buffer;
// a stream never hands out bytes it does not hold.
#pragma once

#include "wq_types.h"

// Expands packed data into a destination of a given size. true when the data fitted;
// false as soon as they would run past the destination (what was written stays).
class BodyExpander {
public:
    virtual bool expand(const void* source, u32 source_size, void* destination, u32 destination_size,
                        u32* out_written) const = 0;

protected:
    ~BodyExpander() = default;
};

// The kernel's bounded LZSS expander (4096-byte window from 4078, flags lowest bit first).
class SlideExpander final : public BodyExpander {
public:
    bool expand(const void* source, u32 source_size, void* destination, u32 destination_size,
                u32* out_written) const override;
};

class DataStream {
public:
    virtual ~DataStream() = default;
    // Copies up to size bytes from the position and advances past them; the bytes copied
    // (fewer at the end of the data, 0 for a null buffer).
    virtual u32 read(void* buffer, u32 size) = 0;
    // The byte at the position, advancing; 0 at the end (and the position stays).
    virtual u8 readByte() = 0;
    // origin 0 from the end, 1 from the position, 2 from the start. 1, or 0 when the target
    // lies outside the data (the position stays).
    virtual int seek(s64 offset, u32 origin) = 0;
    virtual u64 tell() const = 0;
    // Expands packed_size bytes of packed data from the position into destination. Returns
    // destination_size, with any tail the data did not reach zeroed; 0 when the packed bytes
    // run past the data or would expand past the destination.
    virtual u32 readPacked(void* destination, u32 destination_size, u32 packed_size, const BodyExpander& expander) = 0;
    virtual const char* name() const = 0;  // the file name, or null for memory
};

// A stream over a caller's buffer. Seeking exactly to the end is refused; a packed read
// leaves the position where it was.
class MemoryStream final : public DataStream {
public:
    MemoryStream(const void* base, u64 size, const char* name = nullptr)
        : base_(static_cast<const u8*>(base)), size_(base ? size : 0), name_(name) {}
    u32 read(void* buffer, u32 size) override;
    u8 readByte() override;
    int seek(s64 offset, u32 origin) override;
    u64 tell() const override { return position_; }
    u32 readPacked(void* destination, u32 destination_size, u32 packed_size, const BodyExpander& expander) override;
    const char* name() const override { return name_; }
    u64 size() const { return size_; }

private:
    const u8* base_;
    u64 size_;
    u64 position_ = 0;
    const char* name_;
};

// A loader reads its file from a stream, then builds what it describes. Both return 0 (or
// more) or a negative code.
class Loader {
public:
    virtual s32 load(DataStream& stream) = 0;
    virtual s32 build() = 0;

protected:
    ~Loader() = default;
};

// -1005 for a null address; else load over a memory stream and, when that returned 0 or
// more, build. The last step's result.
s32 loadFromMemory(Loader& loader, const void* address, u32 size);
