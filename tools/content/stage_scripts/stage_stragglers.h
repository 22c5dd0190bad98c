// Zombies that wander in while a boss makes an entrance or the view lingers on a set piece: a
// few common zombies ahead of the eye, walking at it, so that no stretch of a story stage leaves
// a player more than a few seconds with nothing to type. They count in the enemy counts like
// any zombie; a script that waits on the counts after them waits for them too. Zombies are dealt
// their words only in the free view: a script that brings them outside a fight turns it on.
#pragma once
#include "../content_linkage.h"

#include <cstddef>
#include <vector>

#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent {

// Three abreast, near enough that their words show as they come in.
WQ_CONTENT const std::vector<Placement>& stragglerPlaces() {
    static const std::vector<Placement> places = { { -22.0f, 72.0f }, { 4.0f, 88.0f }, { 26.0f, 68.0f } };
    return places;
}

// The stragglers ahead of an eye at (eyeX, eyeZ), looking down -z (they find the ground).
WQ_CONTENT std::vector<EventAssembler::Label> stragglerRecords(EventAssembler& a, float eyeX, float eyeZ,
                                                               const std::vector<Placement>& places = stragglerPlaces()) {
    std::vector<EventAssembler::Label> out;
    for (const Placement& p : places) out.push_back(zombieRecord(a, eyeZ, { eyeX + p.x, p.ahead }));
    return out;
}

// The first `count` stragglers ahead of an eye at (eyeX, eyeZ) that looks down -x instead,
// facing it (+x).
WQ_CONTENT std::vector<EventAssembler::Label> stragglerRecordsWest(EventAssembler& a, float eyeX, float eyeZ, std::size_t count) {
    std::vector<EventAssembler::Label> out;
    for (const Placement& p : stragglerPlaces()) {
        if (out.size() == count) break;
        spawn_record r{};
        r.type = kZombieType;
        r.position[0] = eyeX - p.ahead;
        r.position[2] = eyeZ - p.x;
        r.angles[1] = 0xC000;   // facing +x, toward the eye
        r.hit_points = kZombieHitPoints;
        out.push_back(a.spawnRecord(r, { typeDataHead(kZombieKind, kZombieVariant, kStateApproach, 0) }));
    }
    return out;
}

// Stragglers brought in the free view while `frames` pass (and whatever `during` does), then
// waited for (the wait passes once the view is back on the path); the view then holds the still
// path's frame again. Set pieces that read the camera's frames wait for the view to follow again.
template <typename During>
inline void stragglersCome(EventAssembler& a, const std::vector<EventAssembler::Label>& stragglers, std::uint32_t frames,
                           std::uint32_t pathId, std::uint32_t pathFrame, During during) {
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.spawnRecords(stragglers);
    during(a);
    a.waitFrames(frames);
    a.waitEnemies(0);
    a.cameraView(kFollowView);
    cameraPath(a, pathId, pathFrame, pathFrame);
}
WQ_CONTENT void stragglersCome(EventAssembler& a, const std::vector<EventAssembler::Label>& stragglers, std::uint32_t frames,
                               std::uint32_t pathId, std::uint32_t pathFrame) {
    stragglersCome(a, stragglers, frames, pathId, pathFrame, [](EventAssembler&) {});
}

}  // namespace wqcontent
