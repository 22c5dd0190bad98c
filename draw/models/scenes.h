// Scene bundles (SCB files) and the scenes made from them: per entry a hierarchy, a motion and a
// texture list; lights with their motions; one camera with its motion; drawn at a frame between
// two caller callbacks. The files a bundle names are loaded into the scene's instance and
// released with it.
#pragma once

#include "data_file.h"
#include "hierarchy.h"
#include "motion_data.h"
#include "shading.h"
#include "texture_lists.h"
#include "view.h"
#include "wq_draw.h"

// The bundle record read into native form (item 0 of an SCB block). Name arrays hold one entry
// per camera (light) file; SCB1 has one of each, null when the bundle names none.
struct SceneBundle {
    u32 version;                 // 1 for SCB1, 0 for SCB0
    u32 frame_count;
    f32 value;                   // kept, not used
    u32 camera_count, light_count, hierarchy_count;
    u32 camera_files, light_files;  // entries of the name arrays
    const char* const* cdb;      // null: the SCB0 bundle has no such array
    const char* const* cmb;
    const char* const* ldb;
    const char* const* lmb;
    const char* mdb;
    const char* mtb;
    const char* bmr;
};

const SceneBundle* sceneBundleOf(const DataBlock* block);

struct SceneEntry {
    Hierarchy* hierarchy;
    const Motion* motion;
    u32 flags;                   // bit 0: the texture list belongs to the entry
    TextureList* list;
};

struct SceneLight {
    Light* light;
    const LightMotion* motion;
};

// The files a scene loaded (its instance), released with it.
struct SceneFiles {
    DataBlock* mdb;
    DataBlock* mtb;
    u32 camera_files;
    DataBlock** cdb;
    DataBlock** cmb;
    u32 light_files;
    DataBlock** ldb;
    DataBlock** lmb;
    WqBmrImage* bmr;
};

struct Scene {
    f32 frame;
    u32 play_flags;
    u32 frame_count;
    u32 entry_count;
    SceneEntry* entries;
    u32 light_count;
    SceneLight* lights;
    const CameraSetup* camera;
    const CameraMotion* camera_motion;
    u32 creation_flags;          // the file mask; bit 16 unloads entry textures after drawing
    WqSceneCallback pre, post;
    void* pre_argument;
    void* post_argument;
    SceneFiles files;
    Scene* next_live;
};

// A scene over a bundle with no files loaded yet (null: null bundle, no memory).
Scene* sceneCreate(const SceneBundle* bundle, u32 entry_count, u32 file_mask);
void sceneRelease(Scene* scene);   // lights, owned lists, the loaded files, the scene
Scene* sceneOf(WqScene* handle);   // a live scene, or null

// Setters the instance loading and the exports use: 0, or -1005 for an index out of range.
s32 sceneSetHierarchy(Scene& scene, u32 index, Hierarchy* hierarchy);
s32 sceneSetMotion(Scene& scene, u32 index, const Motion* motion);
s32 sceneSetLight(Scene& scene, u32 index, const LightInit* light);
s32 sceneSetLightMotion(Scene& scene, u32 index, const LightMotion* motion);
void scenePlay(Scene& scene, f32 frame, u32 flags);

// Loads the files the bundle names (data_load_file.cpp): each mask step in turn, the first
// failure stopping with -1034 (an SCB0 name missing) or -1036 (a file did not load, or its name
// would leave the bundle's folder or does not fit 260 characters).
s32 sceneLoadFiles(Scene& scene, const DataBlock& bundle_block, u32 first_entry, u32 file_mask);
