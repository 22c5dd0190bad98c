// The props' trees and flipbooks in the data pack: the group loads whole, the tree motions'
// set passes the bank's check, the crate stands assembled and then lies in planks on the
// ground, and the wall box's tree places every piece where the debris starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "src/framework/pack_models_fixture.h"
#include "stage_draw_recorder.h"

#include "../../../tools/content/path_rig_model_pack.h"
#include "../../../tools/content/prop_tree_pack.h"
#include "debris.h"
#include "fall_swing_model_content.h"
#include "prop_falling.h"
#include "stage_props.h"
#include "item_box_looks.h"
#include "linked_props.h"
#include "model_tree.h"
#include "model_tree_table.h"
#include "thrown_object.h"
#include "motion_bank.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using PropTreeModels = wqtest::PackModels;

TEST_F(PropTreeModels, TheGroupHoldsEveryTreeModelAndFlipbookFrame) {
    res_request_model_group(prop_tree_model_group);
    res_wait_all();
    for (u32 model : prop_tree_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;
    for (u32 model = 3689; model <= 3702; ++model) EXPECT_EQ(model_group_of(model), prop_tree_model_group) << model;
    for (u32 model = 5037; model <= 5065; ++model) EXPECT_EQ(model_group_of(model), prop_tree_model_group) << model;
    for (const debris_piece& p : g_debris_pieces) {
        EXPECT_EQ(model_slot_loaded(p.model_a), 1u) << p.model_a;
        EXPECT_EQ(model_slot_loaded(p.model_b), 1u) << p.model_b;
    }
}

// The set as the pack holds it, its motions in the bank's slots for the test's length.
class PropTreeMotions : public ::testing::Test {
protected:
    stage_test::StageFrame stage;
    std::vector<u32> file;
    static constexpr u32 kMotions = 20;
    motion_slot saved[kMotions]{};
    void SetUp() override {
        const std::vector<u8> bytes = wqcontent::propTreeMotionSetItem().data;
        file.assign((bytes.size() + 3) / 4, 0);
        std::memcpy(file.data(), bytes.data(), bytes.size());
        ASSERT_EQ(motion_set_check(prop_tree_motion_set, file.data(), u32(bytes.size())), motion_set_ok);
        ASSERT_EQ(wqcontent::motionSetList(prop_tree_motion_set), std::vector<u16>(ids, ids + kMotions));
        const u8* base = reinterpret_cast<const u8*>(file.data());
        for (u32 i = 0; i < kMotions; ++i) {
            saved[i] = g_motion_slots[ids[i]];
            const u32 start = file[i], end = i + 1 < kMotions ? file[i + 1] : u32(bytes.size());
            g_motion_slots[ids[i]] = motion_slot{ base + start, end - start, 2 };
        }
    }
    void TearDown() override {
        for (u32 i = 0; i < kMotions; ++i) g_motion_slots[ids[i]] = saved[i];
    }
    static constexpr u16 ids[kMotions] = { model_tree_motion_crate_burst, model_tree_motion_barrel, model_tree_motion_crate_halves,
                                           model_tree_motion_collapse, model_tree_motion_box_boards, model_tree_motion_chest_open,
                                           model_tree_motion_arm_raise, model_tree_motion_sign_swing, model_tree_motion_shutter,
                                           model_tree_motion_strongbox_open, model_tree_motion_shed_fall,
                                           model_tree_motion_chest_blow, model_tree_motion_barrel_open,
                                           model_tree_motion_bricks_fall, model_tree_motion_boards_fall,
                                           model_tree_motion_cutout_burst,
                                           model_tree_motion_frame_burst, model_tree_motion_torn_boards,
                                           model_tree_motion_torn_splinters, model_tree_motion_onlooker_wave };
    std::vector<stage_test::drawn> draw(model_tree_anim& a) {
        stage_test::g_drawn.clear();
        matrix_identity();
        model_tree_draw(&a);
        return stage_test::g_drawn;
    }
};

TEST_F(PropTreeMotions, TheCrateStandsThenLiesInPlanksOnTheGround) {
    model_tree_anim a{};
    a.tree = 7;
    a.motion = model_tree_motion_crate_burst;
    const std::vector<stage_test::drawn> whole = draw(a);
    ASSERT_EQ(whole.size(), 38u);
    for (u32 k = 0; k < whole.size(); ++k) {
        EXPECT_EQ(whole[k].model, 4437 + k);
        EXPECT_LE(std::fabs(whole[k].x()), wqcontent::kCrateHalf);
        EXPECT_LE(std::fabs(whole[k].z()), wqcontent::kCrateHalf);
        EXPECT_GE(whole[k].y(), 0.0f);
        EXPECT_LE(whole[k].y(), 2 * wqcontent::kCrateHalf);
    }
    a.frame = model_tree_crate_burst_frames - 2;
    const std::vector<stage_test::drawn> burst = draw(a);
    ASSERT_EQ(burst.size(), 38u);
    u32 far = 0;
    for (const stage_test::drawn& d : burst) {
        EXPECT_NEAR(d.y(), wqcontent::kPlank * 0.5f, 1e-3f) << d.model;
        // Lying flat: the plank's thin axis (row of the matrix) points up.
        const int thin = wqcontent::cratePlanks()[d.model - 4437].thin_axis;
        EXPECT_GT(std::fabs(d.m[4 * thin + 1]), 0.999f) << d.model;
        if (std::hypot(d.x(), d.z()) > 2 * wqcontent::kCrateHalf) ++far;
    }
    EXPECT_GT(far, 30u) << "the planks lie spread round the crate";
}

// The thrown crate shot apart: tree 18's two halves start at its middle and fly to either side,
// turning, and drop below where it broke by the motion's last frame.
// The banded chest and the gift burst as the crate does, plank for plank in their own colours.
TEST_F(PropTreeMotions, TheBandedChestAndTheGiftBurstIntoTheCratesPlanks) {
    for (s32 look : { item_box_look_banded_chest, item_box_look_gift }) {
        const s32 tree = g_item_box_looks[look].tree;
        EXPECT_EQ(g_item_box_looks[look].motion, s16(model_tree_motion_crate_burst)) << look;
        model_tree_anim crate{}, a{};
        crate.tree = 7, a.tree = tree;
        crate.motion = a.motion = model_tree_motion_crate_burst;
        for (s32 frame : { 0, model_tree_crate_burst_frames - 2 }) {
            crate.frame = a.frame = frame;
            const std::vector<stage_test::drawn> planks = draw(crate), drawn = draw(a);
            ASSERT_EQ(drawn.size(), planks.size()) << look;
            for (u32 k = 0; k < drawn.size(); ++k) {
                EXPECT_EQ(model_group_of(drawn[k].model), prop_tree_model_group) << drawn[k].model;
                EXPECT_EQ(drawn[k].model, model_tree_channel_model(tree, s32(k) + 1));
                for (u32 c = 12; c < 15; ++c) EXPECT_FLOAT_EQ(drawn[k].m[c], planks[k].m[c]) << look << " plank " << k << " at " << frame;
            }
        }
    }
}

// The barrier arm (tree 11) rises in jerks that end on its cue's frames and stands near upright;
// the sign (tree 15) swings both ways on its hinge and comes nearly to rest.
TEST_F(PropTreeMotions, TheArmRisesInJerksAndTheSignSwingsDown) {
    const auto angle_z = [this](s32 frame) {
        model_tree_anim a{};
        a.tree = model_tree_linked_arm, a.motion = model_tree_motion_arm_raise, a.frame = frame;
        const std::vector<stage_test::drawn> d = draw(a);
        return d.size() == 1 ? std::atan2(d[0].m[1], d[0].m[0]) : 99.0f;
    };
    EXPECT_NEAR(angle_z(0), 0.0f, 1e-3f) << "level";
    for (s32 stop : { 65, 88, 100 }) {
        EXPECT_GT(angle_z(stop), angle_z(stop - 3) + 0.02f) << "rising into " << stop;
        EXPECT_NEAR(angle_z(stop + 1), angle_z(stop), 0.05f) << "a jerk ends on " << stop;
    }
    EXPECT_GT(std::fabs(angle_z(model_tree_arm_raise_frames - 2)), 1.2f) << "near upright";
    f32 low = 0.0f, high = 0.0f, last = 0.0f;
    for (s32 f = 0; f < model_tree_sign_swing_frames - 1; ++f) {
        model_tree_anim a{};
        a.tree = model_tree_linked_sign, a.motion = model_tree_motion_sign_swing, a.frame = f;
        const std::vector<stage_test::drawn> d = draw(a);
        ASSERT_EQ(d.size(), 1u);
        last = std::atan2(d[0].m[6], d[0].m[5]);
        low = std::min(low, last), high = std::max(high, last);
    }
    EXPECT_GT(high, 0.5f);
    EXPECT_LT(low, -0.3f) << "it swings both ways";
    EXPECT_LT(std::fabs(last), 0.2f) << "and dies away";
}

// The shutter (tree 2) stands down at its place in the world and rises by its whole height,
// resting on each of its cue's frames.
TEST_F(PropTreeMotions, TheShutterRollsUpRestingOnItsCuesFrames) {
    const auto height = [this](s32 frame) {
        model_tree_anim a{};
        a.tree = model_tree_shutter, a.motion = model_tree_motion_shutter, a.frame = frame;
        const std::vector<stage_test::drawn> d = draw(a);
        return d.size() == 1 ? d[0].y() : -999.0f;
    };
    model_tree_anim a{};
    a.tree = model_tree_shutter, a.motion = model_tree_motion_shutter;
    const std::vector<stage_test::drawn> down = draw(a);
    ASSERT_EQ(down.size(), 1u) << "channel 2 marks a point and draws nothing";
    EXPECT_EQ(down[0].model, 5221u);
    EXPECT_FLOAT_EQ(down[0].z(), model_tree_shutter_at[2]);
    EXPECT_FLOAT_EQ(height(0), model_tree_shutter_at[1]);
    for (s32 stop : linked_shutter_frames_tree2) {
        EXPECT_GT(height(stop), height(stop - 4)) << "rising into " << stop;
        EXPECT_NEAR(height(stop + 1), height(stop), 0.3f) << "resting on " << stop;
    }
    EXPECT_NEAR(height(model_tree_shutter_frames - 2), model_tree_shutter_at[1] + model_tree_shutter_rise, 1e-3f);
}

// Tree 3 rides the same keys, which stand at the first shutter's foot: its model carries the step
// to its own foot, so the shop's shutter stands and rises where its record puts it.
TEST_F(PropTreeMotions, TheShopsShutterRisesWhereItsRecordStands) {
    const wqcontent::ModelPlan model = wqcontent::setPieceModel(model_tree_second_shutter_model);
    for (s32 frame : { 0, 60, model_tree_shutter_frames - 2 }) {
        model_tree_anim first{}, shop{};
        first.tree = model_tree_shutter, shop.tree = model_tree_second_shutter;
        first.motion = shop.motion = model_tree_motion_shutter;
        first.frame = shop.frame = frame;
        const std::vector<stage_test::drawn> a = draw(first), b = draw(shop);
        ASSERT_EQ(b.size(), 1u) << "channel 2 draws nothing";
        EXPECT_EQ(b[0].model, model_tree_second_shutter_model);
        EXPECT_NEAR(b[0].x() + model.bounds[0], model_tree_second_shutter_at[0], 0.01f) << frame;
        EXPECT_NEAR(b[0].z() + model.bounds[2], model_tree_second_shutter_at[2], 0.01f) << frame;
        ASSERT_EQ(a.size(), 1u);
        EXPECT_FLOAT_EQ(b[0].y(), a[0].y()) << "both rise together, at " << frame;
    }
}

// Kind 9's barricade: at the first frame of its trees every brick (tree 8) and board (tree 9)
// stands in the wall across the street, where the whole model 4780 has it; by the frame the
// prop stops on they lie flat on the street, thrown toward the eye.
TEST_F(PropTreeMotions, TheBarricadeStandsThenLiesAsRubbleBeforeTheEye) {
    using namespace wqcontent;
    const std::array<float, 3> o = barricadeTreeOrigin();
    for (s32 tree : { model_tree_barricade_bricks, model_tree_barricade_boards }) {
        const bool boards = tree == model_tree_barricade_boards;
        model_tree_anim a{};
        a.tree = tree, a.motion = boards ? model_tree_motion_boards_fall : model_tree_motion_bricks_fall;
        const std::vector<stage_test::drawn> wall = draw(a);
        ASSERT_EQ(wall.size(), boards ? 24u : 144u);
        for (u32 i = 0; i < wall.size(); ++i) {
            const std::array<float, 3> at = boards ? boardAt(i) : brickAt(i);
            EXPECT_EQ(wall[i].model, model_tree_channel_model(tree, s32(i) + 1));
            EXPECT_NEAR(wall[i].x() + o[0], at[0], 1e-3f) << tree << " piece " << i;
            EXPECT_NEAR(wall[i].y() + o[1], at[1], 1e-3f) << tree << " piece " << i;
            EXPECT_NEAR(wall[i].z() + o[2], kBarricadeZ, 2.0f) << tree << " piece " << i << " in the wall";
            EXPECT_LE(std::fabs(at[0]), 50.0f) << "inside the street";
        }
        a.frame = prop_pair_anim_last_frame;
        const std::vector<stage_test::drawn> rubble = draw(a);
        ASSERT_EQ(rubble.size(), wall.size());
        for (u32 i = 0; i < rubble.size(); ++i) {
            const stage_test::drawn& d = rubble[i];
            EXPECT_NEAR(d.y() + o[1], boards ? kBoardHalf[2] : kBrickHalf[1], 1e-3f) << tree << " piece " << i << " lies on the street";
            EXPECT_GT(d.z() + o[2], kBarricadeZ + 8.0f) << tree << " piece " << i << " thrown toward the eye";
            // Lying flat: a board's face stands upright; a brick (as high as it is deep) lies on
            // its side or its bottom.
            const f32 upright = boards ? std::fabs(d.m[9]) : std::max(std::fabs(d.m[5]), std::fabs(d.m[9]));
            EXPECT_GT(upright, 0.999f) << tree << " piece " << i;
        }
    }
    // The whole barricade is the trees' first key in one model, drawn from the kind's body.
    const ModelPlan whole = barricadeModel(barricade_whole_model);
    EXPECT_NEAR(whole.bounds[2] + prop_pair_body_at[2], kBarricadeZ, 3.0f);
    EXPECT_NEAR(whole.bounds[0] + prop_pair_body_at[0], 0.0f, 1.0f);
}

// Tree 10, the cut-out: it stands on its foot 6.5 before its origin, so that kind 28's quarter turn
// about its pivot lays it flat on the ground; shot (motion 496), its tiles burst off backward and lie
// flat behind the stake, which stands.
TEST_F(PropTreeMotions, TheCutoutLiesFlatWhenToppledAndBurstsOffItsStake) {
    using namespace wqcontent;
    model_tree_anim a{};
    a.tree = model_tree_cutout, a.motion = model_tree_motion_cutout_burst;
    const std::vector<stage_test::drawn> standing = draw(a);
    ASSERT_EQ(standing.size(), 41u);
    f32 top = 0.0f;
    for (u32 i = 0; i < 40; ++i) {
        EXPECT_NEAR(standing[i].z(), model_tree_cutout_foot_z, 1e-3f) << i;
        EXPECT_GT(standing[i].y(), 0.0f) << i;
        top = std::max(top, standing[i].y());
    }
    EXPECT_GT(top, 15.0f) << "as tall as a zombie";
    EXPECT_EQ(standing[40].model, 6842u) << "the stake";

    // Kind 28's draw at the end of its fall: rotate X a quarter turn, then back 6.5.
    stage_test::g_drawn.clear();
    matrix_identity();
    matrix_rotate_x(0x4000);
    matrix_translate(0.0f, 0.0f, -model_tree_cutout_foot_z);
    model_tree_draw(&a);
    ASSERT_EQ(stage_test::g_drawn.size(), 41u);
    for (u32 i = 0; i < 40; ++i) EXPECT_LT(std::fabs(stage_test::g_drawn[i].y()), 0.5f) << "tile " << i << " lies on the ground";

    a.frame = model_tree_cutout_burst_frames - 2;
    const std::vector<stage_test::drawn> burst = draw(a);
    ASSERT_EQ(burst.size(), 41u);
    for (u32 i = 0; i < 40; ++i) {
        EXPECT_NEAR(burst[i].y(), kCutoutBoard * 0.5f, 1e-3f) << "tile " << i << " lies flat";
        EXPECT_GT(std::fabs(burst[i].m[9]), 0.999f) << "tile " << i << " face up or down";
        EXPECT_LT(burst[i].z(), model_tree_cutout_foot_z - 3.0f) << "tile " << i << " thrown back";
    }
    EXPECT_FLOAT_EQ(burst[40].y(), standing[40].y()) << "the stake stands";
}

TEST_F(PropTreeMotions, TheThrownCratesHalvesFlyApartAndDrop) {
    model_tree_anim a{};
    a.tree = model_tree_thrown_crate;
    a.motion = model_tree_motion_crate_halves;
    const std::vector<stage_test::drawn> start = draw(a);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[0].model, 2700u);
    EXPECT_EQ(start[1].model, 2701u);
    for (const stage_test::drawn& d : start) EXPECT_LT(std::hypot(d.x(), d.y(), d.z()), 3.0f) << d.model;
    a.frame = model_tree_crate_halves_frames - 2;
    const std::vector<stage_test::drawn> end = draw(a);
    ASSERT_EQ(end.size(), 2u);
    EXPECT_LT(end[0].x(), -8.0f) << "one half flies off to the left";
    EXPECT_GT(end[1].x(), 8.0f) << "the other to the right";
    for (const stage_test::drawn& d : end) {
        EXPECT_LT(d.y(), -10.0f) << d.model << " falls below where it broke";
        EXPECT_LT(std::fabs(d.m[5]), 0.9f) << d.model << " turned as it flies";
    }
}

// Thrown-object kind 0, the small box: every model it or its tree 4 draws is in the trees' group,
// and shot apart its 21 boards start as the box and fly out and drop by the motion's end.
TEST_F(PropTreeMotions, TheThrownBoxsBoardsMakeTheBoxThenFlyApart) {
    for (s16 m : thrown_kinds[0].models)
        if (m > 0) EXPECT_EQ(model_group_of(u32(m)), prop_tree_model_group) << m;
    model_tree_anim a{};
    a.tree = thrown_kinds[0].tree;
    a.motion = u16(thrown_kinds[0].motion);
    const std::vector<stage_test::drawn> start = draw(a);
    ASSERT_EQ(start.size(), 21u);
    for (const stage_test::drawn& d : start) {
        EXPECT_EQ(model_group_of(d.model), prop_tree_model_group) << d.model;
        EXPECT_LE(std::hypot(d.x(), d.z()), 3.5f) << d.model << " stands in the box";
        EXPECT_LE(std::fabs(d.y()), 2.6f) << d.model;
    }
    a.frame = model_tree_box_boards_frames - 2;
    const std::vector<stage_test::drawn> end = draw(a);
    ASSERT_EQ(end.size(), 21u);
    for (const stage_test::drawn& d : end) EXPECT_LT(d.y(), -8.0f) << d.model << " drops below where it broke";
    u32 out = 0;
    for (const stage_test::drawn& d : end) out += std::hypot(d.x(), d.z()) > 6.0f;
    EXPECT_GE(out, 12u) << "the side boards fly out from the middle";
}

// The item box's chest look: a closed chest at frame 0; open, its lid stands up over the back hinge
// and its walls lie flat outward, each turned the way it moved (the wall's own up along its fall).
TEST_F(PropTreeMotions, TheChestOpensItsLidThenItsWallsFallOpen) {
    EXPECT_EQ(g_item_box_looks[item_box_look_chest].tree, model_tree_item_chest);
    EXPECT_EQ(g_item_box_looks[item_box_look_chest].motion, s16(model_tree_motion_chest_open));
    EXPECT_EQ(g_item_box_looks[item_box_look_chest_painted].tree, model_tree_item_chest_painted);
    EXPECT_EQ(g_item_box_looks[item_box_look_chest_painted].motion, s16(model_tree_motion_chest_open));
    EXPECT_EQ(model_tree_shapes[model_tree_item_chest_painted].node_count, model_tree_shapes[model_tree_item_chest].node_count)
        << "the painted chest opens on the same motion, piece for piece";
    model_tree_anim a{};
    a.tree = model_tree_item_chest;
    a.motion = model_tree_motion_chest_open;
    const std::vector<stage_test::drawn> closed = draw(a);
    ASSERT_EQ(closed.size(), 10u);
    for (const stage_test::drawn& d : closed) {
        EXPECT_EQ(model_group_of(d.model), prop_tree_model_group) << d.model;
        EXPECT_LE(std::fabs(d.x()), wqcontent::kChestHalfX + 0.1f) << d.model;
        EXPECT_LE(std::fabs(d.z()), wqcontent::kChestHalfZ + 0.5f) << d.model;
        EXPECT_LE(d.y(), wqcontent::kChestHeight + 1.0f) << d.model << " within the closed chest";
    }
    a.frame = model_tree_chest_open_frames - 2;
    const std::vector<stage_test::drawn> open = draw(a);
    ASSERT_EQ(open.size(), 10u);
    const auto piece = [&open](u32 i) { return open[i]; };
    EXPECT_GT(piece(5).y(), wqcontent::kChestHeight + 2.0f) << "the lid stands up";
    EXPECT_LT(piece(5).z(), -wqcontent::kChestHalfZ + 1.0f) << "over the back hinge";
    struct Wall { u32 piece; f32 dx, dz; } walls[] = { { 1, 0, 1 }, { 2, 0, -1 }, { 3, -1, 0 }, { 4, 1, 0 } };
    for (const Wall& w : walls) {
        const stage_test::drawn d = piece(w.piece);
        EXPECT_LT(d.y(), 1.0f) << w.piece << " lies on the ground";
        EXPECT_GT(d.x() * w.dx + d.z() * w.dz, 4.0f) << w.piece << " fallen outward";
        // Its own up (the matrix's second row) now points the way it fell.
        EXPECT_GT(d.m[4] * w.dx + d.m[6] * w.dz, 0.9f) << w.piece << " turned the way it fell";
    }
}

// The item box's strongbox look (tree 5): shut at frame 0, every piece inside the box; open, its two
// flaps have flown up and over to their own sides and its walls lie flat outward.
TEST_F(PropTreeMotions, TheStrongboxFlingsItsFlapsAsideThenItsWallsFallOpen) {
    EXPECT_EQ(g_item_box_looks[item_box_look_strongbox].tree, model_tree_item_strongbox);
    EXPECT_EQ(g_item_box_looks[item_box_look_strongbox].motion, s16(model_tree_motion_strongbox_open));
    EXPECT_EQ(g_item_box_looks[item_box_look_strongbox_green].tree, model_tree_item_strongbox_green);
    EXPECT_EQ(g_item_box_looks[item_box_look_strongbox_green].motion, s16(model_tree_motion_strongbox_open));
    EXPECT_EQ(model_tree_shapes[model_tree_item_strongbox_green].node_count, model_tree_shapes[model_tree_item_strongbox].node_count)
        << "the green strongbox opens on the same motion, piece for piece";
    using wqcontent::kStrongboxHalfX, wqcontent::kStrongboxHalfZ, wqcontent::kStrongboxHeight;
    model_tree_anim a{};
    a.tree = model_tree_item_strongbox;
    a.motion = model_tree_motion_strongbox_open;
    const std::vector<stage_test::drawn> shut = draw(a);
    ASSERT_EQ(shut.size(), wqcontent::kStrongboxPieces);
    for (u32 i = 0; i < shut.size(); ++i) {
        const stage_test::drawn& d = shut[i];
        EXPECT_EQ(d.model, 7578u + i) << "channel " << i + 1;
        EXPECT_EQ(model_group_of(d.model), prop_tree_model_group) << d.model;
        EXPECT_LE(std::fabs(d.x()), kStrongboxHalfX + 0.1f) << d.model;
        EXPECT_LE(std::fabs(d.z()), kStrongboxHalfZ + 0.5f) << d.model;
        EXPECT_LE(d.y(), kStrongboxHeight + 0.5f) << d.model << " within the shut box";
    }
    model_tree_anim green = a;
    green.tree = model_tree_item_strongbox_green;
    const std::vector<stage_test::drawn> green_shut = draw(green);
    ASSERT_EQ(green_shut.size(), shut.size());
    for (u32 i = 0; i < shut.size(); ++i) {
        EXPECT_EQ(green_shut[i].model, 531u + i);
        EXPECT_EQ(model_group_of(green_shut[i].model), prop_tree_model_group) << green_shut[i].model;
        EXPECT_FLOAT_EQ(green_shut[i].y(), shut[i].y()) << "the same piece in another colour";
    }
    a.frame = model_tree_strongbox_open_frames - 2;
    const std::vector<stage_test::drawn> open = draw(a);
    ASSERT_EQ(open.size(), wqcontent::kStrongboxPieces);
    EXPECT_LT(open[5].x(), -kStrongboxHalfX) << "the left flap over the left side";
    EXPECT_GT(open[6].x(), kStrongboxHalfX) << "the right flap over the right side";
    for (u32 flap : { 5u, 6u }) EXPECT_GT(open[flap].y(), kStrongboxHeight) << flap << " swung up, not down through the box";
    struct Wall { u32 piece; f32 dx, dz; } walls[] = { { 1, 0, 1 }, { 2, 0, -1 }, { 3, -1, 0 }, { 4, 1, 0 } };
    for (const Wall& w : walls) {
        const stage_test::drawn d = open[w.piece];
        EXPECT_LT(d.y(), 1.0f) << w.piece << " lies on the ground";
        EXPECT_GT(d.x() * w.dx + d.z() * w.dz, 3.0f) << w.piece << " fallen outward";
        EXPECT_GT(d.m[4] * w.dx + d.m[6] * w.dz, 0.9f) << w.piece << " turned the way it fell";
    }
}

// Stage 1's shed (tree 1): its roof slabs are the fallers' tiles from their own group, the rest
// of it the trees' group; it stands at frame 0 and by the frame its prop ends every piece lies
// on the ground, the front ones before it and the back wall behind it.
TEST_F(PropTreeMotions, TheShedStandsThenLiesFallenWithTheFallersTilesForItsRoof) {
    EXPECT_GT(model_tree_shed_fall_frames, prop_anim_on_flag_end_frame + 1) << "the motion runs until the prop ends";
    model_tree_anim a{};
    a.tree = model_tree_shed;
    a.motion = model_tree_motion_shed_fall;
    const std::vector<stage_test::drawn> standing = draw(a);
    ASSERT_EQ(standing.size(), 28u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(standing[4 + i].model, faller_model_first + i) << "roof slab " << i;
        EXPECT_TRUE(model_tree_shed_borrows(faller_model_first + i));
    }
    for (const stage_test::drawn& d : standing) {
        const u32 group = model_group_of(d.model);
        EXPECT_EQ(group, model_tree_shed_borrows(d.model) ? fall_swing_model_group : prop_tree_model_group) << d.model;
    }
    for (u32 post = 0; post < 4; ++post) EXPECT_NEAR(standing[post].m[5], 1.0f, 0.01f) << "post " << post << " upright";
    for (u32 slab = 4; slab < 7; ++slab) EXPECT_GT(standing[slab].y(), wqcontent::kShedPost) << "slab " << slab << " on the posts";
    a.frame = prop_anim_on_flag_end_frame - 1;
    const std::vector<stage_test::drawn> fallen = draw(a);
    ASSERT_EQ(fallen.size(), 28u);
    for (u32 i = 0; i < fallen.size(); ++i) EXPECT_LT(fallen[i].y(), 6.0f) << "channel " << i + 1 << " down";
    for (u32 i : { 0u, 1u, 4u, 5u, 6u }) EXPECT_GT(fallen[i].z(), wqcontent::kShedHalfZ) << "channel " << i + 1 << " fell forward";
    for (u32 i = 9; i < 28; ++i) EXPECT_LT(fallen[i].z(), -wqcontent::kShedHalfZ - 10.0f) << "board " << i + 1 << " fell back";
}

// The black chest (tree 20) stands shut as the chest does; on its own motion its lid is blown
// off, lands upside down behind it, and its walls lie open.
TEST_F(PropTreeMotions, TheBlackChestsLidIsBlownOffOverItsBack) {
    EXPECT_EQ(g_item_box_looks[item_box_look_chest_black].tree, model_tree_item_chest_black);
    EXPECT_EQ(g_item_box_looks[item_box_look_chest_black].motion, s16(model_tree_motion_chest_blow));
    model_tree_anim chest{};
    chest.tree = model_tree_item_chest, chest.motion = model_tree_motion_chest_open;
    const std::vector<stage_test::drawn> plain = draw(chest);
    model_tree_anim a{};
    a.tree = model_tree_item_chest_black, a.motion = model_tree_motion_chest_blow;
    const std::vector<stage_test::drawn> shut = draw(a);
    ASSERT_EQ(shut.size(), plain.size());
    for (u32 i = 0; i < shut.size(); ++i) {
        EXPECT_EQ(shut[i].model, 7590u + i);
        EXPECT_EQ(model_group_of(shut[i].model), prop_tree_model_group) << shut[i].model;
        EXPECT_NEAR(shut[i].y(), plain[i].y(), 1e-4f) << "piece " << i << " where the chest has it";
        EXPECT_NEAR(shut[i].z(), plain[i].z(), 1e-4f) << "piece " << i;
    }
    a.frame = model_tree_chest_blow_frames / 4;
    EXPECT_GT(draw(a)[5].y(), wqcontent::kChestHeight + 4.0f) << "the lid is blown up";
    a.frame = model_tree_chest_blow_frames - 2;
    const std::vector<stage_test::drawn> open = draw(a);
    ASSERT_EQ(open.size(), shut.size());
    EXPECT_LT(open[5].z(), -wqcontent::kChestHalfZ - 8.0f) << "the lid lands behind";
    EXPECT_LT(open[5].y(), 1.5f) << "on the ground";
    EXPECT_LT(open[5].m[5], -0.9f) << "upside down";
    for (u32 wall = 1; wall <= 4; ++wall) EXPECT_LT(open[wall].y(), 1.0f) << wall << " lies open";
}

// The barrel (tree 17): its staves stand round it at frame 0; open, they lie flat outward round
// its bottom, its lid has fallen off to the side and its hoop lies on the ground.
TEST_F(PropTreeMotions, TheBarrelsStavesFallOpenOutward) {
    EXPECT_EQ(g_item_box_looks[item_box_look_barrel].tree, model_tree_item_barrel);
    EXPECT_EQ(g_item_box_looks[item_box_look_barrel].motion, s16(model_tree_motion_barrel_open));
    using wqcontent::kBarrelRadius, wqcontent::kBarrelHalfHeight, wqcontent::kBarrelStaves;
    model_tree_anim a{};
    a.tree = model_tree_item_barrel, a.motion = model_tree_motion_barrel_open;
    const std::vector<stage_test::drawn> shut = draw(a);
    ASSERT_EQ(shut.size(), 17u);
    for (const stage_test::drawn& d : shut) EXPECT_EQ(model_group_of(d.model), prop_tree_model_group) << d.model;
    for (u32 k = 0; k < kBarrelStaves; ++k) {
        EXPECT_NEAR(std::hypot(shut[k].x(), shut[k].z()), kBarrelRadius, 0.3f) << "stave " << k;
        EXPECT_NEAR(shut[k].y(), kBarrelHalfHeight, 0.01f) << "stave " << k;
        EXPECT_NEAR(shut[k].m[5], 1.0f, 1e-3f) << "stave " << k << " upright";
    }
    a.frame = model_tree_barrel_open_frames - 2;
    const std::vector<stage_test::drawn> open = draw(a);
    ASSERT_EQ(open.size(), 17u);
    for (u32 k = 0; k < kBarrelStaves; ++k) {
        EXPECT_GT(std::hypot(open[k].x(), open[k].z()), kBarrelRadius + kBarrelHalfHeight - 0.5f) << "stave " << k << " fell outward";
        EXPECT_LT(open[k].y(), 1.0f) << "stave " << k << " lies flat";
        // Its outer face (local +z) now points down.
        EXPECT_LT(open[k].m[9], -0.9f) << "stave " << k;
    }
    EXPECT_GT(open[14].x(), 6.0f) << "the lid fell off to the side";
    EXPECT_LT(open[14].y(), 1.0f);
    EXPECT_LT(open[16].y(), 1.0f) << "the hoop dropped";
}

// The stage-4 shack (tree 25) falls on the shed's motion 511 piece for piece, in models of its own
// from the trees' group; its last three channels are the gap in its back wall and draw nothing.
TEST_F(PropTreeMotions, TheShackFallsOnTheShedsMotionWithAGapInItsBackWall) {
    model_tree_anim shed{}, a{};
    shed.tree = model_tree_shed, a.tree = model_tree_shack;
    shed.motion = a.motion = model_tree_motion_shed_fall;
    for (s32 frame : { 0, 31, prop_anim_on_flag_end_frame - 1 }) {
        shed.frame = a.frame = frame;
        const std::vector<stage_test::drawn> pieces = draw(shed), drawn = draw(a);
        ASSERT_EQ(drawn.size(), 25u) << frame;
        for (u32 k = 0; k < drawn.size(); ++k) {
            EXPECT_EQ(drawn[k].model, 5805u + k);
            EXPECT_EQ(model_group_of(drawn[k].model), prop_tree_model_group) << drawn[k].model;
            for (u32 c = 0; c < 16; ++c) EXPECT_FLOAT_EQ(drawn[k].m[c], pieces[k].m[c]) << "channel " << k + 1 << " at " << frame;
        }
    }
}

// The door frame (tree 12) stands in its 21 pieces where model 6316 shows it whole (its tree is
// drawn 1 lower), and once burst every piece lies on the ground, the jambs fallen outward from
// the doorway so that the door they let loose swings clear.
TEST_F(PropTreeMotions, TheDoorFrameBurstsIntoPiecesThatLieOutsideTheDoorway) {
    model_tree_anim a{};
    a.tree = model_tree_door_frame, a.motion = model_tree_motion_frame_burst;
    const auto at = [&](s32 frame) {
        a.frame = frame;
        stage_test::g_drawn.clear();
        matrix_identity();
        matrix_translate(0.0f, -1.0f, 0.0f);
        model_tree_draw(&a);
        return stage_test::g_drawn;
    };
    const std::vector<stage_test::drawn> whole = at(0);
    ASSERT_EQ(whole.size(), 21u);
    for (u32 k = 0; k < whole.size(); ++k) {
        const wqcontent::FramePiece p = wqcontent::framePiece(k + 1);
        EXPECT_EQ(whole[k].model, door_frame_whole_model + 1 + k);
        EXPECT_EQ(model_group_of(whole[k].model), prop_tree_model_group);
        for (u32 c = 0; c < 3; ++c) EXPECT_NEAR(whole[k].m[12 + c], p.centre[c], 1e-4f) << "piece " << k + 1;
    }
    const std::vector<stage_test::drawn> burst = at(model_tree_frame_burst_frames - 3);
    ASSERT_EQ(burst.size(), 21u);
    for (u32 k = 0; k < burst.size(); ++k) {
        EXPECT_LT(burst[k].y(), 2.0f) << "piece " << k + 1 << " on the ground";
        if (k < 16) {
            const bool right = k >= 8;
            EXPECT_TRUE(right ? burst[k].x() > wqcontent::kFrameOpening + 2.0f : burst[k].x() < -2.0f) << "jamb piece " << k + 1 << " fell outward";
            EXPECT_LT(std::fabs(burst[k].m[5]), 0.2f) << "jamb piece " << k + 1 << " lies";
        }
    }
    for (u32 m : { door_frame_whole_model, door_frame_leaf_model }) EXPECT_EQ(model_group_of(m), prop_tree_model_group) << m;
}

// The torn door: its boards (tree 13) make up the door in its hinge's frame and its hinges (tree
// 14) sit on the hinge line; by the frame it stops (the frame count - 2) the boards lie flat in
// front of it and every hinge and splinter is down. The cracking models, the rocking board and
// the door itself are in the trees' group.
TEST_F(PropTreeMotions, TheTornDoorsBoardsAndHingesFlyOffAndLieInFront) {
    EXPECT_EQ(model_tree_shapes[model_tree_torn_boards].mode, model_tree_shapes[model_tree_torn_splinters].mode);
    model_tree_anim boards{}, hinges{};
    boards.tree = model_tree_torn_boards, boards.motion = model_tree_motion_torn_boards;
    hinges.tree = model_tree_torn_splinters, hinges.motion = model_tree_motion_torn_splinters;
    const std::vector<stage_test::drawn> door = draw(boards), fixed = draw(hinges);
    ASSERT_EQ(door.size(), 21u);
    ASSERT_EQ(fixed.size(), 14u);
    for (const stage_test::drawn& d : door) {
        EXPECT_GT(d.x(), -torn_door_width) << d.model;
        EXPECT_LT(d.x(), 0.0f) << d.model;
        EXPECT_GT(d.y(), 0.0f) << d.model;
        EXPECT_LT(d.y(), set_piece_door_height) << d.model;
        EXPECT_NEAR(d.z(), 0.0f, 1e-4f) << d.model;
    }
    for (u32 h = 0; h < 2; ++h) EXPECT_NEAR(fixed[h].x(), -0.9f, 0.1f) << "hinge " << h << " on the hinge line";
    boards.frame = hinges.frame = model_tree_torn_frames - 2;
    const std::vector<stage_test::drawn> lying = draw(boards), down = draw(hinges);
    ASSERT_EQ(lying.size(), 21u);
    for (const stage_test::drawn& d : lying) {
        EXPECT_LT(d.y(), 1.0f) << d.model << " on the ground";
        EXPECT_GT(d.z(), 5.0f) << d.model << " in front of the door";
        EXPECT_GT(std::fabs(d.m[9]), 0.9f) << d.model << " lying flat, its face up";
    }
    for (const stage_test::drawn& d : down) EXPECT_LT(d.y(), 1.5f) << d.model;
    for (u32 m = torn_door_crack_first; m < torn_door_crack_first + torn_door_crack_count; ++m)
        EXPECT_EQ(model_group_of(m), prop_tree_model_group) << m;
    for (u32 m : { torn_door_model, torn_door_rocking_board }) EXPECT_EQ(model_group_of(m), prop_tree_model_group) << m;
}

// The onlookers (tree 28): six parts standing on the ground, the right arm raised over the head
// and waving; the counters run 0..100 inside the motion, and the loop's end meets its start.
TEST_F(PropTreeMotions, TheOnlookersWaveInALoopOverTheirCountersRange) {
    EXPECT_GT(model_tree_onlooker_frames - 1, 100) << "a counter of 100 is never wrapped by the draw";
    model_tree_anim a{};
    a.tree = model_tree_onlooker, a.motion = model_tree_motion_onlooker_wave;
    std::vector<f32> arm;
    for (s32 frame = 0; frame <= 100; ++frame) {
        a.frame = frame;
        const std::vector<stage_test::drawn> d = draw(a);
        ASSERT_EQ(d.size(), 6u);
        for (u32 k = 0; k < 6; ++k) EXPECT_EQ(d[k].model, 206u + k);
        EXPECT_GT(d[0].y(), d[1].y()) << "the head over the body";
        EXPECT_LT(d[3].m[5], -0.5f) << "the right arm raised at " << frame;
        arm.push_back(std::atan2(d[3].m[4], d[3].m[5]));
    }
    const auto [low, high] = std::minmax_element(arm.begin(), arm.end());
    EXPECT_GT(*high - *low, 0.4f) << "it waves";
    EXPECT_NEAR(arm.front(), arm.back(), 0.1f) << "the loop closes";
    for (u32 m = 206; m <= 211; ++m) EXPECT_EQ(model_group_of(m), prop_tree_model_group) << m;
}

TEST_F(PropTreeMotions, TheBoxTreePlacesEachPieceWhereTheDebrisStartsIt) {
    for (s32 tree : { 0, 6 }) {
        model_tree_anim a{};
        a.tree = tree;
        a.motion = model_tree_motion_barrel;
        const std::vector<stage_test::drawn> d = draw(a);
        ASSERT_EQ(d.size(), debris_piece_count) << tree;
        for (const debris_piece& piece : g_debris_pieces) {
            const u32 model = tree == 0 ? piece.model_a : piece.model_b;
            const auto found = std::find_if(d.begin(), d.end(), [&](const stage_test::drawn& x) { return x.model == model; });
            ASSERT_NE(found, d.end()) << model;
            matrix_push(nullptr);
            matrix_identity();
            wqcontent::pieceFrame(piece);
            for (u32 k = 0; k < 16; ++k) EXPECT_NEAR(found->m[k], matrix_top()[k], 2e-3f) << model << " element " << k;
            matrix_pop(1);
        }
    }
}

} // namespace
