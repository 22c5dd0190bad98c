// Exports of hierarchies and objects, motions, shapes and data files. Each forwards to one
// operation of the model code; handles of live records (data blocks, instances, shape
// buffers) are looked up before they are read.
#include <cstring>

#include "data_file.h"
#include "draw_codes.h"
#include "draw_context.h"
#include "hierarchies.h"
#include "meshes.h"
#include "motions.h"
#include "shape_buffers.h"
#include "wq_draw.h"

namespace {

// The public handle types are the internal records under another name, so these casts carry null
// through unchanged and check nothing.
SceneObject* obj(WqObject* o) { return reinterpret_cast<SceneObject*>(o); }
WqObject* handle(SceneObject* o) { return reinterpret_cast<WqObject*>(o); }
Hierarchy* hier(WqHierarchy* h) { return reinterpret_cast<Hierarchy*>(h); }
// Only model motions (or records made in memory) drive objects: a camera or light motion's keys
// were not checked as model tracks.
const Motion* motionOf(const WqMotion* m) { return motionOfKind(m, MOTION_MODEL); }
// Null for a null handle or a buffer no longer live; callers test the result before reading the
// buffer.
ShapeBuffer* shapeOf(WqShapeBuffer* b) {
    auto* buffer = reinterpret_cast<ShapeBuffer*>(b);
    return shapeBufferIsLive(buffer) ? buffer : nullptr;
}

// The callers pass a null field along with a null object, so the object test has to come before
// the copy. The derived data depends on the vector and is updated with it.
void setVector(SceneObject* o, f32* field, const f32* v) {
    if (!o || !v) return;
    std::memcpy(field, v, 12);
    objectUpdateDerived(*o);
}

void getVector(const SceneObject* o, const f32* field, f32* out) {
    if (o && out) std::memcpy(out, field, 12);
}

// Visits the object, its later siblings and everything below them. The flags array is indexed by
// object id, so it must reach the highest id in that range.
void setDisplayTree(SceneObject* o, const u32* flags) {
    for (; o; o = o->next_sibling) {
        o->flags = (o->flags & ~u32(OBJECT_DISPLAY)) | (flags[o->id] & OBJECT_DISPLAY);
        objectUpdateDerived(*o);
        setDisplayTree(o->first_child, flags);
    }
}

// Walks siblings and children as setDisplayTree does. An id listed twice fills both slots; if two
// objects share an id, the one visited last stays.
void collect(SceneObject* o, u32 count, const u32* ids, WqObject** out) {
    for (; o; o = o->next_sibling) {
        for (u32 k = 0; k < count; ++k)
            if (ids[k] == o->id) out[k] = handle(o);
        collect(o->first_child, count, ids, out);
    }
}

// Both motions pass through motionOf, so the same kind check holds for blends as for single
// motions.
BlendParams blendOf(const WqBlendParams& p) {
    return {p.reserved, motionOf(p.motion_a), p.frame_a, motionOf(p.motion_b), p.frame_b, p.weight};
}

// A one-entry stack over a copy of the current top: motion transforms computed on it leave
// the library's stack as it was.
struct ScratchStack {
    // The stack points into this very object, so a ScratchStack must not be copied or moved: the
    // copy's stack would still work on the first one's matrix.
    Matrix4 m;
    MatrixStack s;
    ScratchStack() {
        const Matrix4* top = drawCore().stack.top;
        if (top) m = *top;
        else identity4(m.m);
        s.base = s.top = &m;
        // The end lies right after the single entry, so there is no room for a push.
        s.end = &m + 1;
    }
};

// Null when the handle is not a block of this format or the index is not below its count, so the
// typed getters below cannot return an item of another format.
const void* itemOf(WqDataBlock* handle, DataFormat format, u32 index) {
    const DataBlock* block = dataBlockOf(handle, format);
    return block && index < block->count ? block->items[index].item : nullptr;
}

WqDataBlock* asBlock(DataBlock* b) { return reinterpret_cast<WqDataBlock*>(b); }

void releaseOf(WqDataBlock* handle, DataFormat format) {
    if (DataBlock* b = dataBlockOf(handle, format)) dataBlockRelease(b);
}

}  // namespace

// Hierarchies and objects ---------------------------------------------------------------
WQ_API void wqDrawObject(WqObject* root, u32 mode) { hierarchyDraw(obj(root), mode); }
// Mode 3 draws opaque objects at once and queues the translucent ones.
WQ_API void wqPutObject(WqObject* root) { hierarchyDraw(obj(root), 3); }
// Picks one class per call, without queueing: 2 draws the translucent objects, 1 the opaque ones.
WQ_API void wqPutTranslucentObject(WqObject* root, u32 translucent) { hierarchyDraw(obj(root), translucent ? 2 : 1); }
WQ_API u32 wqGetTranslucentObjectCount() { return drawCore().translucent.object_count; }
WQ_API WqObject* wqGetRootObject(WqHierarchy* h) { return h ? handle(hier(h)->root) : nullptr; }
WQ_API u32 wqGetObjectCount(WqHierarchy* h) { return h ? hier(h)->object_count : 0; }
WQ_API u32 wqGetMaxObjectId(WqHierarchy* h) { return h ? hier(h)->highest_id : 0; }
WQ_API WqObject* wqGetObject(WqHierarchy* h, u32 id) { return h ? handle(objectFindById(hier(h)->root, id)) : nullptr; }
WQ_API u32 wqGetObjectId(WqObject* o) { return o ? obj(o)->id : 0; }
WQ_API WqObject* wqGetObjectFirstChild(WqObject* o) { return o ? handle(obj(o)->first_child) : nullptr; }
WQ_API WqObject* wqGetObjectSibling(WqObject* o) { return o ? handle(obj(o)->next_sibling) : nullptr; }
WQ_API const f32* wqGetObjectBoundingBox(WqObject* o) { return o ? obj(o)->box : nullptr; }
WQ_API u32 wqGetObjectDisplay(WqObject* o) { return o ? obj(o)->flags & OBJECT_DISPLAY : 0; }
WQ_API void wqSetObjectDisplay(WqObject* o, u32 display) {
    if (!o) return;
    // Only the display bits of the argument are taken, so a caller cannot change the object's
    // other flags through it.
    obj(o)->flags = (obj(o)->flags & ~u32(OBJECT_DISPLAY)) | (display & OBJECT_DISPLAY);
    objectUpdateDerived(*obj(o));
}
// Siblings after the given object are changed as well, not just its own subtree.
WQ_API void wqSetDisplayFlagsForObject(WqObject* o, const u32* flags) {
    if (o && flags) setDisplayTree(obj(o), flags);
}
WQ_API void wqGetObjectPosition(WqObject* o, f32* out) { getVector(obj(o), o ? obj(o)->position : nullptr, out); }
WQ_API void wqSetObjectPosition(WqObject* o, const f32* v) { setVector(obj(o), o ? obj(o)->position : nullptr, v); }
WQ_API void wqGetObjectRotation(WqObject* o, f32* out) { getVector(obj(o), o ? obj(o)->rotation : nullptr, out); }
WQ_API void wqSetObjectRotation(WqObject* o, const f32* v) { setVector(obj(o), o ? obj(o)->rotation : nullptr, v); }
WQ_API void wqGetObjectScaling(WqObject* o, f32* out) { getVector(obj(o), o ? obj(o)->scaling : nullptr, out); }
WQ_API void wqSetObjectScaling(WqObject* o, const f32* v) { setVector(obj(o), o ? obj(o)->scaling : nullptr, v); }
WQ_API void wqGetObjects(WqObject* o, u32 count, const u32* ids, WqObject** out) {
    if (!o || count == 0 || !ids || !out) return;
    // Cleared first, so an id that no object has leaves a null in its slot.
    std::memset(out, 0, count * sizeof(WqObject*));
    collect(obj(o), count, ids, out);
}
// Asks the mesh now set on the object; with a shape buffer set, meshTextureIds follows the
// instance to its copy.
WQ_API u32 wqGetObjectTextureId(WqObject* o, u32* out, u32 max) { return o ? meshTextureIds(obj(o)->mesh, out, max) : 0; }
WQ_API int wqIsObjectTranslucent(WqObject* o) { return o && (obj(o)->flags & OBJECT_TRANSLUCENT) ? 1 : 0; }
WQ_API int wqIsObjectBone(WqObject* o) { return o && (obj(o)->flags & OBJECT_BONE) ? 1 : 0; }
// Counts the bones of the mesh now set, so the result is 0 while an instance renderer from a shape
// buffer is in place.
WQ_API u32 wqGetObjectBoneCount(WqObject* o) { return o ? meshBoneCount(obj(o)->mesh) : 0; }
WQ_API u32 wqGetObjectBoneId(WqObject* o, u32* out, u32 max) { return o ? meshBoneIds(obj(o)->mesh, out, max) : 0; }
WQ_API u32 wqGetObjectEnvelopeType(WqObject* o) { return o ? objectEnvelopeType(*obj(o)) : 0; }
// A path request with no capacity and no output, used for its count alone; callers can size the
// array for wqGetObjectPath with it.
WQ_API u32 wqGetObjectPathLength(WqObject* o, u32 id) { return objectPath(obj(o), id, 0, nullptr); }
WQ_API u32 wqGetObjectPath(WqObject* o, u32 id, u32 capacity, WqObject** out) {
    if (!out) return 0;
    return objectPath(obj(o), id, capacity, reinterpret_cast<SceneObject**>(out));
}
WQ_API WqHierarchyInstance* wqInstanciateHierarchy(WqHierarchy* h) {
    return reinterpret_cast<WqHierarchyInstance*>(hierarchyInstantiate(hier(h)));
}
WQ_API WqHierarchy* wqGetInstanceHierarchy(WqHierarchyInstance* i) {
    auto* instance = reinterpret_cast<HierarchyInstance*>(i);
    // The instance is checked to be live before its hierarchy is read, so a released handle gives
    // null.
    return hierarchyInstanceIsLive(instance) ? reinterpret_cast<WqHierarchy*>(instance->hierarchy) : nullptr;
}
WQ_API void wqReleaseHierarchyInstance(WqHierarchyInstance* i) {
    hierarchyInstanceRelease(reinterpret_cast<HierarchyInstance*>(i));
}
// The root of the block's first hierarchy, or null when the block is not an mdb or is empty.
WQ_API WqObject* wqGetFirstRootObject(WqDataBlock* mdb) {
    const auto* h = static_cast<const Hierarchy*>(itemOf(mdb, DataFormat::mdb, 0));
    return h ? handle(h->root) : nullptr;
}

// Motions -------------------------------------------------------------------------------
WQ_API u32 wqGetMotionFrameCount(const WqMotion* m) { return m ? reinterpret_cast<const Motion*>(m)->frame_count : 0; }
WQ_API void wqDrawMotion(WqObject* root, const WqMotion* m, f32 frame, u32 mode) {
    motionDraw(obj(root), motionOf(m), frame, mode);
}
WQ_API void wqPutMotion(WqObject* root, const WqMotion* m, f32 frame) { motionDraw(obj(root), motionOf(m), frame, 3); }
WQ_API void wqPutMotionByMatrix(WqObject* root, const f32* matrices) {
    // The floats are taken as consecutive Matrix4 records, so the array has to be laid out that
    // way.
    motionDrawByMatrix(obj(root), reinterpret_cast<const Matrix4*>(matrices));
}
WQ_API void wqBlendMotion(WqObject* root, const WqBlendParams* params) {
    if (params) motionDrawBlend(obj(root), blendOf(*params));
}
WQ_API void wqGetMotionMatrix(WqObject* root, const WqMotion* m, f32 frame, f32* out) {
    motionMatrices(obj(root), motionOf(m), frame, reinterpret_cast<Matrix4*>(out));
}
WQ_API void wqGetBlendMatrix(WqObject* root, const WqBlendParams* params, f32* out) {
    if (params) motionBlendMatrices(obj(root), blendOf(*params), reinterpret_cast<Matrix4*>(out));
}
// Room for a matrix per id from 0 to the highest, gaps included: three objects whose highest id is
// 9 need ten matrices.
WQ_API u32 wqGetMotionMatrixSize(WqHierarchy* h) { return h ? (hier(h)->highest_id + 1) * u32(sizeof(Matrix4)) : 0; }
// Runs the motion's entry for this id on a stand-alone object. The scratch matrix starts as the
// current top of the library's stack, so that matrix is the starting point of the result, not the
// identity.
WQ_API s32 wqGetMotionDataAsMatrix(const WqMotion* m, f32 frame, u32 id, f32* out) {
    if (!motionOf(m) || !out) return DRAW_ERR_BAD_ARGUMENT;
    // An object with the identity as its static transform: only the motion moves it.
    SceneObject unit{};
    // The zeroed object would otherwise have a scaling of 0.
    unit.scaling[0] = unit.scaling[1] = unit.scaling[2] = 1.0f;
    unit.flags = OBJECT_TRANSFORM;
    objectUpdateDerived(unit);
    // Set again so that the flag is on whatever objectUpdateDerived made of the flags.
    unit.flags |= OBJECT_TRANSFORM;
    ScratchStack scratch;
    motionTransform(scratch.s, unit, motionEntry(motionOf(m), id), frame);
    std::memcpy(out, scratch.m.m, sizeof scratch.m.m);
    return 0;
}
// Applies the path's objects in array order to one scratch matrix, so the order matters and
// parents belong before their children. Null entries are skipped, and a count of 0 returns the
// current top matrix.
WQ_API s32 wqGetMotionMatrixForObjectPath(u32 count, WqObject** path, const WqMotion* m, f32 frame, f32* out) {
    if (!path || !out) return DRAW_ERR_BAD_ARGUMENT;
    ScratchStack scratch;
    for (u32 i = 0; i < count; ++i)
        if (SceneObject* o = obj(path[i])) motionTransform(scratch.s, *o, motionEntry(motionOf(m), o->id), frame);
    std::memcpy(out, scratch.m.m, sizeof scratch.m.m);
    return 0;
}
WQ_API s32 wqGetObjectMotion(WqObject* o, const WqMotion* m, f32 frame, f32* position, f32* quaternion, f32* scaling) {
    if (!o || !motionOf(m)) return DRAW_ERR_BAD_ARGUMENT;
    // The motion entry is found by the object's id; the object itself is passed too, as the source
    // of its static values.
    motionObjectValues(*obj(o), motionEntry(motionOf(m), obj(o)->id), frame, position, quaternion, scaling);
    return 0;
}
WQ_API s32 wqGetMotionTranslation(const WqMotion* m, f32 frame, u32 id, f32* out) {
    if (!motionOf(m) || !out) return DRAW_ERR_BAD_ARGUMENT;
    // An id without a translation channel returns zeros and still reports success.
    f32 v[3] = {0, 0, 0};
    const ChannelDescriptor* d = channelFor(motionEntry(motionOf(m), id), 0);
    if (d) trackVector(*d, frame, v);
    std::memcpy(out, v, sizeof v);
    return 0;
}

// Shapes --------------------------------------------------------------------------------
WQ_API WqShapeBuffer* wqCreateShapeBuffer(const WqMotion* m, u32 id) {
    return reinterpret_cast<WqShapeBuffer*>(shapeBufferCreate(motionOf(m), id));
}
WQ_API void wqReleaseShapeBuffer(WqShapeBuffer* b) { shapeBufferRelease(reinterpret_cast<ShapeBuffer*>(b)); }
// Puts the buffer's renderer in place of the object's mesh, or its own mesh back when b is null.
// The object only points at the renderer, so the buffer has to outlive its use there.
WQ_API s32 wqSetObjectShape(WqObject* o, WqShapeBuffer* b) {
    if (!o) return DRAW_ERR_BAD_ARGUMENT;
    ShapeBuffer* buffer = shapeOf(b);
    // A handle that is given but not live is an error and leaves the mesh as it was; without this
    // test it would be taken for a request to restore the object's own mesh.
    if (b && !buffer) return DRAW_ERR_BAD_ARGUMENT;
    obj(o)->mesh = buffer ? &buffer->renderer : obj(o)->own_mesh;
    // The derived data has to follow the mesh just set.
    objectUpdateDerived(*obj(o));
    return 0;
}
WQ_API s32 wqResetShape(WqShapeBuffer* b) {
    ShapeBuffer* buffer = shapeOf(b);
    if (!buffer) return DRAW_ERR_BAD_ARGUMENT;
    shapeBufferReset(*buffer);
    return 0;
}
WQ_API s32 wqBlendShape(WqShapeBuffer* b, u32 target, f32 weight) {
    ShapeBuffer* buffer = shapeOf(b);
    if (!buffer) return DRAW_ERR_BAD_ARGUMENT;
    shapeBufferBlend(*buffer, target, weight);
    return 0;
}
// Targets are counted without the base, which is shape 0 in a blend; a handle that is not live
// gives 0.
WQ_API u32 wqGetTargetShapeCount(WqShapeBuffer* b) {
    ShapeBuffer* buffer = shapeOf(b);
    return buffer ? buffer->sequence->target_count : 0;
}
// Compiled shape buffers are not supported: creating one reports that, and the two calls below
// agree with it by cleaning up nothing and giving a size of 0.
WQ_API s32 wqCompileShapeBuffer(WqShapeBuffer*) { return DRAW_ERR_NOT_SUPPORTED; }
WQ_API void wqCleanupCompiledShapeBuffer() {}
WQ_API u32 wqGetCompiledShapeBufferSize() { return 0; }

// Data files ----------------------------------------------------------------------------
WQ_API WqDataBlock* wqLoadMdbFromMemory(const void* a, u32 size, u32) { return asBlock(dataFileLoadFromMemory(mdbHandler(), a, size)); }
WQ_API WqDataBlock* wqLoadCdbFromMemory(const void* a, u32 size) { return asBlock(dataFileLoadFromMemory(cdbHandler(), a, size)); }
WQ_API WqDataBlock* wqLoadCmbFromMemory(const void* a, u32 size) { return asBlock(dataFileLoadFromMemory(cmbHandler(), a, size)); }
WQ_API WqDataBlock* wqLoadLdbFromMemory(const void* a, u32 size) { return asBlock(dataFileLoadFromMemory(ldbHandler(), a, size)); }
WQ_API WqDataBlock* wqLoadLmbFromMemory(const void* a, u32 size) { return asBlock(dataFileLoadFromMemory(lmbHandler(), a, size)); }
WQ_API WqDataBlock* wqLoadMtbFromMemory(const void* a, u32 size) { return asBlock(dataFileLoadFromMemory(mtbHandler(), a, size)); }
// The release calls name the format they expect, so a handle of another format is left alone
// rather than released.
WQ_API void wqReleaseMdb(WqDataBlock* b) { releaseOf(b, DataFormat::mdb); }
WQ_API void wqReleaseCdb(WqDataBlock* b) { releaseOf(b, DataFormat::cdb); }
WQ_API void wqReleaseCmb(WqDataBlock* b) { releaseOf(b, DataFormat::cmb); }
WQ_API void wqReleaseLdb(WqDataBlock* b) { releaseOf(b, DataFormat::ldb); }
WQ_API void wqReleaseLmb(WqDataBlock* b) { releaseOf(b, DataFormat::lmb); }
WQ_API void wqReleaseMtb(WqDataBlock* b) { releaseOf(b, DataFormat::mtb); }
// Accepts a block of any format, as does wqGetDataName.
WQ_API u32 wqGetDataCount(WqDataBlock* b) {
    const DataBlock* block = dataBlockAny(b);
    return block ? block->count : 0;
}
WQ_API const char* wqGetDataName(WqDataBlock* b, u32 index) {
    const DataBlock* block = dataBlockAny(b);
    // The pointer is the block's own, not a copy.
    return block && index < block->count ? block->items[index].name : nullptr;
}
WQ_API WqHierarchy* wqGetHierarchyInfo(WqDataBlock* b, u32 i) {
    // Items are held as const, but hierarchy handles are also used to change objects, hence the
    // cast.
    return static_cast<WqHierarchy*>(const_cast<void*>(itemOf(b, DataFormat::mdb, i)));
}
WQ_API const WqMotion* wqGetMotion(WqDataBlock* b, u32 i) { return static_cast<const WqMotion*>(itemOf(b, DataFormat::mtb, i)); }
WQ_API const WqCameraSetup* wqGetCamera(WqDataBlock* b, u32 i) {
    return static_cast<const WqCameraSetup*>(itemOf(b, DataFormat::cdb, i));
}
// Shares the handle type of model motions, yet motionOf keeps it from driving objects; the same
// goes for light motions.
WQ_API const WqMotion* wqGetCameraMotion(WqDataBlock* b, u32 i) {
    return static_cast<const WqMotion*>(itemOf(b, DataFormat::cmb, i));
}
WQ_API const WqLightInit* wqGetLight(WqDataBlock* b, u32 i) {
    return static_cast<const WqLightInit*>(itemOf(b, DataFormat::ldb, i));
}
WQ_API const WqMotion* wqGetLightMotion(WqDataBlock* b, u32 i) {
    return static_cast<const WqMotion*>(itemOf(b, DataFormat::lmb, i));
}
