// The event-table assembler: stage scripts written as C++ calls, one emitter per opcode, turned
// into the words of an event file. Labels name places in the file and become addresses of the
// event address space (event_tables.h) when the file is finished; floats, spawn records and
// the other records a command points at go into a data pool behind the scripts; area and
// section lists get their terminators. Every emitted command is sized again by the game's own
// command table (event_commands.h), so an emitter cannot write a length the game reads
// differently, and a finished file can be put through the game's validator
// (event_validator.h).
//
// A script ends with halt() or nextSection(): the validator and the game walk on otherwise.
// Errors (an unbound label, a file past its buffer, an operand out of range) throw.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../../src/stage/script/event_commands.h"
#include "../../src/stage/props/prop_placement.h"
#include "../../src/stage/script/event_records.h"
#include "event_tables.h"

namespace wqcontent {

class EventAssembler {
public:
    struct Label {
        std::uint32_t id = ~0u;
    };

    explicit EventAssembler(std::uint32_t base = event_stage_address, std::uint32_t capacity = event_stage_capacity)
        : base_(base), capacity_(capacity) {}

    // Labels.
    Label label() {
        bound_.push_back(~0u);
        return Label{ std::uint32_t(bound_.size() - 1) };
    }
    void bind(Label l) {
        check(l);
        if (bound_[l.id] != ~0u) throw std::logic_error("event assembler: a label bound twice");
        bound_[l.id] = std::uint32_t(code_.size());
    }
    Label here() {
        Label l = label();
        bind(l);
        return l;
    }
    // A section list's entry that names no script: a mode that enters an area at a later section
    // leaves the numbers before it empty, and the game goes on to the next area from the section
    // before an empty one, as from an area's last.
    static Label noSection() { return Label{ kNoSection }; }
    // The address a bound label has in the finished file (after finish()).
    std::uint32_t addressOf(Label l) const {
        check(l);
        if (bound_[l.id] == ~0u) throw std::logic_error("event assembler: an unbound label");
        return base_ + 4 * placeOf(l);
    }

    // Lists of the table. An area list names each area's section list, a section list each
    // section's script; both end with event_list_end. They go into the data pool.
    Label sectionList(std::initializer_list<Label> scripts) { return pooledList(scripts); }
    Label areaList(std::initializer_list<Label> sectionLists) { return pooledList(sectionLists); }
    Label sectionList(const std::vector<Label>& scripts) { return pooledList(scripts); }
    Label areaList(const std::vector<Label>& sectionLists) { return pooledList(sectionLists); }

    // Data the commands point at, in the pool.
    Label floatValue(float v) { return pooled({ floatBits(v) }); }
    Label spawnRecord(const spawn_record& r, const std::vector<std::uint32_t>& typeData = {}) {
        std::vector<std::uint32_t> words = recordWords(r);
        words.insert(words.end(), typeData.begin(), typeData.end());
        return pooled(words);
    }
    // A spawn record whose type data names other records: `refs` give the type-data words
    // (by index) that hold a label's address.
    Label spawnRecord(const spawn_record& r, const std::vector<std::uint32_t>& typeData,
                      const std::vector<std::pair<std::size_t, Label>>& refs) {
        const Label l = spawnRecord(r, typeData);
        const std::size_t first = pool_.size() - typeData.size();
        for (const auto& [index, target] : refs) {
            check(target);
            if (index >= typeData.size()) throw std::out_of_range("event assembler: a reference past the type data");
            poolFixups_.push_back({ first + index, target });
        }
        return l;
    }
    // Words a record points at (command lists and the like), in the pool.
    Label dataWords(const std::vector<std::uint32_t>& words) { return pooled(words); }
    // The same with labels' addresses in the words at the given indices (lists of records).
    Label dataWords(const std::vector<std::uint32_t>& words, const std::vector<std::pair<std::size_t, Label>>& refs) {
        const Label l = pooled(words);
        const std::size_t first = pool_.size() - words.size();
        for (const auto& [index, target] : refs) {
            check(target);
            if (index >= words.size()) throw std::out_of_range("event assembler: a reference past the words");
            poolFixups_.push_back({ first + index, target });
        }
        return l;
    }
    Label kindRecord(const spawn_record& head, std::int8_t kind, std::int8_t classValue) {
        spawn_kind_record r{};
        r.head = head;
        r.kind = kind;
        r.class_value = classValue;
        return pooled(recordWords(r));
    }
    // A prop placement: a kind record of object type 0x41. `value` is the prop value (a model
    // id, a section limit, a set number or a count), `parameter` the prop parameter (an item
    // kind, a section limit, a variant or a word switch) and `kind` the prop kind 0..78; some
    // kinds read the x or z angle as a number.
    Label propRecord(const float position[3], const std::uint32_t angles[3], std::uint16_t value,
                     std::int8_t parameter, std::int8_t kind) {
        if (kind < 0 || kind >= prop_kind_count) throw std::invalid_argument("event assembler: a prop kind outside 0..78");
        spawn_record head{};
        head.type = prop_spawn_type;
        std::memcpy(head.position, position, sizeof head.position);
        std::memcpy(head.angles, angles, sizeof head.angles);
        head.hit_points = value;
        return kindRecord(head, parameter, kind);
    }
    Label shortRecord(std::uint32_t type, std::uint16_t hitPoints) {
        spawn_short_record r{};
        r.type = type;
        r.hit_points = hitPoints;
        return pooled(recordWords(r));
    }
    Label letterRecord(const tutorial_letter_record& r) { return pooled(recordWords(r)); }

    // ---- One emitter per opcode, named for what it does. ----
    // Spawning: 1..4 with one typist (or in game mode 9), 5..8 with two, 9..13 always.
    void spawnKindsOneTypist(std::initializer_list<Label> records) { list(1, records); }
    void spawnShortOneTypist(std::initializer_list<Label> records) { list(2, records); }
    void spawnRecordsOneTypist(std::initializer_list<Label> records) { list(3, records); }
    void spawnCompactOneTypist(std::initializer_list<Label> records) { list(4, records); }
    void spawnKindsTwoTypists(std::initializer_list<Label> records) { list(5, records); }
    void spawnShortTwoTypists(std::initializer_list<Label> records) { list(6, records); }
    void spawnRecordsTwoTypists(std::initializer_list<Label> records) { list(7, records); }
    void spawnCompactTwoTypists(std::initializer_list<Label> records) { list(8, records); }
    void spawnKinds(std::initializer_list<Label> records) { list(9, records); }
    void spawnKinds(const std::vector<Label>& records) { list(9, records); }
    void spawnShort(std::initializer_list<Label> records) { list(10, records); }
    void spawnRecords(std::initializer_list<Label> records) { list(11, records); }
    void spawnRecords(const std::vector<Label>& records) { list(11, records); }
    void spawnCompact(std::initializer_list<Label> records) { list(12, records); }
    void spawnRecordsUnlessSkipping(std::initializer_list<Label> records) { list(13, records); }
    void spawnGroup(const std::vector<std::vector<Label>>& groups) { groupList(75, groups); }
    // Approach bands, targets and collision.
    void approachBands(std::uint32_t row, float nearest, float middle, float farthest) {
        command({ 14, row, floatBits(nearest), floatBits(middle), floatBits(farthest), 0 });
    }
    void bandCounts(std::initializer_list<std::uint32_t> counts) { intList(15, counts); }
    void bandCountsTwoPlayers(std::initializer_list<std::uint32_t> counts) { intList(18, counts); }
    void targetsClear() { command({ 103 }); }
    void collisionMeshesA(std::initializer_list<std::uint32_t> ids) { intList(16, ids); }
    void collisionMeshesB(std::initializer_list<std::uint32_t> ids) { intList(17, ids); }
    // Stage look.
    void skyLight(std::uint32_t on, Label red, Label green, Label blue, Label alpha) {
        begin(19);
        word(on);
        ref(red), ref(green), ref(blue), ref(alpha);
        word(event_list_end);
        end();
    }
    void groundHeight(Label height) { begin(26), ref(height), end(); }
    void skyKind(std::uint32_t row) { command({ 27, row }); }
    void skyMode(std::uint32_t mode) { command({ 28, mode }); }
    void rain(std::uint32_t on) { command({ 29, on }); }
    void rainWord(std::uint32_t value) { command({ 30, value }); }
    void letterbox(std::uint32_t phase) { command({ 31, phase }); }
    // Lights.
    void pointLights(std::uint32_t on) { command({ 20, on }); }
    void playerLights(std::uint32_t on) { command({ 21, on }); }
    void pointLightAmbient(Label red, Label green, Label blue) { begin(22), ref(red), ref(green), ref(blue), end(); }
    void light0Turn(std::uint32_t pitch, std::uint32_t yaw, std::uint32_t frames) { command({ 23, pitch, yaw, frames }); }
    void light0Angles(std::uint32_t pitch, std::uint32_t yaw) { command({ 24, pitch, yaw }); }
    void light1Angles(std::uint32_t pitch, std::uint32_t yaw) { command({ 25, pitch, yaw }); }
    // Light parameters (selector 0..10): values are float labels for the fog range and tints,
    // integers for the fog colours (selectors 2..5).
    void lightSetFloats(std::uint32_t light, std::uint32_t selector, std::initializer_list<Label> values) {
        begin(light ? 36 : 32);
        word(selector);
        for (Label l : values) ref(l);
        end();
    }
    void lightSetColours(std::uint32_t light, std::uint32_t selector, std::initializer_list<std::uint32_t> values) {
        begin(light ? 36 : 32);
        word(selector);
        for (std::uint32_t v : values) word(v);
        end();
    }
    void lightFadeByStep(std::uint32_t light, std::uint32_t selector, Label target, Label step) {
        begin(light ? 37 : 33), word(selector), ref(target), ref(step), end();
    }
    void lightFadeColourByStep(std::uint32_t light, std::uint32_t selector, std::uint32_t target, Label step) {
        begin(light ? 37 : 33), word(selector), word(target), ref(step), end();
    }
    void lightStop(std::uint32_t light, std::uint32_t selector) { command({ light ? 38u : 34u, selector }); }
    void lightFadeOverFrames(std::uint32_t light, std::uint32_t selector, Label target, std::uint32_t frames) {
        begin(light ? 39 : 35), word(selector), ref(target), word(frames), end();
    }
    void lightFadeColourOverFrames(std::uint32_t light, std::uint32_t selector, std::uint32_t target, std::uint32_t frames) {
        command({ light ? 39u : 35u, selector, target, frames });
    }
    // Scenery areas.
    void sceneryPreload(std::uint32_t area) { command({ 40, area }); }
    void scenerySwitch(std::uint32_t area) { command({ 41, area }); }
    // Flow, flags and skip.
    void itemEffectsStop() { command({ 43 }); }
    void skipPrompt(std::uint32_t offered) { command({ 44, offered }); }
    void caption(std::uint32_t index) { command({ 45, index }); }
    void voiceStopWhenSkipping() { command({ 46 }); }
    void eventValue(std::uint32_t value) { command({ 47, value }); }
    void setFlag(std::uint32_t flag) { command({ 72, flag }); }
    void areaStart() { command({ 77 }); }
    void halt() { command({ 78 }); }
    void nextSection() { command({ 79 }); }
    void mark() { command({ 112 }); }
    void returnToMark() { command({ 113 }); }
    // A test of 100 + m jumps in game mode m; a test below 100 jumps in every other mode.
    void jumpByMode(std::uint32_t test, Label target) { begin(115), word(test), ref(target), end(); }
    // Camera: a command word with (parameters x 16 + function); 1, 2, 4 or 6 parameters.
    void cameraCommand(std::uint32_t function, std::initializer_list<std::uint32_t> params) { camera(48, function, params); }
    void cameraCommandOneTypist(std::uint32_t function, std::initializer_list<std::uint32_t> params) {
        camera(108, function, params);
    }
    void cameraCommandTwoTypists(std::uint32_t function, std::initializer_list<std::uint32_t> params) {
        camera(109, function, params);
    }
    void cameraView(std::uint32_t variant) { command({ 49, variant }); }
    void cameraViewWhenPlayersLive(std::uint32_t variant) { command({ 50, variant }); }
    void cameraState(std::uint32_t state, std::uint32_t busyIncrement) { command({ 51, state, busyIncrement }); }
    void cameraRoll(std::uint32_t on) { command({ 53, on }); }
    void eyeAtPathHeight(std::uint32_t on) { command({ 54, on }); }
    void pathAlways(std::uint32_t on) { command({ 55, on }); }
    // Sound.
    void sound(std::uint32_t cue) { command({ 56, cue }); }
    void soundRepeat(std::uint32_t cue, std::uint32_t count, std::uint32_t interval) { command({ 57, cue, count, interval }); }
    void soundUnlessSkipping(std::uint32_t cue) { command({ 58, cue }); }
    void soundRepeatUnlessSkipping(std::uint32_t cue, std::uint32_t count, std::uint32_t interval) {
        command({ 59, cue, count, interval });
    }
    void soundBank(std::uint32_t category, std::uint32_t kind) { command({ 93, category, kind }); }
    void soundBankNoEffect(std::uint32_t bank) { command({ 94, bank }); }
    void musicStopAndCue(std::uint32_t a, std::uint32_t b, std::uint32_t cue, std::uint32_t d) { command({ 95, a, b, cue, d }); }
    // No-operation commands.
    void nothing4(std::uint32_t a, std::uint32_t b, std::uint32_t c) { command({ 61, a, b, c }); }
    void nothing2(std::uint32_t a) { command({ 62, a }); }
    void nothing(std::uint32_t opcode = 63) {
        if (opcode != 63 && opcode != 91 && opcode != 92) throw std::invalid_argument("event assembler: not a one-word no-op");
        command({ opcode });
    }
    // Resources.
    void loadModelGroupsOfGroup(const std::vector<std::vector<std::uint32_t>>& groups) { intGroups(73, groups); }
    void unloadModelGroupsOfGroup(const std::vector<std::vector<std::uint32_t>>& groups) { intGroups(74, groups); }
    void loadModel(std::uint32_t id) { command({ 80, id }); }
    void unloadModel(std::uint32_t id) { command({ 81, id }); }
    void loadModelGroup(std::uint32_t group) { command({ 82, group }); }
    void unloadModelGroup(std::uint32_t group) { command({ 83, group }); }
    void loadPictureGroup(std::uint32_t group) { command({ 84, group }); }
    void unloadPictureGroup(std::uint32_t group) { command({ 85, group }); }
    void loadMotionSet(std::uint32_t set) { command({ 86, set }); }
    void unloadMotionSet(std::uint32_t set) { command({ 87, set }); }
    void runAllLoads() { command({ 88 }); }
    void runModelAndPictureLoads() { command({ 89 }); }
    void runMotionLoads() { command({ 90 }); }
    // Waits.
    void waitCamera() { command({ 64 }); }
    void waitPathFrame(std::uint32_t frame) { command({ 65, frame }); }
    void waitFrames(std::uint32_t frames) { command({ 66, frames }); }
    void waitEnemies(std::uint32_t count) { command({ 67, count }); }
    void waitEnemiesB(std::uint32_t count) { command({ 68, count }); }
    void waitFlag(std::uint32_t flag) { command({ 69, flag }); }
    void waitRouteZombies(std::uint32_t count) { command({ 70, count }); }
    void waitViewClear() { command({ 71 }); }
    void waitWaveClean(std::uint32_t value) { command({ 99, value }); }
    void waitMessage(std::uint32_t number) { command({ 106, number }); }
    void waitEnemiesBLimit(std::uint32_t count) { command({ 107, count }); }
    void waitPathFrameOneTypist(std::uint32_t frame) { command({ 110, frame }); }
    void waitPathFrameTwoTypists(std::uint32_t frame) { command({ 111, frame }); }
    void waitStream(std::uint32_t stream) { command({ 116, stream }); }
    // Typing and words.
    void wordSource(std::uint32_t category, std::uint32_t index) { command({ 97, category, index }); }
    void wordSourceOneTypist(std::uint32_t category, std::uint32_t index) { command({ 100, category, index }); }
    void wordSourceTwoTypists(std::uint32_t category, std::uint32_t index) { command({ 101, category, index }); }
    void onscreenRule(std::uint32_t on) { command({ 102, on }); }
    void wordValueRange(std::uint32_t min, std::uint32_t max) { command({ 104, min, max }); }
    // Command tasks. A wave's weights fill its ten slots: they must add up to 10.
    struct WaveEntry {
        std::uint32_t weight;
        Label record;
    };
    void wave(std::int32_t time, std::uint32_t interval, std::uint32_t cap, std::uint32_t count,
              std::initializer_list<WaveEntry> entries) {
        std::uint32_t weights = 0;
        for (const WaveEntry& e : entries) weights += e.weight;
        if (entries.size() && weights != event_wave_slots)
            throw std::invalid_argument("event assembler: a wave's weights must add up to 10");
        begin(96);
        word(std::uint32_t(time)), word(interval), word(cap), word(count);
        for (const WaveEntry& e : entries) word(e.weight), ref(e.record);
        word(event_list_end);
        end();
    }
    void missionBanner(std::uint32_t pictureSet, std::uint32_t holdFrames) { command({ 98, pictureSet, holdFrames }); }
    void message(std::uint32_t number) {
        if (number == 0) throw std::invalid_argument("event assembler: message 0 is a panel control");
        command({ 105, number });
    }
    void messagePanel(std::uint32_t control) { command({ 105, 0, control }); }   // 1 open, 0 close, 2 signal, 3 toggle
    void tutorialLetters(std::initializer_list<Label> records) { list(114, records); }

    // Any words, for tests that need a damaged command.
    void raw(std::initializer_list<std::uint32_t> words) {
        for (std::uint32_t w : words) word(w);
    }
    void rawRef(Label l) { ref(l); }

    // The file's words: the code, then the pool, every label resolved.
    std::vector<std::uint32_t> words() const {
        std::vector<std::uint32_t> out = code_;
        out.insert(out.end(), pool_.begin(), pool_.end());
        for (const Fixup& f : fixups_) out[f.at] = addressOf(f.label);
        for (const Fixup& f : poolFixups_) out[code_.size() + f.at] = addressOf(f.label);
        if (out.size() * 4 > capacity_) throw std::length_error("event assembler: the file is larger than its buffer");
        return out;
    }
    std::vector<std::uint8_t> bytes() const {
        const std::vector<std::uint32_t> w = words();
        std::vector<std::uint8_t> out(w.size() * 4);
        for (std::size_t i = 0; i < w.size(); ++i)
            for (int b = 0; b < 4; ++b) out[i * 4 + b] = std::uint8_t(w[i] >> (8 * b));
        return out;
    }
    std::uint32_t base() const { return base_; }

    static std::uint32_t floatBits(float v) {
        std::uint32_t w;
        std::memcpy(&w, &v, sizeof w);
        return w;
    }

private:
    struct Fixup {
        std::size_t at;   // index into the whole file's words
        Label label;
    };
    static constexpr std::uint32_t kPoolFlag = 0x80000000u;   // a bound place in the pool
    static constexpr std::uint32_t kNoSection = ~1u;           // noSection(): a 0 in the list

    void check(Label l) const {
        if (l.id >= bound_.size()) throw std::logic_error("event assembler: a label of another assembler");
    }
    std::uint32_t placeOf(Label l) const {
        const std::uint32_t p = bound_[l.id];
        return p & kPoolFlag ? std::uint32_t(code_.size()) + (p & ~kPoolFlag) : p;
    }

    template <typename T> static std::vector<std::uint32_t> recordWords(const T& r) {
        static_assert(sizeof(T) % 4 == 0);
        std::vector<std::uint32_t> w(sizeof(T) / 4);
        std::memcpy(w.data(), &r, sizeof(T));
        return w;
    }
    Label pooled(const std::vector<std::uint32_t>& words) {
        Label l = label();
        bound_[l.id] = kPoolFlag | std::uint32_t(pool_.size());
        pool_.insert(pool_.end(), words.begin(), words.end());
        return l;
    }
    template <typename List> Label pooledList(const List& entries) {
        Label l = label();
        bound_[l.id] = kPoolFlag | std::uint32_t(pool_.size());
        for (Label e : entries) {
            if (e.id != kNoSection) {
                check(e);
                poolFixups_.push_back({ pool_.size(), e });
            }
            pool_.push_back(0);
        }
        pool_.push_back(event_list_end);
        return l;
    }

    void word(std::uint32_t w) { code_.push_back(w); }
    void ref(Label l) {
        check(l);
        fixups_.push_back({ code_.size(), l });
        code_.push_back(0);
    }
    void begin(std::uint32_t opcode) {
        start_ = code_.size();
        word(opcode);
    }
    // The command just emitted must be exactly as long as the game's table sizes it.
    void end() {
        const std::uint32_t* w = code_.data() + start_;
        const std::uint32_t available = std::uint32_t(code_.size() - start_);
        std::uint32_t length = 0;
        if (event_command_length(w, available, &length) != event_measure::ok || length != available)
            throw std::logic_error("event assembler: opcode " + std::to_string(w[0]) + " emitted with " +
                                   std::to_string(available) + " words, the game reads " + std::to_string(length));
    }
    void command(std::initializer_list<std::uint32_t> words) {
        begin(*words.begin());
        for (auto it = words.begin() + 1; it != words.end(); ++it) word(*it);
        end();
    }
    void list(std::uint32_t opcode, std::initializer_list<Label> items) { list(opcode, std::vector<Label>(items)); }
    void list(std::uint32_t opcode, const std::vector<Label>& items) {
        begin(opcode);
        for (Label l : items) ref(l);
        word(event_list_end);
        end();
    }
    void intList(std::uint32_t opcode, std::initializer_list<std::uint32_t> items) {
        begin(opcode);
        for (std::uint32_t v : items) {
            if (v >= event_groups_end) throw std::invalid_argument("event assembler: a list item that reads as its end");
            word(v);
        }
        word(event_list_end);
        end();
    }
    // Groups: each list ended by event_list_end, then a separator word; the last separator is
    // event_groups_end.
    void groupList(std::uint32_t opcode, const std::vector<std::vector<Label>>& groups) {
        begin(opcode);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            for (Label l : groups[g]) ref(l);
            word(event_list_end);
            word(g + 1 == groups.size() ? event_groups_end : 0);
        }
        if (groups.empty()) word(event_groups_end);
        end();
    }
    void intGroups(std::uint32_t opcode, const std::vector<std::vector<std::uint32_t>>& groups) {
        begin(opcode);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            for (std::uint32_t v : groups[g]) {
                if (v >= event_groups_end) throw std::invalid_argument("event assembler: a group item that reads as an end");
                word(v);
            }
            word(event_list_end);
            word(g + 1 == groups.size() ? event_groups_end : 0);
        }
        if (groups.empty()) word(event_groups_end);
        end();
    }
    void camera(std::uint32_t opcode, std::uint32_t function, std::initializer_list<std::uint32_t> params) {
        if (function > 15) throw std::invalid_argument("event assembler: camera function past 15");
        begin(opcode);
        word(std::uint32_t(params.size()) * 16 + function);
        for (std::uint32_t p : params) word(p);
        end();   // refuses a parameter count other than 1, 2, 4 or 6
    }

    std::uint32_t base_;
    std::uint32_t capacity_;
    std::vector<std::uint32_t> code_;
    std::vector<std::uint32_t> pool_;
    std::vector<std::uint32_t> bound_;   // code index, or kPoolFlag | pool index; ~0 unbound
    std::vector<Fixup> fixups_;          // into code_
    std::vector<Fixup> poolFixups_;      // into pool_
    std::size_t start_ = 0;

};

// The common table: for each stage id the address of its area list (0 none), and the
// after-stage script (entry 11) assembled inside the table's own words after the stage entries.
// `afterStage` is given an assembler placed there and returns the after-stage area list.
template <typename AfterStage>
std::vector<std::uint8_t> assembleCommonTable(const std::vector<std::uint32_t>& areaLists, AfterStage afterStage) {
    constexpr std::uint32_t kStages = 17;
    constexpr std::uint32_t kAfterStage = 11;
    if (areaLists.size() > kStages) throw std::invalid_argument("event assembler: more than 17 stage ids");
    EventAssembler a(event_common_address, event_common_capacity);
    for (std::uint32_t i = 0; i < kStages; ++i) a.raw({ i < areaLists.size() && i != kAfterStage ? areaLists[i] : 0u });
    const EventAssembler::Label list = afterStage(a);
    std::vector<std::uint32_t> words = a.words();
    words[kAfterStage] = a.addressOf(list);
    std::vector<std::uint8_t> out(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b) out[i * 4 + b] = std::uint8_t(words[i] >> (8 * b));
    return out;
}

} // namespace wqcontent
