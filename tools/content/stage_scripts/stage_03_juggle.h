// Stage 3's flooded crossing, its last moment: once the planks have broken away a ball drops
// out of the sky over the water, and the players keep it in the air by typing the words it
// carries; each word throws it up again, harder to follow each time. It falls into the water
// when nobody types; when the area's time is up the camera steps on along its still path, the
// ball goes with the frame it leaves (typed or not), and the stage flies on to its last fight.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>

#include "minigame_pictures.h"
#include "scripted_props.h"
#include "stage_blocks.h"
#include "water_area_content.h"
#include "../event_assembler.h"

namespace wqcontent::stage03juggle {

constexpr std::uint32_t kStartFlag = 0xF1;          // the ball hangs still until it is raised
constexpr std::uint32_t kJuggleBehaviour = 9;       // of the prop behaviour table
constexpr float kBallPlace[3] = { 0.0f, 22.0f, -55.0f };
constexpr std::uint32_t kJuggleFrames = 600;        // the area waits this long before it moves on
constexpr std::int16_t kEndFrame = 1;               // the ball goes once the camera leaves frame 0

WQ_CONTENT std::uint32_t floatWord(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The ball: a type-0x13 scripted prop (model, no mesh, its end on the area's path, scale,
// behaviour).
WQ_CONTENT EventAssembler::Label ballRecord(EventAssembler& a, std::uint32_t pathId) {
    spawn_record r{};
    r.type = scripted_prop_type;
    r.position[0] = kBallPlace[0], r.position[1] = kBallPlace[1], r.position[2] = kBallPlace[2];
    const std::uint32_t end = std::uint32_t(std::uint16_t(pathId)) | std::uint32_t(std::uint16_t(kEndFrame)) << 16;
    return a.spawnRecord(r, { water_juggle_ball_model, 0xFFFFFFFFu, end, floatWord(1.0f), kJuggleBehaviour });
}

// The ball shows its time aloft in the mini games' clock digits: the area loads their group as
// it starts, well before the ball drops.
WQ_CONTENT void loadClock(EventAssembler& a) { a.loadPictureGroup(minigame_picture_group); }

// Drops the ball and gives the players their time with it (the bars leave again: no shot
// leaves while they are in); then the camera steps past the ball's end frame on the still path,
// which ends a ball still kept up, before the bars come.
WQ_CONTENT void juggle(EventAssembler& a, EventAssembler::Label ball, std::uint32_t pathId) {
    a.letterbox(kBarsLeave);
    a.spawnCompact({ ball });
    a.setFlag(kStartFlag);
    a.waitFrames(kJuggleFrames);
    cameraPath(a, pathId, 0, std::uint32_t(kEndFrame) + 1);
    a.waitPathFrame(std::uint32_t(kEndFrame));      // passes once the frame is past it
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
}

}  // namespace wqcontent::stage03juggle
