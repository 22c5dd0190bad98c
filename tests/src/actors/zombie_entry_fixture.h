// Zombies spawned into a scripted entry: the spawn data with its parameter words, and frames
// run by hand (the state, then the move) so that a test sets the motion frame each state reads.
#pragma once

#include <cmath>
#include <cstring>
#include <deque>
#include <map>

#include "actor_class.h"
#include "camera_slots.h"
#include "hit_effects.h"
#include "zombie_ground.h"
#include "zombie_class_fixture.h"

namespace zombie_entry_fixture {

using namespace zombie_class_fixture;

// Kind, variant, initial state and next state, then the words from byte 4.
struct Params {
    u8 bytes[32] = {};
    Params(s8 kind, s8 variant, s8 state, s8 next = 1) {
        bytes[0] = u8(kind);
        bytes[1] = u8(variant);
        bytes[2] = u8(state);
        bytes[3] = u8(next);
    }
    Params& word(u32 at, s32 v) { return put(at, &v, 4); }
    Params& real(u32 at, f32 v) { return put(at, &v, 4); }
    Params& half(u32 at, s16 v) { return put(at, &v, 2); }
    Params& byte(u32 at, s8 v) { return put(at, &v, 1); }
    Params& put(u32 at, const void* v, u32 n) {
        std::memcpy(bytes + at, v, n);
        return *this;
    }
};

class ZombieEntry : public Zombies {
protected:
    void SetUp() override {
        Zombies::SetUp();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_camera_path_frame = 0;
        g_camera_slots[2].frame = 0;
        g_carrier = {};
    }
    void TearDown() override {
        for (auto& [id, n] : saved_counts_) g_motion_frame_counts[id] = n;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_camera_path_frame = 0;
        g_camera_slots[2].frame = 0;
        g_carrier = {};
        Zombies::TearDown();
    }

    // A zombie constructed from the parameters, its first state not run yet.
    actor* enter(const Params& p, f32 x = 0.0f, f32 y = 0.0f, f32 z = -60.0f, u32 size = sizeof(Params::bytes)) {
        params_.push_back(p);
        actor* a = spawn(Data(s8(p.bytes[0]), s8(p.bytes[1]), s8(p.bytes[2]), s8(p.bytes[3])), x, z);
        a->pos[1] = y;
        a->spawn_data = params_.back().bytes;
        a->spawn_data_size = size;
        walk();
        return a;
    }
    // One frame of the zombie's own: its state, then its move.
    static void frame(actor* a) {
        g_current_actor = g_current_enemy = a;
        zombie_run_state(a);
        for (u32 i = 0; i < 3; ++i) a->pos[i] += a->vel[i];
    }
    // Frames while the zombie stays in `state` (at most n); the frames run.
    static u32 run_while(actor* a, s16 state, u32 n) {
        u32 f = 0;
        while (f < n && a->state == state && !ended(a)) {
            frame(a);
            ++f;
        }
        return f;
    }
    void set_length(s32 motion, s32 n) {
        if (!saved_counts_.count(motion)) saved_counts_[motion] = g_motion_frame_counts[motion];
        g_motion_frame_counts[motion] = s16(n);
    }
    // Tasks of the tree with the given update (impacts, ripples).
    static u32 tasks_of(task_update_fn update, const task_header* t = nullptr) {
        if (!t) t = task_get_root();
        u32 n = t->update == update && t->alive ? 1 : 0;
        for (const task_header* c = t->first_pre; c; c = c->next) n += tasks_of(update, c);
        for (const task_header* c = t->first_child; c; c = c->next) n += tasks_of(update, c);
        return n;
    }
    static bool finite(const actor* a) {
        return std::isfinite(a->pos[0]) && std::isfinite(a->pos[1]) && std::isfinite(a->pos[2]);
    }

    std::deque<Params> params_;
    std::map<s32, s16> saved_counts_;
};

} // namespace zombie_entry_fixture
