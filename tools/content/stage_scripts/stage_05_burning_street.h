// Stage 5's burning street, between the street fight (route 0) and special enemy B: the stage's
// big set pieces play one after another, while stragglers wander up the street to be typed. The
// burning wreck stands at its place by the mouth; two lanterns hang over the street; a gate on
// the left and a door on the right swing open on their curves when the script raises their flag,
// and a barrier arm across the street rises in jerks with them; a sign over the door swings when
// the blast knocks it, and once the lattice is down the roller shutter behind it and a shop's
// shutter beside that roll up in jerks; a gimmick explosion bursts between them and brings down
// the lattice behind them. Then the camera stands over the rooftop where the tower piece comes
// down its last stretch, the debris shower falls and the fountain of sparks bursts on the roof
// when the tower's sign lights, and the view cuts to a roof nearby where eight onlookers (prop
// kind 62) wave at the players until the close (flag 0 ends them, flag 19 their roof). Back at
// the street's mouth, the second car crosses the street and its windscreen shatters; a cart rolls
// up the street and a model rises out of it on their paths, while a car drives up the street and
// bursts into flames where it stops, and stands burning out. Flag 224 ends every set piece with
// the area, flag 0 the burnt-out car. Further down the street, either side of the lattice, a
// door frame and a door stand across it: the blast bursts the frame apart (flag 98), letting its
// door swing loose, and tears the other door off its hinges (flag 99) as it opens with the gates;
// when the view moves on, one board of it is left rocking (flag 100).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "gimmicks.h"
#include "lantern_content.h"
#include "linked_gates.h"
#include "linked_props.h"
#include "model_tree_table.h"
#include "path_rig_content.h"
#include "path_rigs.h"
#include "prop_content.h"
#include "stage_props.h"
#include "spawn_record.h"
#include "stage_dressing.h"
#include "stage_05_burning_street_paths.h"
#include "stage_blocks.h"
#include "stage_stragglers.h"
#include "../event_assembler.h"

namespace wqcontent::stage05sets {

constexpr std::uint32_t kStage = 5;
constexpr std::uint32_t kArea = 5;                 // after the street (2); it leads on to enemy B (4)
constexpr std::uint32_t kSetPieceType = 0x26, kGimmickType = 0x33, kLinkedType = 0x44, kBurningCarType = 0x27;
constexpr std::uint16_t kWreckVariant = 0, kCarrierVariant = 2, kPathModelVariant = 3, kSecondCarVariant = 4;
constexpr std::uint16_t kTowerVariantA = 6, kTowerVariantB = 7;
constexpr std::uint16_t kBurningCarVariant = 0;   // path 363
constexpr std::uint16_t kGateVariant = 1, kDoorVariant = 4, kCollapseVariant = 8;
constexpr std::uint16_t kArmVariant = 3, kSignVariant = 7;   // a model tree at the prop, a scaled one
constexpr std::uint16_t kDoorFrameVariant = 5, kTornDoorVariant = 6;
constexpr std::uint16_t kShutterVariant = 0;                  // a model tree in the world, on flags 18 and 19
constexpr std::uint32_t kShutterModel = 5221, kShopShutterModel = model_tree_second_shutter_model;
constexpr std::int8_t kLantern = 48, kFountain = 55, kDebrisShower = 65;
constexpr std::int8_t kRoofKind = 5, kOnlookerKind = 62;
constexpr float kRoofAt[3] = { 108.0f, crowd_figure_height, -9586.0f };

constexpr std::uint32_t kOpenFlag = 60;            // the gate and the door open on it
constexpr std::uint32_t kDoorsEndFlag = std::uint32_t(set_piece_end_flag);   // they go with the other set pieces
constexpr std::uint32_t kWindscreenFlag = std::uint32_t(windscreen_break_flag);
constexpr std::uint32_t kSparksFlag = 49;          // the tower's sign lights, the fountain bursts
constexpr std::uint32_t kCollapseFlag = 62;        // the blast brings the lattice down
constexpr std::uint32_t kGateModel = 2873, kDoorModel = 2874;   // leaves hinged at their origin
constexpr std::int16_t kGateCurve = 1, kDoorCurve = 4;

constexpr std::uint32_t kOpenFrames = 80;          // the curves settle within 60 frames
constexpr std::uint32_t kExplosionFrames = 90;     // the explosion lasts 60, the collapse 80
constexpr std::uint32_t kWindscreenFrame = 100;    // of the car's crossing
constexpr std::uint32_t kTowerFrames = 90;         // path 242 from 1530 to past the landing at 1576
constexpr std::uint32_t kSparksFrames = 40;        // the fountain burns on (141) as the view moves on

constexpr float kLanternHeight = 24.0f;
constexpr float kLanterns[2][2] = { { -24.0f, -70.0f }, { 24.0f, -95.0f } };   // x, z
constexpr float kGateAt[3] = { -30.0f, 0.0f, -130.0f }, kDoorAt[3] = { 30.0f, 0.0f, -130.0f };
constexpr float kExplosionAt[3] = { 0.0f, 6.0f, -150.0f };
constexpr float kCollapseAt[3] = { 0.0f, 0.0f, -240.0f };
// Across the street before the lattice, the door frame on the left and the torn door on the
// right (its hinge at its left edge), both facing the eye.
constexpr float kDoorFrameAt[3] = { -36.0f, 0.0f, -200.0f }, kTornDoorAt[3] = { 14.0f, 0.0f, -200.0f };
constexpr float kCollapseScale = 2.5f;
constexpr float kArmAt[3] = { -42.0f, 12.0f, -100.0f };   // its pivot on the left wall; it reaches across
constexpr float kSignAt[3] = { 30.0f, 34.0f, -118.0f };   // its hinge over the door
constexpr std::uint32_t kSignModel = 6738;
constexpr float kFountainAt[3] = { 900.0f, 2782.1f, -9760.0f };

WQ_CONTENT EventAssembler::Label pieceRecord(EventAssembler& a, std::uint32_t type, std::uint16_t value, const float at[3],
                                         const std::vector<std::uint32_t>& data = {}) {
    spawn_record r{};
    r.type = type;
    std::memcpy(r.position, at, sizeof r.position);
    r.spawn_value = value;
    return a.spawnRecord(r, data);
}

// The linked gate's data (variant 1, and the door frame, 5): curve, model, mesh none, swing 1, its
// two flags at byte 32. The door (variant 4, and the torn door, 6) keeps its swing at 12, its
// flags at 16 and its scale at 20.
WQ_CONTENT std::vector<std::uint32_t> gateData(std::int16_t curve, std::uint32_t model, bool door, std::uint32_t trigger = kOpenFlag) {
    std::vector<std::uint8_t> bytes(40, 0);
    const std::int32_t mesh = -1, swing = door ? -1 : 1;
    const float one = 1.0f;
    std::memcpy(&bytes[linked_at_byte0], &curve, 2);
    std::memcpy(&bytes[linked_at_model], &model, 4);
    std::memcpy(&bytes[linked_at_mesh], &mesh, 4);
    const std::uint32_t swingAt = door ? linked_at_swing : linked_at_word16;
    const std::uint32_t flagsAt = door ? linked_at_word16 : linked_at_flags32;
    std::memcpy(&bytes[swingAt], &swing, 4);
    bytes[flagsAt] = std::uint8_t(trigger);
    bytes[flagsAt + 1] = std::uint8_t(kDoorsEndFlag);
    if (door)
        for (std::uint32_t c = 0; c < 3; ++c) std::memcpy(&bytes[linked_at_scale + 4 * c], &one, 4);
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// The barrier arm's data (variant 3): no mesh, its flags at byte 32 (the gates' flag raises it,
// the set pieces' end takes it). Its model is its own (6737 off stage 0).
WQ_CONTENT std::vector<std::uint32_t> armData() {
    std::vector<std::uint8_t> bytes(36, 0);
    const std::int32_t mesh = -1;
    std::memcpy(&bytes[linked_at_mesh], &mesh, 4);
    bytes[linked_at_flags32] = std::uint8_t(kOpenFlag);
    bytes[linked_at_flags32 + 1] = std::uint8_t(kDoorsEndFlag);
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// The sign's data (variant 7): its model, no mesh, swing 1, knocked by the blast's flag, gone
// with the set pieces, scale 1.
WQ_CONTENT std::vector<std::uint32_t> signData() {
    std::vector<std::uint8_t> bytes(36, 0);
    const std::int32_t mesh = -1, swing = 1;
    const float one = 1.0f;
    std::memcpy(&bytes[linked_at_model], &kSignModel, 4);
    std::memcpy(&bytes[linked_at_mesh], &mesh, 4);
    std::memcpy(&bytes[linked_at_swing], &swing, 4);
    bytes[linked_at_word16] = std::uint8_t(kCollapseFlag);
    bytes[linked_at_word16 + 1] = std::uint8_t(kDoorsEndFlag);
    for (std::uint32_t c = 0; c < 3; ++c) std::memcpy(&bytes[linked_at_scale + 4 * c], &one, 4);
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// The shutter's data (variant 0): its model (tree 2 draws it) and no mesh; its flags are fixed.
WQ_CONTENT std::vector<std::uint32_t> shutterData(std::uint32_t model = kShutterModel) {
    std::vector<std::uint8_t> bytes(36, 0);
    const std::int32_t mesh = -1;
    std::memcpy(&bytes[linked_at_model], &model, 4);
    std::memcpy(&bytes[linked_at_mesh], &mesh, 4);
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// The collapsing structure's data (variant 8): its trigger flag and section limit at byte 16,
// its scale at 20.
WQ_CONTENT std::vector<std::uint32_t> collapseData() {
    std::vector<std::uint8_t> bytes(36, 0);
    bytes[linked_at_word16] = std::uint8_t(kCollapseFlag);
    bytes[linked_at_word16 + 1] = 0;   // gone at the close's section change
    for (std::uint32_t c = 0; c < 3; ++c) std::memcpy(&bytes[linked_at_scale + 4 * c], &kCollapseScale, 4);
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// The area's sections: the entry (modes that start mid-stage), the set pieces' street and its close.
template <typename SetUp>
inline std::vector<EventAssembler::Label> setPieceSections(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const float origin[3] = { 0.0f, 0.0f, 0.0f };
    std::vector<EventAssembler::Label> lanterns;
    for (const auto& l : kLanterns) {
        const float at[3] = { l[0], kLanternHeight, l[1] };
        const std::uint32_t angles[3] = { 0, 0, 0 };
        lanterns.push_back(a.propRecord(at, angles, 0, 0, kLantern));   // section limit 0: gone with the area
    }
    const EventAssembler::Label gate = pieceRecord(a, kLinkedType, kGateVariant, kGateAt, gateData(kGateCurve, kGateModel, false));
    const EventAssembler::Label door = pieceRecord(a, kLinkedType, kDoorVariant, kDoorAt, gateData(kDoorCurve, kDoorModel, true));
    const EventAssembler::Label explosion = pieceRecord(a, kGimmickType, gimmick_kind_explosion, kExplosionAt);
    // The frame's door opens on the frame's own flag as it is let loose.
    const EventAssembler::Label doorFrame = pieceRecord(a, kLinkedType, kDoorFrameVariant, kDoorFrameAt,
                                                        gateData(kGateCurve, door_frame_leaf_model, false, linked_door_frame_flag));
    const EventAssembler::Label tornDoor = pieceRecord(a, kLinkedType, kTornDoorVariant, kTornDoorAt, gateData(kGateCurve, torn_door_model, true));
    const EventAssembler::Label collapse = pieceRecord(a, kLinkedType, kCollapseVariant, kCollapseAt, collapseData());
    const EventAssembler::Label arm = pieceRecord(a, kLinkedType, kArmVariant, kArmAt, armData());
    const EventAssembler::Label sign = pieceRecord(a, kLinkedType, kSignVariant, kSignAt, signData());
    const EventAssembler::Label shutter = pieceRecord(a, kLinkedType, kShutterVariant, origin, shutterData());   // keys in the world
    // The shop's shutter beside it rides the same keys; its model stands where this record says.
    const EventAssembler::Label shopShutter =
        pieceRecord(a, kLinkedType, kShutterVariant, model_tree_second_shutter_at, shutterData(kShopShutterModel));
    const EventAssembler::Label wreck = pieceRecord(a, kSetPieceType, kWreckVariant, origin);   // it stands at its own place
    const EventAssembler::Label car = pieceRecord(a, kSetPieceType, kSecondCarVariant, origin);
    const EventAssembler::Label carrier = pieceRecord(a, kSetPieceType, kCarrierVariant, origin, { 0xFFFFFFFFu });   // no mesh
    const EventAssembler::Label burningCar = pieceRecord(a, kBurningCarType, kBurningCarVariant, origin);   // placed by its path
    const EventAssembler::Label pathModel = pieceRecord(a, kSetPieceType, kPathModelVariant, origin);
    const EventAssembler::Label towerA = pieceRecord(a, kSetPieceType, kTowerVariantA, origin);
    const EventAssembler::Label towerB = pieceRecord(a, kSetPieceType, kTowerVariantB, origin);
    const std::uint32_t still[3] = { 0, 0, 0 };
    const EventAssembler::Label debris = a.propRecord(origin, still, 0, 0, kDebrisShower);
    const EventAssembler::Label fountain = a.propRecord(kFountainAt, still, 0, 0, kFountain);
    const EventAssembler::Label roof = a.propRecord(kRoofAt, still, std::uint16_t(onlooker_roof_model), 0, kRoofKind);
    const EventAssembler::Label onlookers = a.propRecord(origin, still, 0, 0, kOnlookerKind);   // at their own places

    // Zombies wander up the street between the pieces (the bars are gone, and a player needs words
    // to type), in the free view where they are dealt their words.
    const std::vector<EventAssembler::Label> stragglers = stragglerRecords(a, 0.0f, 0.0f);
    const EventAssembler::Label entry = a.here();
    a.nextSection();
    const EventAssembler::Label street = a.here();
    a.areaStart();
    a.loadModelGroup(set_piece_model_group);
    a.loadModelGroup(lantern_model_group);   // and the collapse's shards
    a.loadModelGroup(prop_tree_model_group); // the door frame's and the torn door's
    a.loadMotionSet(prop_tree_motion_set);   // the collapse's motion
    setUp(a);
    cameraPath(a, pathId, 0, 0);
    a.waitFrames(kJoinFrames);                      // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.spawnKinds(lanterns);
    a.spawnRecords({ gate, door, collapse, wreck, arm, sign, shutter, shopShutter, doorFrame, tornDoor });
    // Stragglers come up the street while the gates open and the blast brings the lattice down.
    stragglersCome(a, stragglers, kBarsFrames, pathId, 0, [&](EventAssembler& e) {
        e.waitFrames(kBarsFrames);
        e.setFlag(kOpenFlag);
        e.waitFrames(kOpenFrames);
        e.spawnRecords({ explosion });
        e.setFlag(kCollapseFlag);
        e.setFlag(linked_door_frame_flag);    // the blast bursts the door frame
        e.setFlag(linked_torn_flag);          // and tears the other door off its hinges
        e.waitFrames(kExplosionFrames);
        e.setFlag(linked_shutter_trigger_flag);   // with the lattice down, the shutter behind it rolls up
    });
    // The rooftops, kept short: the tower's last stretch down, its sparks and the onlookers.
    cameraPath(a, kTowerCameraPath, std::uint32_t(kTowerFrom), std::uint32_t(kTowerFrom) + kTowerFrames);
    a.spawnRecords({ towerA, towerB });
    a.spawnKinds({ debris, fountain });
    a.waitCamera();
    a.setFlag(kSparksFlag);
    a.waitFrames(kSparksFrames);
    a.spawnKinds({ roof, onlookers });
    cameraPath(a, kOnlookerCameraPath, 0, std::uint32_t(kOnlookerFrames));
    a.waitCamera();
    // Back at the street's mouth: more stragglers before each piece that reads the camera's frames.
    stragglersCome(a, stragglers, kBarsFrames, kCarCameraPath, 0);
    cameraPath(a, kCarCameraPath, 0, std::uint32_t(kCarFrames));
    a.setFlag(linked_torn_second_flag);       // one board of the torn door is left rocking
    a.spawnRecords({ car });
    a.waitFrames(kWindscreenFrame);
    a.setFlag(kWindscreenFlag);
    a.waitCamera();
    stragglersCome(a, stragglers, kBarsFrames, kCarrierCameraPath, 0);
    cameraPath(a, kCarrierCameraPath, 0, std::uint32_t(kCarrierFrames));
    a.spawnRecords({ carrier });
    // The car reads the camera's frame from its first update: a frame or two for the camera to
    // start the cart's path, so that it never stands a frame at the last path's end.
    a.waitFrames(2);
    a.spawnRecords({ burningCar });
    a.waitCamera();
    stragglersCome(a, stragglers, kBarsFrames, kPathModelCameraPath, 0);
    cameraPath(a, kPathModelCameraPath, 0, std::uint32_t(kPathModelFrames));
    a.spawnRecords({ pathModel });
    a.waitCamera();
    stragglersCome(a, stragglers, kBarsFrames, kPathModelCameraPath, std::uint32_t(kPathModelFrames));   // on to the square
    a.nextSection();
    // A section of its own to close on: its change ends the lanterns (section limit 0).
    const EventAssembler::Label close = a.here();
    a.setFlag(std::uint32_t(set_piece_end_flag));
    a.setFlag(car_end_flag);
    a.setFlag(linked_shutter_end_flag);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return { entry, street, close };
}

}  // namespace wqcontent::stage05sets
