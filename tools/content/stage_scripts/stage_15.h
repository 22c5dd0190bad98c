// Stage 15's event file: the second attract scene. After its opening wipe the camera sweeps low
// across the lamp-lit yard, where zombies turn toward it and come on.
#pragma once
#include "../content_linkage.h"

#include "scenery_tables.h"
#include "../attract_paths.h"
#include "attract_stage.h"
#include "attract_wipe.h"

namespace wqcontent::stage15 {

WQ_CONTENT StageFile stageFile() {
    attract::Scene scene;
    scene.scenery = scenery_stage0_yard;
    scene.pathFile = kAttract2PathFile;
    scene.flightFrames = std::uint32_t(kAttract2FlightFrames);
    scene.zombies = {
        { -20.0f, -520.0f, 0x6000 }, { 12.0f, -560.0f, 0x8000 }, { 34.0f, -600.0f, 0xA000 },
        { -36.0f, -610.0f, 0x7000 }, { 0.0f, -650.0f, 0x8000 },
    };
    scene.head = [](EventAssembler& a) { attractWipe(a); };
    return attract::stageFile(scene);
}

}  // namespace wqcontent::stage15
