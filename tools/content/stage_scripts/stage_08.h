// Stage 8's event file: the keyboard tutorial. Area 0 is the lesson menu; lessons 0 to 3 play
// in areas 1, 3, 5 and 7. The tutorial object (type 0x6f) is made by each area's section 0 with
// its sub-mode; section 1 is the lesson's start, where the object shows the part list; each part
// is a section from 2 on that raises the lesson behaviours' flags and ends with round flag 0xF2
// (with 0xF4 for the part that leaves the lesson).
#pragma once

#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../event_assembler.h"
#include "stage_blocks.h"
#include "stage_file.h"

namespace wqcontent::stage08 {

inline constexpr std::uint32_t kMenuArea = 0;
inline constexpr std::uint32_t kLessonAreas[4] = { 1, 3, 5, 7 };
inline constexpr std::uint32_t kLastArea = 7;
inline constexpr std::uint32_t kTutorialType = 0x6F;
inline constexpr std::uint32_t kKeyboardModelGroup = 540;
// Flags the tutorial object reads (src/frontend/tutorial/tutorial_state.h).
inline constexpr std::uint32_t kShowGroup = 2, kNoGrade = 3, kShowKeys = 4, kResetStats = 5, kGroupDone = 6;
inline constexpr std::uint32_t kGuide = 4;   // lesson 0's flag 4: the hands on the home row
inline constexpr std::uint32_t kDrill = 7, kDemo = 8, kResults = 9, kPartEnded = 0xF2, kGiveUp = 0xF4;
inline constexpr std::uint32_t kGroupsPerSection = 4;
inline constexpr std::uint32_t kTypingOn = 6;   // letterbox phase: no bars, shots on at once
inline constexpr std::uint32_t kDemoFrames = 300;   // the demonstration's walk and strike
inline constexpr std::uint32_t kKeyboardReadyFrames = 180;   // the 3D keyboard slides in and opens
inline constexpr std::uint32_t kSkipPromptType = 0x63;   // takes the Enter that skips an explanation
// The explanation of lesson 0's demonstration and of lesson 1's zombie phases: two lines under
// the part's caption, held until flag 6 (src/frontend/tutorial/tutorial_pictures.h).
inline constexpr std::uint16_t kExplanationPictures[2] = { 3567, 3568 };
inline constexpr float kExplanationX = 376.0f, kExplanationY = 150.0f, kExplanationStep = 32.0f;
inline constexpr float kExplanationDepth = 4.0f;
inline constexpr std::uint32_t kZombiesExplanationFrames = 180;

WQ_CONTENT EventAssembler::Label tutorialObject(EventAssembler& a, std::uint16_t subMode) {
    spawn_record r{};
    r.type = kTutorialType;
    r.spawn_value = subMode;
    return a.spawnRecord(r, { 0, 0 });
}

WQ_CONTENT EventAssembler::Label opening(EventAssembler& a, std::uint16_t subMode) {
    const EventAssembler::Label object = tutorialObject(a, subMode);
    const EventAssembler::Label start = a.here();
    a.loadModelGroup(kKeyboardModelGroup);
    if (subMode != 0) loadZombies(a);   // the demonstration and the word drill's zombies
    a.runAllLoads();
    a.spawnRecords({ object });
    a.halt();   // the object points the script at the part the player chooses
    return start;
}

WQ_CONTENT EventAssembler::Label skipPromptObject(EventAssembler& a) {
    spawn_record r{};
    r.type = kSkipPromptType;
    return a.spawnRecord(r, { 0, 0 });
}

WQ_CONTENT EventAssembler::Label explanationLine(EventAssembler& a, std::uint32_t line) {
    tutorial_letter_record r{};
    r.letter = kExplanationPictures[line];
    r.position[0] = kExplanationX;
    r.position[1] = kExplanationY + kExplanationStep * float(line);
    r.position[2] = kExplanationDepth;
    r.delay = kDemoFrames;
    r.kind = 1;   // held: they go with flag 6, and the drill's live count does not wait for them
    return a.letterRecord(r);
}

WQ_CONTENT EventAssembler::Label halted(EventAssembler& a) {
    const EventAssembler::Label l = a.here();
    a.halt();
    return l;
}

// The explanation's lines and the prompt that takes Enter, made before the script that shows them.
struct Explanation {
    EventAssembler::Label prompt, line0, line1;
};
WQ_CONTENT Explanation explanationRecords(EventAssembler& a) {
    return { skipPromptObject(a), explanationLine(a, 0), explanationLine(a, 1) };
}

// Offers the skip and shows the lines; `shown` runs while they show (its last wait is the one
// Enter cuts short). The skip is withdrawn before the waits that must wait, and flag 6 sends the
// lines off.
template <class Shown>
void explain(EventAssembler& a, const Explanation& e, Shown shown) {
    a.skipPrompt(1);
    a.spawnRecords({ e.prompt });
    a.tutorialLetters({ e.line0, e.line1 });
    shown();
    a.skipPrompt(0);
}

WQ_CONTENT void explanationEnd(EventAssembler& a) {
    a.setFlag(kGroupDone);
    a.waitFrames(3);
}

// One drill round: the drill's flag, then the wait for the group's end (flag 6 stays up for
// two frames, so a short wait keeps the next round from seeing it).
WQ_CONTENT void drillRound(EventAssembler& a) {
    a.setFlag(kDrill);
    a.waitFlag(kGroupDone);
    a.waitFrames(3);
}

WQ_CONTENT void partEnd(EventAssembler& a) {
    a.setFlag(kPartEnded);
    a.halt();
}

WQ_CONTENT EventAssembler::Label leaveLesson(EventAssembler& a) {
    const EventAssembler::Label l = a.here();
    a.setFlag(kGiveUp);
    partEnd(a);
    return l;
}

// Lesson 0's parts: the demonstration, the home row shown whole with the guide's hands on it
// and then typed twice, and the key groups.
WQ_CONTENT EventAssembler::Label keyGroups(EventAssembler& a, bool showFirst) {
    Explanation e;
    if (showFirst) e = explanationRecords(a);
    const EventAssembler::Label l = a.here();
    a.setFlag(kResetStats);
    if (showFirst) {
        // The demonstration first, explained: a zombie walks across to the instructor's side
        // and strikes while a figure points at the board; Enter skips it. The results flag
        // sends the figures off.
        explain(a, e, [&] {
            a.setFlag(kDemo);
            a.waitFrames(kDemoFrames);
        });
        a.setFlag(kResults);
        a.waitFrames(3);
        explanationEnd(a);
        a.setFlag(kShowGroup);
        a.setFlag(kDrill);
        a.setFlag(kGuide);
        a.waitFrames(120);
        a.setFlag(kGroupDone);
        a.waitFrames(3);
    }
    for (std::uint32_t g = 0; g < (showFirst ? 2 : kGroupsPerSection); ++g) drillRound(a);
    partEnd(a);
    return l;
}

// Lesson 1's parts: the keys shown, typed, graded; the results, and a review of the slowest
// keys (the results go back to the mark) until the round passes; then, in the sections that
// have them, the zombie phase: zombies carrying the section's keys walk in until the number has
// come and fallen.
WQ_CONTENT EventAssembler::Label letters(EventAssembler& a, bool zombies) {
    Explanation e;
    if (zombies) e = explanationRecords(a);
    const EventAssembler::Label l = a.here();
    a.setFlag(kResetStats);
    a.setFlag(kNoGrade);
    a.setFlag(kShowKeys);
    drillRound(a);
    a.mark();
    a.waitFrames(3);
    drillRound(a);
    a.setFlag(kResults);
    a.waitFlag(kGroupDone);
    a.waitFrames(3);
    if (zombies) {
        a.letterbox(kTypingOn);   // the zombies' keys take the typing
        // What the zombies carry is explained before they come; Enter skips it.
        explain(a, e, [&] { a.waitFrames(kZombiesExplanationFrames); });
        explanationEnd(a);
        a.setFlag(kShowGroup);
        drillRound(a);
    }
    partEnd(a);
    return l;
}

// Lesson 1's review of every key: the drill asks for Enter once (and lowers its flag without
// ending a group), so the script waits for that prompt to be answered, then sends the zombies
// carrying all the keys.
WQ_CONTENT EventAssembler::Label enterThenZombies(EventAssembler& a) {
    const EventAssembler::Label l = a.here();
    a.setFlag(kResetStats);
    a.setFlag(kDrill);
    a.waitFrames(3);     // the prompt comes
    a.waitEnemies(1);    // and is answered: only the tutorial object lives
    a.letterbox(kTypingOn);
    a.setFlag(kShowGroup);
    drillRound(a);
    partEnd(a);
    return l;
}

WQ_CONTENT EventAssembler::Label menuArea(EventAssembler& a) {
    const EventAssembler::Label start = opening(a, 0);
    return a.sectionList({ start, start });
}

WQ_CONTENT EventAssembler::Label lesson0(EventAssembler& a) {
    std::vector<EventAssembler::Label> s = { opening(a, 1), halted(a), keyGroups(a, true) };
    for (int section = 3; section <= 5; ++section) s.push_back(keyGroups(a, false));
    s.push_back(leaveLesson(a));   // 6: the last item
    return a.sectionList(s);
}

WQ_CONTENT EventAssembler::Label lesson1(EventAssembler& a) {
    std::vector<EventAssembler::Label> s = { opening(a, 2), halted(a) };
    for (int section = 2; section <= 4; ++section) s.push_back(letters(a, true));
    s.push_back(enterThenZombies(a));   // 5
    s.push_back(leaveLesson(a));   // 6: the last item
    for (int section = 7; section <= 9; ++section) s.push_back(letters(a, section != 7));   // 7 has no zombies
    return a.sectionList(s);
}

// Lesson 2's demonstration: a zombie walks up to the camera and strikes; the captions hide while
// it plays (flag 7), and its strike ends the show.
WQ_CONTENT EventAssembler::Label demonstration(EventAssembler& a) {
    const EventAssembler::Label l = a.here();
    a.waitFrames(kKeyboardReadyFrames);   // the figures go when the keyboard is not ready
    a.setFlag(kDemo);
    a.setFlag(kDrill);
    a.waitFrames(kDemoFrames);
    partEnd(a);
    return l;
}

// Lesson 2's own try, after the demonstration: zombies like the one shown walk up to the camera
// carrying the first word level's words, one alone and then two together, and the part ends
// when the last has fallen. The typing grades each word as it does on a stage. Its after-part
// menu's "next" comes here from the demonstration (the section after next once the lesson has
// progress, as it always has after the demonstration) and goes on to the leaving sections.
inline constexpr std::uint32_t kTryWordSource = 200;   // the word drill's first level
inline constexpr std::uint16_t kTryHitPoints = 10;     // as the word drill's zombies
inline constexpr float kTryPlaces[3][2] = { { 0.0f, 34.0f }, { -9.0f, 40.0f }, { 9.0f, 40.0f } };   // x, z

WQ_CONTENT EventAssembler::Label tryZombie(EventAssembler& a, const float place[2]) {
    spawn_record r{};
    r.type = kZombieType;
    r.position[0] = place[0];
    r.position[2] = place[1];
    r.angles[1] = kFacingTheCamera;
    r.hit_points = kTryHitPoints;
    return a.spawnRecord(r, { typeDataHead(kZombieKind, kZombieVariant, kStateApproach, 0) });
}

WQ_CONTENT EventAssembler::Label zombieTry(EventAssembler& a) {
    const EventAssembler::Label one = tryZombie(a, kTryPlaces[0]);
    const EventAssembler::Label two = tryZombie(a, kTryPlaces[1]), three = tryZombie(a, kTryPlaces[2]);
    const EventAssembler::Label l = a.here();
    a.wordSource(0, kTryWordSource);
    a.letterbox(kTypingOn);
    a.spawnRecords({ one });
    a.waitEnemies(1);
    a.waitFrames(30);
    a.spawnRecords({ two, three });
    a.waitEnemies(1);
    a.waitFrames(30);
    partEnd(a);
    return l;
}

}  // namespace wqcontent::stage08

#include "stage_08_timed_try.h"

namespace wqcontent::stage08 {

// Section 6, the timed challenge, is where the try's "next" leads (two sections on, the lesson
// having progress); its own "next" leads on to section 8, which leaves.
WQ_CONTENT EventAssembler::Label lesson2(EventAssembler& a) {
    return a.sectionList({ opening(a, 3), halted(a), demonstration(a), zombieTry(a), zombieTry(a), leaveLesson(a),
                           timedTry(a), leaveLesson(a), leaveLesson(a) });
}

// Lesson 3: the settings (section 1), the word drill with the chosen settings (section 2: its
// zombie phase until the chosen number has come and fallen), whose end goes back to the
// settings, and the settings' last row, which leaves (section 3).
WQ_CONTENT EventAssembler::Label lesson3(EventAssembler& a) {
    const EventAssembler::Label words = a.here();
    a.setFlag(kResetStats);
    a.letterbox(kTypingOn);   // the zombies' words take keys
    a.setFlag(kShowGroup);
    drillRound(a);
    partEnd(a);
    return a.sectionList({ opening(a, 4), halted(a), words, leaveLesson(a) });
}

WQ_CONTENT StageFile stageFile() {
    EventAssembler a;
    std::vector<EventAssembler::Label> areas;
    for (std::uint32_t area = 0; area <= kLastArea; ++area) {
        switch (area) {
        case kMenuArea: areas.push_back(menuArea(a)); break;
        case 1: areas.push_back(lesson0(a)); break;
        case 3: areas.push_back(lesson1(a)); break;
        case 5: areas.push_back(lesson2(a)); break;
        case 7: areas.push_back(lesson3(a)); break;
        default: areas.push_back(unusedArea(a)); break;
        }
    }
    const EventAssembler::Label list = a.areaList(areas);
    return { a.bytes(), a.addressOf(list) };
}

}  // namespace wqcontent::stage08
