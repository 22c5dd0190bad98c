// The throwers (kinds 1 and 19) and the rider's vehicle as the data pack holds them: their trees
// are kind 0's with their own part models, every model their part and damage rows name loads
// and draws, each hand holds an object and throws a model the pack holds, and the car's two
// sets load with their wheels on the ground.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../../../tools/content/motion_set_writer.h"
#include "../../../tools/content/rider_vehicle_pack.h"
#include "../../../tools/content/thrower_pack.h"
#include "actor_services.h"
#include "model_bank.h"
#include "part_damage_table.h"
#include "resource_queue.h"
#include "rider_vehicle_content.h"
#include "src/framework/pack_models_fixture.h"
#include "zombie_content.h"
#include "zombie_thrower_content.h"

namespace {

void collect(const bone_tree_node* n, std::vector<const bone_tree_node*>& out, u32 depth) {
    ASSERT_LT(depth, 32u);
    out.push_back(n);
    for (s16 i = 0; i < n->child_count; ++i) collect(n->children[i], out, depth + 1);
}

TEST(ThrowerContent, TheirTreesAreKindZerosShapeWithTheirOwnPartModels) {
    const std::pair<s16, const enemy_part_row*> kinds[] = { { zombie_kind1, enemy_parts_kind1 }, { zombie_kind19, enemy_parts_kind19 } };
    for (const auto& [kind, rows] : kinds) {
        const bone_tree_node* root = g_bone_tree_table[kind];
        ASSERT_NE(root, nullptr) << kind;
        std::vector<const bone_tree_node*> mine, kind0;
        collect(root, mine, 0);
        collect(g_bone_tree_table[zombie_kind0], kind0, 0);
        ASSERT_EQ(mine.size(), kind0.size()) << kind;
        for (size_t i = 0; i < mine.size(); ++i) {
            EXPECT_EQ(mine[i]->bone_id, kind0[i]->bone_id) << kind << ", " << i;
            EXPECT_EQ(mine[i]->child_count, kind0[i]->child_count) << kind << ", " << i;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(mine[i]->offset[k], kind0[i]->offset[k]) << kind << ", " << i;
            const s16 bone = mine[i]->bone_id;
            EXPECT_EQ(mine[i]->model_id, bone > 0 ? rows[bone - 1].model_id : 0u) << kind << ", bone " << bone;
        }
        EXPECT_EQ(wqcontent::motionTableBones(u16(kind)), 16u) << "its motions carry every bone, kind " << kind;
    }
}

// Whatever a hand may hold (its first model and the ones the skeletal model may add) shows an
// object and is thrown as a model the group holds; the hand is left empty after the throw;
// every model the part and damage rows name is in the group.
TEST(ThrowerContent, EachHandHoldsAndThrowsModelsTheGroupHolds) {
    const std::set<u32> group(zombie_thrower_model_ids.begin(), zombie_thrower_model_ids.end());
    EXPECT_EQ(group.size(), zombie_thrower_model_ids.size()) << "no model twice";
    for (const thrower_hand_def& h : thrower_hands) {
        const enemy_part_row* rows = h.kind == 1 ? enemy_parts_kind1 : enemy_parts_kind19;
        EXPECT_EQ(rows[h.part - 1].model_id, h.first_held) << "the hand starts holding, kind " << h.kind;
        EXPECT_TRUE(group.count(h.empty)) << h.empty;
        const size_t empty_parts = wqcontent::throwerModel(h.empty).parts.size();
        for (u32 held = h.first_held; held < h.first_held + h.held_count; ++held) {
            ASSERT_TRUE(group.count(held)) << held;
            EXPECT_TRUE(group.count(held - h.thrown_below)) << "thrown from " << held;
            EXPECT_GE(thrown_look_of(held - h.thrown_below), 0) << "thrown from " << held;
            EXPECT_GT(wqcontent::throwerModel(held).parts.size(), empty_parts) << held << " shows its object";
        }
    }
    for (const enemy_part_row* rows : { enemy_parts_kind1, enemy_parts_kind19 })
        for (u32 i = 0; rows[i].model_id != enemy_part_list_end; ++i) EXPECT_TRUE(group.count(rows[i].model_id));
    for (const auto& row : part_damage_kind1.row)
        for (u16 v : row)
            if (v > 2) {
                EXPECT_TRUE(group.count(v)) << v;
            }
    for (u32 id = 631; id <= 638; ++id) EXPECT_TRUE(group.count(id)) << "kinds 19 and 20 throw " << id;
}

using ThrowerPack = wqtest::PackModels;

TEST_F(ThrowerPack, EveryThrowerAndVehicleModelLoadsAndDraws) {
    for (u32 group : { zombie_thrower_group, rider_vehicle_group }) {
        res_request_model_group(group);
        res_wait_all();
        EXPECT_EQ(model_group_state(group), 4u) << "loaded, group " << group;
    }
    for (u32 id : zombie_thrower_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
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
