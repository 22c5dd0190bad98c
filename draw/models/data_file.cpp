/*
 * Turns a packed data file into one DataBlock handle and keeps a list of live blocks, against
 * which handles are checked. The loader's load expands the body and checks the item table; build,
 * which needs that body, sizes and fills the block, passes the body to it and runs the format's
 * own build. Until take is called the loader owns what was made, so its destructor cleans up after
 * a failure in either step.
 */
#include "data_file.h"

#include <cstring>

#include "draw_codes.h"
#include "draw_memory.h"

using namespace dataformat;

namespace {

// Every live block, so that a handle is looked up before it is read.
struct BlockLink {
    DataBlock* block;
    BlockLink* next;
};
BlockLink* g_links = nullptr;

bool linkBlock(DataBlock* block) {
    auto* link = static_cast<BlockLink*>(drawAllocate(sizeof(BlockLink)));
    if (!link) return false;
    link->block = block;
    link->next = g_links;
    g_links = link;
    return true;
}

void unlinkBlock(DataBlock* block) {
    // at points to the pointer that leads to the current link, so removing the first link and a
    // later one is the same assignment.
    for (BlockLink** at = &g_links; *at; at = &(*at)->next) {
        if ((*at)->block != block) continue;
        BlockLink* gone = *at;
        *at = gone->next;
        drawFree(gone);
        return;
    }
}

bool isLive(const void* handle) {
    for (const BlockLink* l = g_links; l; l = l->next)
        if (l->block == handle) return true;
    return false;
}

bool magicFits(DataFormat format, const char magic[4], u32& version) {
    const auto is = [&](const char* m) { return std::memcmp(magic, m, 4) == 0; };
    // '4' gives 4. It is set before the magic is compared, so the value means something only when
    // the result is true.
    version = u32(u8(magic[3]) - u8('0'));
    switch (format) {
    case DataFormat::mdb: return is("MDB4") || is("MDB3");
    case DataFormat::cdb: return is("CDB0");
    case DataFormat::cmb: return is("CMB0");
    case DataFormat::ldb: return is("LDB0");
    case DataFormat::lmb: return is("LMB0");
    case DataFormat::mtb: return is("MTB3");
    case DataFormat::scb: return is("SCB1") || is("SCB0");
    }
    return false;
}

// "abc" takes 4 bytes and "abcd" takes 8; an empty string still takes 4, while null takes none.
u64 stringBytes(const char* s) { return s ? (std::strlen(s) + 4) & ~u64(3) : 0; }  // NUL, padded to 4

char* copyString(char*& cursor, const char* s) {
    if (!s) return nullptr;
    const u64 n = std::strlen(s);
    char* out = cursor;
    std::memcpy(out, s, n);
    std::memset(out + n, 0, stringBytes(s) - n);
    // Advances by the same stringBytes that build added up, which keeps the copies inside the
    // block.
    cursor += stringBytes(s);
    return out;
}

}  // namespace

DataBody::Resolve DataBody::resolve(u32 stored, u64 bytes, const u8** out, u32 alignment) const {
    const u32 offset = stored & ~1u;
    if (offset == 0) return kNull;
    if (offset < kHeaderSize || !bytes_) return kBad;
    const u64 at = u64(offset) - kHeaderSize;
    if (alignment > 1 && at % alignment != 0) return kBad;
    // Subtracting from size_ avoids an overflow in at + bytes. With a body of 100 bytes, stored 49
    // gives offset 48 and byte 16: a record of 84 bytes fits, one of 85 is bad.
    if (at > size_ || bytes > size_ - at || (bytes > 0 && at == size_)) return kBad;
    if (out) *out = bytes_ + at;
    return kOk;
}

DataBody::Resolve DataBody::string(u32 stored, const char** out) const {
    const u8* start = nullptr;
    const Resolve r = resolve(stored, 1, &start, 1);
    if (r != kOk) return r;
    const u64 left = size_ - u64(start - bytes_);
    if (!std::memchr(start, 0, left)) return kBad;  // runs off the body's end
    if (out) *out = reinterpret_cast<const char*>(start);
    return kOk;
}

DataFileLoader::~DataFileLoader() {
    if (body_) drawFree(body_);
    dataBlockRelease(block_);
}

s32 DataFileLoader::load(DataStream& stream) {
    if (stream.read(&header_, kHeaderSize) != kHeaderSize) return DRAW_ERR_CANNOT_RUN;
    u32 version = 0;
    if (!magicFits(handler_.format, header_.magic, version)) return DRAW_ERR_CANNOT_RUN;
    if (header_.file_size <= kHeaderSize || header_.body_size == 0) return DRAW_ERR_CANNOT_RUN;
    // Cannot wrap, since file_size was just found larger than the header.
    const u32 packed = header_.file_size - kHeaderSize;
    // LZSS gives at most 144 bytes for each 17 it reads: a larger claim is damage, not a
    // reason to allocate.
    if (u64(header_.body_size) > u64(packed) * 9) return DRAW_ERR_CANNOT_RUN;
    const u64 start = stream.tell();
    // Reaching the last packed byte proves the stream is long enough before the body is allocated;
    // the position is then put back for the unpacking.
    if (!stream.seek(s64(packed) - 1, 1)) return DRAW_ERR_FILE_MISSING;  // shorter than stated
    stream.seek(s64(start), 2);
    body_ = static_cast<u8*>(drawAllocate(header_.body_size));
    if (!body_) return DRAW_ERR_NO_MEMORY;
    body_size_ = header_.body_size;
    const SlideExpander expander;
    if (stream.readPacked(body_, body_size_, packed, expander) != body_size_) return DRAW_ERR_CANNOT_RUN;

    const DataBody body(body_, body_size_);
    ItemTable table{};
    if (!body.copy(header_.table, table)) return DRAW_ERR_CANNOT_RUN;
    // Widened before multiplying: a count of 0x40000000 asks for 4 GiB and is refused, where 32
    // bits would wrap to 0.
    const u64 array = u64(table.count) * 4;
    // An empty table may leave both arrays null or bad, because nothing is read from them then.
    if (body.resolve(table.items, array, &items_.items) != DataBody::kOk && table.count) return DRAW_ERR_CANNOT_RUN;
    if (body.resolve(table.names, array, &items_.names) != DataBody::kOk && table.count) return DRAW_ERR_CANNOT_RUN;
    if (body.resolve(table.extra, array, nullptr) == DataBody::kBad) return DRAW_ERR_CANNOT_RUN;
    items_.count = table.count;
    // A null name is accepted. The item pointers are not followed here; that is left to the
    // format's build.
    for (u32 i = 0; i < items_.count; ++i)
        if (body.string(items_.name(i), nullptr) == DataBody::kBad) return DRAW_ERR_CANNOT_RUN;
    // Only the pointer is kept, so the name must stay valid until build has copied it.
    stream_name_ = stream.name();
    return 0;
}

s32 DataFileLoader::build() {
    if (!body_) return DRAW_ERR_CANNOT_RUN;
    const DataBody body(body_, body_size_);
    // The head, the items, the stream name and, for formats that free their body, the names.
    u64 bytes = sizeof(DataBlock) + u64(items_.count) * sizeof(DataItem) + stringBytes(stream_name_);
    const auto nameAt = [&](u32 i) {
        const char* s = nullptr;
        body.string(items_.name(i), &s);
        return s;
    };
    if (handler_.copy_names)
        for (u32 i = 0; i < items_.count; ++i) bytes += stringBytes(nameAt(i));
    // The allocator is given a 32-bit size, so a larger sum must fail instead of being cut short.
    if (bytes > 0xFFFFFFFFu) return DRAW_ERR_CANNOT_RUN;
    auto* block = static_cast<DataBlock*>(drawAllocate(u32(bytes)));
    if (!block) return DRAW_ERR_CANNOT_RUN;
    std::memset(block, 0, size_t(bytes));
    block->format = handler_.format;
    block->count = items_.count;
    block->items = reinterpret_cast<DataItem*>(block + 1);
    char* cursor = reinterpret_cast<char*>(block->items + items_.count);
    block->stream_name = copyString(cursor, stream_name_);
    for (u32 i = 0; i < items_.count; ++i)
        block->items[i].name = handler_.copy_names ? copyString(cursor, nameAt(i)) : nameAt(i);
    // From here the block frees the body. body_ is cleared so that the destructor does not free it
    // a second time; the local DataBody still reads the same bytes.
    block->body = body_;
    block->body_size = body_size_;
    block->header = header_;
    magicFits(handler_.format, header_.magic, block->version);
    body_ = nullptr;  // the block owns it now
    block_ = block;
    if (!linkBlock(block)) return DRAW_ERR_CANNOT_RUN;
    // Set only once linked: if linking fails, the block is freed without calling the format's
    // release. If the format's build fails, release does run, on a partly filled block whose
    // untouched fields are zero.
    block->tag = kDataBlockTag;
    if (handler_.build(body, items_, *block) < 0) return DRAW_ERR_CANNOT_RUN;
    if (handler_.copy_names) {
        drawFree(block->body);
        block->body = nullptr;
        block->body_size = 0;
    }
    return 0;
}

void dataBlockRelease(DataBlock* block) {
    if (!block) return;
    const bool linked = isLive(block);
    // The tag is read only after the address was found in the list. The format's release runs
    // first, while records and body are still allocated.
    if (linked && block->tag == kDataBlockTag) {
        const FormatHandler* handlers[] = {&cdbHandler(), &ldbHandler(), &cmbHandler(), &lmbHandler(),
                                           &mtbHandler(), &mdbHandler(), &scbHandler()};
        for (const FormatHandler* h : handlers)
            if (h->format == block->format && h->release) h->release(*block);
    }
    if (linked) unlinkBlock(block);
    block->tag = 0;
    if (block->records) drawFree(block->records);
    if (block->body) drawFree(block->body);
    drawFree(block);
}

DataBlock* dataBlockAny(const void* handle) {
    if (!handle || !isLive(handle)) return nullptr;
    auto* block = const_cast<DataBlock*>(static_cast<const DataBlock*>(handle));
    return block->tag == kDataBlockTag ? block : nullptr;
}

void dataBlocksForEach(DataFormat format, void (*visit)(DataBlock& block, void* context), void* context) {
    // The next link is read after visit returns, so releasing the current block inside visit would
    // leave the walk on a freed link.
    for (BlockLink* l = g_links; l; l = l->next)
        if (l->block->tag == kDataBlockTag && l->block->format == format) visit(*l->block, context);
}

DataBlock* dataBlockOf(const void* handle, DataFormat format) {
    DataBlock* block = dataBlockAny(handle);
    return block && block->format == format ? block : nullptr;
}

DataBlock* dataFileLoadFromMemory(const FormatHandler& handler, const void* address, u32 size, s32* code) {
    DataFileLoader loader(handler);
    const s32 result = loadFromMemory(loader, address, size);
    if (code) *code = result < 0 ? result : 0;
    // Without take, the loader's destructor would release the finished block on return.
    return result < 0 ? nullptr : loader.take();
}
