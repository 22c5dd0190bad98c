// The ranking widgets on a real Direct3D 8 device, from the ranking pictures and the layouts of
// the data pack beside this program: a default score-table row and a player's summary drawn
// from the ranking sheet's cells, read back from the back buffer. The cells must land where
// their parts are, the right way up: the digits of a number show their ink inside the parts
// and none between the rows. With WQ_SHOT_DIR set, the frame is saved as a BMP file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "../../draw/wine_frame.h"
#include "src/framework/pack_pictures_on_device.h"
#include "layout_file.h"
#include "picture_groups.h"
#include "rank_pages.h"
#include "rank_pictures.h"
#include "rank_sheets.h"
#include "rank_tables.h"
#include "resource_queue.h"

namespace {

using namespace wine_frame;
using namespace pack_pictures;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class RankWidgetsOnDevice : public OnDevice {};

bool inked(const Rgb& c) { return c.r > 150 || c.g > 150 || c.b > 150; }

TEST_F(RankWidgetsOnDevice, ATableRowAndASummaryShowTheirCells) {
    ASSERT_EQ(layout_tables_load(), 1u);
    res_request_picture_group(picture_rank_group_number);
    res_wait_all();
    ASSERT_EQ(picture_group_state(picture_rank_group_number), picture_group_loaded);
    sprite_layout* page = layout_table(layout_rank_table_page);
    ASSERT_NE(page, nullptr);

    const score_row row = rank_default_score_row(0);
    rank_table_column_set(page, 0, 0, row);
    player_evaluation player{};
    player.score = 123456;
    player.speed_rank = 1;
    sprite_layout* panel = layout_table(layout_rank_panel);
    ASSERT_NE(panel, nullptr);
    rank_player_summary_draw(panel, &player, 7);

    beginFrame(0, 0, 0);
    render_frame_reset();
    sprite_draw_part_range(picture_rank_sheet, page, 0, rank_table_fields_end, 1.0f);
    sprite_draw_part_range(picture_rank_sheet, panel, 7, rank_summary_parts, 1.0f);
    const Frame f = finishFrame("rank_widgets");

    // Every shown part of the row has ink inside its 16 x 16 square; the gaps above the rows
    // stay dark (a cell drawn upside down or from the wrong row would spill or show nothing).
    for (s32 p = 0; p < rank_table_fields_end; ++p) {
        const sprite_layout_part& part = page->parts[p];
        if (!part.visible) continue;
        const u32 x = u32(part.x), y = u32(part.y);
        EXPECT_GT(count_in(f, x, y, x + 16, y + 16, inked), 4u) << "table part " << p;
    }
    EXPECT_EQ(count_in(f, 40, 86, 300, 99, inked), 0u) << "nothing above the date row";
    // The summary's score: 12 in the high field and 3456 in the low one.
    for (s32 p = 7 + 5 + 1; p < 7 + 13; ++p) {
        const sprite_layout_part& part = panel->parts[p];
        if (!part.visible) continue;
        EXPECT_GT(count_in(f, u32(part.x), u32(part.y), u32(part.x) + 16, u32(part.y) + 16, inked), 4u) << "summary part " << p;
    }
    layout_tables_forget();
}

}  // namespace
