// The people of story stage 6's clearing who change their faces, played headless over the pack
// the build wrote: the run resumes at the survivors' area. The two survivors (61, 62) and the
// five on the VS Boss host's tree (57 to 60 and 63) each wear a calm face on bone 5 until their
// scripts' face commands put on the startled, grim and calm faces of their face table rows, in
// that order, and what is drawn on that bone follows; while they talk their heads show the open
// mouths from their lip bases, and those that blink show the closing lids from their blink
// bases; startled, the five on the host's tree shed drops of sweat from their faces. Every model
// they can show is loaded when it is drawn.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_06_faces.h"
#include "../../../tools/content/stage_scripts/stage_06_people.h"
#include "actor_record.h"
#include "actor_services.h"
#include "face_people_content.h"
#include "figure_faces_content.h"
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

// What a person's face shows: its calm face on bone 5 before the script changes it, its row's
// three faces, and the bases of its talking and blinking heads (0: none).
struct Person {
    s16 type;
    u32 calm_bone;
    u32 faces[3];
    u32 lip_base, blink_base;
};
std::vector<Person> people() {
    std::vector<Person> out;
    for (const face_person_def& who : face_people)
        out.push_back({ who.model_type, who.first_model + u32(face_people_face_bone) - 1,
                        { who.first_expression, who.first_expression + 1, who.first_expression + 2 }, who.lip_base, 0 });
    for (const figure_face_def& who : figure_faces)
        out.push_back({ who.kind, who.faces[0], { who.faces[0], who.faces[1], who.faces[2] }, who.lip_base, who.blink_base });
    return out;
}

// Every model a person can show: its tree's, its faces, open mouths and blinks.
void tree_models(const bone_tree_node* node, std::set<u32>& out, u32 depth) {
    if (!node || depth > 16) return;
    if (node->model_id) out.insert(node->model_id);
    for (s16 i = 0; i < node->child_count; ++i) tree_models(node->children[i], out, depth + 1);
}
std::set<u32> models_of(const Person& who) {
    std::set<u32> out(std::begin(who.faces), std::end(who.faces));
    tree_models(g_bone_tree_table[who.type], out, 0);
    for (u32 o = 0; o < figure_face_lips; ++o) {
        out.insert(who.lip_base + o);
        if (who.blink_base) out.insert(who.blink_base + o);
    }
    return out;
}

std::set<u32> g_drawn;   // the models asked for this frame
u32 g_drops = 0;         // draws of the drop a nervous motion sheds from the face

TEST(Stage6Faces, EachPersonsFaceCommandsChangeTheFaceDrawnOnBoneFive) {
    // The people's expressions are their rows of the scripts' face table.
    for (const face_person_def& who : face_people)
        for (u32 e = 0; e < face_people_expressions; ++e)
            EXPECT_EQ(u32(human_face_table[u32(who.face_row) * 3 + e]), who.first_expression + e) << who.model_type;
    for (const figure_face_def& who : figure_faces)
        for (u32 e = 0; e < figure_face_expressions; ++e)
            EXPECT_EQ(u32(human_face_table[u32(who.face_row) * 3 + e]), who.faces[e]) << who.kind;
    const std::vector<Person> all = people();
    std::set<u32> theirs;
    for (const Person& who : all) {
        const std::set<u32> m = models_of(who);
        theirs.insert(m.begin(), m.end());
    }

    Runner r;
    ASSERT_TRUE(game_runner::start_story_at_area(r, 85, p::kStage, p::kArea));
    ASSERT_TRUE(r.run_until([&] { return find_type(task_get_root()->first_pre, all.back().type, 0) != nullptr; }, 600))
        << "nobody came";
    theirs.insert(figure_drop_model);
    g_drops = 0;
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        g_drawn.insert(id);
        const task_header* t = task_get_current();   // theirs, not the bystanders' (stage6people's own test)
        g_drops += id == figure_drop_model && t && (t->update == human_script_run || t->update == human_script_update_idle) ? 1u : 0u;
    });

    std::map<s16, std::vector<u32>> faces;   // each person's face on bone 5, as it changed
    std::map<s16, std::set<u32>> mouths, blinks;   // the open mouths and closing lids drawn
    std::set<u32> unloaded;
    bool two_faces_at_once = false;
    for (u32 f = 0; f < 900; ++f) {   // they stay until the clearing's end flag
        g_drawn.clear();
        r.run(1);
        for (u32 id : g_drawn)
            if (theirs.count(id) && !model_slot_loaded(id)) unloaded.insert(id);
        for (const Person& who : all) {
            if (!find_type(task_get_root()->first_pre, who.type, 0)) continue;
            u32 shown = 0, count = 0;
            for (u32 id : std::set<u32>{ who.calm_bone, who.faces[0], who.faces[1], who.faces[2] })
                if (g_drawn.count(id)) shown = id, ++count;
            two_faces_at_once |= count > 1;
            std::vector<u32>& seen = faces[who.type];
            if (shown && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
            for (u32 o = 1; o < figure_face_lips; ++o) {
                if (g_drawn.count(who.lip_base + o)) mouths[who.type].insert(o);
                if (who.blink_base && g_drawn.count(who.blink_base + o)) blinks[who.type].insert(o);
            }
        }
    }
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_FALSE(two_faces_at_once) << "bone 5 shows one face at a time";
    EXPECT_TRUE(unloaded.empty()) << "drawn while not loaded: " << (unloaded.empty() ? 0u : *unloaded.begin()) << " and "
                                  << (unloaded.empty() ? 0u : unloaded.size() - 1) << " more";
    for (const Person& who : all) {
        SCOPED_TRACE(who.type);
        const std::vector<u32> expected = { who.calm_bone, who.faces[1], who.faces[2], who.faces[0] };
        EXPECT_EQ(faces[who.type], expected) << "calm, startled, grim, calm again";
        EXPECT_EQ(mouths[who.type].size(), figure_face_lips - 1) << "every open mouth while it talks";
        EXPECT_EQ(blinks[who.type].size(), who.blink_base ? figure_face_lips - 1 : 0u) << "every closing lid while it blinks";
    }
    // Startled, kinds 59 and 60 flinch and shrug (a drop on their first three frames), the other
    // three sweat (three drops of three frames each); every drop drawn from a loaded model.
    u32 expected_drops = 0;
    for (const figure_face_def& who : figure_faces) expected_drops += who.kind == 59 || who.kind == 60 ? 3u : 9u;
    EXPECT_EQ(g_drops, expected_drops) << "the drops shed from the faces";
    for (const char* fault : { "human", "event script halted", "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

} // namespace
