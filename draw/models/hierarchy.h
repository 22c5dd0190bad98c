// A loaded model: the header of a hierarchy of scene objects. The handle (WqHierarchy) is its
// address; the objects follow it in the loaded data.
#pragma once

#include "wq_types.h"

struct SceneObject;

struct Hierarchy {
    SceneObject* root;     // first object of the top level
    u32 object_count;
    u32 highest_id;
    u32 file_word;         // copied from the file unread
    const f32* box;        // (x0, x1, y0, y1, z0, z1, ...) of the whole model, or null
};
