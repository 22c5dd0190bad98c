// The collected extras: which items a cleared stage awards and when none, the milestones and
// their progress bits, the two stage-play states with their board and bonus page as drawn, and
// a story run through two stages whose starts tell the extras which stage was cleared.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../../../tools/content/extra_picture_art.h"

#include "actor_record.h"
#include "extra_awards.h"
#include "extra_pictures.h"
#include "extra_tally.h"
#include "extra_view.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "menu_pictures.h"
#include "stage_play.h"
#include "stage_select.h"
#include "src/task_heap_environment.h"
#include "task_tree.h"
#include "typing_records.h"
#include "user_data.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct Draw {
    u32 picture;
    f64 x, y, scale_x;
};
std::vector<Draw> g_draws;
void record(const char* name, const f64* a, u32 count) {
    if (std::string(name) == "sprite_draw_params" && count == 10) g_draws.push_back({ u32(a[0]), a[1], a[2], a[4] });
}
bool drawn(u32 picture) {
    for (const Draw& d : g_draws)
        if (d.picture == picture) return true;
    return false;
}

u32 progress_flags() {
    u32 v;
    std::memcpy(&v, g_user_data + user_data_progress_flags, sizeof v);
    return v;
}

struct Extras : ::testing::Test {
    void SetUp() override {
        task_free_all();
        std::memset(g_user_data, 0, user_data_size);
        std::memset(g_players, 0, sizeof g_players);
        g_game_mode = 1;
        g_active_player = 0;
        g_pad_pressed = 0;
        g_run_stage_count = 2;
        g_extra_new_mask = 0;
        g_draws.clear();
        g_standin_call_hook = record;
    }
    void TearDown() override {
        g_standin_call_hook = nullptr;
        task_free_all();
    }
    // Player p meets every condition of stage s.
    static void earn_all(u32 p, u32 s) {
        player_record& r = g_players[p];
        r.stage_results[s].total = extra_thresholds[s].tally;
        r.keys = 100;
        r.correct_keys = 95;
        r.awards[1] = extra_thresholds[s].awards / 2;
        r.awards[2] = u16(extra_thresholds[s].awards - r.awards[1]);
        r.continue_used = 0;
    }
    static void step(u32 pad = 0) {
        g_pad_pressed = pad;
        ++g_frame_count;
        stage_play_scene_step();
    }
};

// Each condition alone held back just below its threshold keeps its item (stage 1's, whose
// thresholds differ from the others); the acting player is g_active_player & 1.
TEST_F(Extras, EachItemNeedsItsOwnConditionOfTheActingPlayer) {
    struct Case {
        const char* what;
        void (*spoil)(player_record&);
        u8 bits;
    };
    const Case cases[] = {
        { "all met", [](player_record&) {}, 0x1F },
        { "tally 4999 of 5000", [](player_record& r) { r.stage_results[1].total = 4999; }, 0x1D },
        { "accuracy 94", [](player_record& r) { r.correct_keys = 94; }, 0x1B },
        { "no keys at all", [](player_record& r) { r.keys = r.correct_keys = 0; }, 0x1B },
        { "59 awards of 60", [](player_record& r) { --r.awards[2]; }, 0x17 },
        { "awards of kind 3 do not count", [](player_record& r) { r.awards[3] = 60, r.awards[1] = 0; }, 0x17 },
        { "continued", [](player_record& r) { r.continue_used = 1; }, 0x0F },
    };
    for (const Case& c : cases) {
        for (s32 active : { 0, 1, 2 }) {
            std::memset(g_user_data, 0, user_data_size);
            std::memset(g_players, 0, sizeof g_players);
            g_active_player = active;
            const u32 p = u32(active) & 1u;
            earn_all(p, 1);
            c.spoil(g_players[p]);
            g_extra_new_mask = 0;
            const s32 n = extra_award_stage(1);
            EXPECT_EQ(extra_bits_of_stage(1), c.bits) << c.what << ", active " << active;
            EXPECT_EQ(g_extra_new_mask, c.bits) << c.what;
            EXPECT_EQ(n, __builtin_popcount(c.bits)) << c.what;
            EXPECT_EQ(extra_bits_of_stage(0) | extra_bits_of_stage(2), 0) << c.what;
        }
    }
}

TEST_F(Extras, NothingIsAwardedTwiceNorInModeElevenNorOutsideTheSixStages) {
    earn_all(0, 3);
    extra_set_collected(0, 3, 1);
    extra_set_collected(2, 3, 1);
    g_extra_new_mask = 0;
    EXPECT_EQ(extra_award_stage(3), 3);
    EXPECT_EQ(g_extra_new_mask, 0x1A);
    g_extra_new_mask = 0;
    EXPECT_EQ(extra_award_stage(3), 0) << "a replay earns nothing new";
    EXPECT_EQ(g_extra_new_mask, 0);

    g_game_mode = 11;
    earn_all(0, 4);
    EXPECT_EQ(extra_award_stage(4), 0);
    EXPECT_EQ(extra_bits_of_stage(4), 0);

    g_game_mode = 1;
    for (u32 s : { 6u, 7u, 0xFFFFFFFFu }) {
        EXPECT_EQ(extra_award_stage(s), 0) << s;
        EXPECT_EQ(extra_is_collected(s, 0), 0u) << s;
        extra_set_collected(0, s, 1);
        EXPECT_EQ(extra_bits_of_stage(s), 0) << s;
    }
    extra_set_collected(5, 0, 1);
    EXPECT_EQ(extra_bits_of_stage(0), 0) << "item 5 does not exist";
    for (u32 b = 0x2B; b <= 0x31; ++b) EXPECT_EQ(g_user_data[b], b == 0x2E ? 0x1F : 0) << "byte " << b;
    EXPECT_EQ(extra_count_collected(), 5u);
}

// Passing a multiple of five sets the milestone and the bits of every milestone up to it.
TEST_F(Extras, MilestonesSetTheirProgressBits) {
    struct Case {
        u8 before[6];
        u32 stage;
        u8 milestone;
        u32 flags;
    };
    const Case cases[] = {
        { { 0x1F, 0x07 }, 2, 2, 0x9 },               // 8 + 5 = 13 passes 10: milestones 1 and 2
        { { 0x03 }, 1, 1, 0x1 },                      // 2 + 5 = 7
        { { 0x1F, 0x1F, 0x1F, 0x1F, 0x1F }, 5, 6, 0x3F },   // 25 + 5 = 30: all six
        { { 0x01, 0x01 }, 2, 0, 0x0 },                // 2 + 2 = 4: none (item 0 and 4 only)
    };
    for (const Case& c : cases) {
        std::memset(g_user_data, 0, user_data_size);
        std::memset(g_players, 0, sizeof g_players);
        std::memcpy(g_user_data + extra_user_data_offset, c.before, sizeof c.before);
        g_run_stage_count = c.stage + 1;
        if (c.milestone) earn_all(0, c.stage);
        else g_players[0].continue_used = 0;   // items 0 and 4 only
        extra_award_run_stage();
        EXPECT_EQ(g_extra_milestone, c.milestone) << "stage " << c.stage;
        EXPECT_EQ(progress_flags(), c.flags) << "stage " << c.stage;
    }
}

// A clear that earns nothing new goes straight on: the next stage, or the ending after the
// sixth stage of the run.
TEST_F(Extras, NothingNewSkipsTheScreen) {
    for (u32 run : { 2u, 6u }) {
        std::memset(g_user_data + extra_user_data_offset, 0x1F, extra_stage_count);
        g_run_stage_count = run;
        g_scene_state = 17;
        step();
        EXPECT_EQ(g_scene_state, run == 6 ? 7u : 1u);
        EXPECT_FALSE(drawn(extra_pic_mark));
    }
    g_game_mode = 11;
    g_run_stage_count = 2;
    std::memset(g_user_data, 0, user_data_size);
    earn_all(0, 1);
    g_scene_state = 17;
    step();
    EXPECT_EQ(g_scene_state, 1u);
    EXPECT_EQ(extra_count_collected(), 0u);
}

// The board shows the new marks pulsing and the old ones still; a milestone opens the bonus
// page, which takes a press of its own; then the run goes on.
TEST_F(Extras, TheBoardThenTheBonusPageEachWaitForAConfirm) {
    const u8 before[6] = { 0x1F, 0x01, 0x1F };   // 11 collected; stage 1 has item 0
    std::memcpy(g_user_data + extra_user_data_offset, before, sizeof before);
    std::memset(g_user_data + extra_user_data_offset + 3, 0x1F, 1);   // 16
    earn_all(0, 1);
    g_players[0].continue_used = 1;   // items 1..3 new: 19 collected, milestone 3 not reached
    g_players[0].stage_results[1].total = 6000;
    g_extra_new_mask = 0;
    extra_set_collected(4, 1, 1);     // 17 before: 17 + 3 = 20 reaches milestone 4
    g_scene_state = 17;
    step();
    ASSERT_EQ(g_scene_state, 18u);
    EXPECT_EQ(g_extra_new_count, 3);
    EXPECT_EQ(g_extra_milestone, 4);
    EXPECT_EQ(extra_bits_of_stage(1), 0x1F);

    for (u32 i = 0; i < 3; ++i) step();
    std::vector<Draw> marks;
    for (const Draw& d : g_draws)
        if (d.picture == extra_pic_mark) marks.push_back(d);
    ASSERT_EQ(marks.size() % 5, 0u);
    ASSERT_GE(marks.size(), 5u);
    for (u32 i = 0; i < 5; ++i) {
        const bool fresh = i >= 1 && i <= 3;
        EXPECT_EQ(marks[i].x, fresh ? 84.0 + 37.0 * i : 68.0 + 37.0 * i) << "item " << i;
        EXPECT_EQ(marks[i].y, fresh ? 148.0 + 26.0 * i : 132.0 + 26.0 * i) << "item " << i;
    }
    EXPECT_TRUE(drawn(extra_pic_caption_first + 3));
    EXPECT_TRUE(drawn(extra_pic_caption_digit0 + 3));
    EXPECT_TRUE(drawn(extra_pic_stage_title0 + 1));
    EXPECT_FALSE(drawn(4054)) << "no bonus page before the confirm";

    step(pad_bit_enter << 16);   // player 1 is not acting
    EXPECT_FALSE(drawn(4054));
    step(pad_bit_enter);
    g_draws.clear();
    step();
    EXPECT_TRUE(drawn(4054)) << "milestone 4's page";
    EXPECT_TRUE(drawn(extra_pic_bonus_title));
    EXPECT_TRUE(drawn(extra_pic_caption_first + 0));
    EXPECT_FALSE(drawn(extra_pic_mark));
    for (u32 i = 0; i < 5; ++i) step();
    EXPECT_EQ(g_scene_state, 18u) << "the page waits";
    step(pad_bit_enter);
    step();
    EXPECT_EQ(g_scene_state, 1u);
    EXPECT_EQ(progress_flags(), 0x2Bu);
}

// Story play: each chosen stage's start tells the extras which stage the run is on, so a run
// through stage 0 and then stage 2 fills stage 0's byte and then stage 2's.
TEST_F(Extras, AStoryRunThroughTwoStagesAwardsEachClearedStage) {
    const u32 stages[] = { 0, 2 };
    for (u32 s : stages) {
        g_stage = s;
        stage_start_chosen();
        EXPECT_EQ(g_run_stage_count, s + 1);
        g_stage = 0;   // stage play moves to the between-stages script before the extras
        earn_all(0, s);
        g_scene_state = 17;
        step();
        ASSERT_EQ(g_scene_state, 18u) << "stage " << s;
        for (u32 i = 0; i < 5 && g_scene_state == 18; ++i) step(pad_bit_enter);
        EXPECT_EQ(g_scene_state, 1u);
        EXPECT_EQ(extra_bits_of_stage(s), 0x1F) << "stage " << s;
    }
    EXPECT_EQ(extra_bits_of_stage(1), 0);
    EXPECT_EQ(extra_count_collected(), 10u);
    EXPECT_EQ(progress_flags() & 0x9u, 0x9u);
}

// The view of the stage select: the caption says whether every extra of the stage in front is
// collected; only an active player's Esc or Enter closes it, and the host then has its task back.
TEST_F(Extras, TheSelectsViewClosesOnlyForAnActivePlayer) {
    struct Case {
        u8 bits;
        u32 active, pad;
        bool closes;
    };
    const Case cases[] = {
        { 0x1F, 0, pad_bit_enter, true },       { 0x0B, 0, pad_bit_escape, true },
        { 0x0B, 0, pad_bit_enter << 16, false }, { 0x0B, 1, pad_bit_enter << 16, true },
        { 0x0B, 2, pad_bit_escape << 16, true }, { 0x0B, 1, pad_bit_up, false },
    };
    for (const Case& c : cases) {
        task_free_all();
        std::memset(g_user_data, 0, user_data_size);
        g_user_data[extra_user_data_offset + 2] = c.bits;
        g_stage = 2;
        g_active_player = c.active;
        g_stage_flags = 0;
        task_header* t = task_create(nullptr, sizeof(actor));
        ASSERT_NE(t, nullptr);
        task_clear_work(t);
        stage_tally_host_init(t);   // game mode 1: the host stays
        extra_tally_task_start(t);
        EXPECT_EQ(g_stage_flags & 0x20u, 0x20u);
        g_draws.clear();
        g_pad_pressed = 0;
        t->update(t);
        EXPECT_TRUE(drawn(c.bits == 0x1F ? extra_pic_caption_first + 2 : extra_pic_caption_first + 1)) << int(c.bits);
        EXPECT_FALSE(drawn(c.bits == 0x1F ? extra_pic_caption_first + 1 : extra_pic_caption_first + 2)) << int(c.bits);
        EXPECT_TRUE(drawn(extra_pic_stage_title0 + 2));
        u32 marks = 0;
        for (const Draw& d : g_draws) marks += d.picture == extra_pic_mark;
        EXPECT_EQ(marks, c.bits == 0x1F ? 5u : 3u) << "every collected mark, none pulsing";
        g_pad_pressed = c.pad;
        t->update(t);
        EXPECT_EQ(t->update == extra_view_update, !c.closes) << int(c.active) << " " << c.pad;
        EXPECT_EQ((g_stage_flags & 0x20u) == 0, c.closes);
    }
    g_stage = 0;
    g_pad_pressed = 0;
}

// Where the board's pictures put ink on the screen, pixel by pixel as the data pack draws them
// and the renderer places them (flags 5 top-left, 10 centred), over the inside of the panel each
// screen draws: every picture but the band stays inside it, and no two pictures' ink touches,
// so that a threshold's digits never run into their words nor a label off the panel's edge.
struct Ink {
    std::vector<std::vector<f64>> sprites;   // sprite_draw_params' ten arguments
    static Ink* current;
    static void hook(const char* name, const f64* a, u32 count) {
        record(name, a, count);
        if (current && std::string(name) == "sprite_draw_params" && count == 10) current->sprites.emplace_back(a, a + count);
    }
};
Ink* Ink::current = nullptr;

const picture_def* extra_def(u32 id) {
    for (const picture_group_def* g : { &extra_picture_group_def, &extra_bonus_picture_group_def, &extra_title_picture_group_def })
        for (u32 k = 0; k < g->count; ++k)
            if (g->pictures[k].id == id) return &g->pictures[k];
    return nullptr;
}

// The inside of a panel: its middle piece.
struct Box {
    s32 x0, y0, x1, y1;
};
Box panel_inside(u32 panel) {
    const sprite_layout_part& m = menu_panel_layout(panel)->parts[0];
    return { m.x, m.y, m.x + s32(std::lround(m.scale_x * menu_panel_picture_width)),
             m.y + s32(std::lround(m.scale_y * menu_panel_picture_height)) };
}

// One line per fault: ink outside the panel, or ink within a pixel of another picture's.
// A step that opens a page can run the tally twice: the last frame is the one from the last
// background on.
std::string layout_faults(const std::vector<std::vector<f64>>& sprites, const Box& inside) {
    std::vector<s32> owner(640 * 480, -1);
    std::map<std::string, bool> faults;
    size_t first = 0;
    for (size_t k = 0; k < sprites.size(); ++k)
        if (u32(sprites[k][0]) == picture_menu_tile0) first = k;
    for (size_t k = first; k < sprites.size(); ++k) {
        const std::vector<f64>& a = sprites[k];
        const u32 id = u32(a[0]);
        const picture_def* d = extra_def(id);
        if (!d || id == extra_pic_board_back) continue;   // the band spans the screen behind the board
        wqcontent::PictureCanvas c(d->width, d->height);
        if (!wqcontent::drawExtraPicture(c, *d, nullptr)) continue;
        const f64 sx = a[4], sy = a[5], w = d->width * std::fabs(sx), h = d->height * sy;
        const u32 flags = u32(a[9]);
        const bool centred = (flags & 0xF) == 0 || (flags & 3) == 2;
        const f64 left = centred ? a[1] - w / 2 : a[1], top = centred ? a[2] - h / 2 : a[2];
        for (s32 y = s32(std::floor(top)); y < s32(std::ceil(top + h)); ++y)
            for (s32 x = s32(std::floor(left)); x < s32(std::ceil(left + w)); ++x) {
                const s32 tx = s32(std::floor((x + 0.5 - left) / std::fabs(sx))), ty = s32(std::floor((y + 0.5 - top) / sy));
                if (tx < 0 || ty < 0 || tx >= d->width || ty >= d->height || !(c.at(tx, ty) & 0x8000)) continue;
                const std::string what = "picture " + std::to_string(id);
                if (x < inside.x0 || x >= inside.x1 || y < inside.y0 || y >= inside.y1) {
                    faults[what + " leaves the panel's inside"] = true;
                    continue;
                }
                for (s32 dy = -1; dy <= 1; ++dy)
                    for (s32 dx = -1; dx <= 1; ++dx) {
                        const s32 px = x + dx, py = y + dy;
                        if (px < 0 || py < 0 || px >= 640 || py >= 480) continue;
                        const s32 o = owner[size_t(py) * 640 + size_t(px)];
                        if (o >= 0 && o != s32(k))
                            faults[what + " touches picture " + std::to_string(u32(sprites[size_t(o)][0]))] = true;
                    }
                owner[size_t(y) * 640 + size_t(x)] = s32(k);
            }
    }
    std::string out;
    for (const auto& f : faults) out += f.first + "\n";
    return out;
}

TEST_F(Extras, TheBoardsPicturesStayInsideThePanelAndApart) {
    Ink ink;
    Ink::current = &ink;
    g_standin_call_hook = Ink::hook;
    // The tally on panel 2, its board with new marks pulsing, then its bonus page.
    for (u32 s = 0; s < extra_stage_count; ++s) {
        SCOPED_TRACE("tally of stage " + std::to_string(s));
        task_free_all();
        std::memset(g_user_data, 0, user_data_size);
        std::memset(g_user_data + extra_user_data_offset, 0x1F, extra_stage_count);
        g_user_data[extra_user_data_offset + s] = 0x01;   // 26 of 30: four new ones reach milestone 6
        std::memset(g_players, 0, sizeof g_players);
        earn_all(0, s);
        g_run_stage_count = s + 1;
        g_scene_state = 17;
        step();
        ASSERT_EQ(g_scene_state, 18u);
        for (u32 f = 0; f < 30; ++f) step();   // past a pulse's widest
        ink.sprites.clear();
        step();
        EXPECT_EQ(layout_faults(ink.sprites, panel_inside(2)), "");
        step(pad_bit_enter);
        ink.sprites.clear();
        step();
        ASSERT_TRUE(drawn(extra_pic_bonus_first + 3)) << "milestone 6's page";
        step(pad_bit_enter);
        EXPECT_EQ(layout_faults(ink.sprites, panel_inside(2)), "");
    }
    // The select's view on panel 5, every stage's board with every mark and 30 collected.
    for (u32 s = 0; s < extra_stage_count; ++s) {
        SCOPED_TRACE("view of stage " + std::to_string(s));
        task_free_all();
        std::memset(g_user_data + extra_user_data_offset, 0x1F, extra_stage_count);
        g_stage = s;
        task_header* t = task_create(nullptr, sizeof(actor));
        ASSERT_NE(t, nullptr);
        task_clear_work(t);
        stage_tally_host_init(t);
        extra_tally_task_start(t);
        g_pad_pressed = 0;
        ink.sprites.clear();
        t->update(t);
        EXPECT_EQ(layout_faults(ink.sprites, panel_inside(5)), "");
    }
    g_stage = 0;
    Ink::current = nullptr;
}

} // namespace
