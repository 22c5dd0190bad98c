// A loaded model: the header of a hierarchy of scene objects and the objects themselves. The
// handle (WqHierarchy) is the header's address; the objects follow it as an array in file
// order. Objects are linked into a tree by first child and next sibling; the top level is the
// root and its siblings.
#pragma once

#include "wq_types.h"

struct SceneObject;
struct MeshRenderer;

struct Hierarchy {
    SceneObject* root;     // first object of the top level
    u32 object_count;
    u32 highest_id;
    u32 file_word;         // copied from the file unread
    const f32* box;        // (x0, x1, y0, y1, z0, z1, ...) of the whole model, or null
};

// Object flags: the file's flags are taken over whole, then the derived bits are computed.
enum : u32 {
    OBJECT_ZXY_ORDER = 0x2,          // rotation turns about Z, then X, then Y
    OBJECT_ENVELOPE1 = 0x8,
    OBJECT_BONE = 0x10,
    OBJECT_ENVELOPE2 = 0x20,
    OBJECT_TRANSLUCENT = 0x100,
    OBJECT_TRANSFORM = 0x200,        // derived: the object's transform is applied
    OBJECT_DRAWABLE = 0x400,         // derived: a current mesh and display bits 0
    OBJECT_NOT_DRAWN = 0x10000,
    OBJECT_HIDDEN = 0x20000,         // hidden with its whole subtree
    OBJECT_DISPLAY = 0x30000,
    OBJECT_NO_POSITION = 0x1000000,  // derived: position (0, 0, 0)
    OBJECT_NO_ROTATION = 0x2000000,  // derived: rotation (0, 0, 0)
    OBJECT_UNIT_SCALING = 0x4000000, // derived: scaling (1, 1, 1)
};

struct SceneObject {
    SceneObject* first_child;
    SceneObject* next_sibling;
    SceneObject* last_child;
    MeshRenderer* mesh;          // the mesh drawn for the object, may be null
    MeshRenderer* own_mesh;      // the mesh built for it from the file
    u32 flags;
    u32 id;                      // ids grow in depth-first pre-order within a hierarchy
    f32 position[3];
    f32 rotation[3];             // radians
    f32 scaling[3];
    const f32* bone_matrix;      // 16 f32, or null
    const f32* box;              // 8 f32 (x0, x1, y0, y1, z0, z1, ...), or null
};

// The objects follow the header in the same memory.
inline SceneObject* hierarchyObjects(Hierarchy* h) { return reinterpret_cast<SceneObject*>(h + 1); }
static_assert(sizeof(Hierarchy) % alignof(SceneObject) == 0);
