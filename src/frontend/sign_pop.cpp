/*
 * Plays a fixed table of pictures around an actor's position. sign_pop_create checks the kind,
 * hangs a counter block on the actor and picks the update; each update spawns the movers due at
 * the current count, and the last one frees the block and kills the actor. The movers are separate
 * tasks that draw and fade by themselves.
 */
#include "sign_pop.h"

#include "actor_class.h"
#include "actor_record.h"
#include "actor_toolbox.h"
#include "sprite_movers.h"
#include "task_tree.h"
#include "wq_kernel.h"

// The first row starts at alpha 0 and gains 0.02 a frame for 50 frames; the others start at full
// alpha.
const sign_pop_step sign_pop_steps[sign_pop_step_count] = {
    { 0, 0, 3, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 130, 0, 2 },
    { 120, 1, 0, 20.0f, 20.0f, 1.0f, 1.0f, 1.0f, 20, 0, 0 },
    { 125, 2, 1, -10.0f, 10.0f, 2.0f, 1.5f, 1.0f, 20, 0, 0 },
    { 130, 3, 2, 0.0f, -10.0f, 1.0f, 1.0f, 1.0f, 20, 0, 0 },
    { 135, 1, 0, -30.0f, -30.0f, 1.0f, 1.0f, 1.0f, 20, 0, 0 },
    { 140, 3, 1, 30.0f, 30.0f, 1.0f, 1.0f, 1.0f, 20, 0, 0 },
    { 145, 0, 3, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 20, 1, 1 },
};

namespace {

constexpr u32 base_pictures[] = { 139, 143, 147, 151, 135 };   // kinds 12..16

void end_sign(actor* a) {
    if (a->class_block) {
        task_free_block(a->class_block);
        // With the pointer cleared, a further update would take the no-block path in run rather
        // than read freed memory.
        a->class_block = nullptr;
    }
    actor_kill(a);
}

void run(task_header* task, bool kind_16) {
    actor* a = actor_of(task);
    sign_pop_block* b = static_cast<sign_pop_block*>(a->class_block);
    if (!b) {
        end_sign(a);
        return;
    }
    for (const sign_pop_step& s : sign_pop_steps) {
        // The match is exact, so the counter must not skip a value. At count 125, kind 13 shows
        // picture 143 + 2 = 145 and kind 16 shows 135 + 1 = 136.
        if (s.frame != b->counter) continue;
        sprite_spawn_mover(b->base_picture + (kind_16 ? s.offset_16 : s.offset), a->pos[0] + s.dx, a->pos[1] + s.dy,
                           s.scale_x, s.scale_y, s.alpha, s.frames, s.motion_kind, s.fade_kind);
    }
    // The block may be gone after this, so b must not be used below.
    if (++b->counter > sign_pop_last_frame) end_sign(a);
}

} // namespace

u32 sign_pop_base_picture(s32 kind) {
    if (kind < s32(sign_pop_kind_first) || kind > s32(sign_pop_kind_last)) return 0;
    return base_pictures[kind - s32(sign_pop_kind_first)];
}

void sign_pop_create(task_header* task) {
    actor* a = actor_of(task);
    const s32 kind = a->spawn_data && a->spawn_data_size >= 1 ? s32(s8(a->spawn_data[0])) : -1;
    const u32 base = sign_pop_base_picture(kind);
    if (!base) {
        wqTrace("sign: kind %d is outside %u..%u; nothing shown\n", kind, sign_pop_kind_first, sign_pop_kind_last);
        actor_kill(a);
        return;
    }
    sign_pop_block* b = static_cast<sign_pop_block*>(task_alloc_block(sizeof(sign_pop_block)));
    if (!b) {
        actor_kill(a);   // the task heap traced it
        return;
    }
    *b = { kind, base, 0, a->spawn_param, 1.0f, 1.0f };
    a->class_block = b;
    a->task.update = kind == s32(sign_pop_kind_last) ? sign_pop_update_16 : sign_pop_update;
}

void sign_pop_update(task_header* task) { run(task, false); }
void sign_pop_update_16(task_header* task) { run(task, true); }
