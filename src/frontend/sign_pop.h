// The sign of event object type 0x50: a short burst of pictures at the screen point its position
// gives (x, y), stepped out over 160 frames as sprite movers, after which it ends itself. Its
// kind (12..16, the first byte of its type data) picks the pictures; any other kind, or no type
// data, makes nothing.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 sign_pop_kind_first = 12, sign_pop_kind_last = 16;
constexpr s32 sign_pop_last_frame = 160;

struct sign_pop_block {
    s32 kind;
    u32 base_picture;
    s32 counter;
    s32 param;          // the actor's parameter word
    f32 scale_x, scale_y;
};
static_assert(sizeof(sign_pop_block) == 24);

// One step of the burst: at `frame`, the picture base + offset (kinds 12..15, or kind 16's own
// offset), drawn at the sign's point moved by (dx, dy).
struct sign_pop_step {
    s32 frame;
    u32 offset;
    u32 offset_16;
    f32 dx, dy;
    f32 scale_x, scale_y;
    f32 alpha;
    s32 frames;
    u32 motion_kind;
    u32 fade_kind;
};
constexpr u32 sign_pop_step_count = 7;
extern const sign_pop_step sign_pop_steps[sign_pop_step_count];

// The first picture of a kind; 0 outside 12..16.
u32 sign_pop_base_picture(s32 kind);

void sign_pop_create(task_header* task);       // the constructor of object type 0x50
void sign_pop_update(task_header* task);       // kinds 12..15
void sign_pop_update_16(task_header* task);    // kind 16
