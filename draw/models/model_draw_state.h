// The model-drawing state: the device the meshes draw through, the bone-matrix buffer that the
// hierarchy walk fills for skinning, the draw filter of the current walk and the count of
// objects drawn. One instance lives with the draw library from initialise to terminate.
#pragma once

#include "mesh_device.h"
#include "wq_math.h"
#include "wq_types.h"

struct SceneObject;

struct ModelState {
    MeshDevice* device = nullptr;
    Matrix4* bones = nullptr;       // kBoneMatrixCapacity entries, indexed by object id
    u32 mode = 0;                   // the draw mode of the walk in progress
    u32 objects_drawn = 0;          // since the last present
};

ModelState& modelState();
// 0, or -1007 when the bone-matrix buffer cannot be had (the device is kept all the same).
s32 modelStateCreate(MeshDevice* device);
// Frees the bone-matrix buffer; the device stays so that models released later still give
// their storage back.
void modelStateRelease();

// Draw modes: 1 opaque objects only, 2 translucent only, 3 opaque now and translucent queued
// with the current matrix; 5, 6, 7 the same after a frustum test of the object's box; others
// no filter.
enum class FilterResult { draw, skip, queue };
FilterResult drawFilter(u32 mode, const SceneObject& object);
// Begins and ends the draw list of a walk: the translucent queue is emptied first and drawn
// (each object under the matrix it was queued with) at the end.
void drawListBegin();
void drawListEnd(ModelState& state);
