// The two survivors of story stage 6's clearing who change their faces, played headless over the
// pack the build wrote: the run resumes at the survivors' area. Each wears its calm face on bone
// 5 until its script's face commands put on the startled, grim and calm faces of its face table
// row, in that order, and what is drawn on that bone follows; while it talks, its head shows the
// open mouths from its lip base.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_06_faces.h"
#include "../../../tools/content/stage_scripts/stage_06_people.h"
#include "actor_record.h"
#include "face_people_content.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_bank.h"
#include "scripted_human.h"
#include "story_area_start.h"
#include "task_tree.h"

namespace {

using game_runner::Runner;
namespace p = wqcontent::stage06people;

actor* find_type(task_header* list, s16 type, u32 depth) {
    for (task_header* t = list; t && depth < 16; t = t->next) {
        const bool person = t->update == human_script_run || t->update == human_script_update_idle;   // scripted, or done
        if (t->alive && person && reinterpret_cast<actor*>(t)->model.model_type == type)
            return reinterpret_cast<actor*>(t);
        if (actor* a = find_type(t->first_pre, type, depth + 1)) return a;
        if (actor* a = find_type(t->first_child, type, depth + 1)) return a;
    }
    return nullptr;
}

std::set<u32> g_drawn;   // the models asked for this frame

TEST(Stage6Faces, EachPersonsFaceCommandsChangeTheFaceDrawnOnBoneFive) {
    // The people's expressions are their rows of the scripts' face table.
    for (const face_person_def& who : face_people)
        for (u32 e = 0; e < face_people_expressions; ++e)
            EXPECT_EQ(u32(human_face_table[u32(who.face_row) * 3 + e]), who.first_expression + e) << who.model_type;

    Runner r;
    ASSERT_TRUE(game_runner::start_story_at_area(r, 85, p::kStage, p::kArea));
    ASSERT_TRUE(r.run_until([] { return find_type(task_get_root()->first_pre, face_people[1].model_type, 0) != nullptr; }, 600))
        << "nobody came";
    for (u32 id : face_people_model_ids.id) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) { g_drawn.insert(id); });

    std::vector<u32> faces[face_people_count];   // each person's face on bone 5, as it changed
    std::set<u32> mouths[face_people_count];     // the open mouths drawn
    bool both_faces_at_once = false;
    for (u32 f = 0; f < 900; ++f) {   // they stay until the clearing's end flag
        g_drawn.clear();
        r.run(1);
        for (u32 i = 0; i < face_people_count; ++i) {
            const face_person_def& who = face_people[i];
            if (!find_type(task_get_root()->first_pre, who.model_type, 0)) continue;
            const u32 calm_bone = who.first_model + u32(face_people_face_bone) - 1;
            u32 shown = 0, count = 0;
            for (u32 id : { calm_bone, who.first_expression, who.first_expression + 1, who.first_expression + 2 })
                if (g_drawn.count(id)) shown = id, ++count;
            both_faces_at_once |= count > 1;
            if (shown && (faces[i].empty() || faces[i].back() != shown)) faces[i].push_back(shown);
            for (u32 o = 1; o < face_people_lips; ++o)
                if (g_drawn.count(who.lip_base + o)) mouths[i].insert(o);
        }
    }
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_FALSE(both_faces_at_once) << "bone 5 shows one face at a time";
    for (u32 i = 0; i < face_people_count; ++i) {
        const face_person_def& who = face_people[i];
        SCOPED_TRACE(who.model_type);
        const std::vector<u32> expected = { who.first_model + u32(face_people_face_bone) - 1, who.first_expression + 1,
                                            who.first_expression + 2, who.first_expression };
        EXPECT_EQ(faces[i], expected) << "calm, startled, grim, calm again";
        EXPECT_EQ(mouths[i].size(), face_people_lips - 1) << "every open mouth while it talks";
    }
    for (const char* fault : { "human", "event script halted", "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

} // namespace
