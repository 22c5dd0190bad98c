// Spawn commands over a stage event file loaded as the game loads it: records and command lists
// laid out by the test, the actors they make read back from the task tree (their constructors
// are never run here).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../framework/data_folder_fixture.h"
#include "actor_record.h"
#include "archive_loader.h"
#include "event_script.h"
#include "event_tables.h"
#include "game_state.h"
#include "game_update.h"
#include "spawn_actor.h"
#include "spawn_commands.h"
#include "spawn_record.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_target.h"

namespace {

// The words of one event file: records first, then the commands; addresses are the file's own.
struct EventFile {
    std::vector<u32> words;

    u32 address(size_t index) const { return event_stage_address + u32(index) * 4; }
    u32 here() const { return address(words.size()); }
    template <class Record>
    u32 add(const Record& r, const std::vector<u32>& tail = {}) {
        static_assert(sizeof(Record) % 4 == 0);
        const u32 at = here();
        const size_t n = words.size();
        words.resize(n + sizeof(Record) / 4);
        std::memcpy(&words[n], &r, sizeof r);
        words.insert(words.end(), tail.begin(), tail.end());
        return at;
    }
    u32 command(const std::vector<u32>& w) {
        const u32 at = here();
        words.insert(words.end(), w.begin(), w.end());
        return at;
    }
};

spawn_record placement(u32 type, u32 flags = 0, u16 hit_points = 5) {
    spawn_record r{};
    r.type = type;
    r.flags = flags;
    r.position[0] = 1.5f, r.position[1] = -2.0f, r.position[2] = 30.0f;
    r.angles[0] = 0x100, r.angles[1] = 0x8000, r.angles[2] = 0xFFFF;
    r.spawn_value = 77;
    r.hit_points = hit_points;
    return r;
}

class SpawnCommands : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        event_tables_reset();
        saved_ = { g_stage, g_scene, g_game_mode, g_typist_count, g_event_skip, g_spawn_group };
        g_stage = 0;
        g_scene = scene_stage_play;
        g_game_mode = 0;
        g_typist_count = 1;
        g_event_skip = 0;
        g_spawn_group = 0;
        object_type_handlers_fill(object_type_table);
    }
    void TearDown() override {
        task_free_all();
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_.stage, g_scene = saved_.scene, g_game_mode = saved_.mode;
        g_typist_count = saved_.typists, g_event_skip = saved_.skip, g_spawn_group = saved_.group;
        g_script_ptr = 0;
        DataFolder::TearDown();
    }

    void load(const EventFile& f) {
        hab_close_archives();
        event_tables_reset();
        wqtest::Bytes bytes(f.words.size() * 4);
        std::memcpy(bytes.data(), f.words.data(), bytes.size());
        addArchive("EVT.HAB", { { "st1evtbl.bin", bytes } });
        hab_open_archives();
        ASSERT_EQ(res_load_stage_events(), 1u);
        wqtest::TraceLog::take();
    }

    // Sizes the command at the address as the interpreter does and runs it through its entry
    // point; returns its words, or 0 when the sizing or the command refused it (the script
    // halts there).
    u32 run(u32 at) {
        event_command c{};
        if (event_command_at(at, &c)) return 0;
        const u32 op = c.w[0];
        bool ran = true;
        if (op == 75) ran = event_cmd_spawn_group(c);
        else if (op == 73 || op == 74) event_cmd_model_groups(c);
        else ran = event_cmd_spawn(c);
        return ran ? c.length : 0;
    }

    // The actors made so far, in the order they were made (the root's list outside a walk).
    static std::vector<actor*> made() {
        std::vector<actor*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next) out.push_back(reinterpret_cast<actor*>(t));
        return out;
    }

    struct Saved {
        u32 stage, scene, mode;
        s16 typists;
        u32 skip;
        s8 group;
    } saved_{};
};

TEST_F(SpawnCommands, AFullRecordPlacesTheActorAndKeepsItsTypeDataInside) {
    EventFile f;
    const u32 rec = f.add(placement(0x30, 0x40000), { 0xAABBCCDD, 0x11223344 });
    const u32 cmd = f.command({ 11, rec, spawn_list_end });
    load(f);
    EXPECT_EQ(run(cmd), 3u);
    const auto actors = made();
    ASSERT_EQ(actors.size(), 1u);
    const actor& a = *actors[0];
    EXPECT_EQ(a.task.update, object_type_handler(0x30));
    EXPECT_EQ(a.flags, 0x40001u);
    EXPECT_EQ(a.aux_flags, 0u);
    EXPECT_EQ(a.pos[0], 1.5f);
    EXPECT_EQ(a.pos[2], 30.0f);
    EXPECT_EQ(a.angle_y, 0x8000u);
    EXPECT_EQ(a.angle_z, 0xFFFFu);
    EXPECT_EQ(a.spawn_param, 77);
    EXPECT_EQ(a.hp, 5);
    EXPECT_EQ(a.hp_initial, 5);
    EXPECT_EQ(a.target_index, -1);
    EXPECT_EQ(a.focus_index, 255);
    // The type data is the bytes after the record, up to the end of the loaded file.
    ASSERT_EQ(a.spawn_data, reinterpret_cast<const u8*>(event_words_at(rec + 36, 1)));
    u32 first;
    std::memcpy(&first, a.spawn_data, 4);
    EXPECT_EQ(first, 0xAABBCCDDu);
    EXPECT_EQ(a.spawn_data_size, (f.words.size() - 9) * 4 - (rec - event_stage_address));
}

// The word a typed class gets, by scene and by form.
struct WordCase {
    u32 scene;
    u32 type;
    u32 op;          // 11 full, 12 compact, 9 kind, 10 short
    u32 word_class;  // 0: no word target
};
const WordCase kWordCases[] = {
    { scene_stage_play, 0x30, 11, 0x30000001 },
    { scene_demo_play, 0x10, 11, 0x30000414 },
    { scene_timeline, 0x22, 11, 0x34000804 },
    { scene_stage_play, 0x30, 12, 0x20000001 },   // compact
    { scene_stage_play, 0x30, 9, 0x30000001 },
    { scene_stage_play, 0x30, 10, 0x30000001 },
    { scene_title, 0x30, 11, 0 },                 // no words outside play
    { scene_attract, 0x30, 11, 0 },
    { scene_stage_play, 0x12, 11, 0 },            // a type without a word class
    { scene_stage_play, 0x7D, 11, 0 },
};

TEST_F(SpawnCommands, TypedClassesGetAWordTargetOnlyInPlayScenes) {
    EventFile f;
    std::vector<u32> cmds;
    for (const WordCase& c : kWordCases) {
        u32 rec = 0;
        if (c.op == 9) {
            spawn_kind_record k{};
            k.head = placement(c.type);
            rec = f.add(k);
        } else if (c.op == 10) {
            rec = f.add(spawn_short_record{ c.type, 9, 0 });
        } else {
            rec = f.add(placement(c.type));
        }
        cmds.push_back(f.command({ c.op, rec, spawn_list_end }));
    }
    load(f);
    for (size_t i = 0; i < std::size(kWordCases); ++i) {
        const WordCase& c = kWordCases[i];
        g_scene = c.scene;
        run(cmds[i]);
        const auto actors = made();
        ASSERT_EQ(actors.size(), i + 1) << i;
        const actor& a = *actors.back();
        EXPECT_EQ(a.word_class, c.word_class) << i;
        if (c.word_class) {
            EXPECT_EQ(a.task.owner, actor_tag_word_target) << i;
            ASSERT_NE(a.task.first_child, nullptr) << i;
            EXPECT_EQ(a.task.first_child->update, target_task_run) << i;
            EXPECT_EQ(target_of_actor(actors.back()), reinterpret_cast<word_target*>(a.task.first_child)) << i;
        } else {
            EXPECT_EQ(a.task.owner, 0) << i;
            EXPECT_EQ(a.task.first_child, nullptr) << i;
        }
    }
}

TEST_F(SpawnCommands, EachFormFillsItsOwnFields) {
    EventFile f;
    const u32 full = f.add(placement(0x31));
    spawn_kind_record k{};
    k.head = placement(0x31);
    k.kind = -3;
    k.class_value = -1;
    const u32 kind = f.add(k);
    const u32 shortr = f.add(spawn_short_record{ 0x31, 0xFFFE, 0 });
    const u32 cmd_compact = f.command({ 12, full, spawn_list_end });
    const u32 cmd_kind = f.command({ 9, kind, spawn_list_end });
    const u32 cmd_short = f.command({ 10, shortr, spawn_list_end });
    load(f);
    run(cmd_compact);
    run(cmd_kind);
    run(cmd_short);
    const auto actors = made();
    ASSERT_EQ(actors.size(), 3u);

    const actor& compact = *actors[0];   // no spawn value; the type data in spawn_data, not in variant
    EXPECT_EQ(compact.spawn_param, 0);
    EXPECT_EQ(compact.variant, 0);
    EXPECT_EQ(compact.spawn_data, reinterpret_cast<const u8*>(event_words_at(full + 36, 1)));
    EXPECT_GT(compact.spawn_data_size, 0u);
    EXPECT_EQ(compact.hp, 5);

    const actor& kinded = *actors[1];    // kind and class word sign-extended, no type data
    EXPECT_EQ(actor_kind(kinded), -3);
    EXPECT_EQ(kinded.variant, -1);
    EXPECT_EQ(kinded.spawn_param, 0);
    EXPECT_EQ(kinded.spawn_data, nullptr);
    EXPECT_EQ(kinded.spawn_data_size, 0u);
    EXPECT_EQ(kinded.pos[1], -2.0f);

    const actor& shorter = *actors[2];   // at the origin, zero angles, only the hit points
    EXPECT_EQ(shorter.flags, 1u);
    EXPECT_EQ(shorter.pos[0], 0.0f);
    EXPECT_EQ(shorter.pos[1], 0.0f);
    EXPECT_EQ(shorter.pos[2], 0.0f);
    EXPECT_EQ(shorter.angle_x | shorter.angle_y | shorter.angle_z, 0u);
    EXPECT_EQ(shorter.hp, -2);
    EXPECT_EQ(shorter.hp_initial, -2);
    EXPECT_EQ(shorter.spawn_data, nullptr);
}

TEST_F(SpawnCommands, AnEmptyListOrATypeOutsideTheTableMakesNothing) {
    EventFile f;
    const u32 outside = f.add(placement(0x7E));
    const u32 huge = f.add(placement(0xFFFFFFF0u));
    const u32 last = f.add(placement(0x7D));
    const u32 empty = f.command({ 11, spawn_list_end });
    const u32 bad = f.command({ 11, outside, huge, spawn_list_end });
    const u32 bad_compact = f.command({ 12, outside, spawn_list_end });
    const u32 good = f.command({ 11, last, spawn_list_end });
    load(f);
    EXPECT_EQ(run(empty), 2u);
    EXPECT_EQ(run(bad), 4u);
    EXPECT_EQ(run(bad_compact), 3u);
    EXPECT_TRUE(made().empty());
    EXPECT_NE(wqtest::TraceLog::take().find("outside the type table"), std::string::npos);
    EXPECT_EQ(run(good), 3u);
    EXPECT_EQ(made().size(), 1u);
}

TEST_F(SpawnCommands, ARecordOrListThatLeavesTheDataMakesNothing) {
    EventFile f;
    const u32 rec = f.add(placement(0x30));
    const u32 cmd = f.command({ 11, rec, 0x12345678, event_stage_address + 4 * 100000, rec });   // no end
    load(f);
    EXPECT_EQ(run(cmd), 0u);
    EXPECT_TRUE(made().empty());

    EventFile g;
    const u32 rec2 = g.add(placement(0x30));
    const u32 cmd2 = g.command({ 11, rec2, 0x12345678, rec2, spawn_list_end });
    load(g);
    EXPECT_EQ(run(cmd2), 0u);
    EXPECT_TRUE(made().empty()) << "a stray address refuses the whole list, the good records before it too";
    EXPECT_EQ(spawn_actor_at(g.here() - 8), nullptr);   // a record whose head runs past the file's end
}

TEST_F(SpawnCommands, ARecordWhoseTypeDataRunsPastTheFileMakesNothing) {
    // The records last in the file, so that only their own type data follows them.
    struct Case {
        std::vector<u32> type_data;
        bool made;
    };
    const Case cases[] = {
        { {}, false },                           // no kind, variant or states
        { { 0x00000005 }, true },                // kind 5: four bytes
        { { 0x00000002 }, false },               // kind 2 also holds an object word at byte 16
        { { 0x00000002, 0, 0, 0, 7 }, true },
        { { 0x0000000E, 0, 0, 0 }, false },      // kind 14 likewise
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        EventFile f;
        const u32 cmd = f.command({ 11, f.address(3), spawn_list_end });
        f.add(placement(0x30), c.type_data);
        load(f);
        run(cmd);
        EXPECT_EQ(made().size(), c.made ? 1u : 0u) << c.type_data.size() << " words, kind " << (c.type_data.empty() ? -1 : s32(c.type_data[0]));
    }
}

// Player-count branches: opcodes 1..4 and 5..8 as 9..12 with one or two typists.
struct BranchCase {
    s16 typists;
    u32 mode;
    bool one_typist_runs;   // opcodes 1..4
    bool two_typist_runs;   // opcodes 5..8
};
const BranchCase kBranchCases[] = {
    { 1, 0, true, false },
    { 2, 0, false, true },
    { 1, 9, true, false },
    { 2, 9, true, true },   // game mode 9 runs the one-typist branch whatever the count
    { 0, 0, false, false },
};

TEST_F(SpawnCommands, BranchesRunByTypistCountAndSkippedOnesMakeNothing) {
    EventFile f;
    const u32 rec = f.add(placement(0x30));
    spawn_kind_record k{};
    k.head = placement(0x30);
    const u32 kind = f.add(k);
    const u32 shortr = f.add(spawn_short_record{ 0x30, 3, 0 });
    std::vector<u32> cmds(9);
    for (u32 op = 1; op <= 8; ++op) {
        const u32 form = (op - 1) % 4;
        const u32 r = form == 0 ? kind : form == 1 ? shortr : rec;
        cmds[op] = f.command({ op, r, r, spawn_list_end });
    }
    load(f);
    for (const BranchCase& c : kBranchCases) {
        g_typist_count = c.typists;
        g_game_mode = c.mode;
        for (u32 op = 1; op <= 8; ++op) {
            task_free_all();
            EXPECT_EQ(run(cmds[op]), 4u) << op;
            const bool runs = op <= 4 ? c.one_typist_runs : c.two_typist_runs;
            EXPECT_EQ(made().size(), runs ? 2u : 0u) << "opcode " << op << ", typists " << c.typists << ", mode " << c.mode;
        }
    }
}

TEST_F(SpawnCommands, SkippingAScriptStopsOnlyTheSkippableSpawn) {
    EventFile f;
    const u32 rec = f.add(placement(0x30));
    const u32 skippable = f.command({ 13, rec, spawn_list_end });
    const u32 always = f.command({ 11, rec, spawn_list_end });
    load(f);
    g_event_skip = 1;
    EXPECT_EQ(run(skippable), 3u);
    EXPECT_TRUE(made().empty());
    run(always);
    EXPECT_EQ(made().size(), 1u);
    g_event_skip = 0;
    run(skippable);
    EXPECT_EQ(made().size(), 2u);
}

// Groups: {a}, {}, {b, c} and the end; each group's end followed by a separator word.
TEST_F(SpawnCommands, TheGroupWalkSpawnsTheChosenGroupAndStopsAtTheEnd) {
    EventFile f;
    const u32 a = f.add(placement(0x30, 0, 1));
    const u32 b = f.add(placement(0x30, 0, 2));
    const u32 c = f.add(placement(0x30, 0, 3));
    const u32 cmd = f.command({ 75, a, spawn_list_end, 0xDEAD, spawn_list_end, 0, b, c, spawn_list_end, spawn_groups_end });
    const u32 empty = f.command({ 75, spawn_groups_end });
    load(f);
    struct { s8 group; std::vector<s16> hp; } cases[] = {
        { 0, { 1 } }, { 1, {} }, { 2, { 2, 3 } }, { 3, {} }, { 100, {} }, { -1, {} },
    };
    for (const auto& k : cases) {
        task_free_all();
        g_spawn_group = k.group;
        EXPECT_EQ(run(cmd), 10u) << int(k.group);
        std::vector<s16> hp;
        for (actor* x : made()) hp.push_back(x->hp);
        EXPECT_EQ(hp, k.hp) << int(k.group);
    }
    g_spawn_group = 0;
    EXPECT_EQ(run(empty), 2u);
}

TEST_F(SpawnCommands, AGroupListWithoutItsEndMakesNothing) {
    EventFile f;
    const u32 a = f.add(placement(0x30));
    const u32 cmd = f.command({ 75, a, spawn_list_end, 0, a, spawn_list_end });   // the data ends here
    load(f);
    g_spawn_group = 0;
    EXPECT_EQ(run(cmd), 0u);
    EXPECT_TRUE(made().empty());

    spawn_group_span span{};
    const u32 w[] = { 75, 1, 2, spawn_list_end, spawn_groups_end };
    EXPECT_TRUE(spawn_group_find(w, 5, 0, &span));
    EXPECT_EQ(span.first, 1u);
    EXPECT_EQ(span.count, 2u);
    EXPECT_EQ(span.length, 5u);
    EXPECT_FALSE(spawn_group_find(w, 4, 0, &span));   // cut before the groups' end
}

} // namespace
