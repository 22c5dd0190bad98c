// Every stage's event file by stage id: the stages we have written, and for the others a file
// whose area list ends at once.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "stage_00.h"
#include "stage_07_drills.h"
#include "stage_08.h"
#include "stage_09_courses.h"
#include "stage_10_goal.h"
#include "stage_13.h"
#include "stage_14.h"
#include "stage_15.h"
#include "stage_16.h"
#include "stage_16_word_games.h"
#include "stage_file.h"
#include "story_stages.h"

namespace wqcontent {

WQ_CONTENT StageFile stageScriptFile(std::uint32_t stage) {
    switch (stage) {
    case 0: return stage00::stageFile();
    case 1: case 2: case 3: case 4: case 5: case 6: return storyStageFile(stage);
    case 7: return stage07::stageFile();
    case 8: return stage08::stageFile();
    case 9: return stage09::stageFile();
    case 10: return stage10::stageFile();
    case 13: return stage13::stageFile();
    case 14: return stage14::stageFile();
    case 15: return stage15::stageFile();
    case 16: return stage16::stageFile();
    default: return emptyStageFile();
    }
}

}  // namespace wqcontent
