// One stage event file for the script tests, written by the content assembler and put into the
// event tables as a load leaves it: stage 1 with two areas and an after-stage script, plus
// scripts that the tests reach as a controller does, by setting the script pointer.
//
// Area 0 has one section: area start, a 30-frame wait, flag 5, next section. Area 1's section 1:
// area start, every spawn branch (opcodes 1..8), spawns that always run (9..13), a camera command,
// tutorial letters, a wait for flag 7, next section. The area list then ends, so that next
// section ends the stage; the after-stage script raises flag 200 and halts.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../../tools/content/event_assembler.h"
#include "../task_heap_environment.h"
#include "camera_commands.h"
#include "event_script.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_services.h"
#include "typing_records.h"
#include "wq_kernel.h"

namespace script_test {

using wqcontent::EventAssembler;
using Label = EventAssembler::Label;

constexpr u32 kStage = 1;
constexpr s32 kStageFile = 5;   // stage 1's event file

inline std::string& trace_text() {
    static std::string t;
    return t;
}
inline void trace_sink(const char* line) { trace_text() += line; }

struct StandinCall {
    std::string name;
    std::vector<f64> args;
};
inline std::vector<StandinCall>& calls() {
    static std::vector<StandinCall> c;
    return c;
}
inline void record_call(const char* name, const f64* args, u32 count) {
    calls().push_back({ name, std::vector<f64>(args, args + count) });
}
inline std::vector<u32> spawn_opcodes() {
    std::vector<u32> ops;
    for (const StandinCall& c : calls())
        if (c.name == "event_cmd_spawn") ops.push_back(u32(c.args[0]));
    return ops;
}
inline u32 count_calls(const char* name) {
    u32 n = 0;
    for (const StandinCall& c : calls()) n += c.name == name;
    return n;
}

// The fixture's file and the addresses of its labelled scripts.
struct ScriptFile {
    std::vector<u8> stage;
    std::vector<u8> common;
    std::map<std::string, u32> at;
};

inline ScriptFile build_script_file() {
    EventAssembler a;
    std::map<std::string, Label> named;
    auto script = [&](const char* name) { return named[name] = a.here(); };

    spawn_record placement{};
    placement.type = 0x10;
    placement.hit_points = 3;
    const Label full = a.spawnRecord(placement, { 7, 8 });
    const Label kind = a.kindRecord(placement, 2, 1);
    const Label brief = a.shortRecord(0x11, 5);
    tutorial_letter_record letter{};
    letter.letter = 'a';
    const Label letters[2] = { a.letterRecord(letter), a.letterRecord(letter) };

    const Label area0 = script("area 0");
    a.areaStart();
    a.waitFrames(30);
    a.setFlag(5);
    a.nextSection();

    const Label area1_unused = script("area 1 section 0");
    a.halt();
    const Label area1 = script("area 1");
    a.areaStart();
    script("spawns");
    a.spawnKindsOneTypist({ kind });
    a.spawnShortOneTypist({ brief });
    a.spawnRecordsOneTypist({ full });
    a.spawnCompactOneTypist({ full });
    a.spawnKindsTwoTypists({ kind });
    a.spawnShortTwoTypists({ brief });
    a.spawnRecordsTwoTypists({ full });
    a.spawnCompactTwoTypists({ full, full });
    a.spawnKinds({ kind });
    a.spawnShort({});
    a.spawnRecords({ full });
    a.spawnCompact({ full });
    a.spawnRecordsUnlessSkipping({ full });
    a.cameraCommand(4, { 1 });
    a.tutorialLetters({ letters[0], letters[1] });
    script("wait flag 7");
    a.waitFlag(7);
    a.nextSection();

    for (u32 frames : { 0u, 1u, 30u }) {
        script(("wait " + std::to_string(frames)).c_str());
        a.waitFrames(frames);
        a.setFlag(1);
        a.halt();
    }

    // Damaged commands, each after one good command so that the offset is not the start's.
    for (u32 op : { 0u, 42u, 52u, 60u, 76u, 117u, 0xFFFFFFFFu }) {
        script(("opcode " + std::to_string(op)).c_str());
        a.nothing();
        a.raw({ op });
        a.halt();
    }
    script("set flag 256");
    a.raw({ 72, 256 });
    a.halt();
    script("wait flag 256");
    a.raw({ 69, 256 });
    a.halt();
    script("set flag 255");
    a.setFlag(255);
    a.halt();

    // Loops that never wait: a return to a mark, and a jump to itself (test 99: every mode).
    script("mark loop");
    a.mark();
    a.returnToMark();
    const Label self = script("jump loop");
    a.jumpByMode(99, self);

    script("twenty area starts");
    for (int i = 0; i < 20; ++i) a.areaStart();
    a.halt();

    script("seventeen camera commands");
    for (int i = 0; i < 17; ++i) a.cameraCommand(4, { 1 });
    a.halt();
    script("camera view");
    a.cameraView(3);
    a.halt();

    // Camera words with 0..7 parameters, each followed by that many parameter words and a halt.
    for (u32 n = 0; n < 8; ++n) {
        script(("camera parameters " + std::to_string(n)).c_str());
        a.raw({ 48, n * 16 + 4 });
        for (u32 i = 0; i < n; ++i) a.raw({ 1 });
        a.halt();
    }

    script("view clear");
    a.waitViewClear();
    a.setFlag(1);
    a.halt();

    script("mark here");
    a.mark();
    a.setFlag(3);
    a.halt();
    script("return");
    a.returnToMark();
    a.setFlag(4);
    a.halt();

    const Label sections0 = a.sectionList({ area0 });
    const Label sections1 = a.sectionList({ area1_unused, area1 });
    const Label areas = a.areaList({ sections0, sections1 });

    ScriptFile f;
    f.stage = a.bytes();
    for (const auto& [name, l] : named) f.at[name] = a.addressOf(l);
    std::vector<u32> area_lists(17, 0);
    area_lists[kStage] = a.addressOf(areas);
    f.common = wqcontent::assembleCommonTable(area_lists, [](EventAssembler& c) {
        const Label after = c.here();
        c.setFlag(200);
        c.halt();
        return c.areaList({ c.sectionList({ after }) });
    });
    return f;
}

inline const ScriptFile& script_file() {
    static const ScriptFile f = build_script_file();
    return f;
}

class EventScript : public ::testing::Test {
protected:
    void SetUp() override {
        trace_text().clear();
        calls().clear();
        wqSetTraceProc(trace_sink);
        g_standin_call_hook = record_call;
        event_tables_reset();
        ASSERT_EQ(event_tables_place_common(script_file().common.data(), u32(script_file().common.size())), 1u);
        ASSERT_EQ(event_tables_place_stage(kStageFile, script_file().stage.data(), u32(script_file().stage.size())), 1u);
        g_scene = scene_stage_play;
        g_scene_state = 1;
        g_game_mode = 0;
        g_stage = kStage;
        g_area = 0;
        g_stage_flags = 0;
        g_typist_count = 1;
        g_player_count = 1;
        g_players[0].state = player_state_playing;
        g_players[0].lives = 3;
        g_players[1].state = player_state_not_playing;
        g_players[1].lives = 0;
        for (u8& f : g_event_flags) f = 0;
        g_event_skip = 0;
        g_script_mark = { -1, 0, 0, 0, 0, 0 };
        event_area_history_reset();
        event_script_reset_state();
        g_script_ptr = 0;
    }
    void TearDown() override {
        task_free_all();
        event_tables_reset();
        g_standin_call_hook = nullptr;
        wqSetTraceProc(nullptr);
    }

    u32 at(const std::string& name) const { return script_file().at.at(name); }
    // A controller's jump to a labelled script.
    void jump(const std::string& name) {
        g_script_ptr = at(name);
        g_script_yield = 0;
    }
    void frame() { event_script_run(); }
};

} // namespace script_test
