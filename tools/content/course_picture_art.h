// The three-course mode's pictures (src/frontend/course_pictures.h), drawn for the data pack:
// drawPicture asks here first. The carousel's tiles carry the course's name; the rest are
// panels and block letters.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>

#include "course_pictures.h"
#include "picture_canvas.h"
#include "quiz_picture_art.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

// In the block letters the canvas has (no J, Q, W or Z).
inline constexpr const char* kCourseNames[3] = { "HOLD THE LINE", "POINTS", "THIRTEEN" };
inline constexpr const char* kCourseHints[3] = { "TYPE FOR NINETY SECONDS", "POINTS FOR EVERY KEY",
                                                 "DEFEAT THIRTEEN FAST" };

// The intro's three lines of each course (course_intro_pictures), at most 34 letters so that a
// line fits beside its step mark.
inline constexpr const char* kCourseIntroLines[3][course_intro_picture_count] = {
    { "TYPE THE WORDS ON THE ZOMBIES", "THEY ARE HELD BACK AT A LINE", "90 SECONDS  RANKED BY POINTS" },
    { "POINTS FOR WORDS KEYS AND ACCURACY", "EVERY MISSED KEY COSTS POINTS", "120 SECONDS  RANKED BY POINTS" },
    { "DEFEAT THIRTEEN TARGETS", "EACH HIT TAKEN ADDS 5 SECONDS", "NO TIME LIMIT  RANKED BY TIME" },
};

WQ_CONTENT std::uint16_t courseGround(std::uint32_t course) {
    const std::uint16_t grounds[3] = { argb1555(40, 100, 160), argb1555(160, 90, 30), argb1555(60, 140, 70) };
    return grounds[course % 3];
}

WQ_CONTENT void courseTile(PictureCanvas& c, std::uint32_t course) {
    constexpr int left = 30, right = 228, top = 4, bottom = 124;
    c.fill(left, top, right, bottom, courseGround(course));
    c.border(left, top, right, bottom, 3, kPictureInk);
    vsText(c, (left + right - vsTextWidth(kCourseNames[course % 3], 2)) / 2, (top + bottom - 14) / 2, kCourseNames[course % 3], 2,
           kPictureInk);
}

WQ_CONTENT void coursePanel(PictureCanvas& c, const char* text) {
    c.panel(0, 0, c.width(), c.height(), 3);
    vsTextCentred(c, (c.height() - 14) / 2, text, 2, kPictureInk);
}

// One of the intro's lines: a panel, the step's number on a disc of the course's colour, the text.
WQ_CONTENT void courseIntroLine(PictureCanvas& c, std::uint32_t course, std::uint32_t step) {
    c.panel(0, 0, c.width(), c.height(), 3);
    const double centre_y = c.height() / 2.0, centre_x = 8.0 + centre_y;
    quizart::disc(c, centre_x, centre_y, centre_y - 8.0, courseGround(course));
    quizart::ring(c, centre_x, centre_y, centre_y - 8.0, 3.0, kPictureInk);
    const std::string number(1, char('1' + step));
    vsText(c, int(centre_x) - vsTextWidth(number, 3) / 2, int(centre_y) - 10, number, 3, kPictureInk);
    vsText(c, int(2.0 * centre_x) + 4, (c.height() - 14) / 2, kCourseIntroLines[course % 3][step % course_intro_picture_count], 2,
           kPictureInk);
}

// The speed figure's inks, by the picture's place in the cycle of four (speed_figure_pictures.h):
// fast red, good yellow, plain pale blue, and white for the fast figure's blink.
WQ_CONTENT void speedFigureDigit(PictureCanvas& c, std::uint32_t index) {
    const std::uint16_t inks[speed_figure_inks] = { argb1555(255, 90, 60), kPictureDigit, argb1555(170, 220, 255),
                                                    argb1555(255, 255, 255) };
    c.digit(index / speed_figure_inks, 0, inks[index % speed_figure_inks]);
}

// A grade stamp: the letter in red inside a red ring on a pale disc, the top grade's disc gold.
WQ_CONTENT void courseStamp(PictureCanvas& c, std::uint32_t grade) {
    static constexpr const char* letters[5] = { "S", "A", "B", "C", "D" };
    const std::uint16_t red = argb1555(200, 30, 30);
    const double centre = c.width() / 2.0, radius = centre - 1.0;
    quizart::disc(c, centre, centre, radius, grade == 0 ? argb1555(255, 208, 64) : argb1555(250, 240, 220));
    quizart::ring(c, centre, centre, radius, 4.0, red);
    constexpr int scale = 5;   // block letters are 5 x 7
    vsText(c, (c.width() - vsTextWidth(letters[grade % 5], scale)) / 2, (c.height() - 7 * scale) / 2, letters[grade % 5], scale, red);
}

WQ_CONTENT bool drawCoursePicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    const int id = p.id;
    if (id >= speed_figure_first && id < int(speed_figure_first + speed_figure_count))
        return speedFigureDigit(c, std::uint32_t(id - speed_figure_first)), true;
    for (std::uint32_t k = 0; k < 3; ++k) {
        if (id == course_name_pictures[k]) return courseTile(c, k), true;
        if (id == course_description_pictures[k]) return coursePanel(c, kCourseHints[k]), true;
        for (std::uint32_t step = 0; step < course_intro_picture_count; ++step)
            if (id == course_intro_pictures[k][step]) return courseIntroLine(c, k, step), true;
    }
    for (std::uint32_t g = 0; g < 5; ++g)
        if (id == course_stamp_pictures[g]) return courseStamp(c, g), true;
    switch (id) {
    case course_picture_title: return vsTextCentred(c, (c.height() - 28) / 2, "COURSES", 4, kPictureLogoInk), true;
    case course_picture_intro_hint: return coursePanel(c, "ENTER START   ESC BACK"), true;
    case course_picture_clear: return vsTextCentred(c, (c.height() - 35) / 2, "CLEAR", 5, kPictureLogoInk), true;
    case course_picture_misses: return vsText(c, 4, 9, "MISSES", 2, kPictureInk), true;
    case course_picture_result: return vsTextCentred(c, (c.height() - 28) / 2, "RESULT", 4, kPictureLogoInk), true;
    case course_picture_name_frame:   // open inside: the tile shows through
    case course_picture_limits_frame:
    case course_picture_intro_frame: return c.border(0, 0, c.width(), c.height(), 3, kPictureBorder), true;
    default: return false;
    }
}

}  // namespace wqcontent
