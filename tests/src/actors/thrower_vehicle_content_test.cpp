// The thrower (kind 1) and the rider's vehicle as the data pack holds them: the thrower's tree
// is kind 0's with its own part models, every model its part and damage rows name loads and
// draws, each hand throws the object it was seen holding, and the car's two sets load with
// their wheels on the ground.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../../../tools/content/data_pack.h"
#include "actor_services.h"
#include "model_bank.h"
#include "part_damage_table.h"
#include "resource_queue.h"
#include "rider_vehicle_content.h"
#include "src/framework/pack_models_fixture.h"
#include "zombie_content.h"
#include "zombie_kind1_content.h"

namespace {

void collect(const bone_tree_node* n, std::vector<const bone_tree_node*>& out, u32 depth) {
    ASSERT_LT(depth, 32u);
    out.push_back(n);
    for (s16 i = 0; i < n->child_count; ++i) collect(n->children[i], out, depth + 1);
}

TEST(ThrowerContent, ItsTreeIsKindZerosShapeWithItsOwnPartModels) {
    const bone_tree_node* root = g_bone_tree_table[zombie_kind1];
    ASSERT_NE(root, nullptr);
    std::vector<const bone_tree_node*> mine, kind0;
    collect(root, mine, 0);
    collect(g_bone_tree_table[zombie_kind0], kind0, 0);
    ASSERT_EQ(mine.size(), kind0.size());
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i]->bone_id, kind0[i]->bone_id) << i;
        EXPECT_EQ(mine[i]->child_count, kind0[i]->child_count) << i;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(mine[i]->offset[k], kind0[i]->offset[k]) << i;
        const s16 bone = mine[i]->bone_id;
        EXPECT_EQ(mine[i]->model_id, bone > 0 ? enemy_parts_kind1[bone - 1].model_id : 0u) << "bone " << bone;
    }
    EXPECT_EQ(mine[0]->model_id, 0u);
}

// What a hand may hold (its first model + 0..2) is thrown as the same thing (held - 32 from
// the first hand, - 29 from the second), and the hand is left empty.
TEST(ThrowerContent, EachHandThrowsWhatItHolds) {
    const std::set<u32> group(zombie_kind1_model_ids.begin(), zombie_kind1_model_ids.end());
    EXPECT_EQ(group.size(), zombie_kind1_model_ids.size()) << "no model twice";
    struct Hand { s16 bone; u32 less, empty; };
    for (const Hand& h : { Hand{ 5, 32, 8916 }, Hand{ 8, 29, 8910 } }) {
        const u32 first = enemy_parts_kind1[h.bone - 1].model_id;
        EXPECT_TRUE(group.count(h.empty)) << h.empty;
        for (u32 held = first; held < first + 3; ++held) {
            ASSERT_TRUE(group.count(held)) << held;
            ASSERT_TRUE(group.count(held - h.less)) << held - h.less;
            s32 thrown_look = -1;
            for (const thrown_model_def& t : thrown_model_defs)
                if (t.model_id == held - h.less) thrown_look = t.look;
            EXPECT_EQ(thrown_look, zombie_kind1_held_look(held)) << "held " << held;
        }
    }
    for (const auto& row : part_damage_kind1.row)
        for (u16 v : row)
            if (v > 2) EXPECT_TRUE(group.count(v)) << v;
    for (u32 id = 631; id <= 638; ++id) EXPECT_TRUE(group.count(id)) << "kinds 19 and 20 throw " << id;
}

using ThrowerPack = wqtest::PackModels;

TEST_F(ThrowerPack, EveryThrowerAndVehicleModelLoadsAndDraws) {
    for (u32 group : { zombie_kind1_group, rider_vehicle_group }) {
        res_request_model_group(group);
        res_wait_all();
        EXPECT_EQ(model_group_state(group), 4u) << "loaded, group " << group;
    }
    for (u32 id : zombie_kind1_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    for (u32 id : rider_vehicle_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
}

// The axles hang at their pivots: the wheels must reach the ground and the body sit above it.
TEST(VehicleContent, TheWheelsStandOnTheGroundUnderTheBody) {
    for (int set = 0; set < 2; ++set) {
        wqcontent::VertexBox axle, body;
        for (const auto& p : wqcontent::vehicleModel(rider_vehicle_models[set][vehicle_part_front_axle]).parts)
            for (const auto& b : p.blocks) axle.add(b);
        for (const auto& p : wqcontent::vehicleModel(rider_vehicle_models[set][vehicle_part_body]).parts)
            for (const auto& b : p.blocks) body.add(b);
        const f32 tyre_bottom = rider_vehicle_front_axle_at[1] + axle.lo[1];
        EXPECT_GE(tyre_bottom, 0.0f) << set;
        EXPECT_LT(tyre_bottom, 0.3f) << set;
        EXPECT_GT(body.lo[1], tyre_bottom + 1.0f) << "the body clears the ground, set " << set;
        EXPECT_GT(body.hi[2], rider_vehicle_front_axle_at[2]) << "the front is at +z";
    }
}

} // namespace
