// The walks and builds of the camera, light and motion formats (CDB, LDB, CMB, LMB, MTB): each
// item's records are checked through the body's accessor and copied into native records (one
// arena per block); key data stay in the body, which the block keeps.
#include <bit>
#include <cstring>
#include <vector>

#include "arena.h"
#include "data_file.h"
#include "draw_codes.h"
#include "draw_memory.h"
#include "mesh_source.h"
#include "motion_data.h"
#include "shape_buffers.h"
#include "shading.h"
#include "view.h"

using namespace dataformat;

namespace {

// The code for refusals raised by the builds here. DataBody has an enumerator of the same name,
// which is why the resolve results further down are compared with the qualified DataBody::kBad.
constexpr s32 kBad = DRAW_ERR_CANNOT_RUN;

// Allocates the block's arena at the planned size.
bool takeArena(DataBlock& block, const ArenaPlan& plan, Arena& arena) {
    // An empty plan is a success, not a failed allocation: the block gets no records and the arena
    // stays as the caller made it.
    if (plan.total() == 0) return true;
    // drawAllocate takes a 32-bit size, so a larger sum has to be refused before the cast cuts it
    // down: 0x100000010 bytes would be allocated as 16.
    if (plan.total() > 0xFFFFFFFFu) return false;
    block.records = drawAllocate(u32(plan.total()));
    if (!block.records) return false;
    // The memory is held by the block from here on, and no build frees it when a later step fails.
    // releaseMtb needs this size to tell which sequences lie inside the arena.
    block.records_size = u32(plan.total());
    arena = Arena(block.records, plan.total());
    return true;
}

// Cameras and lights: 40-byte records copied as they are.
template <class Native, class Record>
s32 buildFixed(const DataBody& body, const ItemList& items, DataBlock& block) {
    // Equal sizes let the memcpy below stand in for a conversion, so the native struct must also
    // keep the record's field order and types.
    static_assert(sizeof(Native) == sizeof(Record));
    ArenaPlan plan;
    plan.add<Native>(items.count);
    Arena arena;
    if (!takeArena(block, plan, arena)) return kBad;
    Native* records = arena.take<Native>(items.count);
    // A null array counts as a failure only when there is something to store; a table of no items
    // passes.
    if (items.count && !records) return kBad;
    for (u32 i = 0; i < items.count; ++i) {
        Record r;
        // Copying through a local record puts the body's bounds check before any write to the
        // native array.
        if (!body.copy(items.item(i), r)) return kBad;
        std::memcpy(&records[i], &r, sizeof r);
        block.items[i].item = &records[i];
    }
    return 0;
}

// Which tracks a channel bit carries in each motion format, as the key size its keys take;
// 0 for a channel nobody reads (its key pointer must still lie inside the body).
enum class MotionUse { camera, light, model };

// Gives the bytes per key that walkMotions multiplies with the key count to check a channel's
// range. 30 keys on camera bit 1 ask for 30 x 16 = 480 bytes, on camera bit 3 for 30 x 8 = 240,
// and on camera bit 6 for none.
u32 keySize(MotionUse use, u32 bit, s32 word0) {
    switch (use) {
    case MotionUse::camera: return bit <= 1 ? kVectorKeySize : bit <= 5 ? kScalarKeySize : 0;
    case MotionUse::light: return bit <= 2 ? kVectorKeySize : 0;
    case MotionUse::model:
        // The model constants are masks, so the bit number is turned back into one: bit 10 gives
        // 0x400. Bit 5, the shape channel, has no case because walkMotions handles it before
        // asking for a size.
        switch (1u << bit) {
        case kChannelTranslation:
        case kChannelScaling: return kVectorKeySize;
        // The sign of the channel's first word picks the key layout: 10 keys take 100 bytes
        // compressed and 200 otherwise.
        case kChannelRotation: return word0 < 0 ? dataformat::kCompressedKeySize : kQuaternionKeySize;
        case kChannelShapeIndex: return kScalarKeySize;
        case kChannelVisibility: return kStepKeySize;
        default: return 0;
        }
    }
    return 0;
}

// A shape channel read in the first pass and laid out in the second.
struct ShapeSource {
    // One more than the number of targets, since shape 0 is the base; readShapeChannel refuses a
    // channel where this does not hold.
    u32 shape_count = 0;
    std::vector<PartSource> base;
    struct Target {
        std::vector<DeltaList> parts;
    };
    std::vector<Target> targets;
};

// Follows the channel's pointers from the shape block to the base mesh, the delta sets and their
// lists, and checks that each array lies inside the body. Nothing is laid out yet, because the
// arena can be sized only when all the shapes have been read. The deltas stay in the body and are
// merely pointed to.
s32 readShapeChannel(const DataBody& body, const ChannelRecord& channel, ShapeSource& out) {
    ShapeBlockRecord block{};
    if (!body.copy(channel.keys, block)) return kBad;
    // Shape 0 is the base; each further shape has its target.
    if (channel.key_count == 0 || block.target_count != channel.key_count - 1) return kBad;
    // The block is resolved again at its full length, now that the target count is known: 3
    // targets make 12 + 3 x 8 = 36 bytes. The 64-bit product keeps a huge count from wrapping to a
    // small length that would pass.
    const u8* targets = body.record(channel.keys, sizeof block + u64(block.target_count) * sizeof(ShapeTargetRecord));
    if (!targets) return kBad;
    targets += sizeof block;
    if (const s32 r = parseMesh(body, block.base_mesh, 0, out.base)) return r;
    out.shape_count = channel.key_count;
    out.targets.resize(block.target_count);
    for (u32 t = 0; t < block.target_count; ++t) {
        const u32 set_at = readField<u32>(targets + u64(t) * sizeof(ShapeTargetRecord));
        DeltaSetRecord set{};
        if (!body.copy(set_at, set)) return kBad;
        // A set of no parts is accepted whatever its list pointer holds. The same goes below for a
        // list of no deltas, which keeps a null pointer.
        const u8* lists = set.part_count ? body.record(set.lists, u64(set.part_count) * sizeof(DeltaListRecord)) : nullptr;
        if (set.part_count && !lists) return kBad;
        auto& parts = out.targets[t].parts;
        parts.resize(set.part_count);
        for (u32 p = 0; p < set.part_count; ++p) {
            DeltaListRecord list;
            std::memcpy(&list, lists + u64(p) * sizeof list, sizeof list);
            const u8* deltas = list.count ? body.record(list.deltas, u64(list.count) * sizeof(DeltaRecord)) : nullptr;
            if (list.count && !deltas) return kBad;
            // Header bits 4-7 become the scale exponent: a header of 0x80 gives 8, so a stored
            // delta of 256 stands for 1.0.
            parts[p] = {(list.header >> 4) & 0xF, list.count, deltas};
        }
    }
    return 0;
}

// Adds up the arrays that layOutShape takes. The two must change together, since the arena is
// allocated at exactly this sum.
void planShape(ArenaPlan& plan, const ShapeSource& s) {
    plan.add<ShapeSequence>(1);
    plan.add<MeshData>(1);
    plan.add<PartData>(s.base.size());
    for (const PartSource& p : s.base) {
        plan.add<TexturePair>(p.textures.size());
        plan.add(p.main.size());
        plan.add(p.second.size());
    }
    plan.add<ShapeTarget>(s.targets.size());
    for (const auto& t : s.targets) plan.add<DeltaList>(t.parts.size());
}

// Builds the native sequence in the arena, or returns null when a take fails. Empty arrays are
// taken too and a null for them also counts as a failure, so the arena has to give a non-null
// pointer for zero elements.
const ShapeSequence* layOutShape(Arena& arena, const ShapeSource& s) {
    auto* seq = arena.take<ShapeSequence>(1);
    auto* mesh = arena.take<MeshData>(1);
    auto* parts = arena.take<PartData>(s.base.size());
    auto* targets = arena.take<ShapeTarget>(s.targets.size());
    if (!seq || !mesh || !parts || !targets) return nullptr;
    for (size_t i = 0; i < s.base.size(); ++i) {
        const PartSource& src = s.base[i];
        // The view supplies the part's plain values. Its three data pointers are replaced below by
        // arena copies, because the source arrays belong to a local of buildMotions and are gone
        // once that returns.
        PartData d = partView(src);
        auto* pairs = arena.take<TexturePair>(src.textures.size());
        auto* main = static_cast<u8*>(arena.take(src.main.size()));
        auto* second = static_cast<u8*>(arena.take(src.second.size()));
        if (!pairs || !main || !second) return nullptr;
        if (!src.textures.empty()) std::memcpy(pairs, src.textures.data(), src.textures.size() * sizeof(TexturePair));
        if (!src.main.empty()) std::memcpy(main, src.main.data(), src.main.size());
        if (!src.second.empty()) std::memcpy(second, src.second.data(), src.second.size());
        // An absent array is stored as null, not as the address of an empty piece of the arena.
        d.textures = src.textures.empty() ? nullptr : pairs;
        d.main = src.main.empty() ? nullptr : main;
        d.second = src.second.empty() ? nullptr : second;
        parts[i] = d;
    }
    *mesh = {u32(s.base.size()), parts};
    for (size_t t = 0; t < s.targets.size(); ++t) {
        auto* lists = arena.take<DeltaList>(s.targets[t].parts.size());
        if (!lists) return nullptr;
        // This copies the list headers, not the deltas: the lists go on pointing into the body,
        // which must therefore live as long as the sequence.
        std::copy(s.targets[t].parts.begin(), s.targets[t].parts.end(), lists);
        targets[t] = {u32(s.targets[t].parts.size()), lists};
    }
    *seq = {mesh, s.shape_count, u32(s.targets.size()), targets};
    return seq;
}

// Both passes of a motion format: the first (arena null) checks every record and adds up the
// native records, the second lays them out. The shape channels read in the first pass are
// kept in `shapes` for the second, in the same order.
s32 walkMotions(const DataBody& body, const ItemList& items, MotionUse use, ArenaPlan& plan, Arena* arena,
                std::vector<ShapeSource>& shapes, DataBlock* block) {
    u32 shape_index = 0;
    for (u32 i = 0; i < items.count; ++i) {
        MotionRecord m{};
        if (!body.copy(items.item(i), m)) return kBad;
        const u8* tracks = m.track_count ? body.record(m.tracks, u64(m.track_count) * sizeof(TrackRecord)) : nullptr;
        if (m.track_count && !tracks) return kBad;
        Motion* native = nullptr;
        ChannelSet* sets = nullptr;
        if (arena) {
            native = arena->take<Motion>(1);
            sets = arena->take<ChannelSet>(m.track_count);
            if (!native || !sets) return kBad;
            const u32 kind = use == MotionUse::camera ? MOTION_CAMERA : use == MotionUse::light ? MOTION_LIGHT : MOTION_MODEL;
            *native = {m.frame_count, m.track_count, m.track_count ? sets : nullptr, kind};
            block->items[i].item = native;
        } else {
            plan.add<Motion>(1);
            plan.add<ChannelSet>(m.track_count);
        }
        for (u32 t = 0; t < m.track_count; ++t) {
            TrackRecord track;
            std::memcpy(&track, tracks + u64(t) * sizeof track, sizeof track);
            const u8* channels = nullptr;
            // The range is sized from the mask in the file: mask 0x7 asks for 3 x 16 = 48 bytes. A
            // null pointer is no error here; it clears the mask on the next lines.
            const DataBody::Resolve r = body.resolve(track.channels, u64(std::popcount(track.mask)) * sizeof(ChannelRecord), &channels);
            if (r == DataBody::kBad) return kBad;
            const u32 mask = r == DataBody::kNull ? 0 : track.mask;  // no channels: nothing animated
            const u32 n = u32(std::popcount(mask));
            ChannelDescriptor* descriptors = nullptr;
            if (arena) {
                descriptors = arena->take<ChannelDescriptor>(n);
                if (!descriptors) return kBad;
                sets[t] = {mask, n ? descriptors : nullptr};
            } else {
                plan.add<ChannelDescriptor>(n);
            }
            // Channel records are stored without gaps, so k counts the set bits already passed:
            // with mask 0x22, bit 1 reads record 0 and bit 5 reads record 1.
            u32 k = 0;
            for (u32 bit = 0; bit < 32; ++bit) {
                if (!((mask >> bit) & 1)) continue;
                ChannelRecord c;
                std::memcpy(&c, channels + u64(k) * sizeof c, sizeof c);
                const void* keys = nullptr;
                if (use == MotionUse::model && (1u << bit) == kChannelShape) {
                    if (arena) {
                        keys = layOutShape(*arena, shapes[shape_index++]);
                        if (!keys) return kBad;
                    } else {
                        shapes.emplace_back();
                        if (const s32 e = readShapeChannel(body, c, shapes.back())) return e;
                        planShape(plan, shapes.back());
                    }
                } else {
                    const u32 size = keySize(use, bit, c.word0);
                    const u8* at = nullptr;
                    const DataBody::Resolve kr = body.resolve(c.keys, u64(c.key_count) * size, &at);
                    // A null key pointer passes when there are no keys or when the channel is one
                    // nobody reads. Such a channel still gets its descriptor, with the key count
                    // from the file.
                    if (kr == DataBody::kBad || (kr == DataBody::kNull && c.key_count && size)) return kBad;
                    keys = at;
                }
                if (arena) descriptors[k] = {c.word0, c.key_count, keys, c.word3};
                ++k;
            }
        }
    }
    return 0;
}

// A damaged record is found in the first pass, before the block has been given any records. The
// shapes live across both calls, so each shape channel is parsed once.
s32 buildMotions(const DataBody& body, const ItemList& items, DataBlock& block, MotionUse use) {
    ArenaPlan plan;
    std::vector<ShapeSource> shapes;
    if (const s32 r = walkMotions(body, items, use, plan, nullptr, shapes, nullptr)) return r;
    Arena arena;
    if (!takeArena(block, plan, arena)) return kBad;
    // The plan is finished by now; with an arena given, the walk no longer adds to it.
    return walkMotions(body, items, use, plan, &arena, shapes, &block);
}

s32 buildCdb(const DataBody& b, const ItemList& i, DataBlock& k) { return buildFixed<CameraSetup, CameraRecord>(b, i, k); }
s32 buildLdb(const DataBody& b, const ItemList& i, DataBlock& k) { return buildFixed<LightInit, LightRecord>(b, i, k); }
s32 buildCmb(const DataBody& b, const ItemList& i, DataBlock& k) { return buildMotions(b, i, k, MotionUse::camera); }
s32 buildLmb(const DataBody& b, const ItemList& i, DataBlock& k) { return buildMotions(b, i, k, MotionUse::light); }
s32 buildMtb(const DataBody& b, const ItemList& i, DataBlock& k) { return buildMotions(b, i, k, MotionUse::model); }

// The shape sequences live in the block's arena: shape buffers made from them go with it, so
// that none is left reading a freed sequence.
void releaseMtb(DataBlock& block) { shapeBuffersReleaseWithin(block.records, block.records_size); }

}  // namespace

// The handler is built on the first call and its reference stays valid afterwards. The null is the
// release hook, which MTB alone fills in here.
const FormatHandler& cdbHandler() {
    static const FormatHandler h{DataFormat::cdb, buildCdb, nullptr, false};
    return h;
}
const FormatHandler& ldbHandler() {
    static const FormatHandler h{DataFormat::ldb, buildLdb, nullptr, false};
    return h;
}
const FormatHandler& cmbHandler() {
    static const FormatHandler h{DataFormat::cmb, buildCmb, nullptr, false};
    return h;
}
const FormatHandler& lmbHandler() {
    static const FormatHandler h{DataFormat::lmb, buildLmb, nullptr, false};
    return h;
}
const FormatHandler& mtbHandler() {
    static const FormatHandler h{DataFormat::mtb, buildMtb, releaseMtb, false};
    return h;
}
