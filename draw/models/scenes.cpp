/*
 * Loads scene bundles from SCB data and creates, fills and plays scenes. A bundle is walked twice,
 * once to measure its records and once to write them into a single allocation. Its counts then
 * size a scene, which is also one allocation with its arrays behind it and is linked into a global
 * list of live scenes. Setters fill hierarchies, motions, lights and cameras by index, and
 * scenePlay draws what its flags select. The exported scene functions look their handle up in the
 * live list before they use it.
 */
#include "scenes.h"

#include <cstring>
#include <new>
#include <utility>

#include "arena.h"
#include "draw_codes.h"
#include "draw_context.h"
#include "draw_memory.h"
#include "motions.h"
#include "wq_kernel.h"

using namespace dataformat;

namespace {

// The error handed back to the loader; DataBody::kBad is a different thing, the result of
// resolving a stored pointer.
constexpr s32 kBad = DRAW_ERR_CANNOT_RUN;
// A scene takes a record per entry and per light from the bundle's counts: counts no scene could
// use are damage, not a reason to allocate.
constexpr u32 kCountLimit = 0x10000;

// Head of the live scenes, newest first, chained through next_live. sceneCreate links a scene in
// and sceneRelease takes it out.
Scene* g_scenes = nullptr;

// A name a bundle gives must stay inside the bundle's folder; such a bundle is refused whole.
s32 readName(const DataBody& body, u32 stored, const char** out) {
    const char* name = nullptr;
    const DataBody::Resolve r = body.string(stored, &name);
    if (r == DataBody::kBad) return kBad;
    // Joined only for the verdict: the path is thrown away and the caller gets the name as stored.
    char joined[260];
    if (name && wqJoinDataPath(nullptr, name, joined, sizeof joined) != 0) return kBad;
    *out = name;
    return 0;
}

// An SCB0 array of count name pointers, each a name or null.
s32 readNames(const DataBody& body, u32 stored, u32 count, Arena* arena, const char** out_array[],
              ArenaPlan& plan) {
    const u8* array = nullptr;
    // Stored pointers take 4 bytes each whatever the size of a native pointer, so the stored array
    // is stepped by 4 while the arena's array holds real pointers. The product is taken in 64 bits
    // so that it cannot wrap.
    const DataBody::Resolve r = body.resolve(stored, u64(count) * 4, &array);
    if (r == DataBody::kBad) return kBad;
    if (r == DataBody::kNull) return 0;  // missing: creation finds it and says so
    const char** names = nullptr;
    if (arena) {
        names = arena->take<const char*>(count);
        // An empty array may come back null without being a failure.
        if (count && !names) return kBad;
        *out_array = names;
    } else {
        plan.add<const char*>(count);
    }
    for (u32 i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (const s32 e = readName(body, readField<u32>(array + 4 * u64(i)), &name)) return e;
        if (names) names[i] = name;
    }
    return 0;
}

// Runs twice over the same data. Without an arena it adds up the space in plan; with one it takes
// the same pieces in the same order. An allocation added to one branch must be added to the other,
// or the arena no longer matches the plan.
s32 walkBundle(const DataBody& body, const ItemList& items, DataBlock& block, ArenaPlan& plan, Arena* arena) {
    // Item 0 is the bundle; the other items are not read.
    if (items.count == 0) return kBad;
    BundleRecord r{};
    if (!body.copy(items.item(0), r)) return kBad;
    if (r.hierarchy_count > kCountLimit || r.light_count > kCountLimit || r.camera_count > kCountLimit) return kBad;
    SceneBundle* b = nullptr;
    if (arena) {
        b = arena->take<SceneBundle>(1);
        if (!b) return kBad;
        block.items[0].item = b;
    } else {
        plan.add<SceneBundle>(1);
    }
    SceneBundle local{};
    // The measuring pass fills a throwaway record, so the same assignments and name checks serve
    // both passes.
    SceneBundle& out = b ? *b : local;
    out.version = block.version;
    out.frame_count = r.frame_count;
    out.value = r.value;
    out.camera_count = r.camera_count;
    out.light_count = r.light_count;
    out.hierarchy_count = r.hierarchy_count;
    for (auto [stored, name] : {std::pair{r.mdb, &out.mdb}, std::pair{r.mtb, &out.mtb}, std::pair{r.bmr, &out.bmr}})
        if (const s32 e = readName(body, stored, name)) return e;
    const char** arrays[4] = {};
    const u32 stored[4] = {r.cdb, r.cmb, r.ldb, r.lmb};
    // The counts from the record stay as they are: a version 1 bundle may state 3 cameras and
    // still have camera_files = 1. Code that goes through files must use the file counts, not the
    // camera and light counts.
    if (block.version == 1) {
        // One name of each kind, kept as one-entry arrays.
        out.camera_files = out.light_files = 1;
        for (int k = 0; k < 4; ++k) {
            const char* name = nullptr;
            if (const s32 e = readName(body, stored[k], &name)) return e;
            if (arena) {
                arrays[k] = arena->take<const char*>(1);
                if (!arrays[k]) return kBad;
                arrays[k][0] = name;
            } else {
                plan.add<const char*>(1);
            }
        }
    } else {
        out.camera_files = r.camera_count;
        out.light_files = r.light_count;
        // The first two arrays (cdb, cmb) are as long as the camera count, the last two (ldb, lmb)
        // as long as the light count. An array stored as null leaves its pointer null.
        for (int k = 0; k < 4; ++k)
            if (const s32 e = readNames(body, stored[k], k < 2 ? r.camera_count : r.light_count, arena, &arrays[k], plan))
                return e;
    }
    out.cdb = arrays[0];
    out.cmb = arrays[1];
    out.ldb = arrays[2];
    out.lmb = arrays[3];
    return 0;
}

s32 buildScb(const DataBody& body, const ItemList& items, DataBlock& block) {
    ArenaPlan plan;
    if (const s32 e = walkBundle(body, items, block, plan, nullptr)) return e;
    // The allocation and records_size are both 32 bits wide, so a larger total would be cut short
    // by the casts.
    if (plan.total() > 0xFFFFFFFFu) return kBad;
    block.records = drawAllocate(u32(plan.total()));
    if (!block.records) return kBad;
    block.records_size = u32(plan.total());
    Arena arena(block.records, plan.total());
    // The second pass adds nothing to plan, so the size the arena was given still holds.
    return walkBundle(body, items, block, plan, &arena);
}

// Flag bit 0 marks a list the entry owns, made by wqSceneSetBmrChipList. A list handed in by the
// caller is only forgotten, not released.
void dropList(SceneEntry& e) {
    if (e.flags & 1) textureListRelease(e.list);
    e.list = nullptr;
    e.flags &= ~1u;
}

// Releases the blocks but not the pointer arrays, which lie inside the scene's own allocation. The
// counts go to 0 so that the emptied slots are not walked again.
void releaseFiles(SceneFiles& f) {
    dataBlockRelease(f.mdb);
    dataBlockRelease(f.mtb);
    for (u32 i = 0; i < f.camera_files; ++i) {
        dataBlockRelease(f.cdb[i]);
        dataBlockRelease(f.cmb[i]);
    }
    for (u32 i = 0; i < f.light_files; ++i) {
        dataBlockRelease(f.ldb[i]);
        dataBlockRelease(f.lmb[i]);
    }
    if (f.bmr) wqReleaseBmr(f.bmr);
    f.mdb = f.mtb = nullptr;
    f.bmr = nullptr;
    f.camera_files = f.light_files = 0;
}

}  // namespace

const FormatHandler& scbHandler() {
    static const FormatHandler h{DataFormat::scb, buildScb, nullptr, false};
    return h;
}

// An empty block is turned away before items[0] is read. The cast relies on walkBundle having
// stored a SceneBundle there.
const SceneBundle* sceneBundleOf(const DataBlock* block) {
    return block && block->format == DataFormat::scb && block->count ? static_cast<const SceneBundle*>(block->items[0].item)
                                                                     : nullptr;
}

// An entry count of 0 takes the bundle's hierarchy count. No file is opened here: the block slots
// start out null, and file_mask is only kept as creation_flags, which scenePlay reads.
Scene* sceneCreate(const SceneBundle* bundle, u32 entry_count, u32 file_mask) {
    if (!bundle) return nullptr;
    if (entry_count == 0) entry_count = bundle->hierarchy_count;
    const u32 lights = bundle->light_count;
    const u32 cameras = bundle->camera_files, light_files = bundle->light_files;
    // Summed in 64 bits because entry_count comes from the caller and is not held to kCountLimit;
    // a wrapped sum would allocate too little for the arrays laid out below.
    const u64 bytes = sizeof(Scene) + u64(entry_count) * sizeof(SceneEntry) + u64(lights) * sizeof(SceneLight) +
                      (2 * u64(cameras) + 2 * u64(light_files)) * sizeof(DataBlock*);
    if (bytes > 0xFFFFFFFFu) return nullptr;
    void* memory = drawAllocate(u32(bytes));
    if (!memory) return nullptr;
    std::memset(memory, 0, size_t(bytes));
    // Only the Scene is constructed. The entries, lights and block slots behind it get their
    // starting state from the zero fill, so it cannot be dropped.
    auto* scene = new (memory) Scene{};
    scene->creation_flags = file_mask;
    scene->frame_count = bundle->frame_count;
    scene->entry_count = entry_count;
    scene->entries = reinterpret_cast<SceneEntry*>(scene + 1);
    scene->light_count = lights;
    scene->lights = reinterpret_cast<SceneLight*>(scene->entries + entry_count);
    auto** blocks = reinterpret_cast<DataBlock**>(scene->lights + lights);
    SceneFiles& f = scene->files;
    f.camera_files = cameras;
    f.cdb = blocks;
    f.cmb = blocks + cameras;
    f.light_files = light_files;
    // With 2 camera files and 3 light files the 10 slots run cdb at 0, cmb at 2, ldb at 4 and lmb
    // at 7. This layout must agree with the size computed above.
    f.ldb = blocks + 2 * u64(cameras);
    f.lmb = blocks + 2 * u64(cameras) + light_files;
    scene->next_live = g_scenes;
    g_scenes = scene;
    return scene;
}

// Compares addresses and reads only scenes on the list, so a null handle or one not on the list
// gives null without being dereferenced.
Scene* sceneOf(WqScene* handle) {
    for (Scene* s = g_scenes; s; s = s->next_live)
        if (reinterpret_cast<WqScene*>(s) == handle) return s;
    return nullptr;
}

// Walks the links rather than the scenes, so the head and a middle scene are unlinked alike. A
// null or unknown scene matches nothing and the call does nothing.
void sceneRelease(Scene* scene) {
    for (Scene** at = &g_scenes; *at; at = &(*at)->next_live) {
        if (*at != scene) continue;
        *at = scene->next_live;
        Shading& shading = drawCore().shading;
        for (u32 i = 0; i < scene->light_count; ++i)
            if (scene->lights[i].light) lightRelease(shading, scene->lights[i].light);
        for (u32 i = 0; i < scene->entry_count; ++i) dropList(scene->entries[i]);
        releaseFiles(scene->files);
        // Comes last, since the lights, entries and file slots released above live in this same
        // memory. The scene was built by placement new, so its destructor is called by hand before
        // the memory goes back.
        scene->~Scene();
        drawFree(scene);
        return;
    }
}

// Keeps the pointer only: sceneRelease does not release hierarchies or motions, so they must
// outlive their use by the scene. Null empties the entry, and scenePlay then skips it.
s32 sceneSetHierarchy(Scene& s, u32 index, Hierarchy* h) {
    if (index >= s.entry_count) return DRAW_ERR_BAD_ARGUMENT;
    s.entries[index].hierarchy = h;
    return 0;
}

s32 sceneSetMotion(Scene& s, u32 index, const Motion* m) {
    if (index >= s.entry_count) return DRAW_ERR_BAD_ARGUMENT;
    s.entries[index].motion = m;
    return 0;
}

// Creates the slot's light on first use and afterwards updates it in place, unless the type
// changes, which takes a new light.
s32 sceneSetLight(Scene& s, u32 index, const LightInit* init) {
    if (!init || index >= s.light_count) return DRAW_ERR_BAD_ARGUMENT;
    Shading& shading = drawCore().shading;
    // A reference to the slot, so setting it to null below clears the scene's own pointer. The
    // live test must come before light->type is read, as the pointer may be stale.
    Light*& light = s.lights[index].light;
    if (light && !lightIsLive(shading.lights, light)) light = nullptr;  // gone with a device restart
    if (light && light->type != init->type) {
        lightRelease(shading, light);
        light = nullptr;
    }
    if (!light) {
        light = lightCreate(shading.lights, init);
        // On failure the slot is left null, so a later call can try again.
        return light ? 0 : DRAW_ERR_LIGHT;
    }
    // The fourth component is 1 for a point and 0 for a direction, so that a translation moves the
    // one and not the other.
    const f32 position[4] = {init->position[0], init->position[1], init->position[2], 1.0f};
    const f32 direction[4] = {init->direction[0], init->direction[1], init->direction[2], 0.0f};
    const f32 colour[4] = {init->colour[0], init->colour[1], init->colour[2], 1.0f};
    std::memcpy(light->position, position, sizeof position);
    std::memcpy(light->direction, direction, sizeof direction);
    std::memcpy(light->colour, colour, sizeof colour);
    light->colour_dirty = light->direction_dirty = 1;
    return 0;
}

s32 sceneSetLightMotion(Scene& s, u32 index, const LightMotion* m) {
    if (index >= s.light_count) return DRAW_ERR_BAD_ARGUMENT;
    s.lights[index].motion = m;
    return 0;
}

// Flag bits as tested below: 0x1 draws hierarchies without motion, 0x2 with it and wins over 0x1;
// 0x4 sets the fixed camera, 0x8 the moving one; 0x10 switches lights on, 0x20 also moves them;
// 0x40 selects textures; 0x10000 unloads lists after use. So 0x2A is moving lights, camera and
// hierarchies. The order is lights, camera, pre callback, hierarchies, post callback, lights off.
void scenePlay(Scene& s, f32 frame, u32 flags) {
    DrawCore& core = drawCore();
    Shading& shading = core.shading;
    // A failed push does not stop the scene; the result is kept so that the pop at the end is left
    // out and the stack stays balanced.
    const bool pushed = matrixPush(core.stack) == 0;
    s.frame = frame;
    s.play_flags = flags;
    const auto live = [&](Light* l) { return l && lightIsLive(shading.lights, l); };
    if (flags & 0x30) {
        for (u32 i = 0; i < s.light_count; ++i) {
            Light* light = s.lights[i].light;
            if (!live(light)) continue;
            lightSetSwitch(shading, light, 1);
            if ((flags & 0x20) && s.lights[i].motion) lightSetMotion(*light, s.lights[i].motion->channels, frame);
        }
    }
    // Without a camera setup the whole step is skipped, even if a camera motion is set, because
    // cameraSetMotion is given the setup too.
    if ((flags & 0xC) && s.camera) {
        wqLoadIdentity();
        // Flag 0x8 without a motion falls back to the fixed camera only if 0x4 is set as well.
        if ((flags & 0x8) && s.camera_motion)
            cameraSetMotion(core.camera, core.view, s.camera, s.camera_motion->channels, frame);
        else if (flags & 0x4)
            cameraSet(core.camera, core.view, *s.camera);
        // The lights follow the camera: their directions are turned by the same matrix.
        wqUpdateLight();
    }
    // Runs with lights and camera in place and before anything is drawn, even when the flags
    // select no hierarchies.
    if (s.pre) s.pre(frame, s.pre_argument);
    if (flags & 0x3) {
        for (u32 i = 0; i < s.entry_count; ++i) {
            SceneEntry& e = s.entries[i];
            if (!e.hierarchy) continue;
            // An entry's own list goes before the scene's shared BMR. Without 0x40 no texture
            // choice is made here, and what is current stays so.
            if (flags & 0x40) {
                if (e.list) textureListSetCurrent(e.list);
                else wqSetBmr(s.files.bmr);
            }
            if (flags & 0x2) motionDraw(e.hierarchy->root, e.motion, frame, 3);
            else hierarchyDraw(e.hierarchy->root, 3);
            // The bit counts from either the play flags or the creation flags. Only an entry's own
            // list is unloaded, not the shared BMR.
            if (((flags | s.creation_flags) & 0x10000) && e.list)
                wqUnloadTextureList(reinterpret_cast<WqTextureList*>(e.list));
        }
    }
    if (s.post) s.post(frame, s.post_argument);
    // Switches off every live light of the scene, whatever the flags, so one that was already on
    // before the call ends up off too. Liveness is asked again because the callbacks have run
    // since the first test.
    for (u32 i = 0; i < s.light_count; ++i)
        if (live(s.lights[i].light)) lightSetSwitch(shading, s.lights[i].light, 0);
    if (pushed) matrixPop(core.stack);
}

// Exports ---------------------------------------------------------------------------------
namespace {
const SceneBundle* bundleOf(WqSceneBundle* handle) { return sceneBundleOf(dataBlockOf(handle, DataFormat::scb)); }
}  // namespace

WQ_API WqSceneBundle* wqLoadScbFromMemory(const void* address, u32 size) {
    return reinterpret_cast<WqSceneBundle*>(dataFileLoadFromMemory(scbHandler(), address, size));
}
WQ_API void wqReleaseScb(WqSceneBundle* bundle) {
    if (DataBlock* b = dataBlockOf(bundle, DataFormat::scb)) dataBlockRelease(b);
}
WQ_API u32 wqScbGetHierarchyCount(WqSceneBundle* b) { return bundleOf(b) ? bundleOf(b)->hierarchy_count : 0; }
// The count stated in the bundle, which in version 1 may differ from the number of camera files.
WQ_API u32 wqScbGetCameraCount(WqSceneBundle* b) { return bundleOf(b) ? bundleOf(b)->camera_count : 0; }
WQ_API u32 wqScbGetLightCount(WqSceneBundle* b) { return bundleOf(b) ? bundleOf(b)->light_count : 0; }
WQ_API void wqReleaseScene(WqScene* scene) { sceneRelease(sceneOf(scene)); }
WQ_API void wqPlayScene(WqScene* scene, f32 frame, u32 flags) {
    if (Scene* s = sceneOf(scene)) scenePlay(*s, frame, flags);
}
WQ_API u32 wqSceneGetFrameCount(WqScene* scene) {
    const Scene* s = sceneOf(scene);
    return s ? s->frame_count : 0;
}
WQ_API s32 wqSceneSetHierarchy(WqScene* scene, u32 index, WqHierarchy* h) {
    Scene* s = sceneOf(scene);
    return s ? sceneSetHierarchy(*s, index, reinterpret_cast<Hierarchy*>(h)) : DRAW_ERR_BAD_ARGUMENT;
}
WQ_API s32 wqSceneSetMotion(WqScene* scene, u32 index, const WqMotion* m) {
    Scene* s = sceneOf(scene);
    // The kind is checked before the cast, which itself checks nothing. Null passes and clears the
    // entry's motion.
    if (m && !motionOfKind(m, MOTION_MODEL)) return DRAW_ERR_BAD_ARGUMENT;
    return s ? sceneSetMotion(*s, index, reinterpret_cast<const Motion*>(m)) : DRAW_ERR_BAD_ARGUMENT;
}
WQ_API WqHierarchy* wqSceneGetHierarchy(WqScene* scene, u32 index) {
    const Scene* s = sceneOf(scene);
    return s && index < s->entry_count ? reinterpret_cast<WqHierarchy*>(s->entries[index].hierarchy) : nullptr;
}
WQ_API const WqMotion* wqSceneGetMotion(WqScene* scene, u32 index) {
    const Scene* s = sceneOf(scene);
    return s && index < s->entry_count ? reinterpret_cast<const WqMotion*>(s->entries[index].motion) : nullptr;
}
WQ_API s32 wqSceneSetTextureList(WqScene* scene, u32 index, WqTextureList* list) {
    Scene* s = sceneOf(scene);
    if (!s || index >= s->entry_count) return DRAW_ERR_BAD_ARGUMENT;
    // Also clears the ownership bit, so the new list stays the caller's and must live as long as
    // the entry refers to it.
    dropList(s->entries[index]);
    s->entries[index].list = reinterpret_cast<TextureList*>(list);
    return 0;
}
WQ_API s32 wqSceneSetBmrChipList(WqScene* scene, u32 index, u32 count, WqBmrChip** chips) {
    Scene* s = sceneOf(scene);
    if (!s || index >= s->entry_count) return DRAW_ERR_BAD_ARGUMENT;
    SceneEntry& e = s->entries[index];
    // The old list goes first, so if the new one cannot be made the entry is left without a list.
    // The ownership bit is set only once the creation has succeeded.
    dropList(e);
    e.list = textureListCreate(count, chips, false);
    if (!e.list) return DRAW_ERR_NO_MEMORY;
    e.flags |= 1;
    return 0;
}
WQ_API s32 wqSceneSetLight(WqScene* scene, u32 index, const WqLightInit* light) {
    Scene* s = sceneOf(scene);
    return s ? sceneSetLight(*s, index, reinterpret_cast<const LightInit*>(light)) : DRAW_ERR_BAD_ARGUMENT;
}
WQ_API s32 wqSceneSetLightMotion(WqScene* scene, u32 index, const WqMotion* m) {
    Scene* s = sceneOf(scene);
    if (m && !motionOfKind(m, MOTION_LIGHT)) return DRAW_ERR_BAD_ARGUMENT;
    return s ? sceneSetLightMotion(*s, index, reinterpret_cast<const LightMotion*>(m)) : DRAW_ERR_BAD_ARGUMENT;
}
WQ_API s32 wqSceneSetCamera(WqScene* scene, const WqCameraSetup* camera) {
    Scene* s = sceneOf(scene);
    if (!s) return DRAW_ERR_BAD_ARGUMENT;
    // The setup is kept by pointer, not copied, so it must stay valid while the scene is played.
    // Null takes the camera away.
    s->camera = reinterpret_cast<const CameraSetup*>(camera);
    return 0;
}
// Has an effect only together with a camera setup and play flag 0x8.
WQ_API s32 wqSceneSetCameraMotion(WqScene* scene, const WqMotion* m) {
    Scene* s = sceneOf(scene);
    if (!s || (m && !motionOfKind(m, MOTION_CAMERA))) return DRAW_ERR_BAD_ARGUMENT;
    s->camera_motion = reinterpret_cast<const CameraMotion*>(m);
    return 0;
}
// Replaces the earlier callback and its argument; a null callback turns the call off.
WQ_API void wqSetPreSceneCallback(WqScene* scene, WqSceneCallback callback, void* argument) {
    if (Scene* s = sceneOf(scene)) {
        s->pre = callback;
        s->pre_argument = argument;
    }
}
// The post callback runs while the scene's lights are still on and before its matrix level is
// popped.
WQ_API void wqSetPostSceneCallback(WqScene* scene, WqSceneCallback callback, void* argument) {
    if (Scene* s = sceneOf(scene)) {
        s->post = callback;
        s->post_argument = argument;
    }
}
