// Stage 9's event file: the three-course mode, on stage 0's street. Area 0 is the carousel
// (object type 0x70, parameter 0), which holds the script until a course starts and points it
// at the course's area. Areas 1, 3 and 5 are the courses: each spawns the course controller
// (type 0x70, parameter 1) with the continuation where the script resumes once the run is
// over, and zombies in pairs down the street until then; the ending raises flag 0xF5, on which
// the controller shows the results and returns to the carousel.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../event_assembler.h"
#include "stage_07_drills.h"
#include "stage_16.h"
#include "stage_file.h"

namespace wqcontent::stage09 {

inline constexpr std::uint32_t kCarouselArea = 0;
inline constexpr std::uint32_t kCourseAreas[] = { 1, 3, 5 };
inline constexpr std::uint32_t kLastArea = 5;
inline constexpr std::uint32_t kCourseType = 0x70;

WQ_CONTENT EventAssembler::Label carouselArea(EventAssembler& a) {
    spawn_record r{};
    r.type = kCourseType;
    const EventAssembler::Label carousel = a.spawnRecord(r, { 0, 0 });
    const EventAssembler::Label start = a.here();
    stage16::streetSetUp(a);
    a.spawnRecords({ carousel });
    a.halt();   // the carousel moves the script to the course's area
    return a.sectionList({ start, start });
}

WQ_CONTENT StageFile stageFile() {
    EventAssembler a;
    std::vector<EventAssembler::Label> areas;
    for (std::uint32_t area = 0; area <= kLastArea; ++area) {
        if (area == kCarouselArea) areas.push_back(carouselArea(a));
        else if (area & 1) areas.push_back(stage07::pairArea(a, kCourseType));
        else areas.push_back(unusedArea(a));
    }
    const EventAssembler::Label list = a.areaList(areas);
    return { a.bytes(), a.addressOf(list) };
}

}  // namespace wqcontent::stage09
