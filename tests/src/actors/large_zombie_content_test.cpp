// The large zombie's brute (kind 22) and wall crawler (kind 24) as the data pack holds them, read
// back through the game's own loaders: their trees, every model the class names, motions long
// enough for every frame its states read, and poses that stand on the ground and cling to
// the walls and the ceiling.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "../../../tools/content/large_zombie_pack.h"
#include "actor_record.h"
#include "actor_services.h"
#include "archive_loader.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "large_zombie_content.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "../framework/model_folder_fixture.h"
#include "src/task_heap_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

void walk(const bone_tree_node* n, s16 parent, std::vector<std::pair<s16, s16>>& out, u32 depth) {
    ASSERT_LT(depth, 32u);
    out.push_back({ n->bone_id, parent });
    for (s16 i = 0; i < n->child_count; ++i) walk(n->children[i], n->bone_id, out, depth + 1);
}

// Kind 0's order (the class's part numbers: 2 the head, 5 and 8 the arms), each bone showing
// the first model of its kind's part row; kind 23 wears the brute's, kind 25 the crawler's.
TEST(LargeZombieContent, TreesHaveKindZerosBonesWithTheirOwnModels) {
    std::vector<std::pair<s16, s16>> kind0;
    walk(g_bone_tree_table[zombie_kind0], -1, kind0, 0);
    const std::pair<s16, const enemy_part_row*> kinds[] = {
        { 22, enemy_parts_kind22 }, { 23, enemy_parts_kind22 }, { 24, enemy_parts_kind24 }, { 25, enemy_parts_kind24 } };
    for (const auto& [kind, rows] : kinds) {
        ASSERT_NE(g_bone_tree_table[kind], nullptr) << kind;
        EXPECT_EQ(enemy_part_list(kind), rows) << kind;
        std::vector<std::pair<s16, s16>> bones;
        walk(g_bone_tree_table[kind], -1, bones, 0);
        EXPECT_EQ(bones, kind0) << kind;
        EXPECT_EQ(wqcontent::motionTableBones(u16(kind)), large_zombie_bones) << kind;
    }
    EXPECT_EQ(large_zombie_brute_tree.nodes[2].model_id, large_zombie_brute_head);
    EXPECT_EQ(large_zombie_brute_tree.nodes[5].model_id, large_zombie_brute_arm_r_plain);
    EXPECT_EQ(large_zombie_brute_tree.nodes[8].model_id, large_zombie_brute_arm_l_plain);
    EXPECT_EQ(large_zombie_crawler_tree.nodes[5].model_id, large_zombie_crawler_arm_r);
    EXPECT_EQ(large_zombie_crawler_tree.nodes[8].model_id, large_zombie_crawler_arm_l);
    for (s16 bone = 1; bone < 16; ++bone) {
        EXPECT_EQ(large_zombie_brute_tree.nodes[bone].model_id, enemy_parts_kind22[bone - 1].model_id) << bone;
        EXPECT_EQ(large_zombie_crawler_tree.nodes[bone].model_id, enemy_parts_kind24[bone - 1].model_id) << bone;
    }
}

// Every model the class draws or swaps in: the arms' looks, stumps and thrown models, the crawler's
// growing arms and trail copies, the head that enrages, the pulsing part.
TEST(LargeZombieContent, TheGroupHoldsEveryModelTheClassNames) {
    const std::set<u32> group(large_zombie_model_ids.begin(), large_zombie_model_ids.end());
    EXPECT_EQ(group.size(), large_zombie_model_ids.size()) << "no model twice";
    std::vector<u32> named = { 10058, 10053, 10054, 10055, 10051, 10046, 10047, 10048, 10052, 10045,
                               10139, 10137, 10122, 10135, 10133, 10121, 10136, 10140, 10124, 10125, 10150, 10081 };
    for (u32 id = 10028; id <= 10035; ++id) named.push_back(id);
    for (u32 id : named) EXPECT_TRUE(group.count(id)) << id;
    for (const enemy_part_row* rows : { enemy_parts_kind22, enemy_parts_kind24 })
        for (u32 i = 0; rows[i].model_id != enemy_part_list_end; ++i) {
            EXPECT_TRUE(group.count(rows[i].model_id)) << rows[i].model_id;
            EXPECT_GT(rows[i].radius, 0.0f) << rows[i].model_id;
        }
    // Each arm look, stump and growing arm a part may show has its hit sphere.
    for (u32 id : { 10053u, 10054u, 10055u, 10046u, 10047u, 10048u, 10052u, 10045u })
        EXPECT_NE(enemy_part_row_for_model(22, id), nullptr) << id;
    for (u32 id : { 10137u, 10133u, 10140u, 10136u }) EXPECT_NE(enemy_part_row_for_model(24, id), nullptr) << id;
    for (u32 id : large_zombie_model_ids) EXPECT_NO_THROW(wqcontent::largeZombieModel(id)) << id;
}

// Both kinds look like zombies, not pale dummies: every part's biggest box (its skin or its
// clothes) is coloured, not near-white; the head has red eyes and a dark mouth; the body and
// the hips wear clothes besides the skin.
TEST(LargeZombieContent, EachKindHasAZombiesSkinClothesAndFace) {
    using wqcontent::ModelBlock, wqcontent::ModelPart, wqcontent::ModelPlan, wqcontent::ModelVertex;
    auto volume = [](const ModelPart& p) {
        float lo[3] = { 1e9f, 1e9f, 1e9f }, hi[3] = { -1e9f, -1e9f, -1e9f };
        for (const ModelBlock& b : p.blocks)
            for (const ModelVertex& v : b.vertices) {
                const float c[3] = { v.x, v.y, v.z };
                for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
            }
        return (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]);
    };
    auto near_white = [](const ModelPart& p) { return p.colour[1] > 0.7f && p.colour[2] > 0.7f && p.colour[3] > 0.7f; };
    auto eye = [](const ModelPart& p) { return p.colour[1] > 0.6f && p.colour[2] < 0.2f && p.colour[3] < 0.2f; };
    auto dark = [](const ModelPart& p) { return p.colour[1] < 0.2f && p.colour[2] < 0.2f && p.colour[3] < 0.2f; };
    auto colours = [](const ModelPlan& plan) {
        std::set<std::vector<float>> out;
        for (const ModelPart& p : plan.parts) out.insert({ p.colour[1], p.colour[2], p.colour[3] });
        return out;
    };
    for (const enemy_part_row* rows : { enemy_parts_kind22, enemy_parts_kind24 }) {
        SCOPED_TRACE(rows == enemy_parts_kind22 ? "kind 22" : "kind 24");
        for (s16 bone = 1; bone < 16; ++bone) {
            const ModelPlan plan = wqcontent::largeZombieModel(rows[bone - 1].model_id);
            ASSERT_FALSE(plan.parts.empty()) << bone;
            const ModelPart& biggest =
                *std::max_element(plan.parts.begin(), plan.parts.end(), [&](const ModelPart& a, const ModelPart& b) { return volume(a) < volume(b); });
            EXPECT_FALSE(near_white(biggest)) << "bone " << bone << " is a pale dummy";
        }
        const ModelPlan head = wqcontent::largeZombieModel(rows[1].model_id);
        EXPECT_EQ(std::count_if(head.parts.begin(), head.parts.end(), eye), 2) << "two red eyes";
        EXPECT_TRUE(std::any_of(head.parts.begin(), head.parts.end(), dark)) << "a mouth";
        EXPECT_GE(colours(wqcontent::largeZombieModel(rows[0].model_id)).size(), 3u) << "skin, clothes and a wound on the body";
        EXPECT_GE(colours(wqcontent::largeZombieModel(rows[8].model_id)).size(), 2u) << "trousers and a belt on the hips";
    }
}

// The motions the states play and the least frame count each needs: the leap records' last
// phase frames, hit, throw and hold frames, and two frames more for the tests at length - 2.
struct MotionNeed { u16 id; s16 least; };
const MotionNeed kMotions[] = {
    // The brute (variant 1): first motion, stand, walk (steps at 25 and 50), back-off, the retreat
    // record (to 34), leap attack, regrowth, the throws from 26 (hit 48), approach, knock-down
    // (held at 35 and 48), death (held at 74), bite (hit 41, to 43), retreat (to 79), get-up.
    { 979, 2 }, { 7, 2 }, { 10, 52 }, { 4, 2 }, { 1, 36 }, { 3, 2 }, { 5, 3 }, { 8, 50 }, { 9, 50 }, { 316, 2 },
    { 975, 50 }, { 315, 76 }, { 313, 45 }, { 311, 81 }, { 312, 2 }, { 324, 2 },
    // Leaps to the walls (to 43) and the ceiling (to 87); the brute on them; variant 0's strikes.
    { 319, 45 }, { 320, 45 }, { 338, 89 }, { 321, 2 }, { 326, 2 }, { 337, 2 }, { 340, 2 }, { 341, 2 }, { 334, 2 },
    { 322, 55 }, { 323, 54 }, { 327, 55 }, { 328, 54 }, { 331, 66 }, { 332, 64 }, { 335, 55 }, { 336, 65 }, { 318, 68 },
    // Scripted leap-in (to 98) and chain hops (to 23); walks; falls (held past 27); knock-down of
    // variants 0 and 3 (held at 44); the crawler's death (held at 48); staggers.
    { 329, 100 }, { 330, 25 }, { 342, 2 }, { 343, 2 }, { 344, 2 }, { 345, 2 }, { 976, 29 }, { 980, 2 }, { 977, 46 },
    { 314, 50 }, { 972, 2 }, { 973, 2 }, { 974, 2 }, { 978, 2 }, { 981, 2 }, { 982, 2 },
    // The crawler by surface: waits, crawls, strikes (hit 15), retreats (to 43), landings,
    // knock-offs (held past 42), getting back on, throws (at 25).
    { 561, 2 }, { 550, 2 }, { 540, 2 }, { 558, 2 }, { 562, 2 }, { 563, 2 }, { 568, 2 }, { 565, 2 }, { 571, 2 },
    { 531, 17 }, { 534, 17 }, { 545, 17 }, { 547, 17 }, { 535, 17 }, { 537, 17 }, { 553, 17 }, { 555, 17 },
    { 532, 45 }, { 546, 45 }, { 536, 45 }, { 554, 45 }, { 564, 2 }, { 570, 2 }, { 567, 2 }, { 573, 2 },
    { 574, 44 }, { 551, 44 }, { 541, 44 }, { 559, 44 }, { 575, 2 }, { 552, 2 }, { 542, 2 }, { 560, 2 },
    { 544, 27 }, { 543, 27 }, { 549, 27 }, { 548, 27 }, { 539, 27 }, { 538, 27 }, { 557, 27 }, { 556, 27 },
    // Kind 23: its rows, fall and death (held at 20, corpse at 21), staggers, leap in (to 42),
    // close attacks (hits 35, 22, 40), the rise, the drop attack (strikes at 30).
    { 481, 2 }, { 475, 2 }, { 482, 2 }, { 477, 2 }, { 476, 2 }, { 483, 23 }, { 484, 2 }, { 485, 2 }, { 486, 2 },
    { 478, 44 }, { 480, 37 }, { 474, 24 }, { 473, 42 }, { 479, 2 }, { 530, 2 }, { 528, 32 }, { 526, 32 }, { 529, 3 },
};

TEST(LargeZombieContent, TheWriterRefusesAPlayedMotionWithoutFrames) {
    std::map<std::uint16_t, wqcontent::LzMaker> makers = wqcontent::largeZombieMotionMakers();
    EXPECT_NO_THROW(wqcontent::largeZombieMotionsFrom(makers));
    makers.erase(975);
    EXPECT_THROW(wqcontent::largeZombieMotionsFrom(makers), std::runtime_error);
}

class LargeZombiePack : public wqtest::ModelFolder {
protected:
    void SetUp() override {
        ModelFolder::SetUp();
        addArchive("POL.HAB", { wqcontent::contentModelPackItem(), wqcontent::largeZombiePackItem() });
        addArchive("TEX.HAB", { wqcontent::contentTextureItem() });
        addArchive("MOT.HAB", { wqcontent::largeZombieMotionSetItem() });
        hab_open_archives();
        model_bank_start();
        identity_camera();
        zombie_.reset(new actor{});
        zombie_->target_index = -1;
        zombie_->scale = 1.0f;
        g_current_actor = zombie_.get();
        res_request_model_group(large_zombie_group);
        res_request_motion_set(large_zombie_motion_set);
        res_wait_all();
    }
    void TearDown() override {
        if (zombie_ && zombie_->model.channels) {
            model_free_channels(*zombie_);
            task_free_block(zombie_->model.channels);
        }
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        ModelFolder::TearDown();
    }
    void start(s16 kind, s32 motion) {
        if (zombie_->model.channels) {
            model_free_channels(*zombie_);
            task_free_block(zombie_->model.channels);
        }
        *zombie_ = actor{};
        zombie_->target_index = -1;
        zombie_->scale = 1.0f;
        zombie_->model.model_type = kind;
        zombie_->model.motion_id = s16(motion);
        model_init(zombie_->model, zombie_->pos, zombie_->parts);
        motion_set(zombie_->model, motion);
    }
    void frames(s32 n) {
        for (s32 i = 0; i < n; ++i) {
            matrix_identity();
            model_update_draw(zombie_->model, zombie_->pos, zombie_->parts);
            ++zombie_->model.frame_counter;
        }
    }
    const f32* at(s16 bone) const { return &zombie_->parts[bone].bone_matrix[12]; }
    std::unique_ptr<actor> zombie_;
};

TEST_F(LargeZombiePack, EveryModelDrawsAndEveryMotionIsLongEnough) {
    EXPECT_EQ(model_group_state(large_zombie_group), 4u);
    for (u32 id : large_zombie_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    for (const MotionNeed& m : kMotions) {
        const s32 n = motion_frame_count(m.id);
        EXPECT_GE(n, m.least) << m.id;
        EXPECT_EQ(motion_set_of(m.id), large_zombie_motion_set) << m.id;
        for (s16 kind : { 22, 23, 24 })
            EXPECT_NE(motion_get_frame(kind, m.id, s32(motion_data_frames(n) - 1)), nullptr) << m.id << ", kind " << kind;
    }
    EXPECT_EQ(motion_set_state(large_zombie_motion_set), u32(motion_set_loaded));
}

// Standing (brute) and on all fours (crawler) the lowest limb ends touch the ground; on a wall
// the limbs reach toward it (wall A at +x, wall B at -x, 6.5 from the zombie's place); on the
// ceiling they reach up to it (the zombie's place is on the ceiling).
struct ReachCase { s16 kind; s32 motion; int axis; f32 surface; f32 sign; const char* what; };
const ReachCase kReaches[] = {
    { 22, 7, 1, 0.0f, -1, "the brute stands" },
    { 22, 341, 0, 6.5f, 1, "the brute on wall A" },
    { 22, 340, 0, -6.5f, -1, "the brute on wall B" },
    { 22, 334, 1, 0.0f, 1, "the brute on the ceiling" },
    { 24, 561, 1, 0.0f, -1, "the crawler on all fours" },
    { 24, 568, 0, 6.5f, 1, "the crawler on wall A" },
    { 24, 565, 0, -6.5f, -1, "the crawler on wall B" },
    { 24, 571, 1, 0.0f, 1, "the crawler on the ceiling" },
};

TEST_F(LargeZombiePack, LimbsReachTheSurfaceTheyCling) {
    for (const ReachCase& c : kReaches) {
        start(c.kind, c.motion);
        frames(2);
        f32 farthest = -1e9f;   // along sign: the limb end nearest the surface
        for (s16 bone : { 5, 8, 12, 15 }) farthest = std::max(farthest, c.sign * at(bone)[c.axis]);
        const f32 body = c.sign * at(1)[c.axis];
        EXPECT_GT(farthest, body + 3.0f) << c.what << ": the limbs reach out from the body";
        EXPECT_NEAR(farthest, c.sign * c.surface, 5.0f) << c.what;
    }
}

// A spawned actor's scale is never set: its parts still take their rows' hit spheres, or no shot
// could strike a large zombie (its finished word counts only the part a shot hits).
TEST_F(LargeZombiePack, ASpawnedZombiesPartsTakeTheirRowsHitSpheres) {
    for (const auto& [kind, rows] : { std::pair<s16, const enemy_part_row*>{ 22, enemy_parts_kind22 },
                                      std::pair<s16, const enemy_part_row*>{ 24, enemy_parts_kind24 } }) {
        start(kind, kind == 22 ? 7 : 561);
        zombie_->scale = 0.0f;   // as the spawner leaves it
        model_init(zombie_->model, zombie_->pos, zombie_->parts);
        for (s16 bone = 1; bone < 16; ++bone) EXPECT_FLOAT_EQ(zombie_->parts[bone].part_size, rows[bone - 1].radius) << kind << ", " << bone;
    }
}

// The crawler goes on all fours: its body lies along its line of travel, the head well ahead of
// the hips and not far above them; the brute stands upright.
TEST_F(LargeZombiePack, TheCrawlerLiesAlongItsWayAndTheBruteStands) {
    start(24, 561);
    frames(2);
    EXPECT_LT(at(2)[2], at(9)[2] - 3.0f) << "the head ahead (-z) of the hips";
    EXPECT_LT(at(2)[1], at(9)[1] + 3.0f) << "and not raised above them";
    start(22, 7);
    frames(2);
    EXPECT_GT(at(2)[1], at(9)[1] + 6.0f) << "the brute's head above its hips";
}

TEST_F(LargeZombiePack, TheWalksCarryThemForward) {
    for (const auto& [kind, motion] : { std::pair<s16, s32>{ 22, 10 }, std::pair<s16, s32>{ 24, 562 }, std::pair<s16, s32>{ 24, 568 } }) {
        start(kind, motion);
        zombie_->model.model_flags |= model_flag_root_motion;
        frames(1);
        const f32 z0 = zombie_->pos[2];
        frames(60);
        EXPECT_LT(zombie_->pos[2], z0 - 4.0f) << motion << ": a stride moves it along -z";
    }
}

// The brute's throw: the thrown arm's hand is high before the hit frame and flung down and
// forward at it.
TEST_F(LargeZombiePack, TheBruteFlingsItsArmAtTheThrowFrame) {
    for (const auto& [motion, hand] : { std::pair<s32, s16>{ 9, 5 }, std::pair<s32, s16>{ 8, 8 } }) {
        start(22, motion);
        f32 highest = -1e9f;
        for (s32 f = 0; f <= 40; ++f) {
            frames(1);
            highest = std::max(highest, at(hand)[1]);
        }
        frames(8);   // to 48
        EXPECT_LT(at(hand)[1], highest - 2.0f) << motion;
        EXPECT_LT(at(hand)[2], at(1)[2]) << motion << ": in front of the body";
    }
}

} // namespace
