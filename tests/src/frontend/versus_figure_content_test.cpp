// The versus modes' people as the data pack holds them, read back through the game's own loaders:
// the screens' host and the computer's typists on the VS Boss host's tree playing its motions,
// and, for every opponent the modes name, the group substitution loading the opponent's group
// with every model it asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "../../../tools/content/face_people_pack.h"
#include "../../../tools/content/title_pack.h"
#include "../../../tools/content/versus_figure_pack.h"
#include "../../../tools/content/vs_boss_model_pack.h"
#include "actor_record.h"
#include "actor_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "typist_roster.h"
#include "versus_controller.h"
#include "versus_figure_content.h"
#include "versus_screen.h"
#include "vs_presenter_content.h"
#include "../framework/model_folder_fixture.h"
#include "../framework/render_recorder.h"
#include "src/task_heap_environment.h"

namespace {

namespace rr = render_recorder;
std::set<u32> g_drawn;   // models the bank was asked to draw
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

const model_group_def* group_def(u32 group) {
    for (const model_group_def& g : model_group_defs)
        if (g.group == group) return &g;
    return nullptr;
}

struct TreeBone {
    s16 bone, parent;
    f32 offset[3];
    u32 model;
};
void tree_bones(const bone_tree_node* node, s16 parent, std::vector<TreeBone>& out, u32 depth) {
    ASSERT_LT(depth, 32u);
    out.push_back({ node->bone_id, parent, { node->offset[0], node->offset[1], node->offset[2] }, node->model_id });
    for (s16 i = 0; i < node->child_count; ++i) tree_bones(node->children[i], node->bone_id, out, depth + 1);
}

// The kinds drawn from the versus figures' packs and the group each draws from.
struct Figure {
    s16 kind;
    u32 group;
};
const Figure kFigures[] = { { 57, 196 }, { 86, 196 }, { 52, 191 }, { 59, 198 }, { 60, 199 }, { 63, 202 } };

// Every figure stands on the host's tree (so it plays the host's motions at their root height),
// each bone showing its own model of its group; the tables give the type the tree's 16 bones.
TEST(VersusFigureContent, FiguresStandOnTheHostsTreeWithTheirOwnModels) {
    std::vector<TreeBone> host;
    tree_bones(&vs_presenter_tree::root, -1, host, 0);
    std::set<u32> every_model;
    for (const Figure& f : kFigures) {
        SCOPED_TRACE(f.kind);
        ASSERT_NE(g_bone_tree_table[f.kind], nullptr);
        std::vector<TreeBone> bones;
        tree_bones(g_bone_tree_table[f.kind], -1, bones, 0);
        ASSERT_EQ(bones.size(), host.size());
        const model_group_def* g = group_def(f.group);
        ASSERT_NE(g, nullptr);
        const std::set<u32> in_group(g->model_ids, g->model_ids + g->model_count);
        std::set<u32> seen;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            EXPECT_EQ(bones[i].bone, host[i].bone);
            EXPECT_EQ(bones[i].parent, host[i].parent);
            for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(bones[i].offset[k], host[i].offset[k]) << "bone " << bones[i].bone;
            if (bones[i].bone == 0) continue;
            EXPECT_TRUE(in_group.count(bones[i].model)) << "bone " << bones[i].bone << " model " << bones[i].model;
            EXPECT_TRUE(seen.insert(bones[i].model).second) << "bone " << bones[i].bone;
        }
        if (f.kind != 86) every_model.insert(seen.begin(), seen.end());
        EXPECT_EQ(wqcontent::motionTableBones(u16(f.kind)), vs_presenter_bones);
    }
    EXPECT_EQ(every_model.size(), 5u * (vs_presenter_bones - 1)) << "no two figures share a model";
}

// The writer has a model for every extra, and refuses an id it was not given.
TEST(VersusFigureContent, EveryExtraHasAModelAndTheWriterRefusesOthers) {
    for (const versus_extra_model& e : versus_extra_models) EXPECT_NO_THROW(wqcontent::vsExtraPlan(e.model)) << e.model;
    EXPECT_THROW(wqcontent::vsExtraPlan(7102), std::out_of_range);
}

class VersusFigurePack : public wqtest::ModelFolder {
protected:
    void SetUp() override {
        ModelFolder::SetUp();
        std::vector<wqfix::HabItemInput> pol = wqcontent::versusFigurePackItems();
        pol.push_back(wqcontent::contentModelPackItem());
        pol.push_back(wqcontent::vsHostPackItem());
        pol.push_back(wqcontent::titleZombiePackItem());
        pol.push_back(wqcontent::survivorPackItem());
        addArchive("POL.HAB", pol);
        addArchive("TEX.HAB", { wqcontent::contentTextureItem() });
        addArchive("MOT.HAB", { wqcontent::vsHostMotionSetItem() });
        hab_open_archives();
        model_bank_start();
        identity_camera();
        figure_.reset(new actor{});
        figure_->target_index = -1;
        g_current_actor = figure_.get();
        saved_mode_ = g_game_mode;
        std::memcpy(saved_ids_, g_opponent_ids, sizeof saved_ids_);
    }
    void TearDown() override {
        g_game_mode = saved_mode_;
        std::memcpy(g_opponent_ids, saved_ids_, sizeof saved_ids_);
        if (figure_) task_free_block(figure_->model.channels);
        g_current_actor = nullptr;
        ModelFolder::TearDown();
    }
    std::unique_ptr<actor> figure_;
    u32 saved_mode_ = 0;
    u32 saved_ids_[7] = {};
};

// Each figure's group loads whole; the host's four motions have every frame the type reads, and
// a figure playing them draws all fifteen parts.
TEST_F(VersusFigurePack, EachGroupLoadsAndEveryFigurePlaysTheHostsMotions) {
    for (const Figure& f : kFigures) res_request_model_group(f.group);
    res_request_motion_set(vs_presenter_motion_set);
    res_wait_all();
    for (const Figure& f : kFigures) {
        SCOPED_TRACE(f.kind);
        EXPECT_EQ(model_group_state(f.group), 4u);
        const model_group_def* g = group_def(f.group);
        ASSERT_NE(g, nullptr);
        for (u32 i = 0; i < g->model_count; ++i)
            EXPECT_TRUE(model_slot_flags(g->model_ids[i]) & model_slot_drawable) << g->model_ids[i];
        for (s32 motion : { vs_motion_idle, vs_motion_turn, vs_motion_point, vs_motion_point_back })
            EXPECT_NE(motion_get_frame(f.kind, motion, s32(motion_data_frames(motion_frame_count(motion)) - 1)), nullptr) << motion;
        figure_->model = {};
        figure_->model.model_type = f.kind;
        figure_->model.motion_id = vs_motion_point;
        model_init(figure_->model, figure_->pos, figure_->parts);
        task_free_block(figure_->model.channels);
        figure_->model.channels = nullptr;
        figure_->model.channel_count = 0;
        g_drawn.clear();
        model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) { g_drawn.insert(id); });
        rr::g.calls.clear();
        matrix_identity();
        model_update_draw(figure_->model, figure_->pos, figure_->parts);
        model_bank_set_draw_watch_for_test(nullptr);
        g_drawn.erase(0);   // kind 86's extra part names none yet
        std::vector<TreeBone> bones;
        tree_bones(g_bone_tree_table[f.kind], -1, bones, 0);
        std::set<u32> expected;
        for (const TreeBone& b : bones)
            if (b.bone > 0) expected.insert(b.model);
        EXPECT_EQ(g_drawn, expected) << "every part drawn";
        EXPECT_GE(rr::count("draw("), vs_presenter_bones - 1) << "and reaches the renderer";
    }
}

// What a match asks for: the opponent's model, group and extra id as the modes name them. The
// roster's come from its table; the clone grades' (F..S) and the characters' are these.
struct Opponent {
    u32 game_mode;
    s32 model, group, extra;
};
std::vector<Opponent> opponents() {
    std::vector<Opponent> out;
    for (const typist_presentation& p : typist_presentations) out.push_back({ 6, p.model, p.model_group, p.extra_id });
    const Opponent grades[] = { { 12, 52, 191, -1 }, { 12, 59, 198, -1 }, { 12, 7, 146, -1 }, { 12, 60, 199, -1 },
                                { 12, 63, 202, -1 }, { 12, 32, 171, 7101 } };
    out.insert(out.end(), std::begin(grades), std::end(grades));
    return out;
}
// The models the substitution adds for a group besides the extra id.
std::vector<u32> group_adds(s32 group) {
    switch (group) {
    case 146: return { 7534 };
    case 171: return { 7116, 4674 };
    case 191: return { 7118 };
    default: return {};
    }
}

// The computer's group request (196 + its index) loads the opponent's group and every model the
// substitution adds; each exists, so none is refused. The opponent's kind finds a tree whose
// models are there, but for kind 32, whose limbs are the survivor's.
TEST_F(VersusFigurePack, TheSubstitutionLoadsEachOpponentsGroupAndModels) {
    for (const Opponent& o : opponents()) {
        for (s32 computer : { 0, 1 }) {
            SCOPED_TRACE(::testing::Message() << "mode " << o.game_mode << " kind " << o.model << " extra " << o.extra
                                              << " computer " << computer);
            res_request_model_unload_all();
            res_wait_all();
            g_game_mode = o.game_mode;
            versus_work w{};
            w.computer = computer;
            vs_opponent_ids_set(w, u32(o.model), u32(o.group), o.extra);
            ASSERT_EQ(g_opponent_ids[1], 196u + u32(computer));
            res_request_model_group(196 + u32(computer));
            res_wait_all();
            EXPECT_EQ(model_group_state(u32(o.group)), 4u);
            std::vector<u32> asked = group_adds(o.group);
            if (o.extra >= 0) asked.push_back(u32(o.extra));
            for (u32 id : asked) EXPECT_TRUE(model_slot_loaded(id)) << "model " << id;
            const bone_tree_node* root = g_bone_tree_table[o.model];
            ASSERT_NE(root, nullptr);
            std::vector<TreeBone> bones;
            tree_bones(root, -1, bones, 0);
            for (const TreeBone& b : bones) {
                if (b.bone == 0) continue;
                if (o.model == survivor_model_type) {
                    EXPECT_EQ(model_group_of(b.model), survivor_group) << "bone " << b.bone;
                } else {
                    EXPECT_TRUE(model_slot_loaded(b.model)) << "bone " << b.bone << " model " << b.model;
                }
            }
        }
    }
}

// Every face's brows read: looking at a brow box from the front, what lies right behind it is
// not of its own colour. The startled brows climb above the hairline, into hair of their colour
// on every one of these heads, unless the plate bares the forehead behind them.
struct FaceBox {
    float lo[3], hi[3];
    float rgb[3];
};
std::vector<FaceBox> face_boxes(const wqcontent::ModelPlan& plan) {
    std::vector<FaceBox> boxes;
    for (const wqcontent::ModelPart& p : plan.parts) {
        FaceBox b{ { 1e9f, 1e9f, 1e9f }, { -1e9f, -1e9f, -1e9f }, { p.colour[1], p.colour[2], p.colour[3] } };
        for (const wqcontent::ModelBlock& k : p.blocks)
            for (const wqcontent::ModelVertex& v : k.vertices) {
                const float xyz[3] = { v.x, v.y, v.z };
                for (int i = 0; i < 3; ++i) b.lo[i] = std::min(b.lo[i], xyz[i]), b.hi[i] = std::max(b.hi[i], xyz[i]);
            }
        boxes.push_back(b);
    }
    return boxes;
}
bool same_colour(const float a[3], const float b[3]) {
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 0.15f;
}
// The boxes of the plate in `brow` colour that have the same colour right behind them (toward
// +z, the back of the head), plate and head together.
u32 hidden_brows(const wqcontent::ModelPlan& head, const wqcontent::ModelPlan& plate, const float brow[3]) {
    std::vector<FaceBox> all = face_boxes(plate);
    const size_t plate_count = all.size();
    for (const FaceBox& b : face_boxes(head)) all.push_back(b);
    u32 hidden = 0;
    for (size_t i = 0; i < plate_count; ++i) {
        const FaceBox& b = all[i];
        if (!same_colour(b.rgb, brow)) continue;
        const float x = 0.5f * (b.lo[0] + b.hi[0]), y = 0.5f * (b.lo[1] + b.hi[1]);
        const FaceBox* behind = nullptr;
        for (size_t j = 0; j < all.size(); ++j) {
            const FaceBox& o = all[j];
            if (j == i || x < o.lo[0] || x > o.hi[0] || y < o.lo[1] || y > o.hi[1] || o.lo[2] < b.lo[2] - 1e-4f) continue;
            if (!behind || o.lo[2] < behind->lo[2]) behind = &o;
        }
        hidden += behind && same_colour(behind->rgb, brow);
    }
    return hidden;
}

TEST(VersusFigureContent, EveryFacesBrowsStandOutFromTheHair) {
    using namespace wqcontent;
    struct Look {
        const char* who;
        std::function<ModelPlan(int)> plate;
        ModelPlan head;
        HumanColour brow;
    };
    std::vector<Look> looks = { { "the VS Boss host", vsHostFace, vsHostHead(0), vsHuman(vsHair) } };
    for (u32 f = 0; f < versus_figure_count; ++f) {
        const VsFigureLook l = kVsFigureLooks[f];
        looks.push_back({ "a versus figure", [l](int e) { return facePersonFace(l.body, e); }, vsFaceHead(l, 0), l.body.hair });
    }
    for (u32 p = 0; p < face_people_count; ++p) {
        const HumanLook l = facePersonLooks[p];
        looks.push_back({ "a face person", [l](int e) { return facePersonFace(l, e); }, facePersonHead(l, 0), l.hair });
    }
    for (const Look& l : looks)
        for (int e = 0; e < 3; ++e) {
            const float brow[3] = { l.brow.r, l.brow.g, l.brow.b };
            EXPECT_EQ(hidden_brows(l.head, l.plate(e), brow), 0u) << l.who << ", expression " << e;
        }
}

} // namespace
