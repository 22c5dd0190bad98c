// What the mission tests share (banner, wave controller, message panel): the task heap, a stage
// event file written by the content assembler and placed as a load leaves it, stand-in enemies
// of an object type without a word that count themselves in and die when told, and a record of
// the sprites, sound cues and stand-in calls each frame made.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../tools/content/event_assembler.h"
#include "../task_heap_environment.h"
#include "actor_record.h"
#include "event_script.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_services.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace mission_test {

using wqcontent::EventAssembler;
using Label = EventAssembler::Label;

constexpr u32 kEnemyType = 0x2A;   // a type without a word or type data: no word target, no table entry
constexpr s32 kStageFile = 5;

struct recorded_call {
    std::string name;
    std::vector<f64> args;
};
inline std::vector<recorded_call> g_calls;
inline void record_call(const char* name, const f64* args, u32 count) {
    g_calls.push_back({ name, std::vector<f64>(args, args + count) });
}
inline std::string g_trace;
inline void trace_sink(const char* line) { g_trace += line; }

// A sprite as sprite_draw_params reports it.
struct sprite {
    u32 picture;
    f32 x, y, depth, alpha;
    u32 flags;
};
inline std::vector<sprite> sprites_of(const std::vector<recorded_call>& calls) {
    std::vector<sprite> out;
    for (const recorded_call& c : calls)
        if (c.name == "sprite_draw_params")
            out.push_back({ u32(c.args[0]), f32(c.args[1]), f32(c.args[2]), f32(c.args[3]), f32(c.args[7]), u32(c.args[9]) });
    return out;
}
inline std::vector<u32> cues_of(const std::vector<recorded_call>& calls) {
    std::vector<u32> out;
    for (const recorded_call& c : calls)
        if (c.name == "sound_play_cue") out.push_back(u32(c.args[0]));
    return out;
}
inline bool drew(const std::vector<sprite>& s, u32 picture) {
    return std::any_of(s.begin(), s.end(), [&](const sprite& d) { return d.picture == picture; });
}

// ---- Stand-in enemies: counted in on their first update, out when their `timer` runs down to 0
// (a timer of 0 or below at the start never runs down: they live until told).
struct enemy_log {
    std::vector<u32> made_frames;   // the frame each was counted in
    std::vector<u32> died_frames;
};
inline enemy_log g_enemies;
inline u32 g_frame = 0;
inline s32 g_enemy_lifetime = 0;
constexpr u32 kCounted = 0x1;

inline void standin_enemy(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (!(a->aux_flags & kCounted)) {
        a->aux_flags |= kCounted;
        ++g_enemy_count;
        ++g_enemy_count_b;
        a->timer = g_enemy_lifetime;
        g_enemies.made_frames.push_back(g_frame);
        return;
    }
    if (a->timer <= 0 || --a->timer > 0) return;
    --g_enemy_count;
    --g_enemy_count_b;
    g_enemies.died_frames.push_back(g_frame);
    task_end_current();
}

// Every live stand-in enemy, oldest first.
inline std::vector<actor*> live_enemies() {
    std::vector<actor*> out;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == standin_enemy && t->alive) out.push_back(reinterpret_cast<actor*>(t));
    return out;
}

inline Label enemy_record(EventAssembler& a, f32 x, u8 kind) {
    spawn_record r{};
    r.type = kEnemyType;
    r.position[0] = x;
    r.position[2] = -60.0f;
    r.hit_points = 3;
    return a.spawnRecord(r, { kind });
}

class Mission : public ::testing::Test {
protected:
    void SetUp() override {
        task_free_all();
        task_start_tree(nullptr);
        g_calls.clear();
        g_trace.clear();
        g_enemies = {};
        g_frame = 0;
        g_enemy_lifetime = 0;
        g_standin_call_hook = record_call;
        wqSetTraceProc(trace_sink);
        object_type_handlers_fill(object_type_table);
        saved_handler_ = g_object_type_handlers[kEnemyType];
        g_object_type_handlers[kEnemyType] = standin_enemy;
        event_tables_reset();
        g_scene = scene_stage_play;
        g_scene_state = stage_state_running;
        g_game_mode = 0;
        g_stage = 1;
        g_area = 0;
        g_typing_level = 0;
        g_player_count = 1;
        g_typist_count = 1;
        g_active_player = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_wave_clean = 0;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        for (u8& f : g_event_flags) f = 0;
        for (actor*& a : g_target_table) a = nullptr;
        g_typing_autoplay_frames = 0;
        g_target_player_lock[0] = g_target_player_lock[1] = -1;
        g_typing_player_flags[0] = g_typing_player_flags[1] = 0;
        wqRandomize(7);
    }
    void TearDown() override {
        task_free_all();
        event_tables_reset();
        g_object_type_handlers[kEnemyType] = saved_handler_;
        for (actor*& a : g_target_table) a = nullptr;
        g_standin_call_hook = nullptr;
        wqSetTraceProc(nullptr);
    }

    // Places the assembler's words as the stage's event file.
    void place(const EventAssembler& a) {
        bytes_ = a.bytes();
        ASSERT_EQ(event_tables_place_stage(kStageFile, bytes_.data(), u32(bytes_.size())), 1u);
    }

    // The command at the address as the interpreter sizes it and hands it to its handler.
    static event_command sized(u32 address) {
        event_command c{};
        if (const char* refused = event_command_at(address, &c)) ADD_FAILURE() << "the command is refused: " << refused;
        return c;
    }

    // One frame of the tree; returns what it asked for.
    std::vector<recorded_call> frame() {
        ++g_frame;
        g_calls.clear();
        task_run_tree(task_get_root());
        task_free_ended();
        return g_calls;
    }

    static u32 tasks_with(task_update_fn update) {
        u32 n = 0;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next) n += t->update == update && t->alive;
        return n;
    }

    std::vector<u8> bytes_;
    task_update_fn saved_handler_ = nullptr;
};

}  // namespace mission_test
