// MDB files: each item is a hierarchy record whose objects are walked depth first from the root
// (the object, its mesh, its first child's subtree, then its next sibling). The walk checks
// every record, reads it into native form, and the build lays the hierarchy out in one arena:
// the header, its objects in walk order, then their meshes, parts, lists, bone matrices and
// boxes. The body is freed afterwards; vertices live in the meshes' own storage.
#include <cstring>
#include <vector>

#include "arena.h"
#include "data_file.h"
#include "draw_codes.h"
#include "draw_memory.h"
#include "hierarchies.h"
#include "meshes.h"
#include "mesh_source.h"
#include "model_draw_state.h"

using namespace dataformat;

namespace {

// The one code for every failure here, a refused record and lack of memory alike. DataBody::kBad
// is a different thing, the result of a failed resolve or string check.
constexpr s32 kBad = DRAW_ERR_CANNOT_RUN;
// Object ids index matrix arrays of (highest id + 1) x 64 bytes; deeper trees than this would
// only exhaust the matrix stack while drawing and the walks' own stack.
constexpr u64 kIdLimit = 0x10000;
// The top level has depth 0 and siblings share a depth, so 255 is the deepest level accepted and a
// long row of siblings costs nothing.
constexpr u32 kDepthLimit = 256;

// One object's data copied out of the body, held here until the sizes of the whole file are known
// and the arena can be allocated once.
struct ParsedObject {
    ObjectRecord record{};
    // Index into ParsedHierarchy::objects, or -1 on the top level. Pre-order makes it smaller than
    // the object's own index.
    s32 parent = -1;
    u32 id = 0;
    u32 envelope = 0;
    bool has_mesh = false;
    std::vector<PartSource> parts;
    std::vector<u32> bone_ids;
    std::vector<WeightEntry> weights;
    bool has_bone = false;
    f32 bone[16] = {};
    bool has_box = false;
    f32 box[8] = {};
};

struct ParsedHierarchy {
    HierarchyRecord record{};
    std::vector<ParsedObject> objects;
    u32 highest_id = 0;
};

// Expects o.record to be filled and adds the rest. After an error o is left half filled; the
// callers then give up the whole file.
s32 readObject(const DataBody& body, const HierarchyRecord& h, const u8* bone_table, ParsedObject& o) {
    const ObjectRecord& r = o.record;
    // Flag 0x20 wins over 0x8, so 0x28 gives 2. This has to come before parseMesh, which needs the
    // type to choose the vertex kind and its stride.
    o.envelope = (r.flags & 0x20) ? 2 : (r.flags & 0x8) ? 1 : 0;
    if (r.mesh) {
        if (const s32 e = parseMesh(body, r.mesh, o.envelope, o.parts)) return e;
        o.has_mesh = true;
    }
    if (r.flags & 0x10) {
        if (r.bone_index >= h.bone_matrix_count || !bone_table) return kBad;
        std::memcpy(o.bone, bone_table + u64(r.bone_index) * kMatrixSize, kMatrixSize);
        o.has_bone = true;
    }
    const u8* box = nullptr;
    const DataBody::Resolve box_at = body.resolve(r.box, kBoxSize, &box);
    if (box_at == DataBody::kBad) return kBad;
    if (box) {
        std::memcpy(o.box, box, kBoxSize);
        o.has_box = true;
    }
    if (r.bone_count) {
        const u8* ids = body.record(r.bone_ids, u64(r.bone_count) * 4);
        if (!ids) return kBad;
        o.bone_ids.resize(r.bone_count);
        std::memcpy(o.bone_ids.data(), ids, u64(r.bone_count) * 4);
        for (u32 id : o.bone_ids)
            if (id >= kBoneMatrixCapacity) return kBad;  // bone ids index the 512-entry buffer
    }
    // Weight indices pick entries of this object's bone_ids, not bones directly, so they are held
    // against bone_count. Weights on an object without bone ids are therefore refused.
    if (r.weight_count) {
        const u8* weights = body.record(r.weights, u64(r.weight_count) * sizeof(WeightRecord));
        if (!weights) return kBad;
        o.weights.resize(r.weight_count);
        for (u32 k = 0; k < r.weight_count; ++k) {
            WeightRecord w;
            std::memcpy(&w, weights + u64(k) * sizeof w, sizeof w);
            // The first index is always used; the others until the first negative one.
            if (w.index[0] < 0 || u32(w.index[0]) >= r.bone_count) return kBad;
            // With 3 bone ids, (2, 0, -1, 9) passes: the check stops at -1 and never sees the 9.
            // All four are copied below, so a reader of the entry must stop there too.
            for (int j = 1; j < 4 && w.index[j] >= 0; ++j)
                if (u32(w.index[j]) >= r.bone_count) return kBad;
            std::memcpy(o.weights[k].index, w.index, sizeof w.index);
            std::memcpy(o.weights[k].weight, w.weight, sizeof w.weight);
        }
    }
    // Name and user data are only checked; neither is kept.
    if (body.string(r.name, nullptr) == DataBody::kBad) return kBad;
    if (body.resolve(r.user, kObjectUserSize, nullptr) == DataBody::kBad) return kBad;
    return 0;
}

// Walks the tree with a stack of its own instead of recursion. visited is shared by all items of
// the file, so two hierarchies cannot share an object record either.
s32 readHierarchy(const DataBody& body, u32 stored, std::vector<bool>& visited, ParsedHierarchy& out) {
    if (!body.copy(stored, out.record)) return kBad;
    const HierarchyRecord& h = out.record;
    const u8* bone_table = nullptr;
    if (h.bone_matrix_count) {
        bone_table = body.record(h.bone_matrices, u64(h.bone_matrix_count) * kMatrixSize);
        if (!bone_table) return kBad;
    }
    struct Pending {
        u32 stored;
        s32 parent;
        u32 depth;
    };
    std::vector<Pending> pending;
    if (h.root) pending.push_back({h.root, -1, 0});
    u64 next_id = 0;
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        ParsedObject o;
        // The copy comes before the visited lookup so that a stored value it refuses is never
        // turned into a slot.
        if (!body.copy(p.stored, o.record) || p.depth >= kDepthLimit) return kBad;
        // A tree reaches each record once; a record met again would make a cycle or share a
        // subtree between two parents.
        const u32 slot = DataBody::bodyIndex(p.stored);
        if (visited[slot]) return kBad;
        visited[slot] = true;
        // id_step is the number of ids skipped before this object: steps 0, 2, 0 give ids 0, 3, 4.
        // The 64-bit sum keeps a huge step from wrapping below the limit.
        const u64 id = next_id + o.record.id_step;
        if (id >= kIdLimit) return kBad;
        o.id = u32(id);
        next_id = id + 1;
        o.parent = p.parent;
        if (const s32 e = readObject(body, h, bone_table, o)) return e;
        const s32 index = s32(out.objects.size());
        // Pre-order: the first child's subtree before the next sibling.
        if (o.record.next_sibling) pending.push_back({o.record.next_sibling, p.parent, p.depth});
        // Pushed after the sibling, so it is popped first, and everything below it is finished
        // before the sibling comes out. index is the place this object takes in the push_back
        // below.
        if (o.record.first_child) pending.push_back({o.record.first_child, index, p.depth + 1});
        // Ids strictly grow along the walk, so the last one is the highest.
        out.highest_id = o.id;
        out.objects.push_back(std::move(o));
    }
    return 0;
}

// Must add, under the same conditions, each block that buildHierarchy and buildMesh take. A block
// missing here leaves the arena too small for the build.
void planHierarchy(ArenaPlan& plan, const ParsedHierarchy& h) {
    plan.add(sizeof(Hierarchy) + u64(h.objects.size()) * sizeof(SceneObject));
    if (h.record.has_box) plan.add(kBoxSize);
    for (const ParsedObject& o : h.objects) {
        if (o.has_bone) plan.add(kMatrixSize);
        if (o.has_box) plan.add(kBoxSize);
        // Bone ids and weights of an object without a mesh were checked but get no room, as only
        // buildMesh copies them.
        if (!o.has_mesh) continue;
        plan.add<MeshRenderer>(1);
        plan.add<MeshPart>(o.parts.size());
        for (const PartSource& p : o.parts) plan.add<TexturePair>(p.textures.size());
        if (o.envelope) plan.add<u32>(o.bone_ids.size());
        if (o.envelope == 1) plan.add<WeightEntry>(o.weights.size());
    }
}

// Copies raw bytes, so T must be trivially copyable. Callers read null as a failure, even for an
// empty vector.
template <class T> T* copyArray(Arena& arena, const std::vector<T>& v) {
    T* out = arena.take<T>(v.size());
    if (out && !v.empty()) std::memcpy(out, v.data(), v.size() * sizeof(T));
    return out;
}

// Null means the arena ran out. The takes match planHierarchy: bone ids for both envelope types,
// weights for type 1 only.
MeshRenderer* buildMesh(Arena& arena, MeshDevice* device, const ParsedObject& o) {
    auto* mesh = arena.take<MeshRenderer>(1);
    auto* parts = arena.take<MeshPart>(o.parts.size());
    if (!mesh || !parts) return nullptr;
    mesh->type = o.envelope == 2 ? MeshType::bone_palette : o.envelope == 1 ? MeshType::skinned : MeshType::plain;
    mesh->part_count = u32(o.parts.size());
    mesh->parts = parts;
    if (o.envelope) {
        mesh->bone_count = u32(o.bone_ids.size());
        mesh->bone_ids = copyArray(arena, o.bone_ids);
        if (!mesh->bone_ids) return nullptr;
    }
    if (o.envelope == 1) {
        mesh->weight_count = u32(o.weights.size());
        mesh->weights = copyArray(arena, o.weights);
        if (!mesh->weights) return nullptr;
    }
    for (size_t i = 0; i < o.parts.size(); ++i) {
        // The view points into the parsed vectors, which die when buildMdb returns. The texture
        // pairs are therefore moved to the arena; main and second stay valid only for the
        // meshBuildPart call.
        PartData data = partView(o.parts[i]);
        data.textures = copyArray(arena, o.parts[i].textures);
        if (!data.textures) return nullptr;
        // Without a device (before the library is initialised) the parts keep no vertices.
        meshBuildPart(device, parts[i], data);
    }
    return mesh;
}

Hierarchy* buildHierarchy(Arena& arena, MeshDevice* device, const ParsedHierarchy& h) {
    const u64 n = h.objects.size();
    // Header and objects are one block because hierarchyObjects finds the objects right behind the
    // header. Fields of absent things are not written below, so the memory has to start zeroed.
    auto* header = static_cast<Hierarchy*>(arena.take(sizeof(Hierarchy) + n * sizeof(SceneObject)));
    if (!header) return nullptr;
    SceneObject* objects = hierarchyObjects(header);
    // Plays the part of last_child for the top level, which has no parent object.
    SceneObject* top_last = nullptr;
    header->object_count = u32(n);
    header->highest_id = h.highest_id;
    header->file_word = h.record.file_word;
    if (h.record.has_box) {
        auto* box = static_cast<f32*>(arena.take(kBoxSize));
        if (!box) return nullptr;
        std::memcpy(box, h.record.box, kBoxSize);
        header->box = box;
    }
    for (u64 i = 0; i < n; ++i) {
        const ParsedObject& p = h.objects[i];
        SceneObject& o = objects[i];
        o.flags = p.record.flags;
        o.id = p.id;
        std::memcpy(o.position, p.record.position, sizeof o.position);
        std::memcpy(o.rotation, p.record.rotation, sizeof o.rotation);
        std::memcpy(o.scaling, p.record.scaling, sizeof o.scaling);
        if (p.has_bone) {
            auto* bone = static_cast<f32*>(arena.take(kMatrixSize));
            if (!bone) return nullptr;
            std::memcpy(bone, p.bone, kMatrixSize);
            o.bone_matrix = bone;
        }
        if (p.has_box) {
            auto* box = static_cast<f32*>(arena.take(kBoxSize));
            if (!box) return nullptr;
            std::memcpy(box, p.box, kBoxSize);
            o.box = box;
        }
        if (p.has_mesh) {
            // Both start out equal. mesh may later be switched to another one, while own_mesh
            // keeps what releaseMdb has to release.
            o.own_mesh = o.mesh = buildMesh(arena, device, p);
            if (!o.mesh) return nullptr;
            if (meshIsTranslucent(o.mesh)) o.flags |= OBJECT_TRANSLUCENT;
        }
        SceneObject* parent = p.parent >= 0 ? &objects[p.parent] : nullptr;
        // last is a reference, so the assignment at the end of the loop moves the parent's
        // last_child on. If object 0 has children 1 and 3, object 1 becomes first_child, and
        // object 3 then becomes the next_sibling of 1.
        SceneObject*& last = parent ? parent->last_child : top_last;
        if (last) last->next_sibling = &o;
        else if (parent) parent->first_child = &o;
        else header->root = &o;
        last = &o;
    }
    // The drawable bit depends on the current mesh, so this waits until the meshes are set.
    for (u64 i = 0; i < n; ++i) objectUpdateDerived(objects[i]);
    return header;
}

// Reads and plans every item before it allocates, so a bad record in the last item fails before
// any arena or vertex storage exists.
s32 buildMdb(const DataBody& body, const ItemList& items, DataBlock& block) {
    std::vector<ParsedHierarchy> parsed(items.count);
    std::vector<bool> visited(body.size() / 4 + 1, false);
    ArenaPlan plan;
    for (u32 i = 0; i < items.count; ++i) {
        if (const s32 e = readHierarchy(body, items.item(i), visited, parsed[i])) return e;
        planHierarchy(plan, parsed[i]);
    }
    // drawAllocate takes a 32-bit size; without this check the cast below would cut a larger total
    // short.
    if (plan.total() > 0xFFFFFFFFu) return kBad;
    if (plan.total()) {
        block.records = drawAllocate(u32(plan.total()));
        if (!block.records) return kBad;
        block.records_size = u32(plan.total());
    }
    Arena arena(block.records, plan.total());
    MeshDevice* device = modelState().device;
    for (u32 i = 0; i < items.count; ++i) {
        Hierarchy* h = buildHierarchy(arena, device, parsed[i]);
        if (!h) return kBad;
        // Stored only once the hierarchy is complete, so releaseMdb does not meet one half built.
        block.items[i].item = h;
    }
    return 0;
}

// Every object's own mesh gives back its vertex storage; the arena goes with the block.
void releaseMdb(DataBlock& block) {
    MeshDevice* device = modelState().device;
    if (!device || !block.items) return;
    for (u32 i = 0; i < block.count; ++i) {
        auto* h = static_cast<Hierarchy*>(const_cast<void*>(block.items[i].item));
        if (!h) continue;
        SceneObject* objects = hierarchyObjects(h);
        // Goes through the array, not the tree, and takes own_mesh, since mesh may point at a
        // shape buffer that is not this block's to release.
        for (u32 k = 0; k < h->object_count; ++k) meshRelease(*device, objects[k].own_mesh);
    }
}

}  // namespace

const FormatHandler& mdbHandler() {
    static const FormatHandler h{DataFormat::mdb, buildMdb, releaseMdb, true};
    return h;
}
