// The timeline scene's clock natively: what each clock value does, from the camera hold at 60
// to the end at mark 10; and its instruction pictures as the data pack draws them.
#include <gtest/gtest.h>

#include "../../../tools/content/timeline_picture_art.h"
#include "timeline_rules.h"

namespace {

TEST(TimelineClock, PicturesPauseGaugeLivesAndTheEnd) {
    struct Case { s32 t; s32 sprite; s8 pause; u8 hold; u8 end; f32 gauge; s32 lives; };
    const Case cases[] = {
        { 59, -1, timeline_pause_keep, 0, 0, -1.0f, 0 },
        { 60, -1, timeline_pause_keep, 1, 0, -1.0f, 0 },       // the camera stops
        { 120, 0, timeline_pause_on, 0, 0, -1.0f, 0 },         // mark 0
        { 240, -1, timeline_pause_off, 0, 0, -1.0f, 0 },
        { 840, 3, timeline_pause_on, 0, 0, -1.0f, 0 },         // mark 3
        { 1080, 5, timeline_pause_on, 0, 0, -1.0f, 0 },        // mark 4: pictures 5, 5, 4, 5, 4
        { 1110, 5, timeline_pause_keep, 0, 0, -1.0f, 0 },
        { 1140, 4, timeline_pause_keep, 0, 0, -1.0f, 0 },
        { 1170, 5, timeline_pause_keep, 0, 0, -1.0f, 0 },
        { 1200, 4, timeline_pause_keep, 0, 0, -1.0f, 0 },
        { 1230, -1, timeline_pause_off, 0, 0, -1.0f, 0 },      // mark 4 + 150
        { 1320, 6, timeline_pause_on, 0, 0, -1.0f, 0 },        // mark 6 (mark 5 is not used)
        { 1800, 8, timeline_pause_on, 0, 0, -1.0f, 0 },
        { 1920, -1, timeline_pause_off, 0, 0, -1.0f, 0 },      // mark 8 + 120: no gauge yet
        { 1921, -1, timeline_pause_keep, 0, 0, 1.0f, 0 },
        { 2019, -1, timeline_pause_keep, 0, 0, 99.0f, 0 },
        { 2020, -1, timeline_pause_keep, 0, 0, 100.0f, 0 },
        { 2021, -1, timeline_pause_keep, 0, 0, 99.0f, 3 },     // bit 4 of 2021 clear: 3 lives
        { 2032, -1, timeline_pause_keep, 0, 0, 99.0f, 2 },     // set: 2
        { 2040, 9, timeline_pause_on, 0, 0, 99.0f, 2 },
        { 2280, -1, timeline_pause_keep, 0, 1, 99.0f, 3 },     // the end
    };
    for (const Case& c : cases) {
        const timeline_step s = timeline_step_at(c.t);
        EXPECT_EQ(s.sprite, c.sprite) << c.t;
        EXPECT_EQ(s.pause, c.pause) << c.t;
        EXPECT_EQ(s.hold_camera, c.hold) << c.t;
        EXPECT_EQ(s.end, c.end) << c.t;
        EXPECT_FLOAT_EQ(s.gauge, c.gauge) << c.t;
        EXPECT_EQ(s.lives, c.lives) << c.t;
    }
    for (s32 t = 0; t < 2280; ++t) EXPECT_EQ(timeline_step_at(t).end, 0u) << t;
}

// Each row's picture is the group's, every letter of its line has a glyph (a missing one draws
// as a gap), and the line's band stays inside the picture and the picture inside the screen.
TEST(TimelinePictures, EachRowsLineIsWholeOnItsPicture) {
    for (u32 row = 0; row < timeline_sprite_count; ++row) {
        const u16 id = timeline_row_pictures[row];
        EXPECT_EQ(timeline_sprites[row].picture, id) << row;
        const picture_def* def = nullptr;
        for (const picture_def& p : timeline_pictures)
            if (p.id == id) def = &p;
        ASSERT_NE(def, nullptr) << row;
        const std::string line = wqcontent::kTimelineLines[row];
        for (char c : line)
            if (c != ' ') EXPECT_NE(wqcontent::blockGlyph(c), nullptr) << line << ": '" << c << "'";
        wqcontent::PictureCanvas c(def->width, def->height);
        EXPECT_LE(c.textWidth(line, 2) + 16, def->width) << line;
        EXPECT_LE(timeline_sprites[row].x + f32(c.textWidth(line, 2) + 16), 640.0f) << line;
    }
}

} // namespace
