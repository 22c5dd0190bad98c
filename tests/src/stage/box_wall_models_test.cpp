// What a box wall shows: the wooden box, whole and cracked, fits the hull it tumbles on; its 15
// pieces (the break's tree and the debris) share out its shell; the break a box on the ground
// plays with the pack's tree motion runs its frames, ends, and leaves the pieces lying flat.
#include "prop_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "../../../tools/content/box_wall_model_pack.h"
#include "../../../tools/content/prop_tree_pack.h"
#include "box_wall.h"
#include "debris.h"
#include "model_tree.h"
#include "model_tree_table.h"
#include "motion_bank.h"
#include "prop_anim_once.h"

namespace {

// The models come straight from the content pack as plans, and their vertices are measured and
// compared with the numbers the game code uses. The break is tested one step further on: the
// fixture puts the pack's tree motion into the global motion slot, model_tree_draw or a real box
// plays it, and the recorded draws are matched back to the debris pieces. Both break tests also
// change the global frame count of that motion and put it back at the end.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using wqcontent::ModelPlan;

// Starts inside out, so the first vertex sets both ends. An extent without vertices stays inside
// out.
struct Extent {
    float lo[3] = { 1e9f, 1e9f, 1e9f }, hi[3] = { -1e9f, -1e9f, -1e9f };
};

// Takes the vertices as they are stored, over all parts and blocks, without any placement matrix.
Extent extent(const ModelPlan& plan) {
    Extent e;
    for (const auto& part : plan.parts)
        for (const auto& block : part.blocks)
            for (const auto& v : block.vertices) {
                const float q[3] = { v.x, v.y, v.z };
                for (int k = 0; k < 3; ++k) e.lo[k] = std::min(e.lo[k], q[k]), e.hi[k] = std::max(e.hi[k], q[k]);
            }
    return e;
}

// Looks at colour components 1 and 2 only, so a part whose component 0 is strong still counts as
// dark.
bool dark(const wqcontent::ModelPart& part) { return part.colour[1] < 0.15f && part.colour[2] < 0.15f; }

TEST(BoxWallModels, TheBoxFillsTheHullItTumblesOnWholeOrCracked) {
    // The hull's corners: a cube of 7.54 on its bottom's middle.
    f32 hull_lo[3] = { 0, 0, 0 }, hull_hi[3] = { 0, 0, 0 };
    // Starting from zero is right because the origin lies on the hull, in the middle of its
    // bottom. The points are in thousandths: the width of 7.54 reaches 3.77 to each side, stored
    // as about 3770.
    for (const auto& p : g_prop_fixed_hull)
        for (int k = 0; k < 3; ++k) hull_lo[k] = std::min(hull_lo[k], p[k] / 1000.0f), hull_hi[k] = std::max(hull_hi[k], p[k] / 1000.0f);
    // Both models have to fit the same hull, so that cracking the box does not change how it meets
    // the ground.
    for (bool cracked : { false, true }) {
        SCOPED_TRACE(cracked);
        const Extent e = extent(wqcontent::wallBoxModel(cracked));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(e.lo[k], hull_lo[k], 0.15f) << k;
            EXPECT_NEAR(e.hi[k], hull_hi[k], 0.15f) << k;
        }
    }
}

TEST(BoxWallModels, OnlyTheCrackedBoxIsSplitAndOnEverySide) {
    const ModelPlan whole = wqcontent::wallBoxModel(false), cracked = wqcontent::wallBoxModel(true);
    // This is what gives the next check its meaning: a dark part can then only belong to the
    // cracks.
    for (const auto& part : whole.parts) EXPECT_FALSE(dark(part));
    // A dark part standing out of each side face and one on the lid.
    bool side[4] = {}, lid = false;
    const float h = wqcontent::kWallBoxHalf;
    for (const auto& part : cracked.parts) {
        if (!dark(part)) continue;
        // Each dark part is measured in a plan of its own, because the extent of the whole model
        // could not tell which face it stands out of.
        ModelPlan one;
        one.parts.push_back(part);
        const Extent e = extent(one);
        // The crack must reach at least 0.05 past the face. One lying level with it does not
        // count.
        if (e.hi[0] > h + 0.05f) side[0] = true;
        if (e.lo[0] < -h - 0.05f) side[1] = true;
        if (e.hi[2] > h + 0.05f) side[2] = true;
        if (e.lo[2] < -h - 0.05f) side[3] = true;
        if (e.hi[1] > wqcontent::kWallBoxTop + 0.05f) lid = true;
    }
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(side[s]) << s;
    EXPECT_TRUE(lid);
}

TEST(BoxWallModels, TheFifteenPiecesShareOutTheBoxsShell) {
    std::map<int, u32> cells_of_face;
    // The sum over all pieces has to be 6 x 36 = 216. The counts by face below also notice a cell
    // that went to a piece of another face.
    u32 total = 0;
    for (u32 i = 0; i < debris_piece_count; ++i) {
        const u32 n = u32(wqcontent::boxPieceCells(i).size());
        EXPECT_GT(n, 0u) << "piece " << i << " has a part of the shell";
        total += n;
    }
    // Six faces of 6 x 6 cells, each cell in exactly one piece.
    EXPECT_EQ(total, 6u * 36u);
    for (int face = 0; face < 6; ++face) {
        u32 n = 0;
        // A piece belongs to a single face, so the cells of a face are the sum over its pieces.
        for (u32 i = 0; i < debris_piece_count; ++i)
            if (wqcontent::boxPieceFace(i) == face) n += u32(wqcontent::boxPieceCells(i).size());
        EXPECT_EQ(n, 36u) << face;
    }
}

// A wall with the pack's tree motions in the bank.
class BoxWallBreak : public prop_test::Props {
protected:
    // Kept as words so that the offsets at its start can be read in place. The motion slot points
    // into this buffer, so it has to live as long as the slot is in use.
    std::vector<u32> file;
    motion_slot saved{};
    void SetUp() override {
        Props::SetUp();
        box_wall_slots_clear();
        const std::vector<u8> bytes = wqcontent::propTreeMotionSetItem().data;
        // Rounded up to whole words: 10 bytes would need 3. The rest of the last word stays zero.
        file.assign((bytes.size() + 3) / 4, 0);
        std::memcpy(file.data(), bytes.data(), bytes.size());
        // Checked before any offset is read, since the lines below rely on the set's layout.
        ASSERT_EQ(motion_set_check(prop_tree_motion_set, file.data(), u32(bytes.size())), motion_set_ok);
        // The ids stand in the same order as the offsets at the start of the file, so the position
        // of an id is also the index of its offset.
        const std::vector<u16> ids = wqcontent::motionSetList(prop_tree_motion_set);
        const auto at = std::find(ids.begin(), ids.end(), model_tree_motion_barrel);
        ASSERT_NE(at, ids.end());
        const u32 i = u32(at - ids.begin());
        // A motion reaches to the start of the next one, and the last one to the end of the file.
        // The byte size is used there, not the rounded size of the buffer.
        const u32 start = file[i], end = i + 1 < ids.size() ? file[i + 1] : u32(bytes.size());
        saved = g_motion_slots[model_tree_motion_barrel];
        g_motion_slots[model_tree_motion_barrel] = motion_slot{ reinterpret_cast<const u8*>(file.data()) + start, end - start, 2 };
    }
    void TearDown() override {
        // Put back while the buffer still exists, so the global slot is not left pointing into
        // freed memory for later tests.
        g_motion_slots[model_tree_motion_barrel] = saved;
        Props::TearDown();
    }
};

TEST_F(BoxWallBreak, TheBreakStartsAsTheBoxAndEndsWithEveryPieceLyingOnTheGround) {
    model_tree_anim a{};
    a.tree = 0;
    a.motion = model_tree_motion_barrel;
    // The frame count is global like the slot, but the fixture does not save it, so the test does
    // so itself.
    const s16 saved_frames = g_motion_frame_counts[model_tree_motion_barrel];
    g_motion_frame_counts[model_tree_motion_barrel] = model_tree_barrel_frames;
    // Only the two ends of the break are looked at: the pieces must form the whole box at the
    // start and lie flat at the end.
    for (s32 frame : { 0, prop_anim_once_last_frame }) {
        SCOPED_TRACE(frame);
        a.frame = frame;
        stage_test::g_draws.clear();
        // With the identity as the current matrix, the recorded matrices place the pieces in the
        // box's own space, where the ground is at height 0.
        matrix_identity();
        model_tree_draw(&a);
        ASSERT_EQ(stage_test::g_draws.size(), debris_piece_count);
        float lo[3] = { 1e9f, 1e9f, 1e9f }, hi[3] = { -1e9f, -1e9f, -1e9f };
        for (const stage_test::draw& d : stage_test::g_draws) {
            // The count serves as "not found", and the check after the search stops on a model
            // that belongs to no piece.
            u32 piece = debris_piece_count;
            for (u32 i = 0; i < debris_piece_count; ++i)
                if (g_debris_pieces[i].model_a == d.model) piece = i;
            ASSERT_LT(piece, debris_piece_count) << d.model;
            float plo = 1e9f, phi = -1e9f;
            for (const auto& part : wqcontent::boxPieceModel(piece, 0).parts)
                for (const auto& block : part.blocks)
                    for (const auto& v : block.vertices) {
                        float w[3];
                        for (int k = 0; k < 3; ++k) {
                            // Vertices are multiplied as rows, so elements 12 to 14 of the matrix
                            // are the translation.
                            w[k] = v.x * d.matrix[k] + v.y * d.matrix[4 + k] + v.z * d.matrix[8 + k] + d.matrix[12 + k];
                            lo[k] = std::min(lo[k], w[k]), hi[k] = std::max(hi[k], w[k]);
                        }
                        // These are the heights of one piece, while lo and hi gather all pieces
                        // together.
                        plo = std::min(plo, w[1]), phi = std::max(phi, w[1]);
                    }
            if (frame > 0) {
                // A little sinking, up to 0.05, is allowed. The highest point must stay below 0.5,
                // so a piece standing on its edge would fail.
                EXPECT_GT(plo, -0.05f) << "piece " << piece << " above the ground";
                EXPECT_LT(phi, 0.5f) << "piece " << piece << " lying flat";
            }
        }
        // At frame 0 the pieces together must measure the same as the box: from 0 to kBoxTop in
        // height, and kBoxHalf to both sides of the middle otherwise.
        if (frame == 0)
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(lo[k], k == 1 ? 0.0f : -wqcontent::kBoxHalf, 0.01f) << "the whole box " << k;
                EXPECT_NEAR(hi[k], k == 1 ? wqcontent::kBoxTop : wqcontent::kBoxHalf, 0.01f) << k;
            }
    }
    g_motion_frame_counts[model_tree_motion_barrel] = saved_frames;
}

TEST_F(BoxWallBreak, ABoxBrokenOnTheGroundPlaysItsBreakEveryFrameAndEnds) {
  const s16 saved_frames = g_motion_frame_counts[model_tree_motion_barrel];
  static_assert(model_tree_barrel_frames > prop_anim_once_last_frame + 1, "the pack's break is long enough");
  // Also with a motion shorter than the run, which the draw starts over.
  for (s16 count : { model_tree_barrel_frames, s16(40) }) {
    SCOPED_TRACE(count);
    g_motion_frame_counts[model_tree_motion_barrel] = count;
    // The box of the previous round must not be found in its slot when the next wall is placed.
    box_wall_slots_clear();
    // The first value is the section limit and the second the set, so this is set 1 with a limit
    // of 5.
    actor* s = make_actor(5, 1);
    prop_create_box_wall(s);
    prop_record* b = box_wall_slot(1, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(model_tree_ready(&b->anim));
    // The first shot cracks the box and the second breaks it, which hands its task over to
    // prop_anim_once_run.
    for (u32 shot = 0; shot < 2; ++shot) {
        b->head.flags |= prop_flag_hit | prop_flag_hit_player0;
        frame();
    }
    ASSERT_EQ(prop_task(b)->update, prop_anim_once_run);
    // One model of the tree is enough to tell that the break was drawn in a frame.
    const u32 first = model_tree_channel_model(0, 1);
    u32 frames = 0;
    // The limit of 200 keeps a break that never ends from hanging the test. It would then show as
    // a wrong number of frames.
    for (; frames < 200; ++frames) {
        stage_test::g_draws.clear();
        frame();
        bool alive = false;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (prop_of(t) == b && t->alive) alive = true;
        // Leaves before the draw check and before the counter goes up, so the frame in which the
        // box ends is neither expected to draw nor counted.
        if (!alive) break;
        EXPECT_FALSE(draws_of(first).empty()) << "the tree drawn in frame " << frames + 1;
    }
    // With a motion of 40 frames the picture starts over, yet the run still lasts 72, because its
    // length comes from prop_anim_once_last_frame.
    EXPECT_EQ(frames, u32(prop_anim_once_last_frame)) << "72 frames whatever the motion's length";
  }
  g_motion_frame_counts[model_tree_motion_barrel] = saved_frames;
}

} // namespace
