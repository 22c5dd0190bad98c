// Stage 0's props: what stands in each stretch of the corridor besides the zombies. Wooden item
// crates stand by the walls beyond the zombies, where the camera that follows the zombies sees
// them and the zombies, walking at the camera, never pass; a lantern hangs over the street.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "prop_content.h"
#include "../event_assembler.h"

namespace wqcontent::stage00 {

constexpr std::int8_t kPropItemBox = 4;
constexpr std::int8_t kPropLantern = 48;
constexpr std::uint32_t kWoodenCrate = 2;          // the item box's variant, read from the z angle
constexpr std::uint16_t kPropSectionLimit = 1;

// Item kinds a crate holds (its parameter); kChosenItem takes one from the stage's kind row
// named by the x angle.
constexpr std::int8_t kItemExtraLife = 1;
constexpr std::int8_t kItemPointsSmall = 3;
constexpr std::int8_t kItemPointsLarge = 4;
constexpr std::int8_t kChosenItem = 16;
constexpr std::uint32_t kChosenItemRow = 1;

// A crate by a wall: x across the corridor, `ahead` of the eye, turned a little off square.
struct CratePlace {
    float x;
    float ahead;
    std::uint32_t yaw;
    std::int8_t item;
};

WQ_CONTENT const std::vector<std::vector<CratePlace>>& cratePlaces() {
    static const std::vector<std::vector<CratePlace>> p = {
        { { -38.0f, 84.0f, 0x0E00, kItemPointsSmall }, { 38.0f, 92.0f, 0xF400, kChosenItem } },
        { { 37.0f, 80.0f, 0x1400, kItemExtraLife } },
        { { -39.0f, 95.0f, 0xF000, kItemPointsLarge } },
    };
    return p;
}

// The lantern hangs in area 0 over the left of the street, above the zombies' heads and beyond
// the nearest one's start, where the eye sees it on its path and through most of the fight.
constexpr std::uint32_t kLanternArea = 0;
constexpr float kLanternX = -22.0f;
constexpr float kLanternHeight = 24.0f;
constexpr float kLanternAhead = 75.0f;

// The props' models and tree motions, loaded with the zombies' in the set-up of every area.
WQ_CONTENT void loadProps(EventAssembler& a) {
    a.loadModelGroup(prop_tree_model_group);
    a.loadModelGroup(item_box_model_group);
    a.loadModelGroup(lantern_model_group);
    a.loadMotionSet(prop_tree_motion_set);
}

// Places the props of a corridor area (0..2) at the head of its fight, the eye at eyeZ.
WQ_CONTENT void placeProps(EventAssembler& a, std::uint32_t area, float eyeZ) {
    std::vector<EventAssembler::Label> props;
    if (area < cratePlaces().size()) {
        for (const CratePlace& c : cratePlaces()[area]) {
            const float position[3] = { c.x, 0.0f, eyeZ - c.ahead };
            const std::uint32_t row = c.item == kChosenItem ? kChosenItemRow : 0;
            const std::uint32_t angles[3] = { row, c.yaw, kWoodenCrate };
            props.push_back(a.propRecord(position, angles, kPropSectionLimit, c.item, kPropItemBox));
        }
    }
    if (area == kLanternArea) {
        const float position[3] = { kLanternX, kLanternHeight, eyeZ - kLanternAhead };
        const std::uint32_t angles[3] = { 0, 0, 0 };
        props.push_back(a.propRecord(position, angles, kPropSectionLimit, 0, kPropLantern));
    }
    if (props.empty()) return;
    // An item's word, a crate's too, is offered only while it is on screen, and only under the
    // on-screen rule.
    a.onscreenRule(1);
    a.spawnKinds(props);
}

}  // namespace wqcontent::stage00
