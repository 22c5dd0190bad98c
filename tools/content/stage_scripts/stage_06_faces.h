// Story stage 6's people who change their faces, with the others in the survivors' clearing
// (stage_06_people.h): two survivors (model types 61 and 62, face_people_content.h) and, behind
// them, five more on the VS Boss host's tree (kinds 57 to 60 and 63, figure_faces_content.h).
// Each stands facing the eye, looks startled and talks, turns grim and looks round, and calms
// again; they stay until the clearing's end flag. Their scripts change the face with op 9; the
// five blink while they do not talk (those of them that blink at all).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "face_people_content.h"
#include "figure_faces_content.h"
#include "human_content.h"
#include "scene_human.h"
#include "scripted_human.h"
#include "spawn_record.h"
#include "vs_presenter_content.h"
#include "../event_assembler.h"

namespace wqcontent::stage06faces {

constexpr std::int16_t kCalm = 0, kStartled = 1, kGrim = 2;   // op 9's expressions
constexpr std::uint32_t kStartledAt = 60, kGrimAt = 60 + 150, kCalmAt = 60 + 150 + 150;   // frames after the spawn

struct FacePlace {
    float x, z;
    std::uint32_t person;   // of face_people
};
constexpr FacePlace kPlaces[] = { { -985.0f, -494.0f, 0 }, { -990.0f, -458.0f, 1 } };
constexpr std::uint32_t kPeople = sizeof kPlaces / sizeof kPlaces[0];

WQ_CONTENT std::uint32_t facePair(std::int16_t lo, std::int16_t hi) {
    return std::uint32_t(std::uint16_t(lo)) | std::uint32_t(std::uint16_t(hi)) << 16;
}

// The five on the host's tree, in figure_faces' order, a step behind the survivors.
constexpr FacePlace kFigurePlaces[figure_face_count] = {
    { -1000.0f, -528.0f, 0 }, { -1004.0f, -512.0f, 1 }, { -1006.0f, -446.0f, 2 }, { -1002.0f, -430.0f, 3 }, { -998.0f, -414.0f, 4 },
};

// What a person plays: standing, looking round; the face mode it goes back to after talking; and
// the nervous motion it plays when startled (0: none), in which a drop leaves its face.
struct FaceActing {
    std::int16_t stand, look, after_talk, startled = 0;
};
constexpr FaceActing kSurvivorActing = { survivor_motion_stand, survivor_motion_look, 0 };
constexpr FaceActing kFigureActing = { vs_motion_idle, vs_motion_turn, 1 };   // blinking again

// Kind 59 flinches, kind 60 shrugs, the others on the host's tree sweat.
WQ_CONTENT FaceActing figureActing(s16 kind) {
    FaceActing acting = kFigureActing;
    acting.startled = std::int16_t(kind == 59 ? figure_motion_flinch : kind == 60 ? figure_motion_shrug : figure_motion_sweat);
    return acting;
}

// The script: {op, sub, a, b} commands after the header {-, model option, first motion, clock}.
WQ_CONTENT std::vector<std::uint32_t> faceScript(std::int16_t row, const FaceActing& acting = kSurvivorActing) {
    const std::int16_t startled[4] = { 3, 8, acting.startled, 0 };
    const std::int16_t commands[][4] = {
        { 4, 0, std::int16_t(kStartledAt), 0 },
        { 9, kStartled, row, 0 },
        { startled[0], startled[1], startled[2], startled[3] },   // dropped below when none
        { 14, 2, 0, 0 },                               // talking
        { 4, 0, std::int16_t(kGrimAt - kStartledAt), 0 },
        { 14, acting.after_talk, 0, 0 },
        { 9, kGrim, row, 0 },
        { 3, 8, acting.look, 0 },                      // looking round
        { 4, 0, std::int16_t(kCalmAt - kGrimAt), 0 },
        { 9, kCalm, row, 0 },
        { 3, 8, acting.stand, 0 },
        { -1, 0, 0, 0 },                               // and stays until the end flag
    };
    std::vector<std::uint32_t> words = { facePair(0, 2), facePair(acting.stand, 0) };
    for (const auto& c : commands) {
        if (c[0] == 3 && c[2] == 0) continue;
        words.push_back(facePair(c[0], c[1]));
        words.push_back(facePair(c[2], c[3]));
    }
    return words;
}

WQ_CONTENT EventAssembler::Label faceRecord(EventAssembler& a, const FacePlace& p, s16 character, const std::vector<std::uint32_t>& words,
                                       std::int16_t endFlag) {
    const EventAssembler::Label script = a.dataWords(words);
    spawn_record r{};
    r.type = human_script_object_type;
    r.position[0] = p.x, r.position[2] = p.z;
    r.angles[1] = 0xC000;   // facing the eye, east
    r.flags = human_spawn_flag_event_end;
    human_script_type_record t{};
    t.character = s8(character);
    t.end_path = endFlag;
    std::vector<std::uint32_t> type(sizeof t / 4);
    std::memcpy(type.data(), &t, sizeof t);
    return a.spawnRecord(r, type, { { offsetof(human_script_type_record, script) / 4, script } });
}

WQ_CONTENT std::vector<EventAssembler::Label> facePeopleRecords(EventAssembler& a, std::int16_t endFlag) {
    std::vector<EventAssembler::Label> out;
    for (const FacePlace& p : kPlaces) {
        const face_person_def& who = face_people[p.person];
        out.push_back(faceRecord(a, p, who.model_type, faceScript(who.face_row), endFlag));
    }
    for (const FacePlace& p : kFigurePlaces) {
        const figure_face_def& who = figure_faces[p.person];
        out.push_back(faceRecord(a, p, who.kind, faceScript(who.face_row, figureActing(who.kind)), endFlag));
    }
    return out;
}

// The groups of the five and the host's motions they play.
WQ_CONTENT void loadFigureFaces(EventAssembler& a) {
    for (const figure_face_def& who : figure_faces) a.loadModelGroup(who.group);
    a.loadMotionSet(vs_presenter_motion_set);
}

}  // namespace wqcontent::stage06faces
