// libFuzzer target for the game's reading of event scripts. The input becomes stage 1's event
// file, either as it is (first byte even) or as edits to a well-formed file made by the content
// assembler (first byte odd: each following 5 bytes are a word index and a new word), so that
// damage lands in lists, records and operands as well as in opcodes. The validator walks the
// stage, then the interpreter runs it for a few frames from the stage start and from an
// arbitrary word, with and without the skip raised. Neither may read outside the loaded data,
// run without bound or crash; the interpreter must be halted or on a resolving word after each
// frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../tools/content/event_assembler.h"
#include "event_script.h"
#include "event_tables.h"
#include "event_validator.h"
#include "game_state.h"
#include "kernel_internal.h"
#include "player_records.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"

namespace {

using wqcontent::EventAssembler;
using Label = EventAssembler::Label;

constexpr s32 kStageFile = 5;   // stage 1's

struct BaseFile {
    std::vector<u32> words;
    u32 area_list;
};

// A stage of two areas whose scripts use every family of commands.
BaseFile base_file() {
    EventAssembler a;
    spawn_record r{};
    r.type = 0x10;
    const Label rec = a.spawnRecord(r, { 1, 2 });
    const Label kind = a.kindRecord(r, 1, 2);
    const Label brief = a.shortRecord(0x11, 4);
    const Label one = a.floatValue(1.0f);
    tutorial_letter_record l{};
    const Label letter = a.letterRecord(l);

    const Label s0 = a.here();
    a.areaStart();
    a.approachBands(1, 10, 20, 30);
    a.bandCounts({ 1, 2, 3, 4 });
    a.bandCountsTwoPlayers({ 2 });
    a.collisionMeshesA({ 0, 1 });
    a.skyLight(1, one, one, one, one);
    a.groundHeight(one);
    a.skyKind(1), a.rain(1), a.letterbox(2);
    a.pointLights(1), a.pointLightAmbient(one, one, one), a.light0Angles(100, 200);
    a.lightSetFloats(0, 9, { one, one, one });
    a.lightSetColours(1, 5, { 1, 2, 3 });
    a.lightFadeByStep(0, 10, one, one);
    a.lightFadeOverFrames(1, 0, one, 30);
    a.lightStop(0, 10);
    a.spawnKindsOneTypist({ kind }), a.spawnShortTwoTypists({ brief }), a.spawnRecords({ rec, rec });
    a.spawnCompact({ rec }), a.spawnRecordsUnlessSkipping({ rec });
    a.spawnGroup({ { rec }, { rec, rec } });
    a.loadModelGroupsOfGroup({ { 3 }, { 4 } });
    a.cameraCommand(4, { 1 });
    a.cameraCommandTwoTypists(4, { 2 });
    a.cameraState(0, 1);
    a.cameraView(3);
    a.waitCamera();
    a.waitFrames(2);
    a.waitPathFrame(0);
    a.setFlag(9);
    a.waitFlag(9);
    a.eventValue(5);
    a.skipPrompt(1);
    a.wordSource(0, 100), a.wordValueRange(0, 2000), a.onscreenRule(1);
    a.wave(600, 60, 4, 5, { { 6, rec }, { 4, rec } });
    a.missionBanner(1, 30);
    a.messagePanel(1), a.message(3), a.waitMessage(3);
    a.tutorialLetters({ letter });
    a.mark();
    a.jumpByMode(104, s0);
    a.waitEnemies(0);
    a.nextSection();
    const Label s1 = a.here();
    a.areaStart();
    a.waitViewClear();
    a.returnToMark();
    a.nextSection();
    const Label areas = a.areaList({ a.sectionList({ s0, s1 }), a.sectionList({ s1, s1 }) });
    return { a.words(), a.addressOf(areas) };
}

std::vector<u8> common_table(u32 area_list) {
    std::vector<u32> lists(17, 0);
    lists[1] = area_list;
    return wqcontent::assembleCommonTable(lists, [](EventAssembler& c) {
        const Label s = c.here();
        c.halt();
        return c.areaList({ c.sectionList({ s }) });
    });
}

std::vector<u32> g_base;
std::vector<u8> g_common;

void check_state() {
    if (g_script_halted) return;
    if (!event_words_at(g_script_ptr, 1)) std::abort();   // running on a word outside the data
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (memorySystemStart(0x4000000, 4000) != 0) return 1;
    wqSetTraceProc([](const char*) {});
    const BaseFile base = base_file();
    g_base = base.words;
    g_common = common_table(base.area_list);
    // The unedited file must pass, or the edits would only ever damage a damaged file.
    event_tables_place_common(g_common.data(), u32(g_common.size()));
    event_tables_place_stage(kStageFile, g_base.data(), u32(g_base.size() * 4));
    const event_validation v = event_validate_stage(1);
    if (v.errors) {
        std::fprintf(stderr, "the base file does not validate: %s\n", v.first_error);
        return 1;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > event_stage_capacity) return 0;
    std::vector<u8> file;
    if ((data[0] & 1) == 0) {
        file.assign(data + 2, data + size);
    } else {
        std::vector<u32> words = g_base;
        for (size_t i = 2; i + 5 <= size; i += 5) {
            u32 w;
            std::memcpy(&w, data + i + 1, 4);
            words[data[i] % words.size()] = w;
        }
        file.resize(words.size() * 4);
        std::memcpy(file.data(), words.data(), file.size());
    }

    event_tables_reset();
    event_tables_place_common(g_common.data(), u32(g_common.size()));
    event_tables_place_stage(kStageFile, file.data(), u32(file.size()));

    const event_validation v = event_validate_stage(1);
    if (v.errors && !v.first_error[0]) std::abort();   // an error without its words

    g_scene = scene_stage_play;
    g_scene_state = 1;
    g_game_mode = (data[1] >> 1) % 13;
    g_stage = 1;
    g_area = 0;
    g_typist_count = 1 + (data[1] & 1);
    g_players[0].state = player_state_playing;
    g_players[0].lives = 3;
    g_script_mark = { -1, 0, 0, 0, 0, 0 };
    task_start_tree(nullptr);
    for (int start = 0; start < 2; ++start) {
        if (start == 0) {
            event_script_start();
        } else {
            g_script_ptr = event_stage_address + 4 * u32(data[1] % (file.size() / 4 + 1));
            g_script_yield = 0;
            g_script_halted = 0;
            g_stage = 1;
        }
        for (int frame = 0; frame < 4; ++frame) {
            g_event_skip = frame == 2;
            event_script_run();
            check_state();
        }
    }
    task_free_all();
    return 0;
}
