// Area scenery: only the pieces of the current scenery area are drawn. The event script
// preloads the next area's pieces (opcode 40) and switches to it (opcode 41), which frees the
// pieces the new area does not share; a switch never loads. The scenery area is a number of
// its own, independent of g_area. The tables are scenery_tables.h.
#pragma once

#include "scenery_tables.h"
#include "wq_types.h"

struct task_header;

extern s16 g_area_scenery;        // the current scenery area
extern s16 g_area_scenery_prev;   // the one before the last switch

// Special pieces of the stage data.
constexpr s16 scenery_model_top_layer = 6645;      // drawn on model layer 15
constexpr s16 scenery_model_with_extras = 6397;    // in areas 2 and 3 also draws the two below
constexpr s16 scenery_model_extra_a = 5154;
constexpr s16 scenery_model_extra_b = 5152;
constexpr s16 scenery_model_raised = 6637;         // moved up by 9 on stage 13
constexpr s16 scenery_model_hidden = 7565;         // not drawn as piece 22 of area 8

void stage_area_tables_select();          // the title's pair in scene 3, else g_stage's
const scenery_tables& area_scenery_tables();
// The row of a scenery area, null when the area lies outside the selected tables.
const scenery_row* area_scenery_row(s32 area);

// Requests for the pieces of row `wanted` missing from row `other`: a model of a group below
// 258 loads or frees its group, any other model itself.
void area_models_request(s32 wanted, s32 other);
void area_models_release(s32 old, s32 kept);

void stage_area_task_start();             // areas 0 and 0, the tables selected
// Test seam: tables of the test's own in place of the selected ones (they must outlive their
// use); null selects again by scene and stage.
void area_scenery_set_tables_for_test(const scenery_tables* tables);
void stage_area_run(task_header* task);
// area_scenery_preload and area_scenery_switch (opcodes 40 and 41): stage_services.h.
