// The engine data files' container: the header, the unpacked body kept as it was read, the one
// accessor through which every stored offset of the body is reached, the item table, and the
// DataBlock handle through which the loaded items are found by index and name.
//
// The body is never relocated in place: each format's walk resolves and checks every stored
// pointer it follows once at load (inside the body, on a 4-byte boundary, the whole record
// inside), and builds native records from the bytes. A record reached twice is simply read
// twice.
#pragma once

#include <cstring>

#include "data_format.h"
#include "data_stream.h"
#include "wq_types.h"

enum class DataFormat : u32 { mdb = 1, cdb, cmb, ldb, lmb, mtb, scb };

// The unpacked body and the way into it. Stored pointers are file offsets: bit 0 ignored, 0 null,
// and offset 32 + n stands for byte n of the body.
class DataBody {
public:
    enum Resolve { kNull, kOk, kBad };

    DataBody() = default;
    DataBody(const u8* bytes, u32 size) : bytes_(bytes), size_(size) {}

    // The record of `bytes` bytes a stored pointer names: kNull for 0, kBad when it does not lie
    // wholly inside the body on an `alignment` boundary; kOk with *out its first byte.
    Resolve resolve(u32 stored, u64 bytes, const u8** out, u32 alignment = dataformat::kRecordAlignment) const;
    // The same, for callers that treat null and bad alike: the first byte or null.
    const u8* record(u32 stored, u64 bytes) const {
        const u8* p = nullptr;
        return resolve(stored, bytes, &p) == kOk ? p : nullptr;
    }
    // A fixed record copied out of the body (never used in place): false for null or bad.
    template <class T> bool copy(u32 stored, T& out) const {
        const u8* p = record(stored, sizeof(T));
        if (!p) return false;
        std::memcpy(&out, p, sizeof(T));
        return true;
    }
    // kNull, kOk with *out a string whose NUL lies inside the body, or kBad.
    Resolve string(u32 stored, const char** out) const;

    const u8* bytes() const { return bytes_; }
    u32 size() const { return size_; }
    // The stored pointer that names byte `at` of the body (for the walks' visited sets).
    static u32 bodyIndex(u32 stored) { return ((stored & ~1u) - dataformat::kHeaderSize) / 4; }

private:
    const u8* bytes_ = nullptr;
    u32 size_ = 0;
};

// Reads a field of a record by value; records in the body are never cast.
template <class T> T readField(const u8* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

struct DataItem {
    const void* item;   // the native record built for item i
    const char* name;   // its name (in the body, or copied for MDB), or null
};

// The handle of a loaded data file. One allocation: this head, the item array and the copied
// strings. The native records of the items live in `records` (one arena); the body stays with
// the block for every format but MDB, whose build copies what it keeps.
struct DataBlock {
    u32 tag;
    DataFormat format;
    u32 count;
    DataItem* items;
    char* stream_name;        // copy of the file name, null for memory loads
    u8* body;
    u32 body_size;
    void* records;
    u32 records_size;
    u32 version;              // the magic's last digit: MDB 3 or 4, SCB 0 or 1
    dataformat::FileHeader header;
};

inline constexpr u32 kDataBlockTag = 0x4B4C4244;  // "DBLK"

// The item table as the loader found it: the stored pointers of the items and their names.
struct ItemList {
    u32 count = 0;
    const u8* items = nullptr;   // count stored pointers
    const u8* names = nullptr;   // count stored pointers
    u32 item(u32 i) const { return readField<u32>(items + 4 * u64(i)); }
    u32 name(u32 i) const { return readField<u32>(names + 4 * u64(i)); }
};

// What a format adds to the container: its magic(s), the item size its walk starts from, and
// the build of its native records over the checked body. build fills block.items[i].item and
// may take block.records (freed with the block); release gives back what build made beyond
// the memory (device resources, shape buffers). A negative result fails the load with -1001.
struct FormatHandler {
    DataFormat format;
    s32 (*build)(const DataBody& body, const ItemList& items, DataBlock& block);
    void (*release)(DataBlock& block);
    bool copy_names;          // MDB: names are copied and the body freed after the build
};

// Loads a data file of one format through the loader protocol (loadFromFile, loadFromMemory):
// load reads the header and unpacks the body and checks the item table, build walks the items
// and makes the block. -1001 bad header, magic, table, walk or build; -1007 no memory for the
// body; -1035 the data are shorter than the file size the header states. A failure leaves
// nothing allocated.
class DataFileLoader final : public Loader {
public:
    explicit DataFileLoader(const FormatHandler& handler) : handler_(handler) {}
    ~DataFileLoader();
    s32 load(DataStream& stream) override;
    s32 build() override;
    DataBlock* take() {
        DataBlock* b = block_;
        block_ = nullptr;
        return b;
    }

private:
    const FormatHandler& handler_;
    dataformat::FileHeader header_{};
    u8* body_ = nullptr;
    u32 body_size_ = 0;
    ItemList items_;
    const char* stream_name_ = nullptr;
    DataBlock* block_ = nullptr;
};

// Frees the block, its body and records after the format's release. Null does nothing.
void dataBlockRelease(DataBlock* block);
// The block behind a handle when it is one of `format` (any format for null), else null.
DataBlock* dataBlockOf(const void* handle, DataFormat format);
DataBlock* dataBlockAny(const void* handle);
// Calls visit on every live block of `format`; visit must not load or release blocks.
void dataBlocksForEach(DataFormat format, void (*visit)(DataBlock& block, void* context), void* context);

// Loads from memory or by file name (the name becomes the stream name); null on any failure
// with *code (when given) the reason. Loading by name needs the platform's whole-file read
// (data_load_file.cpp), which programs linking only the pure library do not have.
DataBlock* dataFileLoadByName(const FormatHandler& handler, const char* name, s32* code = nullptr);
DataBlock* dataFileLoadFromMemory(const FormatHandler& handler, const void* address, u32 size, s32* code = nullptr);

// The format handlers.
const FormatHandler& cdbHandler();
const FormatHandler& ldbHandler();
const FormatHandler& cmbHandler();
const FormatHandler& lmbHandler();
const FormatHandler& mtbHandler();
const FormatHandler& mdbHandler();
const FormatHandler& scbHandler();
