// Scripted humans: scripts assembled into the stage's event buffer and run frame by frame. The
// malformed ones (a jump loop without a wait, a script that runs off its data, indexes outside
// their tables) cost at most a frame's budget and change nothing they should not.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "face_people_content.h"
#include "figure_faces_content.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_data.h"
#include "motion_tracks.h"
#include "scene_human.h"
#include "scripted_human.h"
#include "skip_prompt.h"
#include "stage_services.h"
#include "stage_view_camera.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr u32 kStageFile = 3;

// A script as it lies in the event data: the header, then commands of 8 or 16 bytes.
class Script {
public:
    Script() { words_ = { 0, pack(900, 0) }; }   // no model option, motion 900, clock 0
    Script& op(s16 op, s16 sub, s16 a = 0, s16 b = 0) {
        words_.push_back(pack(op, sub));
        words_.push_back(pack(a, b));
        return *this;
    }
    Script& op_xz(s16 op, s16 sub, f32 x, f32 z) {
        this->op(op, sub);
        u32 w[2];
        std::memcpy(&w[0], &x, 4);
        std::memcpy(&w[1], &z, 4);
        words_.push_back(w[0]);
        words_.push_back(w[1]);
        return *this;
    }
    Script& jump(u32 address) {
        words_.push_back(pack(15, 0));
        words_.push_back(address);
        return *this;
    }
    u32 next_address() const { return event_stage_address + u32(words_.size() * 4); }
    const std::vector<u32>& words() const { return words_; }

private:
    static u32 pack(s16 lo, s16 hi) { return u32(u16(lo)) | (u32(u16(hi)) << 16); }
    std::vector<u32> words_;
};

class ScriptedHuman : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        event_tables_reset();
        g_camera_path_id = 7;
        g_camera_path_frame = 0;
        g_stage_mode_flags = 0;
        g_game_mode = 0;
        g_active_player = 0;
        g_skip_prompt_used = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
    }
    void TearDown() override {
        event_tables_reset();
        g_skip_prompt_used = 0;
        Stage::TearDown();
    }

    actor* spawn(const Script& s, s8 character = 32) {
        EXPECT_EQ(event_tables_place_stage(kStageFile, s.words().data(), u32(s.words().size() * 4)), 1u);
        data_ = {};
        data_.character = character;
        data_.end_path = 7;
        data_.end_frame = 1000;
        data_.script = event_stage_address;
        actor* a = reinterpret_cast<actor*>(task_create(human_script_init, sizeof(actor)));
        EXPECT_NE(a, nullptr);
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->spawn_data = reinterpret_cast<const u8*>(&data_);
        a->spawn_data_size = human_script_type_data;
        walk();
        ref_ = actor_ref_to(a);
        return a;
    }
    static void walk() { task_run_tree(task_get_root()); }
    bool gone() const { return actor_ref_get(ref_) == nullptr; }
    static human_script_block& block(actor* a) { return *human_script_block_of(a); }

    human_script_type_record data_{};
    actor_ref ref_{};
};

TEST_F(ScriptedHuman, MalformedScriptsCostAFrameAndChangeNothingTheyShouldNot) {
    // A jump back with no wait: each frame returns within the budget. The loop turns the person
    // by 1 each time round (a turn in no frames), the jump being the other of its two commands.
    {
        Script s;
        s.op(5, 1, 0, 1).jump(event_stage_address + 8);
        actor* a = spawn(s);
        EXPECT_EQ(a->angle_y, human_script_budget / 2);
        walk();
        EXPECT_EQ(a->angle_y, human_script_budget);
        EXPECT_FALSE(gone());
        EXPECT_EQ(block(a).halted, 0);
    }
    // No end: the script runs off the loaded data and stops; the person stays.
    {
        Script s;
        s.op(6, 1);
        actor* a = spawn(s);
        walk();
        EXPECT_FALSE(gone());
        EXPECT_EQ(block(a).halted, 1);
        EXPECT_EQ(block(a).facing_mode, 2);   // what came before the end ran
    }
    // A jump that does not resolve stops the script.
    {
        Script s;
        s.jump(0x1234).op(6, 1);
        actor* a = spawn(s);
        EXPECT_EQ(block(a).halted, 1);
        EXPECT_EQ(block(a).facing_mode, 0);
    }
    // Indexes outside their tables complete with no effect: face, path row, flag, part and step.
    {
        Script s;
        s.op(9, 0, 10).op(9, 3, 0).op(9, -1, 0).op(11, 1, 5, 15).op(11, 2, 5, -1).op(16, 0, 16, 0).op(16, 0, 2, 6)
            .op(16, 0, -1, 0).op(4, 3, 300).op(-1, 0);
        actor* a = spawn(s);
        EXPECT_EQ(a->task.first_pre, nullptr);   // no splash at a part or step outside the table
        EXPECT_EQ(a->task.first_child, nullptr);
        EXPECT_EQ(a->task.next, nullptr);
        for (s16 face : human_face_table) EXPECT_NE(a->parts[5].part_model, u32(face));
        EXPECT_EQ(block(a).path_mode, 0);
        EXPECT_EQ(block(a).halted, 0);   // waiting on flag 300, which never comes
        walk();
        EXPECT_EQ(block(a).halted, 0);
    }
}

// Each character's faces, open mouths and blinks: op 9 puts its face table row on part 5, and
// the head (part 2) shows the open mouths from its lip base while talking and the closing lids
// from its blink base at the start of every 150 frames while blinking; the rest keep their own
// head. The last columns are the kinds' content: the models their groups hold.
struct FaceCase {
    s8 type;
    s16 row;           // -1: no face table row of its own
    u32 lip_base;      // 0: no talking head
    u32 blink_base;    // 0: no blinking head
    const u32* faces;  // the content's three faces, or null
};
const FaceCase kFaceCases[] = {
    { 57, 0, 5456, 5464, figure_faces[0].faces }, { 58, 1, 5472, 5480, figure_faces[1].faces },
    { 59, 2, 5495, 5488, figure_faces[2].faces }, { 60, 3, 5502, 0, figure_faces[3].faces },
    { 61, 4, 3434, 0, nullptr }, { 62, 5, 3191, 0, nullptr },
    { 63, 6, 4838, 0, figure_faces[4].faces }, { 32, -1, 0, 0, nullptr },
};
constexpr u32 kOwnHead = 777, kOwnFace = 778;
std::vector<u32> g_drawn;

TEST_F(ScriptedHuman, FacesMouthsAndBlinksFollowTheCharacter) {
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) { g_drawn.push_back(id); });
    for (const FaceCase& c : kFaceCases) {
        SCOPED_TRACE(int(c.type));
        const s16 row = c.row < 0 ? 0 : c.row;
        Script s;
        s.op(9, 1, row).op(14, 2).op(-1, 0);   // startled, talking
        actor* a = spawn(s, c.type);
        ASSERT_FALSE(gone());
        // The row is the script's: a character without one of its own still takes it.
        EXPECT_EQ(a->parts[5].part_model, u32(human_face_table[row * 3 + 1]));
        if (c.faces)
            for (u32 e = 0; e < figure_face_expressions; ++e) EXPECT_EQ(u32(human_face_table[c.row * 3 + e]), c.faces[e]);
        for (const face_person_def& p : face_people) {
            if (p.model_type != c.type) continue;
            EXPECT_EQ(p.first_expression, u32(human_face_table[c.row * 3]));
            EXPECT_EQ(p.lip_base, c.lip_base);
        }
        if (const figure_face_def* f = figure_face_of(c.type)) {
            EXPECT_EQ(f->face_row, c.row);
            EXPECT_EQ(f->lip_base, c.lip_base);
            EXPECT_EQ(f->blink_base, c.blink_base);
        }

        a->parts[2].part_model = kOwnHead;
        a->parts[5].part_model = kOwnFace;
        g_model_bones = a->parts;
        g_current_actor = a;
        const bone_tree_node head = { kOwnHead, { 0, 0, 0 }, 2, 0, nullptr };
        const bone_tree_node face = { kOwnFace, { 0, 0, 0 }, 5, 0, nullptr };
        auto drawn_on = [&](const bone_tree_node& node) {
            g_drawn.clear();
            human_script_part_draw_hook(&node);
            return g_drawn.empty() ? 0u : g_drawn.front();
        };
        // Talking: thirteen heads, the lip table's openings, then round again (from the count's
        // start; the spawn's own frame has drawn once).
        block(a).lip_count = 0;
        std::vector<u32> talking;
        for (u32 k = 0; k < human_lip_frames + 1; ++k) talking.push_back(drawn_on(head));
        for (u32 k = 0; k < human_lip_frames + 1; ++k)
            EXPECT_EQ(talking[k], c.lip_base ? c.lip_base + u32(human_lip_table[k % human_lip_frames]) : kOwnHead) << k;
        EXPECT_EQ(drawn_on(face), kOwnFace) << "the face part keeps its face while the head talks";
        // Blinking: the lids come down and go up over the first 13 frames of every 150.
        block(a).face_mode = 1;
        for (u32 frame : { 0u, 3u, 6u, 12u, 13u, 149u, 150u + 6u }) {
            g_frame_count = frame;
            const u32 k = frame % 150;
            const u32 expected = c.blink_base && k < human_lip_frames ? c.blink_base + u32(human_lip_table[k]) : kOwnHead;
            EXPECT_EQ(drawn_on(head), expected) << "frame " << frame;
        }
        g_model_bones = nullptr;
        g_current_actor = nullptr;
    }
    model_bank_set_draw_watch_for_test(nullptr);
    g_frame_count = 0;
}

const bone_tree_node* find_bone(const bone_tree_node* n, s16 bone, u32 depth) {
    if (!n || depth > 16) return nullptr;
    if (n->bone_id == bone) return n;
    for (s16 i = 0; i < n->child_count; ++i)
        if (const bone_tree_node* found = find_bone(n->children[i], bone, depth + 1)) return found;
    return nullptr;
}

// The raised card of motion 851 is held in the right hand: bone 5 where that is the hand, and
// at the end of the right forearm (bone 4), its hand's place, for the people whose bone 5 is the
// face. The drop there is where the left hand hangs from its forearm on the same tree.
TEST_F(ScriptedHuman, TheRaisedCardIsInTheRightHandNotOnTheFace) {
    struct Drawn {
        u32 model;
        f32 m[16];
    };
    static std::vector<Drawn> drawn;
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        Drawn d{ id, {} };
        matrix_get(d.m);
        drawn.push_back(d);
    });
    struct Case {
        s8 type;
        s16 hand_bone;
    };
    const Case cases[] = { { 57, 4 }, { 58, 4 }, { 61, 4 }, { 33, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Script s;
        s.op(-1, 0);
        actor* a = spawn(s, c.type);
        ASSERT_FALSE(gone());
        a->model.motion_id = 851;
        a->model.frame_counter = 48;
        g_model_bones = a->parts;
        g_current_actor = a;
        f32 drop = 0.0f;
        if (c.hand_bone != 5) {
            const bone_tree_node* hand = find_bone(g_bone_tree_table[c.type], 8, 0);
            ASSERT_NE(hand, nullptr);
            drop = -hand->offset[1];
        }
        for (s16 bone : { s16(4), s16(5) }) {
            const bone_tree_node node = { 0, { 0, 0, 0 }, bone, 0, nullptr };
            matrix_identity();
            drawn.clear();
            human_script_part_draw_hook(&node);
            const Drawn* card = nullptr;
            for (const Drawn& d : drawn)
                if (d.model == 2084) card = &d;
            if (bone != c.hand_bone) {
                EXPECT_EQ(card, nullptr) << "a card on bone " << bone;
                continue;
            }
            ASSERT_NE(card, nullptr) << "no card on bone " << bone;
            EXPECT_NEAR(card->m[12], 0.9f, 1e-4f);
            EXPECT_NEAR(card->m[13], -1.4f - drop, 1e-4f);
            EXPECT_NEAR(card->m[14], 0.6f, 1e-4f);
        }
        g_model_bones = nullptr;
        g_current_actor = nullptr;
    }
    model_bank_set_draw_watch_for_test(nullptr);
}

TEST_F(ScriptedHuman, ATurnWithNoFramesIsMadeAtOnce) {
    Script s;
    s.op(5, 1, 0, 0x2000).op(5, 0, -4, 0x1000).op(-1, 0);
    actor* a = spawn(s);
    EXPECT_EQ(a->angle_y, 0x1000u);   // +0x2000, then -0x1000, both at once
    EXPECT_EQ(block(a).facing_mode, 0);

    Script t;
    t.op(5, 1, 4, 0x2000).op(0, 0, 1000);
    actor* b = spawn(t);   // its first frame turns once
    for (s32 f = 0; f < 3; ++f) walk();
    EXPECT_EQ(b->angle_y, 0x2000u);
    EXPECT_EQ(block(b).facing_mode, 0);
}

TEST_F(ScriptedHuman, HoldsFreezesAndTheFirstCommand) {
    // A first op 1 starts frozen at its first clock value.
    Script s;
    s.op(1, -1).op(-1, 0);
    actor* a = spawn(s);
    EXPECT_EQ(block(a).frozen, 1);
    const s32 clock = a->model.frame_counter;
    walk();
    EXPECT_EQ(a->model.frame_counter, clock);

    // Op 1 sub 2 with a = -1 freezes on the motion's last frame (0 frames: -1 is never shown,
    // so it waits), op 0 sub 0 counts frames of the command.
    Script t;
    t.op(0, 0, 3).op(6, 1).op(-1, 0);
    actor* b = spawn(t);
    EXPECT_EQ(block(b).facing_mode, 0);
    walk();
    walk();
    walk();
    EXPECT_EQ(block(b).facing_mode, 2);
}

TEST_F(ScriptedHuman, ABlockForBothPlayersRunsOnlyWithBoth) {
    for (s32 active : { 0, 2 }) {
        g_active_player = active;
        Script s;
        s.op(10, 2).op(6, 1).op(12, -2).op(11, 1, 3, 0).op(-1, 0);
        actor* a = spawn(s);
        EXPECT_EQ(block(a).facing_mode, active == 2 ? 2 : 0) << active;
        // The closing command (sub -2) runs as a normal command when the block runs.
        EXPECT_EQ(block(a).path_mode, 1) << active;
    }
}

TEST_F(ScriptedHuman, PassingTheNearestPointEndsTheWait) {
    Script s;
    s.op_xz(4, 4, 0.0f, -10.0f).op(6, 1).op(-1, 0);
    actor* a = spawn(s);
    walk();
    EXPECT_EQ(block(a).facing_mode, 0);   // standing still: waits
    a->pos[2] = -25.0f;                   // farther than the previous frame
    walk();
    EXPECT_EQ(block(a).facing_mode, 2);
}

TEST_F(ScriptedHuman, TheSkipPromptAndOp18EndIt) {
    Script s;
    s.op(0, 0, 1000).op(-1, 0);
    spawn(s);
    ASSERT_FALSE(gone());
    g_skip_prompt_used = 1;
    walk();
    EXPECT_TRUE(gone());
    g_skip_prompt_used = 0;

    Script t;
    t.op(0, 0, 2).op(18, 0);
    spawn(t);
    walk();
    EXPECT_FALSE(gone());
    walk();
    EXPECT_TRUE(gone());
}

TEST(ModelMorph, BlendsVerticesOfOneLayoutOnly) {
    // One part of one triangle block: header, part header, block header, three vertices.
    auto model = [](f32 x) {
        std::vector<u8> m(sizeof(model_header) + sizeof(model_part_header) + sizeof(model_block_header) +
                          3 * sizeof(model_vertex) + 4);
        model_header h{ u32(m.size()), 0, {} };
        std::memcpy(m.data(), &h, sizeof h);
        model_part_header p{};
        p.pass[0] = model_part_marker;
        p.size = sizeof(model_block_header) + 3 * sizeof(model_vertex);
        std::memcpy(m.data() + sizeof h, &p, sizeof p);
        model_block_header b{ model_block_triangles, 1 };
        std::memcpy(m.data() + sizeof h + sizeof p, &b, sizeof b);
        for (u32 v = 0; v < 3; ++v) {
            model_vertex vx{ x + f32(v), 1, 2, 0, 1, 0, 0.25f, 0.5f };
            std::memcpy(m.data() + sizeof h + sizeof p + sizeof b + v * sizeof vx, &vx, sizeof vx);
        }
        return m;
    };
    std::vector<u8> target = model(0), a = model(10), b = model(20);
    ASSERT_EQ(model_morph_data(target.data(), a.data(), b.data(), u32(target.size()), 0.25f), 1u);
    model_vertex out;
    std::memcpy(&out, target.data() + sizeof(model_header) + sizeof(model_part_header) + sizeof(model_block_header) +
                          sizeof(model_vertex), sizeof out);
    EXPECT_FLOAT_EQ(out.x, 13.5f);   // 11 x 0.75 + 21 x 0.25
    EXPECT_FLOAT_EQ(out.u, 0.25f);   // texture coordinates are not blended

    // A different layout (another block count) is left alone.
    std::vector<u8> other = model(20);
    other[sizeof(model_header) + sizeof(model_part_header) + 4] = 2;
    std::vector<u8> before = target;
    EXPECT_EQ(model_morph_data(target.data(), a.data(), other.data(), u32(target.size()), 0.5f), 0u);
    EXPECT_EQ(target, before);
}

} // namespace
