// The validator on assembled stage files: the test fixture's file passes whole, and each kind
// of damage is reported at the command that carries it, also in a script reached only by a
// jump. The assembler's own refusals: lengths the game reads differently, waves that do not
// fill their slots, labels never placed.
#include <cstring>
#include <functional>
#include <limits>

#include "event_script_fixture.h"
#include "event_validator.h"

using namespace script_test;

namespace {

// A stage file whose area 0, section 0 is the script `write` emits; the common table names it
// for stage 1. Returns the address of the script's first command.
u32 place_stage(const std::function<void(EventAssembler&)>& write) {
    // The label is taken before the script is written, so it names the first command wherever the
    // commands end up. The lists are emitted after the script: it must end itself with a halt, or
    // reading runs on into their words.
    EventAssembler a;
    const Label start = a.here();
    write(a);
    const Label areas = a.areaList({ a.sectionList({ start }) });
    const std::vector<u8> stage = a.bytes();
    // One entry for each of 17 stages, by stage number; only kStage gets an address. The
    // after-stage list is not among them: the callback below builds it, here a single section that
    // halts at once.
    std::vector<u32> lists(17, 0);
    lists[kStage] = a.addressOf(areas);
    const std::vector<u8> common = wqcontent::assembleCommonTable(lists, [](EventAssembler& c) {
        const Label s = c.here();
        c.halt();
        return c.areaList({ c.sectionList({ s }) });
    });
    // The damage cases call this again and again within one test, so each call begins from reset
    // tables instead of the file the case before it placed.
    event_tables_reset();
    // EXPECT and not ASSERT, because a fatal googletest assertion returns without a value and does
    // not compile in a function that returns one. A refused table is therefore reported, but the
    // caller still goes on to validate.
    EXPECT_EQ(event_tables_place_common(common.data(), u32(common.size())), 1u);
    EXPECT_EQ(event_tables_place_stage(kStageFile, stage.data(), u32(stage.size())), 1u);
    return a.addressOf(start);
}

// TEST_F takes its suite name from the fixture class, so this empty subclass gives the validator
// tests their own name on the same set-up.
class EventValidator : public EventScript {};

TEST_F(EventValidator, TheFixtureStagePassesWhole) {
    const event_validation v = event_validate_stage(kStage);
    EXPECT_EQ(v.errors, 0u) << v.first_error;
    EXPECT_EQ(v.scripts, 3u) << "area 0's section and area 1's two";
    EXPECT_GT(v.commands, 20u);
    EXPECT_EQ(event_validate_stage(0).errors, 1u) << "stage 0 has no area list";
}

// Each case puts one damage between an area start and a halt, then requires exactly one error, its
// message and its address. The count matters as much as the text: a validator that stumbles over
// the words after a damaged command would report more than one. Most damage goes in as raw words,
// since the assembler refuses some of it itself, such as the wave with a weight of 9.
TEST_F(EventValidator, EachKindOfDamageIsReportedAtItsCommand) {
    constexpr u32 outside = event_stage_address + 0x8000;   // past the file
    // A quiet NaN as the bits of a 32-bit float: exponent all ones, top fraction bit set. It is
    // given as an integer because the word stands directly in the command.
    const u32 nan = 0x7FC00000;
    struct Case {
        const char* what;
        std::function<void(EventAssembler&)> damage;
        const char* message;
    };
    const Case cases[] = {
        { "record outside", [&](EventAssembler& a) { a.raw({ 11, outside, event_list_end }); }, "does not lie whole" },
        { "float outside", [&](EventAssembler& a) { a.raw({ 26, outside }); }, "does not resolve to a number" },
        { "float not a number",
          [&](EventAssembler& a) {
              // The reference here points at a float inside the file that holds a NaN, whereas the
              // case before it points outside. Both must give the same message, so the value is
              // checked as well as the address.
              a.raw({ 26 });
              a.rawRef(a.floatValue(std::numeric_limits<float>::quiet_NaN()));
          },
          "does not resolve to a number" },
        { "inline float", [&](EventAssembler& a) { a.raw({ 14, 0, nan, 0, 0, 0 }); }, "is not a number" },
        { "flag 300", [&](EventAssembler& a) { a.raw({ 72, 300 }); }, "event flag 300" },
        { "wait flag 256", [&](EventAssembler& a) { a.raw({ 69, 256 }); }, "event flag 256" },
        { "band row 4", [&](EventAssembler& a) { a.approachBands(4, 1, 2, 3); }, "band row 4" },
        { "no command", [&](EventAssembler& a) { a.raw({ 52 }); }, "opcode 52 has no command" },
        { "camera group", [&](EventAssembler& a) { a.raw({ 48, 0x34, 0, 0, 0 }); }, "out of range" },
        { "wave weights",
          [&](EventAssembler& a) {
              // The record is made before the opcode word is written, yet the error is expected at
              // start + 4: record data must not land in the middle of the script.
              const Label r = a.spawnRecord(spawn_record{});
              a.raw({ 96, 0, 60, 4, 5, 9 });
              a.rawRef(r);
              a.raw({ event_list_end });
          },
          "add up to 9" },
        { "jump outside", [&](EventAssembler& a) { a.raw({ 115, 104, outside }); }, "script address" },
        { "damage behind a jump",
          [&](EventAssembler& a) {
              // The label is used before it is bound. The halt after the jump ends the straight
              // path, so opcode 60 can be found only by following the jump to its target.
              const Label target = a.label();
              a.jumpByMode(104, target);
              a.halt();
              a.bind(target);
              a.nothing();
              a.raw({ 60 });
          },
          "opcode 60 has no command" },
    };
    for (const Case& c : cases) {
        const u32 start = place_stage([&](EventAssembler& a) {
            a.areaStart();
            c.damage(a);
            a.halt();
        });
        const event_validation v = event_validate_stage(kStage);
        EXPECT_EQ(v.errors, 1u) << c.what << ": " << v.first_error;
        EXPECT_NE(std::string(v.first_error).find(c.message), std::string::npos) << c.what << ": " << v.first_error;
        if (std::string(c.what) == "damage behind a jump") {
            // Words before opcode 60: area start 1, jump 3 (opcode, mode, target), halt 1, no-op
            // 1. That is 6 words, so the error lies at start + 24. A change to the script in that
            // case must change this sum too.
            EXPECT_EQ(v.first_error_address, start + 4 * (1 + 3 + 1 + 1)) << c.what;
        } else {
            EXPECT_EQ(v.first_error_address, start + 4) << c.what << ": the command after the area start";
        }
    }
}

// Stage 0's area 2 leads to area 17: a list of 17 areas or more ends there or goes on; a shorter
// one would send the stage past its end marker.
TEST_F(EventValidator, AreaTransitionsStayWithinTheAreaListAndItsEnd) {
    // A list of n areas has entries 0 to n - 1 and its end marker at n. With 17 areas, area 17 is
    // the marker and ends the stage; with 18 it is a real area; with 16 the marker is at 16 and
    // area 17 lies one past it. Three areas are far too few.
    struct Case { u32 areas; u32 errors; };
    for (const Case& c : { Case{ 3, 1 }, Case{ 16, 1 }, Case{ 17, 0 }, Case{ 18, 0 } }) {
        EventAssembler a;
        const Label s = a.here();
        a.halt();
        // The script only halts, so an error can come only from the layout of the areas. Two
        // sections are needed because a following area is entered at its section 1.
        const Label sections = a.sectionList({ s, s });
        const Label areas = a.areaList(std::vector<Label>(c.areas, sections));
        const std::vector<u8> stage = a.bytes();
        std::vector<u32> lists(17, 0);
        lists[0] = a.addressOf(areas);
        const std::vector<u8> common = wqcontent::assembleCommonTable(lists, [](EventAssembler& t) {
            const Label h = t.here();
            t.halt();
            return t.areaList({ t.sectionList({ h }) });
        });
        event_tables_reset();
        ASSERT_EQ(event_tables_place_common(common.data(), u32(common.size())), 1u);
        ASSERT_EQ(event_tables_place_stage(event_file_by_stage(0), stage.data(), u32(stage.size())), 1u);
        const event_validation v = event_validate_stage(0);
        EXPECT_EQ(v.errors, c.errors) << c.areas << " areas: " << v.first_error;
        if (c.errors) {
            EXPECT_NE(std::string(v.first_error).find("area 2 leads to area 17, past the end"), std::string::npos)
                << v.first_error;
        }
    }
}

// Neither the spawn list nor the script has an end, so both run out with the file's last word, and
// this must give one error, not two. The common table stays unplaced: event_validate_script starts
// from an address and needs no stage lookup.
TEST_F(EventValidator, AScriptThatRunsOffTheDataOrAListWithoutItsEndIsReported) {
    EventAssembler a;
    const Label s = a.here();
    a.areaStart();
    a.raw({ 11, 0 });   // the list's end never comes
    const std::vector<u8> stage = a.bytes();
    event_tables_reset();
    ASSERT_EQ(event_tables_place_stage(kStageFile, stage.data(), u32(stage.size())), 1u);
    const event_validation v = event_validate_script(a.addressOf(s));
    EXPECT_EQ(v.errors, 1u);
    EXPECT_NE(std::string(v.first_error).find("runs past the event data"), std::string::npos) << v.first_error;
}

// Every stage's end jumps to the after-stage script's first section; a common table whose
// after-stage list holds no section there would halt the game at a stage's end.
TEST_F(EventValidator, TheAfterStageScriptMustHaveItsFirstSection) {
    struct Case {
        const char* what;
        std::function<Label(EventAssembler&)> after;
        u32 errors;
    };
    const Case cases[] = {
        { "one section", [](EventAssembler& c) { const Label s = c.here(); c.halt(); return c.areaList({ c.sectionList({ s }) }); }, 0 },
        { "no section", [](EventAssembler& c) { return c.areaList({ c.sectionList(std::vector<Label>{}) }); }, 1 },
        { "no area", [](EventAssembler& c) { return c.areaList(std::vector<Label>{}); }, 1 },
    };
    for (const Case& c : cases) {
        // All 17 stage entries are zero and no stage file is placed, so the result depends on the
        // after-stage list alone, which lives in the common table.
        const std::vector<u8> common = wqcontent::assembleCommonTable(std::vector<u32>(17, 0), c.after);
        event_tables_reset();
        ASSERT_EQ(event_tables_place_common(common.data(), u32(common.size())), 1u) << c.what;
        const event_validation v = event_validate_stage(event_after_stage_entry);
        EXPECT_EQ(v.errors, c.errors) << c.what << ": " << v.first_error;
    }
}

// A script that spawns one record, the record last in the file so that nothing of the file
// follows its type data. Returns the validation of the script.
event_validation validate_last_record(u32 opcode, const std::vector<u32>& record) {
    EventAssembler a;
    const Label s = a.here();
    // Bound only after the halt, so that the record's words close the file. Reading even one word
    // more than a case supplies then leaves the data, which makes the byte counts in the case
    // names exact limits.
    const Label r = a.label();
    a.areaStart();
    a.raw({ opcode });
    a.rawRef(r);
    a.raw({ event_list_end });
    a.halt();
    a.bind(r);
    for (u32 w : record) a.raw({ w });
    const std::vector<u8> stage = a.bytes();
    event_tables_reset();
    EXPECT_EQ(event_tables_place_stage(kStageFile, stage.data(), u32(stage.size())), 1u);
    return event_validate_script(a.addressOf(s));
}

// Copies a record into words and appends its type data directly behind it, where the validator
// reads it. The record must be trivially copyable and its size a multiple of 4: the division
// rounds down, and the memcpy would otherwise write past the vector.
template <class Record> std::vector<u32> words_of(const Record& r, const std::vector<u32>& tail = {}) {
    std::vector<u32> w(sizeof r / 4);
    std::memcpy(w.data(), &r, sizeof r);
    w.insert(w.end(), tail.begin(), tail.end());
    return w;
}

TEST_F(EventValidator, ARecordsTypeDataAndAPropsKindAreChecked) {
    spawn_record zombie{};
    zombie.type = 0x30;
    spawn_kind_record prop{};
    prop.head.type = 0x41;
    struct Case {
        const char* what;
        u32 opcode;
        std::vector<u32> record;
        const char* message;   // null: valid
    };
    // Takes the record by value, so the shared zombie keeps its type 0x30 for the other cases.
    auto with_type = [](spawn_record r, u32 type, const std::vector<u32>& tail) {
        r.type = type;
        return words_of(r, tail);
    };
    // The class value is signed, which lets the cases try -1 below the range as well as 79 above
    // it. The same field is checked as a prop kind only for type 0x41: type 0x30 with 100 passes.
    auto kind_record = [&](u32 type, s8 class_value) {
        spawn_kind_record r = prop;
        r.head.type = type;
        r.class_value = class_value;
        return words_of(r);
    };
    // For the zombies the first word behind the record packs four bytes from the lowest up: kind,
    // variant, first state, next state. So 0x0801 is kind 1 variant 8, 24 << 16 is first state 24
    // and 47 << 24 is next state 47. A route character has its companion count in the fourth word
    // and one word for each companion after it: 2 companions need 4 + 2 = 6 words, so 5 fail, and
    // 1000 are cut to 16 and need 20. Several cases come in pairs, one word short and just long
    // enough.
    const Case cases[] = {
        { "zombie without type data", 11, words_of(zombie), "type data" },
        { "zombie kind 5, 4 bytes", 11, words_of(zombie, { 0x00000005 }), nullptr },
        { "zombie kind 2, 4 bytes", 11, words_of(zombie, { 0x00000002 }), "type data" },
        { "zombie kind 14, 20 bytes", 11, words_of(zombie, { 14, 0, 0, 0, 0x1234 }), nullptr },
        { "zombie kind 3, 16 bytes", 3, words_of(zombie, { 3, 0, 0, 0 }), "type data" },
        // A scripted first or next state reads its parameters from byte 4 on.
        { "zombie first state 24, 4 bytes", 11, words_of(zombie, { 24u << 16 }), "type data" },
        { "zombie first state 24, 32 bytes", 11, words_of(zombie, { 24u << 16, 0, 0, 0, 0, 0, 0, 0 }), nullptr },
        { "zombie next state 26, 20 bytes", 11, words_of(zombie, { 26u << 24, 0, 0, 0, 0 }), "type data" },
        { "zombie kind 1 variant 8 (a thrower), 32 bytes", 11, words_of(zombie, { 0x0801, 0, 0, 0, 0, 0, 0, 0 }), "type data" },
        { "zombie kind 1 variant 8, 36 bytes", 11, words_of(zombie, { 0x0801, 0, 0, 0, 0, 0, 0, 0, 0 }), nullptr },
        // A carried zombie (type 0x18) is sized as a zombie: its states' lists and path point.
        { "carried zombie next state 47, 12 bytes", 11, with_type(zombie, 0x18, { 47u << 24, 0, 0 }), "type data" },
        { "carried zombie next state 47, 16 bytes", 11, with_type(zombie, 0x18, { 47u << 24, 0, 0, 0 }), nullptr },
        // A route character's companion records follow its count; a count past 16 is cut to 16.
        { "route character, 2 companions, 1 record", 11, with_type(zombie, 0x10, { 0, 0, 0, 2, 0 }), "type data" },
        { "route character, 2 companions", 11, with_type(zombie, 0x10, { 0, 0, 0, 2, 0, 0 }), nullptr },
        { "route character, 1000 companions, 16 records", 11,
          with_type(zombie, 0x10, { 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), nullptr },
        // A large zombie's initial state reads its parameters; a leap chain runs to its end entry.
        { "large zombie leap in, 16 bytes", 11, with_type(zombie, 0x31, { 20u << 16, 0, 0, 0 }), "type data" },
        { "large zombie leap in, 20 bytes", 11, with_type(zombie, 0x31, { 20u << 16, 0, 0, 0, 0 }), nullptr },
        { "large zombie chain without its end", 11, with_type(zombie, 0x31, { 26u << 16, 0, 1, 0, 0, 0 }), "type data" },
        { "large zombie chain with its end", 11, with_type(zombie, 0x31, { 26u << 16, 0, 0xFFFF, 0, 0, 0 }), nullptr },
        { "prop kind 78", 9, kind_record(0x41, 78), nullptr },
        { "prop kind 0", 9, kind_record(0x41, 0), nullptr },
        { "prop kind 79", 9, kind_record(0x41, 79), "prop kind" },
        { "prop kind -1", 9, kind_record(0x41, -1), "prop kind" },
        { "prop kind 127", 1, kind_record(0x41, 127), "prop kind" },
        { "another type's class 100", 9, kind_record(0x30, 100), nullptr },
    };
    for (const Case& c : cases) {
        const event_validation v = validate_last_record(c.opcode, c.record);
        if (!c.message) {
            EXPECT_EQ(v.errors, 0u) << c.what << ": " << v.first_error;
            continue;
        }
        // Not fatal, so a failing case still lets the remaining ones run.
        EXPECT_EQ(v.errors, 1u) << c.what;
        EXPECT_NE(std::string(v.first_error).find(c.message), std::string::npos) << c.what << ": " << v.first_error;
    }
}

TEST_F(EventValidator, TheAssemblerRefusesWhatTheGameWouldReadDifferently) {
    EventAssembler a;
    // EXPECT_THROW also accepts derived exceptions, and std::invalid_argument derives from
    // std::logic_error, so this line holds for either of them.
    EXPECT_THROW(a.cameraCommand(4, { 1, 2, 3 }), std::logic_error) << "three camera parameters";
    // The same numbers as the raw wave in the damage cases: the assembler refuses at once what the
    // validator reports in a finished file.
    EXPECT_THROW(a.wave(0, 60, 4, 5, { { 9, a.spawnRecord(spawn_record{}) } }), std::invalid_argument);
    EXPECT_THROW(a.bandCounts({ 1, event_list_end }), std::invalid_argument) << "an item that reads as the end";
    EXPECT_THROW(a.message(0), std::invalid_argument);
    EventAssembler b;
    // A label may be bound after its use, so the jump itself cannot fail; only bytes(), which
    // needs the final address, can tell that it never was.
    b.jumpByMode(104, b.label());
    EXPECT_THROW(b.bytes(), std::logic_error) << "a label never bound";
    EventAssembler big;
    // The type data alone takes up the whole stage capacity, and the record and the spawn command
    // push the file over it. The refusal is expected from bytes(); a throw from either of these
    // two calls would fail the test.
    const Label r = big.spawnRecord(spawn_record{}, std::vector<u32>(event_stage_capacity / 4, 0));
    big.spawnRecords({ r });
    EXPECT_THROW(big.bytes(), std::length_error);
}

} // namespace
