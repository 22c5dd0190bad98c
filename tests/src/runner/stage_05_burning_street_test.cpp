// Stage 5's burning street played headless over the pack the build wrote, entered at its area:
// the wreck burns, the lanterns hang lit, the gate and the door swing open on their curves when the script raises
// their flag, the gimmick explosion lasts its 60 frames and brings down the lattice, which
// leans on its motion, flies apart and is gone at frame 80, the second car crosses on path 412 and
// its windscreen breaks on flag 13, the cart rolls along 376 as the riders' carrier, the model
// rises on 405, the tower piece lands on the roof, the debris shower falls and the fountain
// bursts on flag 49; the car drives up the street on path 363, bursts into flames at the camera's
// frame 190 and burns out in place until flag 0; the blast bursts the door frame, whose door
// swings loose, and tears the other door off its hinges, which is left one rocking board; every
// set piece ends with the area, which leads on to special enemy B (the stragglers that come between
// the pieces typed down). Every model they draw is loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "actor_record.h"
#include "actor_ref.h"
#include "camera_paths.h"
#include "game_runner.h"
#include "word_typing.h"
#include "camera_slots.h"
#include "task_search.h"
#include "gimmicks.h"
#include "lantern.h"
#include "lantern_content.h"
#include "linked_gates.h"
#include "linked_props.h"
#include "model_bank.h"
#include "model_tree_table.h"
#include "path_rigs.h"
#include "prop_showers.h"
#include "stage_dressing.h"
#include "stage_props.h"
#include "stage_services.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "../../../tools/content/stage_scripts/stage_05_enemy_b.h"
#include "../../../tools/content/stage_scripts/stage_05_burning_street.h"

namespace {

namespace sets = wqcontent::stage05sets;
using game_runner::Runner;

// The update function alone picks the tasks; T only says which record the caller reads them as, so
// the two must match, as lantern_run goes with lantern_record.
template <typename T = task_header> std::vector<T*> tasks(task_update_fn update) { return game_runner::live_tasks<T>(update); }

// Holds the models drawn since the frame watch last ran. The watch reads the set and empties it as
// its last act, so a count of a model there answers for one frame.
std::set<u32> g_drawn;
u32 g_shard_draws = 0;
u32 g_onlooker_draws = 0;   // the onlookers' parts (tree 28)
// Like g_onlooker_draws, these two are running totals for the whole test, not emptied frame by
// frame as g_drawn is.
u32 g_onlooker_view_draws = 0, g_onlooker_on_screen = 0;   // those while the view looks at their roof
// A plain function that keeps its findings in globals, because the model bank takes it as a draw
// watch. It has to read the matrix during the draw itself, while the one in force still belongs to
// that model.
void watch_draws(const char*, u32 model, f32) {
    g_drawn.insert(model);
    // A channel of 0 is taken to mean that the model is no part of the onlookers' tree.
    if (model_tree_model_channel(model_tree_onlooker, model) != 0) {
        f32 m[16];
        matrix_get(m);
        ++g_onlooker_draws;
        if (g_camera_path_id == wqcontent::stage05sets::kOnlookerCameraPath &&
            g_camera_path_frame < s32(wqcontent::stage05sets::kOnlookerFrames)) {
            ++g_onlooker_view_draws;
            // The part's origin is projected by hand: x times the focal scale over depth, kept
            // within 320 either side and 240 up and down. With a focal scale of 500, a part at x
            // 10 and z -100 lands 50 from the middle and counts. Testing z first keeps parts
            // behind the eye out and stops a division by zero.
            g_onlooker_on_screen += m[14] < 0.0f && std::fabs(-m[12] * g_focal_scale / m[14]) < 320.0f &&
                                    std::fabs(-m[13] * g_focal_scale / m[14]) < 240.0f;
        }
    }
    // The range is half open: the first shard model counts, the one at first plus count does not.
    if (model >= shard_model_first && model < shard_model_first + shard_model_count) ++g_shard_draws;
}

// What the frame watch gathers over the run, checked only after the loop. Counters that rise are
// kept as their peak, events as flags that stay set once seen, and draws as the number of frames
// in which they happened.
struct Seen {
    u32 lit_lanterns = 0;
    s32 gate_opened = 0, door_opened = 0;        // the open counters' highest
    s32 gate_yaw = 0, door_yaw = 0;
    u32 explosion_frames = 0;
    s32 wreck_fire = 0;
    s32 collapse_frame = 0;
    u32 collapse_standing = 0, collapse_flying = 0, collapse_after_80 = 0;   // frames with shards drawn
    // The low starts far above and the high far below any real position, so the first sample
    // replaces both. If the car never comes they stay as they are, and the checks against -60 and
    // 60 fail.
    f32 car_min_x = 1e9f, car_max_x = -1e9f;
    bool windscreen_broken = false;
    // A carrier that never comes leaves 0 here, which fails the check that it starts below -200.
    f32 carrier_first_z = 0.0f, carrier_last_z = 0.0f;
    bool carrier_seen = false, carrier_was_riders = false;
    f32 model_low = 1e9f, model_high = -1e9f;
    bool tower_landed = false, tower_moved = false;
    f32 tower_y = 0.0f;
    u32 debris_pieces = 0, debris_frames = 0;
    s32 sparks_counter = 0;
    s32 arm_frame = 0, sign_frame = 0, shutter_frame = 0, shop_shutter_frame = 0;
    u32 arm_drawn = 0, sign_drawn = 0, shutter_drawn = 0, shop_shutter_drawn = 0;
    f32 burning_car_first_z = 0.0f, burning_car_last_z = 0.0f, burning_car_burnt_z = 0.0f;
    u32 burning_car_driving = 0, burning_car_burning = 0;
    u32 burning_car_drawn_whole = 0, burning_car_drawn_burnt = 0;   // frames with its body drawn
    s32 burning_car_fire = 0;
    bool burning_car_moved_burning = false;
    s32 frame_burst = 0, loose_door_opened = 0, loose_door_yaw = 0, torn_frame = 0;
    u32 frame_whole_drawn = 0, frame_pieces_drawn = 0, loose_doors = 0;
    u32 torn_boards_drawn = 0, torn_splinters_drawn = 0, rocking_drawn = 0;
    std::set<u32> cracks_drawn;
    bool torn_seen = false;
    u32 onlooker_frames = 0, roof_drawn = 0;
    s32 torn_model = 0, torn_first_yaw = 0, torn_last_yaw = 0;
    std::set<u32> not_loaded;
};

// Two observers do the measuring. The draw watch notes models as they are drawn, and the frame
// watch folds those notes and the state of the live tasks into Seen. The loop only steps the game
// and types; the checks on the set pieces follow once the area is over.
TEST(Stage5BurningStreet, PlaysEveryPieceAndEndsThemWithTheArea) {
    Runner r;
    ASSERT_TRUE(r.start(51));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(sets::kStage, sets::kArea)) << "area " << g_area;
    // The counters are globals, so they are emptied before the draw watch is set.
    g_drawn.clear();
    g_onlooker_draws = g_onlooker_view_draws = g_onlooker_on_screen = 0;
    model_bank_set_draw_watch_for_test(watch_draws);
    Seen s;
    r.watch("set pieces", [&] {
        u32 lit = 0;
        // A lantern counts as lit when it holds a light slot. The peak is of lanterns lit in the
        // same frame, so two that were lit one after the other would give 1.
        for (lantern_record* l : tasks<lantern_record>(lantern_run)) lit += l->prop.light_slot != 0;
        s.lit_lanterns = std::max(s.lit_lanterns, lit);
        // The gate, the door and the leaf let loose by the door frame all run the same update. The
        // leaf is told by its model in this loop; the later loop skips it and tells the door from
        // the gate by its index.
        std::vector<prop_record*> gates = tasks<prop_record>(linked_gate_run);
        u32 loose = 0;
        for (prop_record* p : gates) {
            if (p->model != s16(door_frame_leaf_model)) continue;
            ++loose;
            s.loose_door_opened = std::max(s.loose_door_opened, p->counters[2]);
            // The cast to 16 bits makes the angle signed, so a swing either way can be judged by
            // its size: 57344 becomes -8192, which passes the check for more than 8000.
            s.loose_door_yaw = s32(s16(p->angles[1]));
        }
        s.loose_doors = std::max(s.loose_doors, loose);
        for (prop_record* p : tasks<prop_record>(linked_door_frame_run)) s.frame_burst = std::max(s.frame_burst, p->anim.frame);
        for (prop_record* p : tasks<prop_record>(linked_torn_door_run)) {
            s.torn_frame = std::max(s.torn_frame, p->anim.frame);
            // One unsigned comparison tests both ends of the range. With a first model of 100 and
            // a count of 5, model 104 gives 4 and passes, while 99 wraps round to 4294967295 and
            // fails.
            if (u32(u16(p->model)) - torn_door_crack_first < torn_door_crack_count) s.torn_model = std::max(s.torn_model, s32(p->model));
            // This must come before torn_seen is set, or the first angle would never be kept.
            if (!s.torn_seen) s.torn_first_yaw = p->target_angle;
            s.torn_seen = true;
            for (u32 m = torn_door_crack_first; m < torn_door_crack_first + torn_door_crack_count; ++m)
                if (g_drawn.count(m)) s.cracks_drawn.insert(m);
            s.torn_last_yaw = p->target_angle;
        }
        // The count of a set is 0 or 1, so this adds one for the frame however often the model was
        // drawn in it. The other drawn counters work the same way.
        s.frame_whole_drawn += g_drawn.count(door_frame_whole_model) != 0;
        s.frame_pieces_drawn += g_drawn.count(door_frame_whole_model + 1) != 0;
        // The model on channel 1 stands for the whole tree: if it was drawn, the boards count as
        // drawn in this frame.
        s.torn_boards_drawn += g_drawn.count(model_tree_channel_model(model_tree_torn_boards, 1)) != 0;
        s.torn_splinters_drawn += g_drawn.count(model_tree_channel_model(model_tree_torn_splinters, 1)) != 0;
        s.rocking_drawn += g_drawn.count(torn_door_rocking_board) != 0;
        s.onlooker_frames += !tasks(crowd_figures_run).empty();
        s.roof_drawn += g_drawn.count(onlooker_roof_model) != 0;
        for (prop_record* p : gates) {
            if (p->model == s16(door_frame_leaf_model)) continue;
            const bool door = p->index == sets::kDoorVariant;
            (door ? s.door_opened : s.gate_opened) = std::max(door ? s.door_opened : s.gate_opened, p->counters[2]);
            (door ? s.door_yaw : s.gate_yaw) = s32(s16(p->angles[1]));
        }
        // Adds the number of explosions alive, not one per frame, so two at once would overshoot
        // the 60 expected.
        s.explosion_frames += u32(tasks(gimmick_explosion_run).size());
        for (actor* w : tasks<actor>(burning_car_run)) s.wreck_fire = std::max(s.wreck_fire, w->timer);
        for (prop_record* p : tasks<prop_record>(linked_collapse_run)) {
            // The frame counter already stepped for the frame just drawn.
            const s32 drawn_at = p->anim.frame - 1;
            // The peak uses the stepped counter, the sorting below the frame drawn. A counter of
            // 36 means frame 35 was drawn, which still counts as standing; 37 means frame 36, the
            // first that counts as flying.
            s.collapse_frame = std::max(s.collapse_frame, p->anim.frame);
            // (The debris shower, later, draws the same shards.)
            if (g_shard_draws > 0 && tasks(debris_shower_run).empty()) ++(drawn_at < 36 ? s.collapse_standing : drawn_at < collapse_end_frame ? s.collapse_flying : s.collapse_after_80);
        }
        // Zeroed outside the loop, in frames without a collapse too, so that shards drawn earlier
        // are not credited to its first frame.
        g_shard_draws = 0;
        for (actor* car : tasks<actor>(second_car_run)) {
            s.car_min_x = std::min(s.car_min_x, car->pos[0]);
            s.car_max_x = std::max(s.car_max_x, car->pos[0]);
        }
        for (task_header* t : tasks(car_windscreen_run)) s.windscreen_broken |= task_work<windscreen_work>(t)->broken != 0;
        for (actor* c : tasks<actor>(carrier_on_path_run)) {
            if (!s.carrier_seen) s.carrier_first_z = c->pos[2];
            s.carrier_seen = true;
            s.carrier_last_z = c->pos[2];
            // Latched while the cart is alive, since the handle is expected to be null once the
            // area is over.
            s.carrier_was_riders |= actor_ref_get(g_rider_carrier) == c;
        }
        for (actor* m : tasks<actor>(path_model_run)) {
            s.model_low = std::min(s.model_low, m->pos[1]);
            s.model_high = std::max(s.model_high, m->pos[1]);
        }
        for (actor* t : tasks<actor>(tower_piece_final_run)) {
            s.tower_landed = true;
            s.tower_y = t->pos[1];
            s.tower_moved |= set_piece_moved(*t) != 0;
        }
        for (task_header* t : tasks(debris_shower_run)) {
            s.debris_pieces = task_work<shower_work>(t)->count;
            ++s.debris_frames;
        }
        for (task_header* t : tasks(particle_shower_run))
            s.sparks_counter = std::max(s.sparks_counter, task_work<shower_work>(t)->counter);
        for (prop_record* p : tasks<prop_record>(linked_tree_run)) s.arm_frame = std::max(s.arm_frame, p->anim.frame);
        for (prop_record* p : tasks<prop_record>(linked_tree_scaled_run)) s.sign_frame = std::max(s.sign_frame, p->anim.frame);
        for (prop_record* p : tasks<prop_record>(linked_tree_shutter_run)) {
            // Both shutters run the same update, so the tree tells the shop's from the other and
            // the reference sends the peak to the right counter.
            s32& frame = p->anim.tree == model_tree_second_shutter ? s.shop_shutter_frame : s.shutter_frame;
            frame = std::max(frame, p->anim.frame);
        }
        s.shutter_drawn += g_drawn.count(sets::kShutterModel) != 0;
        s.shop_shutter_drawn += g_drawn.count(sets::kShopShutterModel) != 0;
        s.arm_drawn += g_drawn.count(6737) != 0;
        s.sign_drawn += g_drawn.count(sets::kSignModel) != 0;
        for (actor* c : tasks<actor>(car_prop_run)) {
            // The test reads the count before adding to it, so the position is stored in the first
            // driving frame only. The burning car below does the same.
            if (s.burning_car_driving++ == 0) s.burning_car_first_z = c->pos[2];
            s.burning_car_last_z = c->pos[2];
            s.burning_car_drawn_whole += g_drawn.count(car_body_model) != 0;
        }
        for (actor* c : tasks<actor>(car_prop_burning_run)) {
            if (s.burning_car_burning++ == 0) s.burning_car_burnt_z = c->pos[2];
            // Compared exactly with the first burning position: any drift at all, in a single
            // frame, sets the flag for good.
            s.burning_car_moved_burning |= c->pos[2] != s.burning_car_burnt_z;
            s.burning_car_fire = std::max(s.burning_car_fire, c->timer);
            s.burning_car_drawn_burnt += g_drawn.count(wreck_body_model) != 0;
        }
        // Has to run before the set is emptied, and while the area's models are still the ones
        // loaded.
        for (u32 m : g_drawn)
            if (!model_slot_loaded(m)) s.not_loaded.insert(m);
        // Must stay after every count above; emptied sooner, the counts that follow would find
        // nothing drawn.
        g_drawn.clear();
        return s64(g_area);
    });
    // Stragglers come up the street between the pieces: typed as they come, as a player does.
    const u32 cap = r.frame() + 4000;
    while (g_area == sets::kArea && g_stage_end != 1 && r.frame() < cap)
        if (!game_runner::type_straggler_word(r)) r.step();
    // Taken off before the extra steps further down, so that the next area's draws do not reach
    // the totals.
    model_bank_set_draw_watch_for_test(nullptr);

    EXPECT_EQ(s.lit_lanterns, 2u) << "both lanterns hang lit";
    EXPECT_EQ(s.gate_opened, 60) << "the gate plays its whole curve";
    EXPECT_GT(s.door_opened, 0) << "the door opens";
    EXPECT_GT(std::abs(s.gate_yaw), 8000) << "the gate stands open";
    EXPECT_GT(std::abs(s.door_yaw), 8000) << "the door stands open";
    EXPECT_EQ(s.explosion_frames, 60u) << "the explosion lasts 60 frames";
    EXPECT_GT(s.wreck_fire, 40) << "the wreck burns past its first fire into the loop";
    EXPECT_GT(s.collapse_frame, collapse_end_frame) << "the blast brings the lattice down";
    EXPECT_GE(s.collapse_standing, 30u) << "it leans on its motion first";
    EXPECT_GE(s.collapse_flying, 40u) << "then its panes fly";
    EXPECT_EQ(s.collapse_after_80, 0u) << "and vanish at frame 80";
    EXPECT_LT(s.car_min_x, -60.0f);
    EXPECT_GT(s.car_max_x, 60.0f) << "the second car crosses the street on path 412";
    EXPECT_TRUE(s.windscreen_broken) << "flag 13 breaks the windscreen";
    EXPECT_TRUE(s.carrier_seen);
    EXPECT_TRUE(s.carrier_was_riders) << "the cart is the riders' carrier";
    EXPECT_LT(s.carrier_first_z, -200.0f);
    EXPECT_GT(s.carrier_last_z, -100.0f) << "the cart rolls up the street on path 376";
    EXPECT_LT(s.model_low, -10.0f);
    EXPECT_GT(s.model_high, 5.0f) << "the model rises on path 405";
    EXPECT_TRUE(s.tower_landed) << "the tower piece lands after frame 1576";
    EXPECT_TRUE(s.tower_moved);
    EXPECT_FLOAT_EQ(s.tower_y, tower_final_height);
    EXPECT_EQ(s.debris_pieces, debris_shower_count);
    // Frames are counted from 0, so a last frame of 300 makes 301.
    EXPECT_EQ(s.debris_frames, u32(debris_shower_last_frame) + 1) << "the debris falls its 301 frames";
    EXPECT_GT(s.sparks_counter, particle_shower_drawn_frames) << "the fountain bursts on flag 49";
    // The highest frame the watch sees is two short of the motion's length, here as for the sign,
    // the shutters and the torn door; for the door frame it is three short. The checks are exact,
    // so a change in where a motion stops shows up here.
    EXPECT_EQ(s.arm_frame, model_tree_arm_raise_frames - 2) << "the barrier arm rises all the way with the gates' flag";
    EXPECT_EQ(s.sign_frame, model_tree_sign_swing_frames - 2) << "the blast sets the sign swinging";
    EXPECT_EQ(s.shutter_frame, model_tree_shutter_frames - 2) << "the shutter rolls all the way up on flag 18";
    EXPECT_GT(s.shutter_drawn, 200u);
    EXPECT_EQ(s.shop_shutter_frame, model_tree_shutter_frames - 2) << "the shop's shutter (tree 3) rolls up with it";
    EXPECT_GT(s.shop_shutter_drawn, 200u);
    EXPECT_GT(s.arm_drawn, 200u);
    EXPECT_GT(s.sign_drawn, 200u);
    EXPECT_GT(s.burning_car_driving, 150u) << "the car drives up the street";
    EXPECT_LT(s.burning_car_first_z, sets::kBurningCarFrom + 20.0f);
    EXPECT_NEAR(s.burning_car_last_z, sets::kBurningCarTo, 5.0f) << "it drives its path 363 with the camera's frame";
    EXPECT_NEAR(s.burning_car_burnt_z, s.burning_car_last_z, 2.0f) << "and burns where it stopped";
    EXPECT_FALSE(s.burning_car_moved_burning) << "a burning car no longer moves";
    EXPECT_GT(s.burning_car_fire, 40) << "its fire runs into the loop";
    // Allows one driving frame in which the whole body was not drawn; the burnt body below gets no
    // such allowance.
    EXPECT_GE(s.burning_car_drawn_whole + 1, s.burning_car_driving) << "whole while it drives";
    EXPECT_EQ(s.burning_car_drawn_burnt, s.burning_car_burning) << "burnt out while it burns";
    EXPECT_GT(s.frame_whole_drawn, 100u) << "the door frame stands whole until the blast";
    EXPECT_EQ(s.frame_burst, model_tree_frame_burst_frames - 3) << "then bursts all the way";
    EXPECT_GT(s.frame_pieces_drawn, 100u);
    EXPECT_EQ(s.loose_doors, 1u) << "it lets one door loose";
    EXPECT_EQ(s.loose_door_opened, 60) << "which swings open on its curve";
    EXPECT_GT(std::abs(s.loose_door_yaw), 8000);
    EXPECT_EQ(s.torn_frame, model_tree_torn_frames - 2) << "the torn door's pieces fly their whole motion";
    EXPECT_EQ(s.cracks_drawn.size(), torn_door_crack_count) << "it cracks through its five models";
    EXPECT_EQ(s.torn_model, s32(torn_door_crack_first + torn_door_crack_count - 1)) << "up to the last";
    EXPECT_NE(s.torn_last_yaw, s.torn_first_yaw) << "it spins off its hinge";
    EXPECT_GT(s.torn_boards_drawn, 30u);
    EXPECT_GT(s.torn_splinters_drawn, 30u);
    EXPECT_GT(s.rocking_drawn, 0u) << "one board is left rocking";
    EXPECT_GE(s.onlooker_frames, u32(wqcontent::stage05sets::kOnlookerFrames)) << "the onlookers stand through their view";
    // Eight figures of six parts make 48 draws a frame, so 100 frames need exactly 4800. A part
    // skipped or drawn twice in even one frame breaks the equality.
    EXPECT_EQ(g_onlooker_draws, 6u * 8u * s.onlooker_frames) << "eight figures of six parts every frame they stand";
    EXPECT_GT(g_onlooker_view_draws, 0u) << "never drawn while the view looked at their roof";
    // More than nine tenths must fall inside the picture: of 4800 draws in the view, at least
    // 4321.
    EXPECT_GT(g_onlooker_on_screen, g_onlooker_view_draws * 9 / 10)
        << "in the view (" << g_onlooker_on_screen << " of " << g_onlooker_view_draws << ")";
    // The roof may be drawn for longer than the onlookers stand, but not for less.
    EXPECT_GE(s.roof_drawn, s.onlooker_frames) << "on their roof";
    // The message is built only when the check fails, so the first element is read only when there
    // is one. The log checks at the end rely on the same for their first line.
    EXPECT_TRUE(s.not_loaded.empty()) << "a set piece drew a model the area did not load: " << *s.not_loaded.begin();

    EXPECT_EQ(g_area, wqcontent::stage05b::kArea) << "the street goes on to special enemy B";
    for (int i = 0; i < 3; ++i) r.step();   // the props see the next area's first section change
    // Each update is paired with a name so that a failure says which piece is still alive.
    const std::pair<const char*, task_update_fn> pieces[] = {
        { "lantern", lantern_run }, { "gate", linked_gate_run }, { "door frame", linked_door_frame_run }, { "torn door", linked_torn_door_run }, { "onlookers", crowd_figures_run }, { "roof", prop_static_until_flag_run }, { "collapse", linked_collapse_run }, { "wreck", burning_car_run }, { "burning car", car_prop_burning_run }, { "arm", linked_tree_run }, { "sign", linked_tree_scaled_run }, { "shutter", linked_tree_shutter_run }, { "second car", second_car_run },
        { "windscreen", car_windscreen_run }, { "carrier", carrier_on_path_run }, { "path model", path_model_run },
        { "tower", tower_piece_final_run }, { "fountain", particle_shower_run },
    };
    for (const auto& [name, run] : pieces) EXPECT_TRUE(tasks(run).empty()) << name << " outlived its area";
    EXPECT_EQ(actor_ref_get(g_rider_carrier), nullptr) << "the carrier's handle is cleared at its end";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    // The log is searched by wording, so these texts have to be kept in step with the messages the
    // game writes.
    for (const char* bad : { "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
    EXPECT_TRUE(r.lines_with("set piece:").empty()) << r.lines_with("set piece:").front();
    EXPECT_TRUE(r.lines_with("gimmick:").empty()) << r.lines_with("gimmick:").front();
}

} // namespace
