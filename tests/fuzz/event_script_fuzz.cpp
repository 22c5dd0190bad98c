// libFuzzer target for the game's reading of event scripts. The input's first byte picks its
// form: even and not 2 mod 4, stage 1's event file as it is; odd, edits to a well-formed file
// made by the content assembler (each following 5 bytes are a word index and a new word), so
// that damage lands in lists, records and operands as well as in opcodes; 2 mod 4, a common
// table and a stage's file (byte 2 the stage, then the table's size in four bytes, the table and
// the file), the form of the seeds the build writes from the data pack's own event files. The
// validator walks the stage and the after-stage script, then the interpreter runs it for a few
// frames from the stage start and from an arbitrary word, with and without the skip raised.
// Neither may read outside the loaded data, run without bound or crash; the interpreter must be
// halted or on a resolving word after each frame; and from the start of a stage the validator
// passed, no command may find a word of its data missing or out of its table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// Halts that only data the validator refuses can cause: a word outside the tables or an index
// outside its table. A validated stage may still halt by a command of its own (78), a loop
// without a wait or a rule of the running game.
bool g_watch_reads = false;
const char* const kReadFaults[] = {
    "does not resolve",      "does not lie in the event data", "runs past",
    "no command",            "no such command",                "event flag number out of range",
    "approach band row out of range",
    "is not a number",       "no section 1",                   "no after-stage script",
    "an operand that sets its length",
};

void trace_watch(const char* line) {
    if (!g_watch_reads || std::strncmp(line, "event script halted", 19) != 0) return;
    for (const char* fault : kReadFaults)
        if (std::strstr(line, fault)) {
            std::fprintf(stderr, "a validated stage halted on its data: %s", line);
            std::abort();
        }
}

// The pack-file form: the stage id, or -1 when the input does not hold one whole.
s32 place_pack_files(const uint8_t* data, size_t size) {
    if (size < 7) return -1;
    const u32 stage = data[2] % 17;
    u32 common_size;
    std::memcpy(&common_size, data + 3, 4);
    const s32 file = event_file_by_stage(stage);
    if (file < 0 || common_size > size - 7) return -1;
    event_tables_reset();
    if (!event_tables_place_common(data + 7, common_size)) return -1;
    if (!event_tables_place_stage(file, data + 7 + common_size, u32(size - 7 - common_size))) return -1;
    return s32(stage);
}

// The two forms of stage 1's file: as it is, or edits to the base file. False when too large.
bool place_stage_one(const uint8_t* data, size_t size) {
    if (size > event_stage_capacity) return false;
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
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (memorySystemStart(0x4000000, 4000) != 0) return 1;
    wqSetTraceProc(trace_watch);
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
    if (size < 2 || size > event_common_capacity + event_stage_capacity + 7) return 0;
    u32 stage = 1;
    if ((data[0] & 3) == 2) {
        const s32 placed = place_pack_files(data, size);
        if (placed < 0) return 0;
        stage = u32(placed);
    } else if (!place_stage_one(data, size)) {
        return 0;
    }
    const u32 file_words = event_words_available(event_stage_address);

    const event_validation v = event_validate_stage(stage);
    if (v.errors && !v.first_error[0]) std::abort();   // an error without its words
    const event_validation after = event_validate_stage(event_after_stage_entry);
    if (after.errors && !after.first_error[0]) std::abort();

    g_scene = scene_stage_play;
    g_scene_state = 1;
    g_game_mode = (data[1] >> 1) % 13;
    g_stage = stage;
    g_area = 0;
    g_typist_count = 1 + (data[1] & 1);
    g_players[0].state = player_state_playing;
    g_players[0].lives = 3;
    g_script_mark = { -1, 0, 0, 0, 0, 0 };
    task_start_tree(nullptr);
    for (int start = 0; start < 2; ++start) {
        if (start == 0) {
            g_stage = stage;
            event_script_start();
        } else {
            g_script_ptr = event_stage_address + 4 * u32(data[1] % (file_words + 1));
            g_script_yield = 0;
            g_script_halted = 0;
            g_stage = stage;
        }
        // Only a start the stage's own lists lead to is a path the validator walked.
        g_watch_reads = start == 0 && !v.errors && !after.errors;
        for (int frame = 0; frame < 4; ++frame) {
            g_event_skip = frame == 2;
            event_script_run();
            check_state();
        }
        g_watch_reads = false;
    }
    task_free_all();
    return 0;
}
