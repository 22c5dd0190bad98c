// The set pieces and the props a player shoots, on a real Direct3D 8 device from the data
// pack's writers: the players' car with its wheels and tyres, a gimmick explosion, a door
// swinging open on its curve, a box wall before and after its boxes break, a pane of glass
// shattering, a row of planks on rippling water with a zombie standing on one, the street's car
// burning out, and a box and a crate thrown at the camera. Each scene must light more of the screen than the empty frame. With WQ_SHOT_DIR
// set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "fall_swing_model_content.h"
#include "model_tree.h"
#include "model_tree_table.h"
#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "../actors/zombie_pack_actor.h"
#include "../framework/game_device_fixture.h"
#include "actor_record.h"
#include "box_wall.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "event_tables.h"
#include "floating_planks.h"
#include "framework_services.h"
#include "game_update.h"
#include "game_state.h"
#include "gimmicks.h"
#include "glass_content.h"
#include "glass_panes.h"
#include "lantern_content.h"
#include "light_faders.h"
#include "linked_gates.h"
#include "linked_props.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "path_rig_content.h"
#include "path_rigs.h"
#include "prop_content.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_dressing.h"
#include "stage_services.h"
#include "thrown_object.h"
#include "event_props.h"
#include "stage_props.h"
#include "task_tree.h"
#include "water_area_content.h"
#include "wave_list.h"
#include "zombie_content.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

void identity(f32* m) {
    std::memset(m, 0, 16 * sizeof(f32));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

class SetPiecesOnDevice : public GameOnDevice {
protected:
    // The pack's set pieces, props, zombie and their motions.
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void SetUp() override {
        GameOnDevice::SetUp();
        for (u32 group : { set_piece_model_group, item_box_model_group, prop_tree_model_group, glass_model_group, lantern_model_group,
                           water_area_model_group, fall_swing_model_group })
            res_request_model_group(group);
        res_request_motion_set(prop_tree_motion_set);
        res_wait_all();
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_camera_slots, 0, sizeof g_camera_slots);
        look_from(0.0f, 0.0f, 0.0f);
        g_camera_index = 0;
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_scene = 0;   // no words: the look only
        g_game_mode = 4;
        g_player_count = 1;
        g_stage = 2;
        g_ground_height = 0.0f;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        light_params_init(&g_light_state);
        light_params_init(&g_light_state_b);
    }
    void TearDown() override {
        task_free_all();
        g_wave_list = nullptr;
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_current_actor = nullptr;
        g_game_mode = 0;
        GameOnDevice::TearDown();
    }
    // Every camera slot's eye at (x, y, z), looking down -z; the walk starts each frame's
    // matrix stack from that view, as the stage scene does.
    void look_from(f32 x, f32 y, f32 z) {
        eye_[0] = x, eye_[1] = y, eye_[2] = z;
        for (camera_slot& s : g_camera_slots) {
            identity(s.view);
            identity(s.world);
            s.view[12] = -x, s.view[13] = -y, s.view[14] = -z;
            s.world[12] = x, s.world[13] = y, s.world[14] = z;
            s.pose.eye[0] = x, s.pose.eye[1] = y, s.pose.eye[2] = z;
            s.command = camera_command_idle;
        }
    }
    // One frame; `extra` draws in the view's frame before the queue is flushed.
    template <typename Extra> Frame walk(Extra extra) {
        beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_identity();
        matrix_translate(-eye_[0], -eye_[1], -eye_[2]);
        collide_clear_lists();
        task_run_tree(task_get_root());
        task_free_ended();
        extra();
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        ++g_frame_count;
        ++g_stage_frame_count;
        return capture();
    }
    Frame walk() {
        return walk([] {});
    }
    static actor* spawner(task_update_fn update, f32 x, f32 y, f32 z) {
        actor* a = reinterpret_cast<actor*>(task_create(update, sizeof(actor)));
        if (!a) return nullptr;
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->pos[0] = x, a->pos[1] = y, a->pos[2] = z;
        a->hp = a->hp_initial = 1;
        return a;
    }
    f32 eye_[3] = {};
    template <typename Run> static std::vector<prop_record*> props(Run run) {
        std::vector<prop_record*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == run && t->alive) out.push_back(reinterpret_cast<prop_record*>(t));
        return out;
    }
};

TEST_F(SetPiecesOnDevice, ThePlayersCarStandsOnItsWheelsAndTyres) {
    for (u32 id : set_piece_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    const Frame empty = walk();
    const car_draw_state s = { 4096, 0, 8192, true, true, 1.0f, true };
    const Frame f = walk([&s] {
        matrix_push(nullptr);
        matrix_translate(0.0f, -12.0f, -70.0f);
        matrix_rotate_y(0x2800);
        matrix_rotate_x(0x0600);
        car_draw_parts(car_look_player, s);
        matrix_pop(1);
    });
    saveShot(f, "h7-car");
    EXPECT_GT(litPixels(f, 160, 120, 480, 400), litPixels(empty, 160, 120, 480, 400) + 8000u) << "the car shows";
}

TEST_F(SetPiecesOnDevice, AGimmickExplosionBurstsAndFades) {
    const Frame empty = walk();
    actor* a = spawner(gimmick_init, 0.0f, -20.0f, -260.0f);
    ASSERT_NE(a, nullptr);
    a->spawn_param = gimmick_kind_explosion;
    Frame f = empty;
    for (int i = 0; i < 14; ++i) f = walk();
    saveShot(f, "h7-explosion");
    EXPECT_GT(litPixels(f, 120, 60, 520, 420), litPixels(empty, 120, 60, 520, 420) + 5000u) << "the burst shows";
    for (int i = 0; i < 60; ++i) f = walk();
    EXPECT_LT(litPixels(f, 120, 60, 520, 420), litPixels(empty, 120, 60, 520, 420) + 500u) << "and is gone after its 60 frames";
}

TEST_F(SetPiecesOnDevice, ADoorSwingsOpenOnItsCurve) {
    // A linked gate (variant 1) on curve 1 opening on flag 10, drawn as the lift's door leaf:
    // hinged at its origin, its width along -x.
    u8 data[40] = {};
    const s16 curve = 1;
    const s32 model = 2873, mesh = -1, swing = 1;
    std::memcpy(data + 0, &curve, 2);
    std::memcpy(data + linked_at_model, &model, 4);
    std::memcpy(data + linked_at_mesh, &mesh, 4);
    std::memcpy(data + linked_at_word16, &swing, 4);
    data[linked_at_flags32] = 10;
    data[linked_at_flags32 + 1] = 11;
    actor* s = spawner(linked_prop_create, 6.0f, -10.0f, -50.0f);
    ASSERT_NE(s, nullptr);
    s->spawn_param = 1;
    s->spawn_data = data;
    s->spawn_data_size = sizeof data;
    look_from(0.0f, 5.0f, 0.0f);
    Frame shut = walk();
    shut = walk();
    saveShot(shut, "h7-door-shut");
    g_event_flags[10] = 1;
    Frame open = shut;
    for (int i = 0; i < 40; ++i) open = walk();
    saveShot(open, "h7-door-opening");
    const u32 shut_left = litPixels(shut, 120, 100, 320, 400), open_left = litPixels(open, 120, 100, 320, 400);
    EXPECT_GT(shut_left, 4000u) << "the shut door covers the left of the view";
    EXPECT_LT(open_left, shut_left) << "swung open it covers less of it";
}

TEST_F(SetPiecesOnDevice, ABoxWallStandsThenItsShotBoxesBreak) {
    // Set 3: a pyramid of four, three and two boxes about (-117, 0, -625).
    look_from(-117.0f, 12.0f, -575.0f);
    actor* s = spawner(nullptr, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(s, nullptr);
    s->model.model_type = 5;   // its section limit
    s->hp = 3;                 // set 3
    box_wall_slots_clear();
    prop_create_box_wall(s);
    std::vector<prop_record*> boxes = props(box_wall_run);
    ASSERT_EQ(boxes.size(), 9u);
    Frame before = walk();
    before = walk();
    saveShot(before, "h7-box-wall");
    for (int shot = 0; shot < 2; ++shot) {
        for (prop_record* b : props(box_wall_run)) b->head.flags |= prop_flag_hit | prop_flag_hit_player0;
        walk();
    }
    Frame after = before;
    for (int i = 0; i < 30; ++i) after = walk();
    saveShot(after, "h7-box-wall-broken");
    EXPECT_GT(litPixels(before, 160, 100, 480, 400), 15000u) << "the wall shows";
    EXPECT_NE(litPixels(after, 160, 100, 480, 400), litPixels(before, 160, 100, 480, 400)) << "and breaks";
}

TEST_F(SetPiecesOnDevice, APaneOfGlassShattersIntoShards) {
    // Variant 2: four tall windows across z = -40.
    look_from(0.0f, 10.0f, 25.0f);
    actor* s = spawner(nullptr, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(s, nullptr);
    s->model.model_type = 2;
    s->hp = 3;
    s->variant = 40;
    g_prop_kinds[40].create(s);
    std::vector<prop_record*> panes = props(prop_glass_run);
    ASSERT_EQ(panes.size(), 4u);
    Frame whole = walk();
    whole = walk();
    panes[1]->head.flags |= prop_flag_hit | prop_flag_hit_player0;
    Frame shattering = whole;
    for (int i = 0; i < 6; ++i) shattering = walk();
    saveShot(shattering, "h7-glass-shattering");
    EXPECT_NE(litPixels(shattering, 120, 60, 520, 420), litPixels(whole, 120, 60, 520, 420)) << "the shards fly";
}

// Stage 3's water: a row of five planks across the view on water rippling from a source, a
// zombie standing on the middle plank.
TEST_F(SetPiecesOnDevice, PlanksFloatOnTheWaterWithAZombieOnThem) {
    object_type_handlers_fill(object_type_table);
    g_wave_list = nullptr;   // the eye at the origin: the zombie draws from it, not from the walk's view
    const Frame empty = walk();
    struct { spawn_record record; f32 params[3]; } base{}, ripple{};
    base.record.type = wave_list_type;
    base.record.position[1] = -12.0f;
    ASSERT_NE(spawn_compact_actor_from_record(&base.record, 0), nullptr);
    walk();
    ripple.record.type = wave_source_type;
    ripple.record.spawn_value = 1;
    ripple.record.position[2] = -70.0f;
    ripple.params[0] = 0.8f, ripple.params[1] = 30.0f, ripple.params[2] = 0.15f;
    ASSERT_NE(spawn_compact_actor_from_record(&ripple.record, sizeof ripple.params), nullptr);
    struct { spawn_record record; float_row_data data; } row{};
    row.record.type = float_row_type;
    row.record.position[0] = -28.0f;
    row.record.position[2] = -70.0f;
    row.data.model = u16(water_plank_model);
    row.data.mesh_id = u32(-1);
    row.data.end_path = row.data.end_frame = -1;
    row.data.break_flag = -1;
    row.data.spacing[0] = 14.0f;
    row.data.count = 5;
    ASSERT_NE(spawn_compact_actor_from_record(&row.record, sizeof row.data), nullptr);
    std::unique_ptr<actor> zombie = zombie_pack_actor();
    zombie->model.model_type = zombie_kind0;
    zombie->pos[0] = 0.0f, zombie->pos[1] = -12.0f + 2.5f, zombie->pos[2] = -70.0f;   // its feet on the plank
    zombie->angle_y = 0x8000;
    model_init(zombie->model, zombie->pos, zombie->parts);
    zombie->model.model_flags = model_flag_draw_bones;
    motion_set(zombie->model, 299);
    Frame f = empty;
    for (int i = 0; i < 20; ++i) f = walk([&zombie] {
        g_current_actor = zombie.get();
        model_update_draw(zombie->model, zombie->pos, zombie->parts);
    });
    saveShot(f, "h7-planks-zombie");
    EXPECT_GT(litPixels(f, 80, 200, 560, 420), litPixels(empty, 80, 200, 560, 420) + 3000u) << "the planks and the zombie show";
}

// The street's car (type 0x27) past its burning frame: the burnt-out body in its fire.
TEST_F(SetPiecesOnDevice, TheStreetsCarBurnsOut) {
    const Frame empty = walk();
    look_from(0.0f, 12.0f, 0.0f);
    actor* car = spawner(car_prop_run, 8.0f, 0.0f, -75.0f);
    ASSERT_NE(car, nullptr);
    car->spawn_param = 0;
    car->angle_y = 0x2400;
    g_camera_path_frame = car_burn_frame + 10;
    Frame f = empty;
    for (int i = 0; i < 50; ++i) f = walk();
    saveShot(f, "h8-burning-car");
    EXPECT_EQ(car->task.update, car_prop_burning_run);
    EXPECT_GT(litPixels(f, 160, 120, 480, 400), litPixels(empty, 160, 120, 480, 400) + 5000u) << "the car and its fire show";
}

// Two holders let go of what they hold up: the small box and the crate fly at the camera,
// turning as they come.
TEST_F(SetPiecesOnDevice, ABoxAndACrateFlyAtTheCamera) {
    const Frame empty = walk();
    event_tables_reset();
    thrown_throw_record records[2] = {};
    for (u32 k = 0; k < 2; ++k) {
        records[k].kind = k;
        records[k].hold = 1;
        records[k].release = 5;
        records[k].steps[0] = 320, records[k].steps[2] = 160;
        records[k].launch[1] = 0.25f, records[k].launch[2] = 0.6f;
    }
    ASSERT_EQ(event_tables_place_stage(3, records, sizeof records), 1u);
    g_ground_height = -30.0f;
    std::vector<thrown_object*> thrown;
    for (u32 k = 0; k < 2; ++k) {
        const f32 x = k == 0 ? -14.0f : 14.0f;
        actor* holder = spawner(nullptr, x, -10.0f, -90.0f);
        ASSERT_NE(holder, nullptr);
        for (u32 hand : { 5u, 8u }) {
            identity(holder->parts[hand].bone_matrix);
            holder->parts[hand].bone_matrix[12] = x + (hand == 5 ? -5.0f : 5.0f);
            holder->parts[hand].bone_matrix[13] = 8.0f;
            holder->parts[hand].bone_matrix[14] = -90.0f;
        }
        prop_record* p = prop_new_sized(prop_path_init, sizeof(thrown_object));
        ASSERT_NE(p, nullptr);
        thrown_object* o = reinterpret_cast<thrown_object*>(p);
        o->holder = actor_ref_to(holder);
        o->list = event_stage_address + k * u32(sizeof(thrown_throw_record));
        o->victim = -1;
        p->head.target_index = -1;
        thrown.push_back(o);
    }
    walk();
    walk();
    for (thrown_object* o : thrown) o->path_block[thrown_path_release] = 5;   // the holders' release frame
    Frame f = empty;
    for (int i = 0; i < 45; ++i) f = walk();
    saveShot(f, "h8-thrown-in-flight");
    for (thrown_object* o : thrown) EXPECT_EQ(o->prop.head.task.update, thrown_flight_bounce_run) << "still in flight";
    EXPECT_GT(litPixels(f, 80, 60, 560, 420), litPixels(empty, 80, 60, 560, 420) + 1500u) << "the box and the crate show";
    event_tables_reset();
}

// The item boxes' looks that open on their trees, half open, and the pond's shed falling in.
TEST_F(SetPiecesOnDevice, TheStrongboxesTheBlackChestAndTheBarrelOpenAndTheShedFallsIn) {
    const Frame empty = walk();
    look_from(0.0f, 14.0f, 0.0f);
    struct Look { s32 tree; u16 motion; f32 x; };
    const Look looks[] = { { model_tree_item_strongbox, model_tree_motion_strongbox_open, -24.0f },
                           { model_tree_item_strongbox_green, model_tree_motion_strongbox_open, -8.0f },
                           { model_tree_item_chest_black, model_tree_motion_chest_blow, 8.0f },
                           { model_tree_item_barrel, model_tree_motion_barrel_open, 24.0f } };
    const auto draw_looks = [&looks](s32 frame) {
        for (const Look& l : looks) {
            model_tree_anim a{};
            a.tree = l.tree, a.motion = l.motion, a.frame = frame;
            matrix_push(nullptr);
            matrix_translate(l.x, 0.0f, -60.0f);
            matrix_rotate_x(0x0800);
            model_tree_draw(&a);
            matrix_pop(1);
        }
    };
    const Frame shut = walk([&] { draw_looks(0); });
    saveShot(shut, "w5-item-looks-shut");
    const Frame opening = walk([&] { draw_looks(16); });
    saveShot(opening, "w5-item-looks-opening");
    EXPECT_GT(litPixels(shut, 80, 120, 560, 400), litPixels(empty, 80, 120, 560, 400) + 3000u) << "the four looks show";
    EXPECT_NE(litPixels(opening, 80, 60, 560, 420), litPixels(shut, 80, 60, 560, 420)) << "and open";
    const auto draw_shed = [](s32 frame) {
        model_tree_anim a{};
        a.tree = model_tree_shed, a.motion = model_tree_motion_shed_fall, a.frame = frame;
        matrix_push(nullptr);
        matrix_translate(0.0f, -10.0f, -200.0f);
        model_tree_draw(&a);
        matrix_pop(1);
    };
    const Frame standing = walk([&] { draw_shed(0); });
    saveShot(standing, "w5-shed-standing");
    const Frame falling = walk([&] { draw_shed(60); });
    saveShot(falling, "w5-shed-falling");
    EXPECT_GT(litPixels(standing, 80, 60, 560, 420), litPixels(empty, 80, 60, 560, 420) + 5000u) << "the shed shows";
}

// The burning street's two roller shutters on their one motion in the world (trees 2 and 3), down
// and then rolled half up on flag 18.
TEST_F(SetPiecesOnDevice, TheStreetsTwoShuttersRollUpTogether) {
    const Frame empty = walk();
    static u8 data[2][36] = {};
    const s32 models[2] = { 5221, s32(model_tree_second_shutter_model) }, mesh = -1;
    for (u32 i = 0; i < 2; ++i) {
        std::memcpy(data[i] + linked_at_model, &models[i], 4);
        std::memcpy(data[i] + linked_at_mesh, &mesh, 4);
        actor* s = spawner(linked_prop_create, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(s, nullptr);
        s->spawn_param = 0;
        s->spawn_data = data[i];
        s->spawn_data_size = sizeof data[i];
    }
    look_from(-16.0f, 14.0f, -195.0f);
    Frame down = walk();
    down = walk();
    saveShot(down, "g5-shutters-down");
    g_event_flags[linked_shutter_trigger_flag] = 1;
    Frame up = down;
    for (int i = 0; i < 110; ++i) up = walk();
    saveShot(up, "g5-shutters-rising");
    // The shop's shutter fills the left half of the view, the first one the right.
    EXPECT_GT(litPixels(down, 40, 100, 300, 460), litPixels(empty, 40, 100, 300, 460) + 8000u) << "the shop's shutter shows";
    EXPECT_GT(litPixels(down, 340, 100, 600, 460), litPixels(empty, 340, 100, 600, 460) + 8000u) << "the first shutter shows";
    EXPECT_NE(litPixels(up, 40, 100, 600, 460), litPixels(down, 40, 100, 600, 460)) << "and they roll up";
}

// Stage 6's barricade (kind 9, trees 8 and 9) with the two cut-outs before it (kind 28, tree 10):
// standing, bursting toward the eye on flags 31 and 96, and lying as rubble; then a cut-out shot
// apart on its own motion 496.
TEST_F(SetPiecesOnDevice, TheBarricadeBurstsAndKnocksTheCutoutsFlat) {
    const Frame empty = walk();
    const auto prop = [this](s8 kind, f32 x, f32 z, u32 yaw, u16 value) {
        actor* s = spawner(prop_spawn_run, x, 0.0f, z);
        ASSERT_NE(s, nullptr);
        s->variant = kind;
        s->hp = value;
        s->angle_y = yaw;
    };
    prop(9, 0.0f, 0.0f, 0, 0);
    prop(28, -26.0f, -150.0f, 0x0600, 1);
    prop(28, 24.0f, -156.0f, 0xFA00, 1);
    look_from(0.0f, 22.0f, -60.0f);
    Frame standing = walk();
    standing = walk();
    saveShot(standing, "g5-barricade-standing");
    g_event_flags[31] = 1;
    g_event_flags[96] = 1;
    Frame bursting = standing;
    for (int i = 0; i < 24; ++i) bursting = walk();
    saveShot(bursting, "g5-barricade-bursting");
    Frame rubble = bursting;
    for (int i = 0; i < 70; ++i) rubble = walk();
    saveShot(rubble, "g5-barricade-rubble");
    EXPECT_GT(litPixels(standing, 40, 100, 600, 420), litPixels(empty, 40, 100, 600, 420) + 20000u) << "the wall shows";
    EXPECT_LT(litPixels(rubble, 40, 60, 600, 250), litPixels(standing, 40, 60, 600, 250)) << "the wall is down";

    model_tree_anim a{};
    a.tree = model_tree_cutout, a.motion = model_tree_motion_cutout_burst;
    const auto cutout = [&a](s32 frame) {
        a.frame = frame;
        matrix_push(nullptr);
        matrix_translate(0.0f, 0.0f, -100.0f);
        model_tree_draw_alt_lights(&a);
        matrix_pop(1);
    };
    task_free_all();
    task_start_tree(nullptr);
    look_from(0.0f, 10.0f, -60.0f);
    const Frame whole = walk([&] { cutout(0); });
    saveShot(whole, "g5-cutout-standing");
    const Frame burst = walk([&] { cutout(14); });
    saveShot(burst, "g5-cutout-burst");
    EXPECT_GT(litPixels(whole, 160, 60, 480, 420), 5000u) << "the cut-out shows";
    EXPECT_NE(litPixels(burst, 160, 60, 480, 420), litPixels(whole, 160, 60, 480, 420)) << "and bursts";
}

// The set-piece doors, the stage-4 shack and the onlookers: the door frame whole and then burst
// with its door swinging loose, the torn door before and as its boards fly, the shack standing and
// half fallen, and a row of eight onlookers waving.
TEST_F(SetPiecesOnDevice, TheDoorsBurstTheShackFallsAndTheOnlookersWave) {
    const Frame empty = walk();
    look_from(0.0f, 16.0f, 0.0f);
    // The door frame (type 0x44 variant 5) and the torn door (variant 6) as stage 5 places them,
    // on curve 1: the frame's door opens on flag 98, which also bursts the frame; the door opens
    // on flag 60 and is torn off on flag 99.
    const auto place = [](s16 variant, f32 x, s32 model, bool door, u8 trigger, u8* data) {
        const s16 curve = 1;
        const s32 mesh = -1, swing = door ? -1 : 1;
        const f32 one = 1.0f;
        std::memcpy(data + 0, &curve, 2);
        std::memcpy(data + linked_at_model, &model, 4);
        std::memcpy(data + linked_at_mesh, &mesh, 4);
        std::memcpy(data + (door ? linked_at_swing : linked_at_word16), &swing, 4);
        const u32 flags_at = door ? linked_at_word16 : linked_at_flags32;
        data[flags_at] = trigger;
        data[flags_at + 1] = 11;
        for (u32 c = 0; c < 3; ++c) std::memcpy(data + linked_at_scale + 4 * c, &one, 4);
        actor* s = spawner(linked_prop_create, x, 0.0f, -70.0f);
        ASSERT_NE(s, nullptr);
        s->spawn_param = variant;
        s->spawn_data = data;
        s->spawn_data_size = 40;
    };
    static u8 frame_data[40], door_data[40];
    std::memset(frame_data, 0, sizeof frame_data);
    std::memset(door_data, 0, sizeof door_data);
    place(5, -26.0f, s32(door_frame_leaf_model), false, u8(linked_door_frame_flag), frame_data);
    place(6, 4.0f, s32(torn_door_model), true, 60, door_data);
    walk();
    const Frame shut = walk();
    saveShot(shut, "g6-doors-standing");
    g_event_flags[60] = 1;
    for (int i = 0; i < 8; ++i) walk();
    g_event_flags[linked_door_frame_flag] = g_event_flags[linked_torn_flag] = 1;
    Frame burst = shut;
    for (int i = 0; i < 24; ++i) burst = walk();
    saveShot(burst, "g6-doors-bursting");
    EXPECT_GT(litPixels(shut, 80, 60, 560, 420), litPixels(empty, 80, 60, 560, 420) + 5000u) << "the doors show";
    EXPECT_NE(litPixels(burst, 80, 60, 560, 420), litPixels(shut, 80, 60, 560, 420)) << "and come apart";
    EXPECT_EQ(props(linked_gate_run).size(), 1u) << "the frame lets its door loose";
    g_event_flags[11] = 1;   // their end
    walk();
    std::memset(g_event_flags, 0, sizeof g_event_flags);
    const auto draw_shack = [](s32 frame) {
        model_tree_anim a{};
        a.tree = model_tree_shack, a.motion = model_tree_motion_shed_fall, a.frame = frame;
        matrix_push(nullptr);
        matrix_translate(0.0f, -10.0f, -200.0f);
        model_tree_draw(&a);
        matrix_pop(1);
    };
    const Frame standing = walk([&] { draw_shack(0); });
    saveShot(standing, "g6-shack-standing");
    const Frame falling = walk([&] { draw_shack(60); });
    saveShot(falling, "g6-shack-falling");
    EXPECT_GT(litPixels(standing, 80, 60, 560, 420), litPixels(empty, 80, 60, 560, 420) + 5000u) << "the shack shows";
    const Frame crowd = walk([] {
        for (s32 i = 0; i < 8; ++i) {
            model_tree_anim a{};
            a.tree = model_tree_onlooker, a.motion = model_tree_motion_onlooker_wave, a.frame = (i * 13) % 100;
            matrix_push(nullptr);
            matrix_translate(-18.0f + 12.0f * f32(i % 4) + (i >= 4 ? 6.0f : 0.0f), 0.0f, i < 4 ? -90.0f : -75.0f);
            matrix_scale(0.3f, 0.3f, 0.3f);
            model_tree_draw_scaled(&a, 0.3f);
            matrix_pop(1);
        }
    });
    saveShot(crowd, "g6-onlookers");
    EXPECT_GT(litPixels(crowd, 80, 60, 560, 420), litPixels(empty, 80, 60, 560, 420) + 2000u) << "the onlookers show";
}

}  // namespace
