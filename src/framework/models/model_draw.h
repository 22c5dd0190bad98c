// Model part drawing: which parts of a model draw record are drawn in which pass, how each part
// sets the material, ambient light, texture and draw states, how its blocks are gathered into
// the scratch buffers and sent to the draw library, and which draw-library lights the record
// uses. Also the environment-map update of model vertices. The caller has loaded the record's
// matrix and set its lights.
//
// The model must have passed model_data_validate. Main thread only.
#pragma once

#include "wq_types.h"

struct model_draw_record;

// Pass 0 direct, 1 translucent: 1 when any part was not drawn (of the other pass, or outside
// the view), so the record goes on to the queue.
u32 render_draw_model_parts(const model_draw_record& record, u32 pass);
// The translucent twin: every part blended by the record's alpha.
u32 render_draw_model_parts_alpha(const model_draw_record& record, u32 pass);

// The draw-library lights of a model draw: all off with the lights-off switch on; else the
// record's slots 2 and 3 for kind bit 26, its slots 0 and 1 otherwise, the other pair off.
// Lights are switched off before others are switched on.
void render_lights_for_record(const model_draw_record& record);
void render_lights_from_record(const model_draw_record& record);       // slots 0 and 1
void render_lights_from_record_alt(const model_draw_record& record);   // slots 2 and 3
void render_lights_off();

// Recomputes u, v of the environment-mapped vertices from their normals and the top matrix.
void render_update_envmap(u8* model);
