// Attachment channels: channel data refused when it is made (a table), key vertices taken from
// a segment bone's space into the main bone's space, skipped key frames, the channel's life on
// a skeletal model (started once its model is loaded, freed when the model goes, started again
// when it is back), and the game modes' model variants.
#include <gtest/gtest.h>

#include <cstring>

#include "../../../tools/content/channel_writer.h"
#include "../../../tools/content/model_writer.h"
#include "../task_heap_environment.h"
#include "game_state.h"
#include "stage_services.h"
#include "model_channels.h"
#include "skeleton_fixture.h"

namespace {

using namespace skeleton;
using wqcontent::ChannelPlan;

// Builds a one-triangle model and channel bytes with the content writers, then checks how key
// vertices are made, moved between bones and written into the model's own bytes. The ChannelSpace
// tests call the channel functions directly on a fresh matrix stack. ChannelOnModel instead puts a
// descriptor into the global tables, so that init() makes the channel entries from them and
// frame() starts, steps or drops them as the bank model comes and goes. The tables must be filled
// before init() and put back afterwards.
const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// A model of one part holding one triangle: whole vertices 0, 1 and 2.
std::vector<u8> triangle_model() {
    wqcontent::ModelPart part;
    wqcontent::ModelBlock block;
    block.vertices = { { 0, 0, 0, 0, 0, 1, 0, 0 }, { 1, 0, 0, 0, 0, 1, 1, 0 }, { 0, 1, 0, 0, 0, 1, 0, 1 } };
    part.blocks.push_back(block);
    wqcontent::ModelPlan plan;
    plan.parts.push_back(part);
    return wqcontent::writeModel(plan);
}

// Holds a model's bytes in u32 words, so that offsets that are multiples of 4 give aligned floats.
// The extra word covers a length that is not a multiple of 4: 10 bytes need 10 / 4 + 1 = 3 words.
// size keeps the byte length, so the spare room never counts as model data.
struct Model {
    std::vector<u32> words;
    u32 size;
    explicit Model(const std::vector<u8>& bytes) : words(bytes.size() / 4 + 1), size(u32(bytes.size())) {
        std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    u8* data() { return reinterpret_cast<u8*>(words.data()); }
    const f32* vertex(u32 offset) { return reinterpret_cast<const f32*>(data() + offset); }
};

TEST(ModelChannelData, DamagedChannelsAreRefusedWhenMade) {
    const std::vector<u8> bytes = triangle_model();
    const std::vector<u32> at = wqcontent::modelWholeVertexOffsets(bytes);
    ASSERT_EQ(at.size(), 3u);
    struct Case { const char* what; ChannelPlan plan; void (*damage)(std::vector<u8>&); s32 want; };
    // A row either plans a bad channel or damages the bytes of a written one. The offset size - 20
    // starts inside the model, but position and normal need 24 bytes and would end 4 past it.
    // at[1] + 2 is inside too, but not on a word boundary. 0x7FFFFFF0 and 0xFFFFFFF0 are so large
    // that adding a length in 32 bits could go negative or wrap to a small number and pass a plain
    // end test.
    const Case cases[] = {
        { "sound", { 1, 2, 1, { { at[0] } } }, nullptr, model_channel_ok },
        { "stride 0", { 0, 0, 0, {} }, nullptr, model_channel_error_stride },
        { "negative a", { -1, 2, 0, {} }, nullptr, model_channel_error_stride },
        { "short header", { 0, 2, 0, {} }, [](std::vector<u8>& c) { c.resize(20); }, model_channel_error_header },
        { "keys past the data", { 0, 2, 1, { { at[0] } } }, [](std::vector<u8>& c) { wqfix::putLe32(c, 8, 4000); }, model_channel_error_block },
        { "targets wrap", { 0, 2, 0, { { at[0] } } }, [](std::vector<u8>& c) { wqfix::putLe32(c, 12, 0xFFFFFFF0u); }, model_channel_error_block },
        { "list not ended", { 0, 1, 0, { {} } }, [](std::vector<u8>& c) { wqfix::putLe32(c, 24, 24); }, model_channel_error_list },
        { "offset past the model", { 0, 2, 0, { { u32(bytes.size()) - 20 } } }, nullptr, model_channel_error_offset },
        { "offset far outside", { 0, 2, 0, { { 0x7FFFFFF0u } } }, nullptr, model_channel_error_offset },
        { "unaligned offset", { 0, 2, 0, { { at[1] + 2 } } }, nullptr, model_channel_error_offset },
        { "offset in the header", { 0, 2, 0, { { 0 } } }, nullptr, model_channel_error_offset },
    };
    Model model(bytes);
    for (const Case& c : cases) {
        std::vector<u8> channel = wqcontent::writeChannel(c.plan);
        if (c.damage) c.damage(channel);
        EXPECT_EQ(model_channel_check(channel.data(), u32(channel.size()), model.size), c.want) << c.what;
        model_key_channel* key = model_create_channel(model.data(), model.size, channel.data(), u32(channel.size()));
        // Creation must agree with the check: a key for the sound row, null for the others, which
        // model_free_key_channel() then has to accept.
        EXPECT_EQ(key != nullptr, c.want == model_channel_ok) << c.what;
        model_free_key_channel(key);
    }
    EXPECT_EQ(model_create_channel(model.data(), model.size, nullptr, 0), nullptr);
}

class ChannelSpace : public ::testing::Test {
protected:
    void SetUp() override { matrix_init_stack(32); }
    void TearDown() override { matrix_init_stack(32); }
};

// Main bone: a quarter turn about y, 5 units up. Segment bone: 1 unit along x.
void bone_matrices(f32 main[16], f32 segment[16]) {
    matrix_identity();
    matrix_translate(0, 5, 0);
    matrix_rotate_y(0x4000);
    matrix_get(main);
    matrix_identity();
    matrix_translate(1, 0, 0);
    matrix_get(segment);
}

TEST_F(ChannelSpace, KeyVerticesMoveIntoTheMainBonesSpace) {
    const std::vector<u8> bytes = triangle_model();
    const std::vector<u32> at = wqcontent::modelWholeVertexOffsets(bytes);
    Model model(bytes);
    // Two key frames: the first writes two vertices, the second one. A stride of 3 holds the
    // longer list and the word that ends it.
    const std::vector<u8> channel = wqcontent::writeChannel({ 0, 3, 2, { { at[0], at[2] }, { at[1] } } });
    model_key_channel* key = model_create_channel(model.data(), model.size, channel.data(), u32(channel.size()));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->frame_count, 2u);
    EXPECT_EQ(key->key_count, 2u);
    f32 main[16], segment[16];
    bone_matrices(main, segment);
    static const f32 source[] = { 0, 0, 1, 0, 1, 0,     // position, normal
                                  2, 0, 0, 1, 0, 0 };
    // Entry k is the source vertex that key frame k takes, so frame 1 gets the second one.
    static const s8 order[] = { 0, 1 };
    model_channel_apply_segment(*key, main, segment, { 1, source, 2, order, 2 }, 0);
    struct Want { u32 vertex; f32 p[3], n[3]; };
    // Source 1 at 2, 0, 0 traced: the segment bone moves it to 3, 0, 0, taking off the main bone's
    // 5 units of height gives 3, -5, 0, and undoing the quarter turn (new x is -z, new z is x)
    // gives 0, -5, 3. Its normal 1, 0, 0 is turned but not moved, and ends as 0, 0, 1. Vertices 0
    // and 2 belong to the same key frame and so get the same values.
    const Want wants[] = { { 0, { -1, -5, 1 }, { 0, 1, 0 } }, { 2, { -1, -5, 1 }, { 0, 1, 0 } }, { 1, { 0, -5, 3 }, { 0, 0, 1 } } };
    for (const Want& w : wants) {
        const f32* v = model.vertex(at[w.vertex]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[i], w.p[i], 1e-5f) << "vertex " << w.vertex << " position " << i;
            EXPECT_NEAR(v[3 + i], w.n[i], 1e-5f) << "vertex " << w.vertex << " normal " << i;
        }
        u32 x, nz;
        // The low bit of these two words marks a whole vertex. If a write cleared it in the first
        // word, a reader of the packed stream would take the vertex for a reference to an earlier
        // one. The tolerances above allow for the tiny change the bit makes.
        std::memcpy(&x, &v[0], 4), std::memcpy(&nz, &v[5], 4);
        EXPECT_EQ(x & 1, 1u) << "a whole vertex stays marked";
        EXPECT_EQ(nz & 1, 1u);
    }
    f32 first[3];
    ASSERT_EQ(model_channel_get(*key, 1, first), 1u);
    EXPECT_NEAR(first[2], 3.0f, 1e-5f);
    EXPECT_EQ(model_channel_get(*key, 2, first), 0u);   // no such frame
    // A negative index leaves that key frame alone.
    static const s8 skip_second[] = { 1, -1 };
    model_channel_apply_segment(*key, main, segment, { 1, source, 2, skip_second, 2 }, 0);
    EXPECT_NEAR(model.vertex(at[0])[2], 3.0f, 1e-5f);
    EXPECT_NEAR(model.vertex(at[1])[2], 3.0f, 1e-5f);   // unchanged from before
    model_free_key_channel(key);
    model_free_key_channel(nullptr);
}

TEST_F(ChannelSpace, MirroredWritesReachTheInnerShellOnlyInsideTheModel) {
    // A model too short for an inner shell: the mirrored writers write the outer vertex alone.
    const std::vector<u8> bytes = triangle_model();
    const std::vector<u32> at = wqcontent::modelWholeVertexOffsets(bytes);
    Model model(bytes);
    const std::vector<u8> channel = wqcontent::writeChannel({ 0, 2, 0, { { at[0] } } });
    model_key_channel* key = model_create_channel(model.data(), model.size, channel.data(), u32(channel.size()));
    ASSERT_NE(key, nullptr);
    f32 v[3] = { 4, 5, 6 };
    model_channel_set_mirrored(*key, 0, v);
    EXPECT_NEAR(model.vertex(at[0])[1], 5.0f, 1e-6f);
    // Room for the shell: its normal is negated.
    std::vector<u8> big = bytes;
    // The shell vertex lies model_channel_inner_shell bytes after the outer one, so the model must
    // reach past at[0] plus that distance; 64 more bytes hold the vertex itself.
    big.resize(at[0] + model_channel_inner_shell + 64, 0);
    Model shelled(big);
    model_key_channel* key2 = model_create_channel(shelled.data(), shelled.size, channel.data(), u32(channel.size()));
    ASSERT_NE(key2, nullptr);
    f32 n[3] = { 0, 1, 0 };
    model_channel_set_normal_mirrored(*key2, 0, n);
    EXPECT_FLOAT_EQ(shelled.vertex(at[0])[4], 1.0f);
    EXPECT_FLOAT_EQ(shelled.vertex(at[0] + model_channel_inner_shell)[4], -1.0f);
    model_free_key_channel(key);
    model_free_key_channel(key2);
}

// The channel on a model: type 120 gets one channel bending a bank model at bone 1.
constexpr u32 kChannelModel = 9001;

// Gives type kType a channel list of its own through the shared tables, filled before a test calls
// init(). The list leads to descriptor_, which is given the address of channel_'s bytes, so
// neither may change while a model has its channels. TearDown() takes the list out again, because
// list_ dies with the fixture.
class ChannelOnModel : public Skeleton {
protected:
    void SetUp() override {
        Skeleton::SetUp();
        bytes_ = triangle_model();
        at_ = wqcontent::modelWholeVertexOffsets(bytes_);
        channel_ = wqcontent::writeChannel({ 0, 2, 0, { { at_[0] } } });
        descriptor_ = { kChannelModel, channel_.data(), u32(channel_.size()), {} };
        descriptor_.segments[0] = { 1, kSource, 1, kOrder, 1 };
        list_[0] = &descriptor_;
        saved_list_ = g_model_channel_lists[kType];
        g_model_channel_lists[kType] = { 1, list_ };
        g_model_channel_steps[kType][0] = channel_step_first;
    }
    void TearDown() override {
        g_model_channel_lists[kType] = saved_list_;
        g_model_channel_steps[kType][0] = 0;
        model_release(kChannelModel);
        Skeleton::TearDown();
    }
    void load() { model_load_now(kChannelModel, bytes_.data(), u32(bytes_.size()), nullptr); }
    // Looks the handle up on each call, because a release and a reload may place the model
    // elsewhere.
    const f32* vertex0() { return reinterpret_cast<const f32*>(model_get_handle(kChannelModel) + at_[0]); }

    static constexpr f32 kSource[6] = { 0, 0, 0, 0, 1, 0 };   // bone 2's origin
    static constexpr s8 kOrder[1] = { 0 };
    std::vector<u8> bytes_, channel_;
    std::vector<u32> at_;
    model_channel_descriptor descriptor_{};
    const model_channel_descriptor* list_[1] = {};
    model_channel_list saved_list_{};
};

TEST_F(ChannelOnModel, StartsOnceLoadedStepsEveryFrameAndRestartsAfterAReload) {
    init(kStill);
    ASSERT_EQ(model().channel_count, 1);
    ASSERT_NE(model().channels, nullptr);
    frame();
    EXPECT_EQ(model().channels[0].started, 0);   // its model is not loaded
    load();
    ASSERT_NE(model_get_handle(kChannelModel), nullptr);
    frame();
    EXPECT_EQ(model().channels[0].started, 1);
    frame();
    // Segment 0 is bone 2 of the general table; the main bone is bone 1: bone 2 lies 2 units
    // in front of bone 1.
    EXPECT_NEAR(vertex0()[2], 2.0f, 1e-5f);
    model_release(kChannelModel);
    // The key channel was made over the model's bytes, so this frame has to drop it once they are
    // released; a further step would write into memory the bank gave back.
    frame();
    EXPECT_EQ(model().channels[0].started, 0);
    EXPECT_EQ(model().channels[0].channel, nullptr);
    load();
    frame();
    EXPECT_EQ(model().channels[0].started, 1);
    model_free_channels(owner());
    EXPECT_EQ(model().channel_count, 0);
}

// Hiding a model's bones hides its attached models too: a disabled channel is neither started
// nor stepped; only 0 and 1 are taken.
TEST_F(ChannelOnModel, HidingEveryBoneStopsTheChannelsUntilTheyAreShownAgain) {
    init(kStill);
    // Loaded before the first frame, so a missing model cannot be what holds the start back.
    load();
    model_set_bone_flag_all(model(), 0);
    EXPECT_EQ(model().channels[0].enabled, 0);
    frame();
    EXPECT_EQ(model().channels[0].started, 0);
    // 2 is tried while the channel is off, and -1 further down while it is on: both must leave the
    // flag as it was.
    model_set_bone_flag_all(model(), 2);
    EXPECT_EQ(model().channels[0].enabled, 0);
    model_set_bone_flag_all(model(), 1);
    EXPECT_EQ(model().channels[0].enabled, 1);
    frame();
    EXPECT_EQ(model().channels[0].started, 1);
    model_set_bone_flag_all(model(), -1);
    EXPECT_EQ(model().channels[0].enabled, 1);
    model_free_channels(owner());
    model_set_bone_flag_all(model(), 0);   // no entries left: nothing to touch
}

TEST_F(Skeleton, ATypeWithoutChannelsStartsNone) {
    init(kStill);
    EXPECT_EQ(model().channel_count, 0);
    EXPECT_EQ(model().channels, nullptr);
    frame();
    model_free_channels(owner());
}

TEST_F(Skeleton, ModeVariantsChooseBoneModels) {
    // part is the first id in the model's part list, or -1 where it has no list. Type 7 in mode 0
    // without flags and type 32 in mode 5 have no variant, so bone 1 keeps its 11.
    struct Case { u32 mode; u32 stage_flags; s16 type; u32 bone1; s16 part; };
    const Case cases[] = {
        { 5, 0, 7, 7534, -1 }, { 0, 0x40, 8, 7535, -1 }, { 0, 0, 7, 11, -1 },
        { 6, 0, 32, 7116, 39 }, { 5, 0, 32, 11, -1 }, { 12, 0, 33, 7115, 36 }, { 7, 0, 52, 7118, -1 },
    };
    const u32 saved_mode = g_game_mode, saved_flags = g_stage_mode_flags;
    for (const Case& c : cases) {
        // Mode 0 during init(), so that the row's mode first counts in the call below, after bone
        // 1 has its known model.
        g_game_mode = 0;
        model().model_type = c.type;
        init(kStill);
        bone(1).part_model = 11;   // these types have no tree here: bone 1 as the fixture's
        g_game_mode = c.mode;
        g_stage_mode_flags = c.stage_flags;
        model_apply_mode_variant(model());
        EXPECT_EQ(bone(1).part_model, c.bone1) << c.mode << " " << c.type;
        EXPECT_EQ(model().part_list ? model().part_list[0] : -1, c.part) << c.mode << " " << c.type;
        for (auto& e : g_target_table) e = nullptr;
    }
    g_game_mode = saved_mode, g_stage_mode_flags = saved_flags;
    EXPECT_EQ(game_mode_picture_base(), g_game_mode == 7 ? 2023u : 93u);
}

} // namespace

namespace {

// Model type 23's channel 1 is a chain of plates, which waits for the plates' picture group.
TEST_F(ChannelOnModel, TheChainOfPlatesWaitsForItsPictureGroup) {
    // Entry 0 is null and the fixture's descriptor is entry 1, the chain's place. A null entry
    // still takes its slot, so the count below is 2.
    const model_channel_descriptor* chain_list[2] = { nullptr, &descriptor_ };
    const model_channel_list saved = g_model_channel_lists[23];
    const bone_tree_node* saved_tree = g_bone_tree_table[23];
    const s16 saved_bones = g_model_bone_counts[23];
    g_model_channel_lists[23] = { 2, chain_list };
    g_bone_tree_table[23] = &kRoot;
    g_model_bone_counts[23] = kBones;
    // The model is in the bank before the first frame, so the missing picture group is what the
    // start waits for.
    load();
    model().model_type = 23;
    init(kStill);
    ASSERT_EQ(model().channel_count, 2);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(model().channels[1].started, 0);
    EXPECT_EQ(model().channels[1].channel, nullptr);
    model_free_channels(owner());
    g_model_channel_lists[23] = saved;
    g_bone_tree_table[23] = saved_tree;
    g_model_bone_counts[23] = saved_bones;
}

} // namespace
