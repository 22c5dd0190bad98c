// Shape buffers: a private copy of the base mesh of a motion's shape channel, so that shapes
// can be blended into vertices that no other object shares. The copy is always a plain mesh
// renderer whose parts own their vertices; an object is given the buffer as its current mesh.
#pragma once

#include "meshes.h"
#include "motion_data.h"

struct ShapeBuffer {
    MeshRenderer renderer;     // the object's mesh: an instance drawing `copy`
    MeshRenderer copy;
    const ShapeSequence* sequence;
    ShapeBuffer* next_live;
};

// Null when the motion has no shape channel for the id, or memory fails.
ShapeBuffer* shapeBufferCreate(const Motion* motion, u32 id);
// Objects that still draw it go back to their own mesh first. Not a live buffer: nothing.
void shapeBufferRelease(ShapeBuffer* buffer);
// Releases every buffer whose shape sequence lies in [records, records + size): the release of
// the motion file that holds the sequences.
void shapeBuffersReleaseWithin(const void* records, u32 size);
bool shapeBufferIsLive(const ShapeBuffer* buffer);
void shapeBufferReset(ShapeBuffer& buffer);     // every part from the base again
void shapeBufferBlend(ShapeBuffer& buffer, u32 target, f32 weight);  // target outside: nothing
// The sequence of an entry's shape channel, or null.
const ShapeSequence* shapeSequenceOf(const ChannelSet* entry);
