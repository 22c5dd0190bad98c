// Stage 14's event file: the first attract scene. The camera comes down over the corridor's
// mouth and flies up the street through six zombies shambling toward it.
#pragma once
#include "../content_linkage.h"

#include "scenery_tables.h"
#include "../attract_paths.h"
#include "attract_stage.h"

namespace wqcontent::stage14 {

WQ_CONTENT StageFile stageFile() {
    attract::Scene scene;
    scene.scenery = scenery_stage0_street;
    scene.pathFile = kAttractPathFile;
    scene.flightFrames = std::uint32_t(kAttractFlightFrames);
    scene.zombies = {
        { -24.0f, -140.0f, attract::kFacingTheCamera }, { 18.0f, -190.0f, attract::kFacingTheCamera },
        { -6.0f, -250.0f, attract::kFacingTheCamera },  { 30.0f, -300.0f, attract::kFacingTheCamera },
        { -30.0f, -340.0f, attract::kFacingTheCamera }, { 8.0f, -420.0f, attract::kFacingTheCamera },
    };
    return attract::stageFile(scene);
}

}  // namespace wqcontent::stage14
