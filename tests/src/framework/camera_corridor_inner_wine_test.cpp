// The first story stage's corridor as the data pack holds it (its collision file and its camera
// path file, written by the content writers into "COLI.HAB" and "CAM.HAB"), drawn on a real
// Direct3D 8 device from the camera that a path command puts at two times of the flight. The
// corridor's far opening shows where the path says the eye is: 1000 units away at frame 0,
// 400 at frame 200. With WQ_SHOT_DIR set, both frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../tools/content/corridor_content.h"
#include "../../../tools/content/model_writer.h"
#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "archive_loader.h"
#include "camera_commands.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "collision_meshes.h"
#include "data_item_names.h"
#include "event_tables.h"
#include "frame_present.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_data.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "task_tree.h"
#include "texture_table.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);
alignas(16) u8 g_queue[render_queue_block_size];
constexpr u32 kEntries = 16;
alignas(16) u8 g_table[tex_table_block_size(kEntries)];

constexpr Rgb kFloor = {0, 160, 0};
constexpr Rgb kWall = {64, 96, 255};
// The scene's tint scales both colours alike: the checks read which colour a pixel is.
bool is_black(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }
bool is_wall(Rgb c) { return c.b > 60 && c.b > c.g && c.g > c.r; }
bool is_floor(Rgb c) { return c.g > 40 && c.r < 8 && c.b < 8; }

// The corridor's collision polygons as a model the renderer draws: one part for the floor, one
// for the walls, every quad as two triangles of both windings so that no cull mode hides it.
std::vector<u8> corridor_model(const u8* file, u32 size) {
    collision_mesh_table table{};
    EXPECT_EQ(collision_table_build(&table, file, size), 1u);
    const u8* mesh = collision_table_mesh(table, 0);
    EXPECT_NE(mesh, nullptr);
    wqcontent::ModelPlan plan;
    plan.bounds[1] = 50.0f, plan.bounds[2] = -500.0f, plan.bounds[3] = 1200.0f;
    for (u32 id : {wqcontent::kCorridorFloorId, wqcontent::kCorridorWallId}) {
        wqcontent::ModelPart part;
        const Rgb c = id == wqcontent::kCorridorFloorId ? kFloor : kWall;
        part.colour[1] = f32(c.r) / 255.0f, part.colour[2] = f32(c.g) / 255.0f, part.colour[3] = f32(c.b) / 255.0f;
        part.sphere[1] = 50.0f, part.sphere[2] = -500.0f, part.sphere[3] = 1200.0f;
        wqcontent::ModelBlock block;
        u32 groups = 0;
        std::memcpy(&groups, mesh, 4);
        const u8* at = mesh + 4;
        for (u32 g = 0; g < groups; ++g) {
            collision_group_head head;
            std::memcpy(&head, at, sizeof head);
            at += sizeof head;
            for (u32 p = 0; p < head.polygon_count; ++p, at += sizeof(collision_polygon)) {
                collision_polygon poly;
                std::memcpy(&poly, at, sizeof poly);
                if (poly.attribute != id) continue;
                auto v = [&](u32 i) {
                    return wqcontent::ModelVertex{poly.vertex[i][0], poly.vertex[i][1], poly.vertex[i][2],
                                                  poly.normal[0], poly.normal[1], poly.normal[2], 0, 0};
                };
                static const u32 triangles[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}};
                for (const auto& tri : triangles)
                    for (u32 k = 0; k < 3; ++k) block.vertices.push_back(v(tri[k]));
            }
        }
        part.blocks.push_back(block);
        plan.parts.push_back(part);
    }
    return wqcontent::writeModel(plan);
}

class CorridorFlight : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("wqcorridor" + std::to_string(_getpid()));
        std::filesystem::create_directories(folder_);
        write("CAM.HAB", {{camera_path_names[wqcontent::kCorridorPathFile],
                           wqcontent::corridorPathFile(wqcontent::kCorridorPathFile)}});
        write("COLI.HAB", {{collision_file_names[0], {0, 0, 0, 0}},
                           {collision_file_names[wqcontent::kCorridorCollisionIndex],
                            wqcontent::corridorCollisionFile()}});
        ASSERT_EQ(wqMount("/data", folder_.string().c_str(), 0), WQ_OK);
        hab_open_archives();
        saved_stage_ = g_stage;
        g_stage = 0;
        event_tables_reset();
        ASSERT_EQ(res_load_stage_collision(), 1u);
        path_bank_reset();
        res_queue_reset();
        res_request_path(wqcontent::kCorridorPathFile);
        res_wait_all();
        ASSERT_EQ(path_file_state(wqcontent::kCorridorPathFile), 2u);

        ASSERT_EQ(initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(16, 64), 0);
        ASSERT_EQ(tex_table_init(g_table, sizeof g_table, kEntries), 1u);
        g_frame_drawn = 1;
        render_init(render_queue_capacity, g_queue, sizeof g_queue);
        light_init_slots();
        render_reset_tint();
        matrix_init_stack(32);
        wqSetProjection(0.45f, 8000.0f, 0.9272934f);
        camera_reset_all();   // as a stage starts: both scene lights at their defaults
    }
    void TearDown() override {
        render_set_lights_off(0);
        render_queue_clear();
        tex_release_all();
        wqTerminateBmr();
        wqDrawTerminate();
        res_queue_reset();
        path_bank_reset();
        task_free_all();
        event_tables_reset();
        hab_close_archives();
        wqUnmountAll();
        g_stage = saved_stage_;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void write(const char* name, const std::vector<wqfix::HabItemInput>& items) {
        const std::vector<u8> bytes = wqfix::writeHab(items);
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The camera at frame t of the flight through a one-frame path command, as the stage's
    // script would move it; the scene drawn from the view the camera frame leaves on the stack.
    Frame draw_at(s32 t, u8* model) {
        const u32 command[] = {0x2A, 0x40, u32(t), u32(t), path_first_id(wqcontent::kCorridorPathFile), 0};
        camera_commands_reset();
        g_camera_cmd_state = camera_cmd_state_next_now;
        EXPECT_EQ(camera_queue_command(command), 1u);
        g_view_kind = g_view_kind_pending = 2;
        camera_run_frame();
        EXPECT_EQ(g_camera_path_frame, t);
        beginFrame(0, 0, 0);
        render_frame_reset();
        render_set_lights_off(1);
        render_draw_model(model);
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        return capture();
    }
    std::filesystem::path folder_;
    u32 saved_stage_ = 0;
};

struct ScreenPoint {
    f32 x, y;
};
// A world point on the 640 x 480 screen through the displayed camera (640 pixels a unit at
// depth 1: the projection's 53-degree view).
ScreenPoint project(f32 x, f32 y, f32 z) {
    const f32* v = camera_displayed_view();
    const f32 p[3] = {x, y, z};
    f32 q[3];
    for (u32 c = 0; c < 3; ++c) q[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
    return {320.0f + 640.0f * q[0] / -q[2], 240.0f - 640.0f * q[1] / -q[2]};
}

TEST_F(CorridorFlight, TheFarOpeningGrowsAsThePathCarriesTheEyeDownTheCorridor) {
    u32 size = 0;
    const u8* file = collision_stage_data(&size);
    ASSERT_NE(file, nullptr);
    std::vector<u8> bytes = corridor_model(file, size);
    std::vector<u32> words(bytes.size() / 4 + 1, 0);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    u8* model = reinterpret_cast<u8*>(words.data());
    ASSERT_EQ(model_data_validate(model, bytes.size(), nullptr, 0, kEntries), model_ok);
    tex_make_model_textures(model, nullptr, 0, nullptr, 0);

    const f32 w = wqcontent::kCorridorHalfWidth, far_z = -wqcontent::kCorridorLength;
    const struct {
        s32 t;
        f32 half_width;   // of the opening on the screen: 50 x 640 / distance
        const char* shot;
    } times[] = {{0, 32.0f, "corridor_flight_frame_0"}, {200, 80.0f, "corridor_flight_frame_200"}};
    for (const auto& time : times) {
        const Frame f = draw_at(time.t, model);
        saveShot(f, time.shot);
        const camera_slot& s0 = g_camera_slots[0];
        EXPECT_NEAR(s0.pose.eye[2], -3.0f * f32(time.t), 1e-3f) << "the path's eye at frame " << time.t;
        EXPECT_NEAR(s0.pose.eye[1], 50.0f, 1e-4f);
        // The opening's two side edges at mid height, where the path says they are.
        const ScreenPoint left = project(-w, 50.0f, far_z), right = project(w, 50.0f, far_z);
        EXPECT_NEAR(right.x - left.x, 2.0f * time.half_width, 1.0f) << time.t;
        const u32 row = u32(left.y + 0.5f);
        EXPECT_TRUE(is_wall(f.at(u32(left.x) - 4, row))) << time.t;
        EXPECT_TRUE(is_black(f.at(u32(left.x) + 4, row))) << time.t;
        EXPECT_TRUE(is_black(f.at(u32(right.x) - 4, row))) << time.t;
        EXPECT_TRUE(is_wall(f.at(u32(right.x) + 5, row))) << time.t;
        EXPECT_TRUE(is_floor(f.at(320, 470))) << time.t;
        // Between the two widths: wall seen from the mouth, the opening from 600 units further on.
        EXPECT_TRUE(time.t == 0 ? is_wall(f.at(320 - 55, row)) : is_black(f.at(320 - 55, row))) << time.t;
    }
    tex_release_model_textures(model);
}

}  // namespace
