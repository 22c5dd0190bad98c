// Model trees: frames wrapped and stored back, even frames showing a key and odd frames the
// midpoint of two (the short way round, or as a true orientation blend for mode 2's wide
// turns), channel-0 nodes passing their place on, capture and override, key reads bounded
// by the motion's bytes, and the tree motion kind checked when its set loads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "../../../tools/content/motion_set_writer.h"
#include "matrix_transforms.h"
#include "model_tree.h"
#include "model_tree_table.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "stage_draw_recorder.h"

namespace {

// Checks the model tree code against small hand-made trees and motions. The fixture puts a tree
// into slot kTree and a motion written in memory into slot kMotion, runs a draw or key read on a
// model_tree_anim record, and compares the recorded draws with matrices built here from the same
// poses. Poses reach the code only through write_motion, so a test that changes overrides must
// write the motion again before it draws. Two tests without the fixture walk the real tree table
// and spoil a whole motion set to see which error its check gives.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using stage_test::drawn;
using stage_test::StageFrame;

// The highest tree number that works: the tests below expect 30 to be refused.
constexpr s32 kTree = 29;          // replaced by the test's own trees
constexpr s32 kMotion = 1115;      // a motion id no table lists
constexpr s32 kFrames = 20;        // frames 0..19 shown, 10 keys and a closing one

// A tree: the root's children are channel 1 (model 901, carrying channel 3, model 903) and
// channel 2 (model 902).
const model_tree_node n3 = { 903, 3, 0, nullptr };
// A node is written as model, channel, child count, children. Leaves are declared before their
// parents because each parent holds pointers to its children.
const model_tree_node* const n1_children[] = { &n3 };
const model_tree_node n1 = { 901, 1, 1, n1_children };
const model_tree_node n2 = { 902, 2, 0, nullptr };
const model_tree_node* const root_children[] = { &n1, &n2 };
// The root has channel 0, so it takes no pose from the motion. Three channels hang under it, which
// is why the definition says 4 and the motion is written with 3.
const model_tree_node root = { 0, 0, 2, root_children };

// A tree whose one child has no channel: its own child (channel 1) hangs from the root's place.
const model_tree_node bare_child = { 905, 1, 0, nullptr };
const model_tree_node* const bare_children[] = { &bare_child };
// Has a model number, 904, as well as channel 0, so a draw of 904 would show that the channel rule
// was missed.
const model_tree_node bare = { 904, 0, 1, bare_children };
const model_tree_node* const bare_root_children[] = { &bare };
const model_tree_node bare_root = { 0, 0, 1, bare_root_children };

// Angles are held in X, Y, Z order with 65536 to the full turn, so an s16 wraps exactly once
// round.
struct pose {
    f32 p[3];
    s16 a[3];
};

// Key k of channel c: position (k, 10 c, -k) and angles (100 k, 200 c, 300 k).
pose default_pose(u32 k, u32 c) {
    // Key 3 of channel 2 gives (3, 20, -3) and (300, 400, 900). Position x and z tell the key and
    // y tells the channel, so a read from the wrong key or channel changes the matrix.
    return { { f32(k), f32(10 * c), -f32(k) }, { s16(100 * k), s16(200 * c), s16(300 * k) } };
}

class ModelTree : public ::testing::Test {
public:
    // The members below back the global tables while a test runs: the motion slot points into
    // bytes, and the tree is registered by the address of def.
    StageFrame stage;
    model_tree_def def{ &root, 4, 1 };
    std::vector<u32> bytes;      // the motion, 4-byte aligned
    // The motion's true length in bytes, without the padding that fills the last word of bytes.
    u32 size = 0;
    motion_slot saved_slot{};
    s16 saved_count = 0;
    // Poses that replace the default, by (key, channel). They are looked up only while
    // write_motion runs; setting one later has no effect on a motion already written.
    std::map<std::pair<u32, u32>, pose> overrides;

    void SetUp() override {
        // Saved before write_motion overwrites both entries, so that TearDown can put them back.
        saved_slot = g_motion_slots[kMotion];
        saved_count = g_motion_frame_counts[kMotion];
        use(def);
        write_motion(3, kFrames / 2 + 1);
    }
    void TearDown() override {
        // The slot must stop pointing into bytes before the fixture and its vector are destroyed.
        g_motion_slots[kMotion] = saved_slot;
        g_motion_frame_counts[kMotion] = saved_count;
        model_tree_define_for_test(kTree, nullptr);
    }
    void use(const model_tree_def& d) {
        // Copied into the member first, so the address registered stays good for the whole test
        // even when the caller passes a temporary.
        def = d;
        model_tree_define_for_test(kTree, &def);
    }
    pose key_pose(u32 k, u32 c) const {
        const auto o = overrides.find({ k, c });
        return o != overrides.end() ? o->second : default_pose(k, c);
    }
    // Writes one motion and makes it the loaded one. The frame count stays kFrames whatever the
    // number of keys: the halving modes need kFrames / 2 + 1 = 11 keys, while mode 0 needs one per
    // frame, 20.
    void write_motion(u32 channels, u32 keys, u8 kind = motion_kind_tree) {
        wqcontent::MotionPlan plan;
        plan.kind = kind;
        plan.bones = channels;
        for (u32 k = 0; k < keys; ++k) {
            wqcontent::MotionTreeKey key;
            // Channels start at 1 because channel 0 has no data, so channel c sits at index c - 1
            // of each key.
            for (u32 c = 1; c <= channels; ++c) {
                const pose p = key_pose(k, c);
                key.positions.push_back({ p.p[0], p.p[1], p.p[2] });
                key.angles.push_back({ p.a[0], p.a[1], p.a[2] });
            }
            plan.keys.push_back(key);
        }
        const std::vector<u8> b = wqcontent::writeMotion(plan);
        // Rounds up to whole words: 50 bytes would take (50 + 3) / 4 = 13. The slot is still given
        // the unpadded size, so key reads are bounded by the real end of the motion.
        bytes.assign((b.size() + 3) / 4, 0);
        std::memcpy(bytes.data(), b.data(), b.size());
        size = u32(b.size());
        // Set again on every write, since assign may have moved the vector's storage. State 2 is
        // the loaded state; the test of refused motions sets 1 for one that is not.
        g_motion_slots[kMotion] = motion_slot{ reinterpret_cast<const u8*>(bytes.data()), size, 2 };
        g_motion_frame_counts[kMotion] = kFrames;
    }
    model_tree_anim record(s32 frame, s32 previous = 0) const {
        model_tree_anim a{};
        a.tree = kTree;
        a.motion = kMotion;
        a.frame = frame;
        a.previous_frame = previous;
        return a;
    }
    // The draws of one call made from an identity top.
    template <class F>
    std::vector<drawn> draws(F&& call) {
        // The recorder appends to one global list, so it is emptied before each call. Starting
        // from the identity makes each recorded matrix the tree's own placement and nothing else.
        stage_test::g_drawn.clear();
        matrix_identity();
        const u32 depth = matrix_depth();
        call();
        EXPECT_EQ(matrix_depth(), depth) << "the stack is left as it was";
        // Returned as a copy, so a later call that clears the global list leaves earlier results
        // intact.
        return stage_test::g_drawn;
    }
};

// The matrix of translate(p) then rotate Z, Y, X on an identity, then `then` applied after.
std::vector<f32> placed(const f32 p[3], s32 ax, s32 ay, s32 az) {
    // Works on a pushed matrix that is reset at once, so the result does not depend on the
    // caller's top and the caller's top is not changed.
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(p[0], p[1], p[2]);
    matrix_rotate_z(az);
    matrix_rotate_y(ay);
    matrix_rotate_x(ax);
    std::vector<f32> m(16);
    matrix_get(m.data());
    matrix_pop(1);
    return m;
}

void expect_matrix(const f32* got, const std::vector<f32>& want, const char* what) {
    // Uses EXPECT, so every element that differs is reported and not just the first.
    for (u32 i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " element " << i;
}

// Gives the first draw of the model, or null when it was not drawn. The pointer is into d, so with
// a temporary list it is good only until the end of that statement.
const drawn* find(const std::vector<drawn>& d, u32 model) {
    for (const drawn& x : d)
        if (x.model == model) return &x;
    return nullptr;
}

TEST_F(ModelTree, FramesWrapIntoTheMotionAndAreStoredBack) {
    // Out-of-range frames are clamped to an end, not taken modulo the count: -40 goes to 18 just
    // as -1 does, and 27 goes to 0 and not 7. Frame 19 also goes to 0, so a whole-tree draw stores
    // only 0 to 18.
    const struct {
        s32 frame, stored;
    } cases[] = {
        { -1, kFrames - 2 }, { -40, kFrames - 2 }, { kFrames - 1, 0 }, { kFrames + 7, 0 }, { 5, 5 }, { 0, 0 },
    };
    for (const auto& c : cases) {
        // The previous frame starts at 3, a value no case stores, so the check below proves that
        // the draw wrote it.
        model_tree_anim a = record(c.frame, 3);
        draws([&] { model_tree_draw(&a); });
        EXPECT_EQ(a.frame, c.stored) << c.frame;
        EXPECT_EQ(a.previous_frame, c.stored) << c.frame;
    }
}

TEST_F(ModelTree, EvenFramesShowAKeyAndOddFramesTheMidpoint) {
    model_tree_anim six = record(6);
    const auto d6 = draws([&] { model_tree_draw(&six); });
    ASSERT_EQ(d6.size(), 3u);
    EXPECT_EQ(d6[0].model, 901u);   // children in order, depth first
    EXPECT_EQ(d6[1].model, 903u);
    EXPECT_EQ(d6[2].model, 902u);
    // Frame 6 shows key 6 / 2 = 3.
    const pose k3 = default_pose(3, 2);
    expect_matrix(find(d6, 902)->m, placed(k3.p, k3.a[0], k3.a[1], k3.a[2]), "frame 6, key 3");

    model_tree_anim seven = record(7);
    const auto d7 = draws([&] { model_tree_draw(&seven); });
    // Between keys 3 and 4 of channel 2, x is (3 + 4) / 2 = 3.5 and z is its negative. The angles
    // are (300 + 400) / 2 = 350, 400 in both keys, and (900 + 1200) / 2 = 1050.
    const f32 mid[3] = { 3.5f, 20.0f, -3.5f };
    expect_matrix(find(d7, 902)->m, placed(mid, 350, 400, 1050), "frame 7, halfway from key 3 to 4");
    // A child's place is its parent's times its own.
    const f32 mid1[3] = { 3.5f, 10.0f, -3.5f }, mid3[3] = { 3.5f, 30.0f, -3.5f };
    matrix_push(nullptr);
    // The parent is set first and the child multiplied onto it; the other order would turn the
    // parent's offset by the child's angles.
    matrix_set(placed(mid1, 350, 200, 1050).data());
    matrix_multiply(placed(mid3, 350, 600, 1050).data());
    std::vector<f32> child(16);
    matrix_get(child.data());
    matrix_pop(1);
    expect_matrix(find(d7, 903)->m, child, "channel 3 under channel 1");
}

TEST_F(ModelTree, HalfwayAnglesTakeTheShortWayRound) {
    // The difference is taken as an s16, halved and added to the first angle. From -536 (65000) to
    // 500 it is 1036, so -536 + 518 = -18. From -30000 to 30000 it is 60000, which wraps to -5536,
    // so -30000 - 2768 = -32768.
    const struct {
        s16 a, b, half;
    } cases[] = {
        { s16(65000 - 65536), 500, -18 },       // across the wrap: 65000 to 500 passes 0
        { 500, s16(65000 - 65536), -18 },
        { -30000, 30000, -32768 },              // the short way is across the half turn
        { 0, 1001, 500 },                       // truncated toward zero
        { 0, -1001, -500 },
    };
    for (const auto& c : cases) {
        overrides.clear();
        // Frame 7 lies between keys 3 and 4, so only those two are replaced. Both positions are
        // zero to leave the X angle as the only thing that shows.
        overrides[{ 3, 2 }] = { { 0, 0, 0 }, { c.a, 0, 0 } };
        overrides[{ 4, 2 }] = { { 0, 0, 0 }, { c.b, 0, 0 } };
        write_motion(3, kFrames / 2 + 1);
        model_tree_anim a = record(7);
        const auto d = draws([&] { model_tree_draw(&a); });
        const f32 zero[3] = { 0, 0, 0 };
        expect_matrix(find(d, 902)->m, placed(zero, c.half, 0, 0), "halfway angle");
    }
}

TEST_F(ModelTree, ModeTwoBlendsWideTurnsAsOrientations) {
    use({ &root, 4, 2 });
    const s16 from[3] = { 1000, -2000, 3000 }, wide[3] = { 20000, 16000, -12000 }, narrow[3] = { 20000, 16000, 3000 };
    // Builds both orientations in the Z, Y, X order that placed uses, then blends them halfway.
    // The blend leaves its result on top of the matrix stack, where matrix_get reads it.
    auto blended = [&](const s16* a, const s16* b) {
        matrix_push(nullptr);
        f32 ma[16], mb[16];
        matrix_identity();
        matrix_rotate_z(a[2]), matrix_rotate_y(a[1]), matrix_rotate_x(a[0]);
        matrix_get(ma);
        matrix_identity();
        matrix_rotate_z(b[2]), matrix_rotate_y(b[1]), matrix_rotate_x(b[0]);
        matrix_get(mb);
        math_blend_rotation(ma, mb, 0.5f);
        std::vector<f32> m(16);
        matrix_get(m.data());
        matrix_pop(1);
        return m;
    };
    const f32 zero[3] = { 0, 0, 0 };
    const struct {
        const s16* to;
        s32 frame;
        bool blend;
    } cases[] = {
        { wide, 7, true },      // every axis turns more than 12288
        { narrow, 7, false },   // z turns 0: per axis
        { wide, 1, false },     // frame 1 is not above 1
    };
    for (const auto& c : cases) {
        // The keys either side of the frame: 3 and 4 for frame 7, 0 and 1 for frame 1.
        const u32 k = u32(c.frame / 2);
        overrides.clear();
        overrides[{ k, 2 }] = { { 0, 0, 0 }, { from[0], from[1], from[2] } };
        overrides[{ k + 1, 2 }] = { { 0, 0, 0 }, { c.to[0], c.to[1], c.to[2] } };
        write_motion(3, kFrames / 2 + 1);
        model_tree_anim a = record(c.frame);
        const auto d = draws([&] { model_tree_draw(&a); });
        // Plain averages are enough here because no axis turns by more than half a turn, so
        // nothing wraps. For the wide turn they are 10500, 7000 and -4500.
        const std::vector<f32> want = c.blend ? blended(from, c.to)
                                              : placed(zero, (from[0] + c.to[0]) / 2, (from[1] + c.to[1]) / 2, (from[2] + c.to[2]) / 2);
        expect_matrix(find(d, 902)->m, want, c.blend ? "blended" : "per axis");
    }
    // The two differ for the wide turn, so the blend is not the per-axis rule in disguise.
    const std::vector<f32> per_axis = placed(zero, (from[0] + wide[0]) / 2, (from[1] + wide[1]) / 2, (from[2] + wide[2]) / 2);
    const std::vector<f32> blend = blended(from, wide);
    f32 gap = 0;
    for (u32 i = 0; i < 16; ++i) gap += std::fabs(per_axis[i] - blend[i]);
    // Far above what the tolerance of expect_matrix could hide, which is at most 16 x 0.0001 =
    // 0.0016 over the whole matrix.
    EXPECT_GT(gap, 0.05f);
}

TEST_F(ModelTree, ModeZeroShowsAKeyAFrameAndTheLastOddFrameClosesOnKeyZero) {
    use({ &root, 4, 0 });
    // Mode 0 does not halve the frame, so the motion needs all 20 keys and frame 7 reads key 7.
    write_motion(3, kFrames);
    model_tree_anim a = record(7);
    const pose k7 = default_pose(7, 2);
    expect_matrix(find(draws([&] { model_tree_draw(&a); }), 902)->m, placed(k7.p, k7.a[0], k7.a[1], k7.a[2]), "mode 0, key 7");

    // A prop drawing node by node reaches the last frame: going forwards it blends into key 0,
    // standing or going back into the key after its own.
    use({ &root, 4, 1 });
    write_motion(3, kFrames / 2 + 1);
    const pose k9 = default_pose(9, 2), k0 = default_pose(0, 2), k10 = default_pose(10, 2);
    // Coming from 17 the motion runs forwards, so key 9 blends with key 0 and x is (9 + 0) / 2 =
    // 4.5. With 19 as the previous frame it blends with the closing key 10 and x is 9.5.
    for (const auto& [previous, next] : { std::pair{ 17, k0 }, std::pair{ 19, k10 } }) {
        model_tree_anim last = record(kFrames - 1, previous);
        // The node is placed directly because model_tree_draw would wrap frame 19 to 0 first. The
        // model_draw call is there to make the recorder take the resulting matrix.
        const auto d = draws([&] { model_tree_node_transform(&last, &n2); model_draw(902); });
        const f32 mid[3] = { (k9.p[0] + next.p[0]) / 2, (k9.p[1] + next.p[1]) / 2, (k9.p[2] + next.p[2]) / 2 };
        // Elements 12 and 14 are the translation's x and z. The y is 20 in every key of channel 2,
        // so it could not tell the two cases apart.
        EXPECT_NEAR(d.at(0).m[12], mid[0], 1e-4f) << previous;
        EXPECT_NEAR(d.at(0).m[14], mid[2], 1e-4f) << previous;
    }
}

TEST_F(ModelTree, AChannelZeroNodeIsNeitherDrawnNorMovedButItsChildrenAre) {
    // The count is 2 though the tree has three nodes: it covers channels 0 and 1, and must be one
    // more than the channels in the motion.
    use({ &bare_root, 2, 1 });
    write_motion(1, kFrames / 2 + 1);
    model_tree_anim a = record(4);
    const auto d = draws([&] { model_tree_draw(&a); });
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].model, 905u);
    const pose k2 = default_pose(2, 1);
    expect_matrix(d[0].m, placed(k2.p, k2.a[0], k2.a[1], k2.a[2]), "the child from the root's place");
}

TEST_F(ModelTree, CaptureStoresTheChosenNodeAndOverrideReplacesEveryModel) {
    model_tree_anim a = record(6);
    // A marker value, so that any write to the captured matrix would show when no node matches.
    for (f32& v : a.captured) v = 42.0f;
    draws([&] { model_tree_draw_capture(&a, 9, -1); });
    for (f32 v : a.captured) EXPECT_EQ(v, 42.0f) << "no node has channel 9";

    const auto d = draws([&] { model_tree_draw_capture(&a, 3, -1); });
    expect_matrix(a.captured, std::vector<f32>(find(d, 903)->m, find(d, 903)->m + 16), "channel 3 captured");

    // 0 draws nothing, any negative number keeps each node's own model, and a positive one
    // replaces them all.
    const struct {
        s32 override_model;
        std::vector<u32> models;
    } cases[] = {
        { 0, {} }, { -1, { 901, 903, 902 } }, { -7, { 901, 903, 902 } }, { 77, { 77, 77, 77 } },
    };
    for (const auto& c : cases) {
        std::vector<u32> got;
        for (const drawn& x : draws([&] { model_tree_draw_override(&a, c.override_model); })) got.push_back(x.model);
        EXPECT_EQ(got, c.models) << c.override_model;
    }
    std::vector<std::string> calls;
    for (const drawn& x : draws([&] { model_tree_draw_alt_lights(&a); })) calls.push_back(x.call);
    ASSERT_EQ(calls.size(), 3u);
    // The recorded call text for the same model must differ between the two draws.
    EXPECT_NE(calls[0], find(draws([&] { model_tree_draw(&a); }), 901)->call) << "the other light pair";
}

TEST_F(ModelTree, KeysAreReadOnlyInsideTheMotion) {
    model_tree_anim a = record(0);
    const u32 keys = kFrames / 2 + 1;
    ASSERT_NE(model_tree_key_positions(&a, 0), nullptr);
    const f32* last = model_tree_key_positions(&a, s32(keys - 1));
    ASSERT_NE(last, nullptr);
    // Positions are packed three to a channel from channel 1, so index 3 is channel 2's x. In key
    // 10 that is 10, and the angle at the same index is 100 x 10 = 1000.
    EXPECT_EQ(last[3], f32(keys - 1));   // channel 2's x
    EXPECT_EQ(model_tree_key_angles(&a, s32(keys - 1))[3], s16(100 * (keys - 1)));
    EXPECT_EQ(model_tree_key_positions(&a, s32(keys)), nullptr);
    EXPECT_EQ(model_tree_key_angles(&a, s32(keys)), nullptr);
    EXPECT_EQ(model_tree_key_positions(&a, -1), nullptr);

    // A header that claims more keys than the bytes hold.
    g_motion_slots[kMotion].size = size - 4;
    // The four bytes cut off belong to the last key, so its angles no longer fit while the key
    // before it is still whole.
    EXPECT_EQ(model_tree_key_angles(&a, s32(keys - 1)), nullptr);
    EXPECT_NE(model_tree_key_angles(&a, s32(keys - 2)), nullptr);
    g_motion_slots[kMotion].size = size;

    // Not drawn: a motion of other channels, another kind, one not loaded, a tree out of range.
    const struct {
        const char* what;
        // Plain function pointers, so the lambdas capture nothing and get the fixture and the
        // record as arguments.
        void (*spoil)(ModelTree&, model_tree_anim&);
    } cases[] = {
        { "other channels", [](ModelTree& t, model_tree_anim&) { t.write_motion(4, kFrames / 2 + 1); } },
        { "frame kind", [](ModelTree& t, model_tree_anim&) { t.write_motion(3, kFrames / 2 + 1, motion_kind_frames); } },
        { "not loaded", [](ModelTree&, model_tree_anim&) { g_motion_slots[kMotion].state = 1; } },
        { "tree 30", [](ModelTree&, model_tree_anim& r) { r.tree = 30; } },
        { "motion -1", [](ModelTree&, model_tree_anim& r) { r.motion = -1; } },
    };
    for (const auto& c : cases) {
        // Written afresh for each case, because the one before may have left a spoiled motion or
        // slot state behind.
        write_motion(3, kFrames / 2 + 1);
        model_tree_anim r = record(2);
        c.spoil(*this, r);
        EXPECT_FALSE(model_tree_ready(&r)) << c.what;
        EXPECT_EQ(model_tree_key_positions(&r, 0), nullptr) << c.what;
        EXPECT_TRUE(draws([&] { model_tree_draw(&r); }).empty()) << c.what;
    }
}

TEST(ModelTreeTable, EveryTreeHasItsNodesChannelsAndModels) {
    for (s32 t = 0; t < s32(model_tree_count); ++t) {
        const model_tree_def* def = model_tree_get(t);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->node_count, model_tree_shapes[t].node_count);
        // Walk: every channel 1..n-1 once, drawing the table's model.
        std::vector<int> seen(u32(def->node_count), 0);
        // Starts at 1 for the root, which is never counted as a child.
        u32 nodes = 1, models = 0;
        // Nodes still to visit, taken from the back. The order does not matter, since only totals
        // and per-channel counts are compared.
        std::vector<const model_tree_node*> open{ def->root };
        while (!open.empty()) {
            const model_tree_node* n = open.back();
            open.pop_back();
            for (s16 i = 0; i < n->child_count; ++i) {
                const model_tree_node* c = n->children[i];
                ++nodes;
                // ASSERT and not EXPECT, because the channel indexes seen just below. It also
                // means that no real tree has a channel-0 node under its root.
                ASSERT_GT(c->channel, 0) << t;
                ASSERT_LT(c->channel, def->node_count) << t;
                ++seen[u32(c->channel)];
                EXPECT_EQ(u32(c->model), model_tree_channel_model(t, c->channel)) << t;
                if (c->model) ++models;
                open.push_back(c);
            }
        }
        EXPECT_EQ(nodes, u32(def->node_count)) << t;
        for (s32 c = 1; c < def->node_count; ++c) EXPECT_EQ(seen[u32(c)], 1) << t << " channel " << c;
        // Attachment points are nodes with model 0, and a nested tree has two more of them. Taking
        // them and the root from the node count leaves the nodes that draw something.
        const u32 attachments = model_tree_shapes[t].attachments + (model_tree_shapes[t].nested ? 2u : 0u);
        EXPECT_EQ(models, u32(def->node_count) - 1 - attachments) << t;
    }
    EXPECT_EQ(model_tree_get(-1), nullptr);
    EXPECT_EQ(model_tree_get(30), nullptr);
    // Tree 0's attachment points hang under channels 14 and 16.
    const model_tree_node* c14 = nullptr;
    // Looks only among the root's direct children, so channel 14 must hang straight from the root.
    for (s16 i = 0; i < model_tree_get(0)->root->child_count; ++i)
        if (model_tree_get(0)->root->children[i]->channel == 14) c14 = model_tree_get(0)->root->children[i];
    ASSERT_NE(c14, nullptr);
    ASSERT_EQ(c14->child_count, 1);
    EXPECT_EQ(c14->children[0]->channel, 15);
    EXPECT_EQ(c14->children[0]->model, 0);
}

// The tree kind in a set file: the props' set written as the data pack writes it, then spoiled.
TEST(TreeMotionSet, ShortOrEmptyTreeMotionsAreRefused) {
    auto set_of = [](u32 channels) {
        std::map<u16, std::vector<u8>> motions;
        for (u16 id : wqcontent::motionSetList(prop_tree_motion_set)) {
            wqcontent::MotionPlan plan;
            plan.kind = motion_kind_tree;
            plan.bones = channels;
            // Only the number of keys is set, worked out from the frame count the table lists for
            // that motion. The poses are left at their defaults.
            plan.keys.resize(motion_data_frames(wqcontent::motionTableFrameCount(id)));
            motions[id] = wqcontent::writeMotion(plan);
        }
        return wqcontent::motionSetItem(prop_tree_motion_set, motions).data;
    };
    auto check = [](const std::vector<u8>& b) {
        // Copied into words to give the check aligned data, while the size passed stays the real
        // byte count so the padding is not taken for motion data.
        std::vector<u32> aligned((b.size() + 3) / 4);
        std::memcpy(aligned.data(), b.data(), b.size());
        return motion_set_check(prop_tree_motion_set, aligned.data(), u32(b.size()));
    };
    // Wider than a frame motion's bone cap: tree 8 has 144 channels.
    EXPECT_EQ(check(set_of(144)), motion_set_ok);
    const std::vector<u8> good = set_of(38);
    // The 16-bit little-endian values at bytes 0 and 4 of the set are the offsets of its first two
    // motions. In a motion, byte 0 is the low byte of the key count and byte 2 that of the channel
    // count.
    const u32 first = u32(good[0]) | u32(good[1]) << 8;
    const u32 second = u32(good[4]) | u32(good[5]) << 8;
    const struct {
        const char* what;
        // Each case gets both offsets and uses the one it needs. The last lowers the low byte of
        // the second motion's key count, which must not be 0 or it would wrap to 255.
        void (*spoil)(std::vector<u8>&, u32 first, u32 second);
        s32 expected;
    } cases[] = {
        { "as written", [](std::vector<u8>&, u32, u32) {}, motion_set_ok },
        { "no channels", [](std::vector<u8>& b, u32 m, u32) { b[m + 2] = 0; }, motion_set_error_header },
        { "wider keys than the bytes hold", [](std::vector<u8>& b, u32 m, u32) { b[m + 2] = 39; }, motion_set_error_records },
        { "a key short at the end", [](std::vector<u8>& b, u32, u32) { b.resize(b.size() - 4); }, motion_set_error_records },
        { "fewer keys than the frames need", [](std::vector<u8>& b, u32, u32 m) { --b[m]; }, motion_set_error_frames },
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so one case's damage never reaches the next.
        std::vector<u8> b = good;
        c.spoil(b, first, second);
        EXPECT_EQ(check(b), c.expected) << c.what;
    }
}

} // namespace
