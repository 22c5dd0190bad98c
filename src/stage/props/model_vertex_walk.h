// The one way props edit a loaded model's vertices in place (the waving flags, the car's
// texture preparation): a walk over the model-data layout of model_data.h that never leaves
// the model's bytes, however its words are damaged. Every part moves the walk on by its whole
// header at least, a block's vertices are read only while they lie inside their part, and a
// part whose blocks would run past the model ends the walk.
//
// Main thread only.
#pragma once

#include "model_data.h"
#include "wq_types.h"

struct model_vertex_visitor {
    void (*part)(model_part_header* part, void* context);     // each part header; may be null
    void (*vertex)(model_vertex* vertex, void* context);      // each whole vertex; may be null
    void* context;
};

// Walks the model in data[0, size) (size: what the bank says the handle may be read to; the
// model's own size word narrows it). Null, unaligned or shorter than a header: nothing visited.
// Returns the number of whole vertices visited.
u32 model_vertex_walk(u8* data, u32 size, const model_vertex_visitor& visitor);

// The same over a loaded bank model; 0 when the model is not loaded.
u32 model_vertex_walk_loaded(u32 model_id, const model_vertex_visitor& visitor);
