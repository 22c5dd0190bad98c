// Captions and the skip prompt drawn from the data pack: the story stage picture group that
// holds their pictures loads from the pack's "TEX.HAB" (its packed item must fit the loader's
// work buffer), and a caption row and the prompt then reach the draw library with their
// pictures' textures at their own sizes.
#include "src/framework/picture_fixture.h"

#include "caption_content.h"
#include "caption_pictures.h"
#include "game_state.h"
#include "hud_captions.h"
#include "skip_prompt.h"
#include "stage_services.h"

namespace {

using picture_test::Drawn;
using picture_test::Pictures;

TEST_F(Pictures, ACaptionAndTheSkipPromptDrawFromTheStoryStageGroup) {
    open();
    load(picture_caption_group_number);
    ASSERT_EQ(picture_group_state(picture_caption_group_number), picture_group_loaded);
    forget_draws();

    g_scene = scene_stage_play;
    g_game_mode = 0;
    g_active_player = 2;
    g_event_skip = 0;
    g_skip_prompt_used = 0;
    g_event_skip_allowed = 1;
    g_frame_count = 0;
    task_start_tree(nullptr);
    hud_caption_show(1);
    task_header* prompt = task_create(hud_skip_prompt_start, sizeof(task_header));
    ASSERT_NE(prompt, nullptr);
    task_run_tree(task_get_root());

    const caption_record& r = caption_records[caption_index_table[1][2]];
    const std::vector<Drawn> shown = drawn();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].picture, r.picture);
    EXPECT_FLOAT_EQ(shown[0].width, f32(caption_line_width(r.picture - caption_picture_first)));
    EXPECT_FLOAT_EQ(shown[0].height, 32.0f);
    EXPECT_EQ(shown[1].picture, u32(skip_prompt_picture));
    EXPECT_FLOAT_EQ(shown[1].width, 128.0f * 0.9f);
    g_event_skip_allowed = 0;
    g_active_player = -1;
}

} // namespace
