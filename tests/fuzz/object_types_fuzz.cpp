// libFuzzer target for the objects that stage scripts spawn. The input is one placement: byte 0
// the object type (0..0x7D), byte 1 the frames to run, bytes 2..4 the stage, area and game mode
// the object finds, then its spawn record (the type word is byte 0's) and, behind it, its type
// data. The record is placed in a stage's event file, the stage's tree is made as a stage start
// makes it, the record is spawned as a spawn command spawns it, with the type's constructor as
// its first update, and the tree then runs for the frames asked. Nothing may read outside the
// data, run without bound or crash, and an object whose variant its type's tables do not have
// must be refused by its constructor: traced as "nothing made", gone after its first frame,
// and the enemy counts as they were.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actor_record.h"
#include "actor_registry.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "kernel_internal.h"
#include "matrix_transforms.h"
#include "player_records.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "src/framework/camera_at_origin.h"
#include "stage_play.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 kHeader = 5;
constexpr u32 kTypeDataMax = 256;
constexpr u32 kStages = 17;

// Types whose type data names a variant that indexes their tables: where the byte lies and
// how many variants the tables have.
struct variant_field {
    u32 type;
    u32 offset;
    s32 count;
};
constexpr variant_field kVariantFields[] = {
    { 0x22, 1, 4 },   // the mounted boss
    { 0x23, 1, 4 },   // the giant
};

std::string g_trace;
void trace_watch(const char* line) {
    if (line && g_trace.size() < 65536) g_trace += line;
}

const variant_field* variant_field_of(u32 type) {
    for (const variant_field& f : kVariantFields)
        if (f.type == type) return &f;
    return nullptr;
}

bool task_in_tree(const task_header* wanted) {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t == wanted && t->alive) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (memorySystemStart(0x4000000, 4000) != 0) return 1;
    wqSetTraceProc(trace_watch);
    matrix_init_stack(32);
    object_type_handlers_fill(object_type_table);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader + sizeof(spawn_record) || size > kHeader + sizeof(spawn_record) + kTypeDataMax) return 0;
    const u32 type = data[0] % spawn_type_count;
    const u32 frames = 1 + data[1] % 64;
    g_stage = data[2] % kStages;
    g_area = data[3] % 32;
    g_game_mode = data[4] % 13;
    g_scene = scene_stage_play;
    g_typist_count = 1;
    g_active_player = 0;
    g_players[0] = player_record{};
    g_players[1] = player_record{};
    g_players[0].state = player_state_playing;
    g_players[0].lives = g_players[0].lives_shown = 3;
    g_current_actor = nullptr;
    wqRandomize(1);
    wqtest::camera_slots_at_origin();

    // The record and its type data, as an event file holds them: whole words.
    std::vector<u8> file((size - kHeader + 3) / 4 * 4, 0);
    std::memcpy(file.data(), data + kHeader, size - kHeader);
    std::memcpy(file.data(), &type, sizeof type);
    event_tables_reset();
    const s32 event_file = event_file_by_stage(g_stage);
    if (event_file < 0 || !event_tables_place_stage(event_file, file.data(), u32(file.size()))) return 0;

    // The stage's tree as a stage start makes it (the script finds no area list and halts),
    // and the play state it resets.
    task_header* root = task_start_tree(stage_root_init);
    camera_view_reset();
    stage_reset_play_state();
    g_trace.clear();
    actor* a = spawn_actor_at(event_stage_address);
    const task_header* task = a ? &a->task : nullptr;
    const u32 enemies = g_enemy_count, enemies_b = g_enemy_count_b;
    for (u32 frame = 0; frame < frames; ++frame) {
        task_run_tree(root);
        task_free_ended();
        if (frame != 0 || !task) continue;
        const variant_field* f = variant_field_of(type);
        const u32 type_data = u32(file.size()) - sizeof(spawn_record);
        if (!f || f->offset >= type_data) continue;
        const s32 variant = s8(file[sizeof(spawn_record) + f->offset]);
        if (variant >= 0 && variant < f->count) continue;
        // Refused: said so, nothing left standing, nothing counted.
        if (g_trace.find("nothing made") == std::string::npos || task_in_tree(task) || g_enemy_count != enemies ||
            g_enemy_count_b != enemies_b) {
            std::fprintf(stderr, "object type 0x%X took variant %d, which its tables do not have:\n%s", type, variant,
                         g_trace.c_str());
            std::abort();
        }
    }
    // As a scene change drops a stage: its registries, then the task heap.
    target_slots_clear();
    task_free_all();
    event_tables_reset();
    return 0;
}
