// The model bank: groups loaded by resource jobs and drawable only once their models are in,
// damaged packs and items refused for their own fault, single loads that decode their texture
// file, and the resident models that every reset keeps drawable.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/model_pack.h"
#include "archive_loader.h"
#include "model_folder_fixture.h"
#include "frame_present.h"
#include "lz_stream.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "model_content.h"
#include "model_data.h"
#include "model_pack_format.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "render_states.h"
#include "resource_queue.h"
#include "text_glyph_models.h"
#include "texture_table.h"
#include "game_state.h"
#include "stage_services.h"

namespace {

namespace rr = render_recorder;
using wqtest::Bytes;
using wqtest::TraceLog;

// Loads model packs built in memory through the resource queue and checks what the model bank then
// holds and draws. A test adds the packed items to archives, opens them, requests a group or a
// single model, and runs the queue to its end or step by step. Results are read from slot flags,
// group states, texture use counts, the trace and the recorded draw calls. The bank, queue,
// archives and recorder are shared by the whole program, so the fixtures and the tests put back
// what they change. Tests without a fixture check the request substitutions, the pack checks and
// the group tables directly.
constexpr u32 kGroup = model_content_group;

// Built afresh and not yet compressed, so a test can damage the bytes before open packs them.
Bytes content_pack() { return wqcontent::writeModelPack(wqcontent::contentModels()); }

// Draws a model at the origin and reports whether any primitive reached the draw library.
bool draws(u32 id) {
    // Calls recorded for an earlier model would otherwise count as this one's.
    rr::g.calls.clear();
    // The model is placed on a level of its own, so the caller's top matrix is untouched
    // afterwards.
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0, 0, -6);
    model_draw(id);
    matrix_pop(1);
    // Drawing goes through the render queue, so the calls can be counted only after the flush.
    render_flush_queue();
    return rr::count("draw(") > 0;
}

class ModelBank : public wqtest::ModelFolder {
protected:
    void TearDown() override {
        // One test lowers this limit to 64 bytes, and the setting would otherwise carry over into
        // the tests that run after it.
        model_bank_set_scratch_limit_for_test(0);
        ModelFolder::TearDown();
    }
    // The pack is compressed here but the texture item is stored as given, so the caller passes it
    // already packed, or empty to stand for a file with no pixels.
    void open(const Bytes& pack, const Bytes& texels) {
        addArchive("POL.HAB", {{model_content_pack_name, wqcontent::lzPackItem(pack)}});
        addArchive("TEX.HAB", {{model_content_texture_name, texels}});
        hab_open_archives();
        // Drops what was traced while opening, so that a later search for a refusal sees only the
        // load.
        TraceLog::take();
    }
    void open_content() { open(content_pack(), wqcontent::lzPackItem(wqcontent::contentTexturePixels())); }
};

TEST_F(ModelBank, AGroupDrawsNothingUntilItsLastStepThenDraws) {
    open_content();
    res_request_model_group(kGroup);
    u32 steps = 0;
    // State 4 means the whole group is in. The drawing check comes before each step, so it covers
    // the moment before the first step as well as the one before the last; the step limit turns a
    // load that never ends into a failure.
    while (model_group_state(kGroup) != 4) {
        ASSERT_LT(++steps, 10000u);
        EXPECT_FALSE(draws(model_id_figure)) << "step " << steps;
        EXPECT_EQ(model_slot_loaded(model_id_figure), 0u);
        res_queue_step();
    }
    EXPECT_EQ(res_queue_count(), 0u) << "the last model's step ends the job";
    for (u32 id : model_content_ids) {
        EXPECT_TRUE(draws(id)) << id;
        // The flags are compared whole, so a stray bit left over from loading fails too.
        EXPECT_EQ(model_slot_flags(id), u32(model_slot_drawable | model_slot_loaded_group | model_slot_part_chain)) << id;
    }
    const model_part_header* part = model_first_part(model_get_handle(model_id_box_prop));
    ASSERT_NE(part, nullptr);
    // In the pack a part names its texture by a small index; loading replaces it with the texture
    // table entry plus a marker bit. The test with an empty texture file shows the index left as
    // it was.
    EXPECT_EQ(part->texture, model_texture_resolved | model_content_textures[model_texture_crate].entry);
    EXPECT_EQ(tex_get_count(model_content_textures[model_texture_crate].entry), 1);
    f32 bounds[4];
    model_get_bounds(model_id_box_prop, bounds);
    EXPECT_GT(bounds[3], 0.0f);
    model_get_bounds(4000, bounds);
    // For an id with no model loaded the fourth bound is -1, which cannot be mistaken for the
    // positive value of a loaded one.
    EXPECT_EQ(bounds[3], -1.0f);
}

TEST_F(ModelBank, AGroupWithoutAPackIsNotLoadedAndNotRefused) {
    open_content();
    res_request_model_group(text_glyph_model_group);
    res_wait_all();
    // A group that has no pack is an ordinary case: it stays in state 0 and leaves no refusal in
    // the trace.
    EXPECT_EQ(TraceLog::take().find("refused"), std::string::npos);
    EXPECT_EQ(model_group_state(text_glyph_model_group), 0u);
}

TEST_F(ModelBank, ABankClearedUnderARunningGroupLoadEndsTheLoad) {
    open_content();
    res_request_model_group(kGroup);
    res_queue_step();   // the pack is being read
    // The job is still queued when its bank is cleared. The steps that follow must notice this and
    // end the job, or the wait would not return or the group would come up as loaded.
    model_bank_shutdown();
    res_wait_all();
    EXPECT_EQ(model_group_state(kGroup), 0u);
    EXPECT_FALSE(draws(model_id_ground_tile));
}

TEST_F(ModelBank, UnloadingTheGroupReleasesItsModelsButAResidentGroupStays) {
    open_content();
    res_request_model_group(kGroup);
    res_wait_all();
    ASSERT_TRUE(draws(model_id_ground_tile));
    res_request_model_group_unload(kGroup);   // resident: nothing happens
    res_wait_all();
    EXPECT_TRUE(draws(model_id_ground_tile));
    // State 4 along with the drawn tile shows that the unload request was ignored for this group.
    EXPECT_EQ(model_group_state(kGroup), 4u);
}

TEST_F(ModelBank, ASingleModelLoadsAloneWithItsDecodedTextures) {
    open_content();
    res_request_model(model_id_box_prop);
    res_wait_all();
    EXPECT_TRUE(draws(model_id_box_prop));
    EXPECT_FALSE(draws(model_id_figure)) << "only the model asked for";
    // Loaded alone and loaded by a group are different slot states, which decide below who may
    // replace or release the model.
    EXPECT_EQ(model_slot_flags(model_id_box_prop), u32(model_slot_drawable | model_slot_loaded_alone | model_slot_part_chain));
    const u32 crate = model_content_textures[model_texture_crate].entry;
    EXPECT_EQ(tex_get_count(crate), 1) << "the texture was made from decoded pixels";
    // Only the crate texture is created, not the other textures of the group.
    EXPECT_EQ(rr::g.chips_made, 1u);

    res_request_model(model_id_box_prop);   // already loaded: ends at once
    res_request_model_group(kGroup);        // the group leaves the model loaded alone as it is
    res_wait_all();
    // The mask leaves just the load state, which must not have changed to loaded by group.
    EXPECT_EQ(model_slot_flags(model_id_box_prop) & model_slot_state_mask, u32(model_slot_loaded_alone));
    res_request_model_unload(model_id_box_prop);
    res_wait_all();
    EXPECT_FALSE(draws(model_id_box_prop));
    // A count of 0 also shows that the group request added no second use of the crate while it
    // passed over this model.
    EXPECT_EQ(tex_get_count(crate), 0) << "its one user gone";
}

TEST_F(ModelBank, AnEmptyTextureFileMakesNoTextureAndTheModelsDrawUntextured) {
    // The texture item is present in the archive but holds no bytes.
    open(content_pack(), {});
    // Both load paths meet the empty file: first the group's, then the single model's.
    res_request_model_group(kGroup);
    res_request_model(model_id_box_prop);
    res_wait_all();
    EXPECT_TRUE(draws(model_id_box_prop));
    EXPECT_EQ(rr::g.chips_made, 0u);
    EXPECT_EQ(model_first_part(model_get_handle(model_id_box_prop))->texture, model_texture_crate) << "left unresolved";
}

TEST_F(ModelBank, ResidentModelsSurviveEverySceneReset) {
    open_content();
    // Loads the resident groups at once, without any request or queue step from the test.
    model_bank_start();
    for (u32 id : model_content_ids) ASSERT_TRUE(draws(id)) << id;
    const u32 ground = model_content_textures[model_texture_ground].entry;
    // A count of -1 marks a texture as permanent; the same group loaded through the queue gives
    // the crate an ordinary count of 1.
    EXPECT_EQ(tex_get_count(ground), -1) << "resident textures are permanent";
    // The second round starts from whatever the first reset left behind, so a reset that works
    // only once is caught.
    for (int reset = 0; reset < 2; ++reset) {
        res_reset_models();
        for (u32 id : model_content_ids) {
            EXPECT_TRUE(draws(id)) << id << " after reset " << reset;
            EXPECT_EQ(model_slot_flags(id), u32(model_slot_drawable | model_slot_loaded_group | model_slot_part_chain));
        }
        EXPECT_NE(tex_get_handle(ground), nullptr);
        EXPECT_EQ(model_group_state(kGroup), 4u) << "a resident group is never loaded twice";
    }
    // Asking again for a group that is already resident must pass without a refusal.
    res_request_model_group(kGroup);
    res_wait_all();
    EXPECT_EQ(TraceLog::take().find("refused"), std::string::npos);
}

TEST_F(ModelBank, TheLastModelIdIsAModelNotTheListsEnd) {
    open_content();
    wqcontent::ModelPlan plain;   // no texture: these ids have no group's records
    const float lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    plain.parts.push_back(wqcontent::boxPart(lo, hi, model_texture_none, 1, 1, 1));
    const Bytes one = wqcontent::writeModel(plain);
    // The highest valid id goes into the list of loaded models next to another one. If that id
    // were also used as the list's end mark, the walk would stop at it and one of the two models
    // would be lost.
    model_load_now(model_id_count - 1, one.data(), u32(one.size()), nullptr);
    model_load_now(model_id_box_prop, one.data(), u32(one.size()), nullptr);
    EXPECT_TRUE(draws(model_id_count - 1));
    EXPECT_TRUE(draws(model_id_box_prop));
    model_release(model_id_count - 1);
    EXPECT_FALSE(draws(model_id_count - 1));
    EXPECT_TRUE(draws(model_id_box_prop)) << "the list still reaches the other model";
    // These models were loaded directly and not as residents, so the reset drops them.
    res_reset_models();
    EXPECT_FALSE(draws(model_id_box_prop));
}

TEST_F(ModelBank, AHierarchyModelGetsItsBytesButIsNeitherRegisteredNorDrawn) {
    std::vector<Bytes> models = wqcontent::contentModels();
    models[1] = Bytes(24, 0);   // two nodes: the first's child link (+4) names the second at +12
    wqfix::putLe32(models[1], 4, 12);
    // The flags mark the second model as a hierarchy; the models on either side of it are ordinary
    // part chains and must still load.
    open(wqcontent::writeModelPack(models, {false, true, false}), wqcontent::lzPackItem(wqcontent::contentTexturePixels()));
    res_request_model_group(kGroup);
    res_wait_all();
    EXPECT_TRUE(draws(model_id_ground_tile));
    EXPECT_TRUE(draws(model_id_figure));
    EXPECT_FALSE(draws(model_id_box_prop));
    // The bytes are in and the slot counts as loaded by the group, but the part chain flag is
    // missing, and that keeps the model from being drawn or handed out.
    EXPECT_EQ(model_slot_flags(model_id_box_prop), u32(model_slot_drawable | model_slot_loaded_group));
    EXPECT_EQ(model_get_handle(model_id_box_prop), nullptr) << "only part chains are handed out";
    EXPECT_EQ(TraceLog::take().find("refused"), std::string::npos);
}

// The load-time adjustments by model id, on each load path: a pack of plain two-part boxes
// under a group of the test's own, every model read back with exactly its id's adjustments.
enum : u32 {
    adjust_state_word = 1,      // every part's fourth pass word 0x20082464
    adjust_half_value = 2,      // every part's first colour float 0.5
    adjust_hud_setup = 4,       // the HUD's texture set-up: the word at +36 of every part cleared
    adjust_group_flag = 8,      // group loads only: 0x4000000 in the third pass word
    adjust_resident_flag = 16,  // resident loads only: 0x2000 in the third pass word
};
// One model id and the set of adjust_ bits that a load is expected to apply to it.
struct AdjustCase {
    u32 id;
    u32 adjustments;
};
// Many entries sit on both sides of a range's edge: 467 gets nothing, 468 and 506 get the state
// word, 507 gets nothing again. A bound that is off by one therefore fails on a named id.
const AdjustCase kAdjustCases[] = {
    { 467, 0 }, { 468, adjust_state_word }, { 506, adjust_state_word }, { 507, 0 },
    { 5330, adjust_state_word }, { 5368, adjust_state_word }, { 6926, adjust_state_word }, { 7070, adjust_state_word },
    { 7071, 0 }, { 5774, 0 }, { 5775, adjust_half_value }, { 5804, adjust_half_value }, { 5805, 0 },
    { 2878, 0 }, { 2879, adjust_group_flag }, { 2928, adjust_group_flag }, { 2929, 0 },
    { 4550, 0 }, { 4551, adjust_hud_setup }, { 4570, adjust_hud_setup }, { 4571, 0 }, { 5085, adjust_hud_setup },
    { 5104, adjust_hud_setup }, { 5105, 0 }, { 2988, adjust_hud_setup }, { 2990, adjust_hud_setup }, { 2991, 0 },
    { 3172, adjust_hud_setup }, { 7133, adjust_hud_setup }, { 7134, adjust_hud_setup }, { 7135, 0 },
    { 2407, 0 }, { 2408, adjust_resident_flag }, { 2412, adjust_resident_flag }, { 2413, 0 },
    { 2414, adjust_resident_flag }, { 2418, adjust_resident_flag }, { 2419, 0 },
};

class ModelAdjustments : public ModelBank {
protected:
    // The bank is given pointers to def and to the data of ids, so both are fixture members that
    // outlive the loads; locals of open_group would be gone by then.
    std::vector<u32> ids;
    model_group_def def{};
    void SetUp() override {
        ModelBank::SetUp();
        for (const AdjustCase& c : kAdjustCases) ids.push_back(c.id);
    }
    void TearDown() override {
        ModelBank::TearDown();
        // Withdraws the test's group before def and ids are destroyed with the fixture.
        model_bank_define_group_for_test(nullptr);
    }
    // The pack of the group: one plain box of two parts for every id.
    void open_group(u16 group, const char* pack_name) {
        // Two parts, because an adjustment must reach the whole chain and not just its first part.
        wqcontent::ModelPlan plan;
        const float lo[3] = { 0, 0, 0 }, hi[3] = { 1, 1, 1 }, hi2[3] = { 2, 1, 1 };
        plan.parts.push_back(wqcontent::boxPart(lo, hi, model_texture_none, 1, 1, 1));
        plan.parts.push_back(wqcontent::boxPart(hi, hi2, model_texture_none, 1, 1, 1));
        def = model_group_def{ group, pack_name, "", ids.data(), u32(ids.size()), nullptr, 0 };
        model_bank_define_group_for_test(&def);
        // The pack repeats the same box once for each id, in the order of ids, so any difference
        // between loaded models comes from the id and not from the data.
        addArchive("POL.HAB", {{pack_name, wqcontent::lzPackItem(wqcontent::writeModelPack(
                                                std::vector<Bytes>(ids.size(), wqcontent::writeModel(plan))))}});
        hab_open_archives();
        TraceLog::take();
    }
    // path_flag names the adjustment that belongs to the load path in use, or 0 for a single load;
    // the other adjustments are expected on each path.
    void expect_adjusted(const AdjustCase& c, u32 path_flag) {
        u8* data = model_get_handle(c.id);
        ASSERT_NE(data, nullptr) << c.id;
        const u32 a = c.adjustments;
        u32 parts = 0;
        for (model_part_header* p = model_first_part(data); p; p = model_next_part(p), ++parts) {
            EXPECT_EQ(p->pass[3], a & adjust_state_word ? 0x20082464u : 0u) << c.id;
            EXPECT_EQ(p->colour[0], a & adjust_half_value ? 0.5f : 1.0f) << c.id;
            EXPECT_EQ(p->second_colour, a & adjust_hud_setup ? 0u : 0xFFFFFFFFu) << c.id;
            // Starts from the value the content writer gives. Id 2879 ends as 0x24880000 after a
            // group load and stays 0x20880000 after a single load; id 2408 ends as 0x20882000
            // after a resident load.
            u32 pass2 = 0x20880000u;
            if (a & path_flag & adjust_group_flag) pass2 |= 0x4000000u;
            if (a & path_flag & adjust_resident_flag) pass2 |= 0x2000u;
            EXPECT_EQ(p->pass[2], pass2) << c.id;
        }
        // A chain cut short would skip the checks above, so the number of parts visited is checked
        // as well.
        EXPECT_EQ(parts, 2u) << c.id;
    }
};

TEST_F(ModelAdjustments, AGroupLoadAdjustsEachModelByItsId) {
    open_group(300, "adjust.bin");
    res_request_model_group(300);
    res_wait_all();
    for (const AdjustCase& c : kAdjustCases) expect_adjusted(c, adjust_group_flag);
}

TEST_F(ModelAdjustments, ASingleLoadAdjustsItsModel) {
    // The single loads find their models in the pack of the group that lists them, so the group is
    // defined here too.
    open_group(300, "adjust.bin");
    for (const AdjustCase& c : kAdjustCases) res_request_model(c.id);
    res_wait_all();
    for (const AdjustCase& c : kAdjustCases) expect_adjusted(c, 0);
}

TEST_F(ModelAdjustments, TheResidentLoadAdjustsEachModelByItsId) {
    // Takes the number of a resident group, so model_bank_start loads the test's pack on the
    // resident path.
    open_group(model_group_resident_a, "resident_adjust.bin");
    model_bank_start();
    for (const AdjustCase& c : kAdjustCases) expect_adjusted(c, adjust_resident_flag);
}

// Group requests as queued jobs {type, argument}: group 47 never loads, the special modes swap
// the opponent's group and bring its models, stage mode flags swap the partner groups.
TEST(ModelGroupRequests, SubstitutionsQueueTheGroupsAndModelsOfTheMode) {
    // A job is {type, argument}: 1 loads a model, 2 unloads one, 3 loads a group, 4 unloads one.
    // With flag 0x40 on stage 2, a request for group 196 queues group 146 and then model 7534.
    // Unloading 197 queues the matching unloads of 147 and 7535.
    struct Case {
        u32 mode, flags, stage, group;
        bool unload;
        std::vector<std::pair<u32, u32>> jobs;
    } const cases[] = {
        {0, 0, 0, 47, false, {}},
        {0, 0, 0, 47, true, {{4, 47}}},
        {0, 0, 0, 236, false, {{3, 236}}},
        {0, 0x40, 2, 196, false, {{3, 146}, {1, 7534}}},
        {0, 0x40, 2, 197, true, {{4, 147}, {2, 7535}}},
        {0, 0x40, 1, 197, true, {{4, 147}}},                  // stages 0, 1, 3 keep the model
        {0, 0x80, 2, 196, false, {{3, 191}, {1, 7118}}},
        {0, 0x80, 2, 197, true, {{4, 172}, {2, 7115}}},
        {5, 0x40, 2, 171, false, {{3, 171}, {1, 7116}, {1, 4674}}},   // the opponent's group 171 stays 171
        {6, 0, 2, 171, false, {{3, 171}, {1, 7116}, {1, 4674}, {1, 900}}},
        {5, 0, 2, 171, true, {{4, 171}, {2, 7116}, {2, 4674}}},
    };
    // These globals steer the substitutions and are shared with other tests, so they are saved
    // here and written back at the end.
    const u32 mode = g_game_mode, stage = g_stage, flags = g_stage_mode_flags;
    const u32 opponent[6] = {57, 171, 7, 171, 0, 900};
    // Mode 6 queues the 900 from this array as a model, while mode 5 with the same array does not.
    std::memcpy(g_opponent_ids, opponent, sizeof opponent);
    for (u32 type = 0; type <= 4; ++type) res_queue_set_handler_for_test(type, [](res_job&) { return res_job_done; });
    for (const Case& c : cases) {
        g_game_mode = c.mode, g_stage_mode_flags = c.flags, g_stage = c.stage;
        if (c.unload) res_request_model_group_unload(c.group);
        else res_request_model_group(c.group);
        std::vector<std::pair<u32, u32>> queued;
        // The jobs are only read in queue order, without being run; a null job marks the end of
        // the queue.
        for (u32 i = 0; const res_job* job = res_queue_job(i); ++i) queued.push_back({job->type, job->argument});
        EXPECT_EQ(queued, c.jobs) << c.mode << "/" << c.flags << "/" << c.group << (c.unload ? " unload" : "");
        // Without the reset the next case would find this case's jobs in front of its own.
        res_queue_reset();
    }
    for (u32 type = 0; type <= 4; ++type) res_queue_set_handler_for_test(type, nullptr);
    std::memset(g_opponent_ids, 0, sizeof opponent);
    g_game_mode = mode, g_stage = stage, g_stage_mode_flags = flags;
}

// ---- Damaged packs ----

struct PackCase {
    const char* what;
    // Changes a good pack in place, so each case has a single fault and the expected code points
    // at that check.
    void (*damage)(Bytes&);
    s32 expected;
};

void put32(Bytes& b, u32 at, u32 v) { wqfix::putLe32(b, at, v); }
// Put together byte by byte, so it works at any offset and does not depend on the machine's byte
// order.
u32 le32(const Bytes& b, u32 at) { return u32(b[at]) | u32(b[at + 1]) << 8 | u32(b[at + 2]) << 16 | u32(b[at + 3]) << 24; }

// The directory has 8 bytes for each model, its start at +0 and its data offset at +4, both
// counted from the start of the pack. A final word gives the end. Three models make 3 * 8 + 4 = 28
// bytes, so a pack of 20 is too short, offset 8 is the second model's start, 12 its data offset
// and 24 the end.
const PackCase kPackCases[] = {
    {"as written", [](Bytes&) {}, model_pack_ok},
    {"shorter than its directory", [](Bytes& b) { b.resize(20); }, model_pack_error_size},
    {"a start inside the directory", [](Bytes& b) { put32(b, 0, 8); }, model_pack_error_directory},
    {"a start unaligned", [](Bytes& b) { put32(b, 8, le32(b, 8) + 2); }, model_pack_error_directory},
    {"starts not rising", [](Bytes& b) { put32(b, 8, le32(b, 0) - 32); }, model_pack_error_directory},
    {"the end past the pack", [](Bytes& b) { put32(b, 24, 0x7FFFFFF0u); }, model_pack_error_directory},
    {"a data offset before its model", [](Bytes& b) { put32(b, 12, le32(b, 0)); }, model_pack_error_data},
    {"a data offset past its model", [](Bytes& b) { put32(b, 4, le32(b, 8)); }, model_pack_error_data},
    {"a data offset unaligned", [](Bytes& b) { put32(b, 4, le32(b, 0) + 1); }, model_pack_error_data},
};

TEST(ModelPack, DamagedDirectoriesAreRefusedForTheirOwnFault) {
    for (const PackCase& c : kPackCases) {
        Bytes b = content_pack();
        c.damage(b);
        // The check reads words, so the bytes are copied to word-aligned storage. The size is
        // rounded up to whole words, 21 bytes taking 6, while the check still gets the exact byte
        // count.
        std::vector<u32> aligned((b.size() + 3) / 4);
        std::memcpy(aligned.data(), b.data(), b.size());
        EXPECT_EQ(model_pack_check(aligned.data(), u32(b.size()), model_content_count), c.expected) << c.what;
    }
    // With no data at all the size must be refused before anything is read.
    EXPECT_EQ(model_pack_check(nullptr, 0, 0), model_pack_error_size);
}

TEST(ModelPack, HierarchyOffsetsResolveOnlyInsideTheModel) {
    alignas(4) u8 data[64] = {};
    EXPECT_EQ(model_hierarchy_node_at(data, 64, 0), nullptr) << "0 is no node";
    // A node takes 12 bytes, so 52 is the last offset that fits: 52 + 12 = 64, while 56 + 12 = 68
    // runs over.
    EXPECT_EQ(model_hierarchy_node_at(data, 64, 52), data + 52);
    EXPECT_EQ(model_hierarchy_node_at(data, 64, 56), nullptr) << "runs past the end";
    EXPECT_EQ(model_hierarchy_node_at(data, 64, 6), nullptr) << "unaligned";
    // Aligned, but adding 12 in 32 bits wraps round to 8, so a bounds check made on that sum would
    // let it through.
    EXPECT_EQ(model_hierarchy_node_at(data, 64, 0xFFFFFFFCu), nullptr);
}

TEST_F(ModelBank, ADamagedPackOrAnItemTooLargeForTheScratchFailsItsJob) {
    for (const PackCase& c : kPackCases) {
        if (c.expected == model_pack_ok) continue;
        Bytes b = content_pack();
        c.damage(b);
        open(b, wqcontent::lzPackItem(wqcontent::contentTexturePixels()));
        // The group and the single model are both requested, since each path reads the pack
        // directory and must refuse it in its own words.
        res_request_model_group(kGroup);
        res_request_model(model_id_figure);
        res_wait_all();
        const std::string trace = TraceLog::take();
        EXPECT_NE(trace.find("model group 236 refused: its pack directory is damaged"), std::string::npos) << c.what << trace;
        EXPECT_NE(trace.find("model 3 refused: its pack directory is damaged"), std::string::npos) << c.what << trace;
        EXPECT_EQ(model_group_state(kGroup), 0u) << c.what;
        for (u32 id : model_content_ids) EXPECT_FALSE(draws(id)) << c.what;
        // The next case adds archives of the same names with its own damage, so these are closed
        // first.
        hab_close_archives();
    }
    // One damaged model: refused alone, the others load.
    Bytes b = content_pack();
    // Directory entries follow the order of model_content_ids, so the position found here gives
    // the entry at 8 * entry.
    u32 entry = 0;   // the figure's directory entry
    while (model_content_ids[entry] != model_id_figure) ++entry;
    const u32 figure = le32(b, 8 * entry);
    // The directory stays valid and only this model's own size is wrong, so the fault shows when
    // the model is checked and not when the pack is.
    put32(b, figure, 16);   // its size word: shorter than its header
    open(b, wqcontent::lzPackItem(wqcontent::contentTexturePixels()));
    res_request_model_group(kGroup);
    res_wait_all();
    EXPECT_NE(TraceLog::take().find("model 3 refused"), std::string::npos);
    EXPECT_FALSE(draws(model_id_figure));
    EXPECT_TRUE(draws(model_id_ground_tile));
    res_request_model_group_unload(kGroup);
    res_wait_all();
    // Clears the models that did load; a ground tile left over from here would still draw and fail
    // the last check of this test.
    model_bank_shutdown();
    hab_close_archives();

    open_content();
    // Set after the archives are open and before the request, so it is the load of the pack that
    // meets the limit.
    model_bank_set_scratch_limit_for_test(64);
    res_request_model_group(kGroup);
    res_wait_all();
    EXPECT_NE(TraceLog::take().find("does not fit the scratch buffer of 64 bytes"), std::string::npos);
    EXPECT_EQ(model_group_state(kGroup), 0u);
    EXPECT_FALSE(draws(model_id_ground_tile));
}

// A model id names one slot of the bank: two groups that both held it would load over each
// other's model, and whichever group loaded last would draw in the other's place.
TEST(ModelGroupTables, NoModelIdBelongsToTwoGroups) {
    // Holds the group that claimed each id, with -1 for none yet; an id listed twice within one
    // group is caught as well.
    std::vector<s32> owner(model_id_count, -1);
    for (const model_group_def& g : model_group_defs)
        for (u32 i = 0; i < g.model_count; ++i) {
            const u32 id = g.model_ids[i];
            // Must stop the test and not just record a failure, because id is used as an index on
            // the next line.
            ASSERT_LT(id, model_id_count) << "group " << g.group;
            EXPECT_EQ(owner[id], -1) << "model " << id << " is in groups " << owner[id] << " and " << g.group;
            owner[id] = s32(g.group);
        }
}

}  // namespace
