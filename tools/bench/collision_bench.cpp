// The collision work of a stage frame in the first story stage's corridor: 32 sphere bodies
// each ask for their ground height (a segment down onto the floor) and for a push out of the
// walls (a sphere against the active meshes) and register, then both players shoot down the
// corridor and the registrations become the next frame's bodies. The corridor's collision
// file is the one the data pack holds, loaded through the game's own archive path. The figure
// is items_per_second: whole frames.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../content/corridor_content.h"
#include "../fixtures/hab_writer.h"
#include "../fixtures/memory_files.h"
#include "actor_record.h"
#include "archive_loader.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "hab_archive.h"
#include "kernel_internal.h"
#include "matrix_transforms.h"
#include "player_shots.h"
#include "task_tree.h"
#include "typing_records.h"

namespace {

constexpr u32 kBodies = 32;
constexpr f32 kEyeY = 50.0f;
constexpr f32 kBodyRadius = 6.0f;

struct Corridor {
    std::vector<std::unique_ptr<actor>> bodies;
    s32 meshes[2] = {0, collide_mesh_none};
    bool loaded = false;

    Corridor() {
        habSetFileAccess(&wqfix::MemoryFiles::access());
        mountsResetForTest();
        memorySystemStart(0x1000000, 1000);
        task_start_tree(nullptr);   // the shots' impacts are effect tasks
        wqfix::MemoryFiles::instance().add(
            "/data/COLI.HAB",
            wqfix::writeHab({{collision_file_names[0], {0, 0, 0, 0}},
                             {collision_file_names[wqcontent::kCorridorCollisionIndex],
                              wqcontent::corridorCollisionFile()}}));
        hab_open_archives();
        event_tables_reset();
        g_stage = 0;
        loaded = res_load_stage_collision() == 1;

        matrix_init_stack(32);
        std::memset(g_camera_slots, 0, sizeof g_camera_slots);
        g_camera_slots[0].pose.eye[1] = kEyeY;   // at the mouth, looking down the corridor
        camera_build_views();
        g_focal_scale = 240.0f;

        collide_clear_lists();
        collide_clear_mesh_sets();
        collide_set_mesh_source(0, meshes);
        collide_mesh_sets_update();

        // Four files of eight across the corridor, the outer ones close enough to a wall to touch it.
        for (u32 i = 0; i < kBodies; ++i) {
            auto a = std::make_unique<actor>();
            a->flags = actor_alive;
            a->body_radius = kBodyRadius;
            a->mesh_id = collide_mesh_none;
            const f32 x = -wqcontent::kCorridorHalfWidth + 4.0f + f32(i % 8) * 13.0f;
            const f32 z = -60.0f - f32(i / 8) * 110.0f - f32(i % 3) * 7.0f;
            a->hit_pos[0] = x;
            a->hit_pos[1] = kBodyRadius;
            a->hit_pos[2] = z;
            a->view_pos[0] = x;
            a->view_pos[1] = kBodyRadius - kEyeY;
            a->view_pos[2] = z;
            bodies.push_back(std::move(a));
        }
    }
    ~Corridor() {
        task_release_all();
        collide_clear_lists();
        collide_clear_mesh_sets();
        hab_close_archives();
        event_tables_reset();
        memorySystemStop();
        habResetForTest();
        mountsResetForTest();
        habSetFileAccess(nullptr);
        wqfix::MemoryFiles::instance().clear();
    }

    // One frame; returns what the queries found so that nothing is optimised away.
    u32 frame() {
        u32 found = 0;
        for (const auto& body : bodies) {
            actor* a = body.get();
            g_current_actor = a;
            const f32* c = a->hit_pos;
            found += collide_segment_vs_meshes(c[0], c[1] - 1000.0f, c[2], c[0], c[1], c[2]);
            found += collide_sphere_vs_meshes(c, kBodyRadius);
            collide_register_body(a);
        }
        g_current_actor = nullptr;
        // Player 0 aims between the bodies at the far end, player 1 at the left wall.
        collide_set_shot_ray(0, 3.0f, 20.0f);
        g_players[0].shot_request = 1;
        collide_set_shot_ray(1, -200.0f, 10.0f);
        g_players[1].shot_request = 1;
        shot_test_players();
        collide_end_frame();
        task_free_all();   // the impacts of this frame's shots: the heap would fill otherwise
        for (const auto& body : bodies) body->flags = actor_alive;   // the shots' marks
        return found + g_shot_hit[0] + g_shot_hit[1];
    }
};

void BM_CorridorFrame(benchmark::State& state) {
    Corridor corridor;
    if (!corridor.loaded) {
        state.SkipWithError("the corridor's collision file did not load");
        return;
    }
    corridor.frame();   // the first frame has no bodies yet
    if (corridor.frame() == 0) {
        state.SkipWithError("no query found anything");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(corridor.frame());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CorridorFrame);

}  // namespace

BENCHMARK_MAIN();
