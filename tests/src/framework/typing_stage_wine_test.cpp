// The real game program typed through end to end, on a stage without a script (the game's own
// folder with an event archive whose stages have none): after the splash and the mode select,
// the stage shows the placeholder figure with a word panel over it; keys typed through the
// rig's X tools clear the typed letters from the panel, a wrong key counts a miss, and the finished word shows its
// grade mark where the panel was and its score on the score panel. The program's trace says
// where the panel and its letters lie and what each key did; the window's captures are read at
// those points.
// With WQ_SHOT_DIR set, the three moments are saved there as BMP files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "../../../tools/content/event_table_layout.h"
#include "../../../tools/fixtures/hab_writer.h"
#include "archive_loader.h"
#include "data_item_names.h"
#include "game_process_win32.h"
#include "game_window_test_win32.h"
#include "panel_model_content.h"
#include "window_capture_win32.h"

namespace {


using wincap::Rgb;
using wincap::Shot;
using wincap::capture;
using wincap::close_to;
using wincap::count;
using wincap::line_after;

// The event files of an event archive, read through the kernel; empty when any is missing.
std::vector<wqfix::HabItemInput> event_files_of(const std::filesystem::path& archive) {
    std::vector<wqfix::HabItemInput> items;
    if (wqInitializeEx(0x1000000, 1000) != 0) return items;
    if (HabArchive* hab = wqOpenHab(archive.string().c_str(), 0)) {
        for (const char* name : event_file_names) {
            void* data = nullptr;
            u32 size = 0;
            if (wqLoadHabItem(hab, name, &data, &size) != 0) {
                items.clear();
                break;
            }
            const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
            items.push_back({ name, std::vector<std::uint8_t>(bytes, bytes + size) });
            wqReleaseHabItem(data);
        }
        wqCloseHab(hab);
    }
    wqTerminate();
    return items;
}

// A copy of the game's folder in which no stage has a script: every stage shows the figure.
// The copied event archive is written again with every stage's entry of the common table
// blanked; the after-stage script's entry stays.
std::filesystem::path folder_without_stage_scripts(const std::string& name) {
    const std::filesystem::path folder = gamerun::copy_game_folder(name);
    const std::filesystem::path archive = folder / hab_archive_name(archive_evt);
    std::vector<wqfix::HabItemInput> items = event_files_of(archive);
    if (items.size() != event_file_count) return {};
    std::vector<std::uint8_t>& common = items[event_file_common].data;
    if (common.size() < 4 * wqcontent::kEventStageCount) return {};
    for (std::uint32_t stage = 0; stage < wqcontent::kEventStageCount; ++stage)
        if (stage != wqcontent::kAfterStageEntry) wqfix::putLe32(common, stage * 4, 0);
    const std::vector<std::uint8_t> bytes = wqfix::writeHab(items);
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out ? folder : std::filesystem::path();
}

struct Panel {
    int left = 0, top = 0, right = 0, bottom = 0;
    float first_x = 0, advance = 0, row_y = 0, height = 0;
    float point_x = 0, point_y = 0;
};

bool parse_panel(const std::string& text, Panel& p) {
    return std::sscanf(text.c_str(), "%d %d %d %d letters: %f %f %f %f point: %f %f", &p.left, &p.top, &p.right, &p.bottom,
                       &p.first_x, &p.advance, &p.row_y, &p.height, &p.point_x, &p.point_y) == 10;
}

bool white(Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; }

// The white pixels of letter cell i of the romaji row.
int letter_pixels(const Shot& s, const Panel& p, int i) {
    const float cx = p.first_x + p.advance * float(i);
    return count(s, int(cx - 0.45f * p.advance), int(p.row_y - 0.6f * p.height), int(cx + 0.45f * p.advance) + 1,
                 int(p.row_y + 0.6f * p.height) + 1, white);
}

class TypingStage : public gamerun::GameWindowTest {
protected:
    // Captures until `ok` holds for the capture (the frame on screen may lag its trace line).
    template <class Check>
    Shot capture_until(const char* name, Check ok) {
        Shot s, first;
        for (int attempt = 0; attempt < 15; ++attempt) {
            if (capture(window_, name, s) && ok(s)) return s;
            if (attempt == 0) first = s;
            Sleep(150);
        }
        // None would do: the first is the nearest to the moment the trace told.
        s = first;
        EXPECT_EQ(s.pixels.size(), 640u * 480u) << "no capture of the window";
        return s;
    }
    // A letter of the romaji, which the panel shows in capitals, is typed as its key.
    static std::string key_name(const std::string& key) {
        return key.size() == 1 ? gamerun::x_key_name(key[0]) : key;
    }
    bool type(const std::string& key) { return gamerun::type_key(window_, key_name(key).c_str()); }
    // Esc leaves the stage for the title, which shows its logo at once; Return there goes on to
    // the mode select. True once the mode select is entered again.
    bool leave_through_title() {
        const std::string::size_type seen = trace().size();
        if (!type("Escape")) return false;
        for (int i = 0; i < 200 && trace().find("scene 3\n", seen) == std::string::npos; ++i) Sleep(100);
        if (trace().find("scene 3\n", seen) == std::string::npos) return false;
        return title_to_mode_select(seen);
    }
    // The key held down: the key's work is done on the way down, and the grade shows for only
    // a second and a half.
    bool press(const std::string& key) {
        return gamerun::xdotool_in_window(window_, "keydown " + key_name(key));
    }
    bool release(const std::string& key) { return wine_unix::run_xdotool("keyup " + key_name(key)); }

};

TEST_F(TypingStage, AWordOverTheFigureIsTypedMissedAndGraded) {
    const auto folder = folder_without_stage_scripts("kavxj-typing");
    ASSERT_FALSE(folder.empty());
    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));

    // Moment 1: the word's panel over the figure. The deck holds a few two-letter words, which
    // earn no grade, and words with N or J, whose keys the matcher may take in another spelling
    // (a final ん is finished by its first N, so the word is done a key early): the moments below
    // count the keys as the panel spells them, so such a draw is left through the title and the
    // stage entered again.
    std::string panel_line, romaji;
    for (int draw = 0;; ++draw) {
        const std::string::size_type from = trace().size();
        ASSERT_NO_FATAL_FAILURE(enter_arcade());
        // The word's first line decides a redraw before its panel settles.
        ASSERT_TRUE(wait_past("stage word 1: ", from)) << trace();
        const std::string first = line_after(trace().substr(from), "stage word 1: ");
        if ((first.size() < 3 || first.find_first_of("NJ") != std::string::npos) && draw < 9) {
            ASSERT_TRUE(leave_through_title()) << trace();
            continue;
        }
        ASSERT_TRUE(wait_past("stage word 1 panel: ", from)) << trace();
        // The romaji as the panel shows it when it has settled (its letters' places are for that).
        panel_line = line_after(trace().substr(from), "stage word 1 panel: ");
        const auto text_at = panel_line.find(" text: ");
        ASSERT_NE(text_at, std::string::npos) << trace();
        romaji = panel_line.substr(text_at + 7);
        const bool plain = romaji.find_first_of("NJ") == std::string::npos;
        if ((romaji.size() >= 3 && plain) || draw == 9) break;
        ASSERT_TRUE(leave_through_title()) << trace();
    }
    Panel panel;
    ASSERT_TRUE(parse_panel(panel_line, panel)) << trace();
    ASSERT_GE(romaji.size(), 3u) << trace();
    ASSERT_LT(panel.left, panel.right);
    ASSERT_LT(panel.top, panel.bottom);
    const int letters = int(romaji.size());
    const auto all_letters_shown = [&](const Shot& s) {
        for (int i = 0; i < letters; ++i)
            if (letter_pixels(s, panel, i) < 8) return false;
        return true;
    };
    const Shot shown = capture_until("kavxj-typing-1", all_letters_shown);
    shown.save("typing_stage_1_panel");
    for (int i = 0; i < letters; ++i) EXPECT_GE(letter_pixels(shown, panel, i), 8) << "letter " << i << " of " << romaji;
    // The frame's top band, in the frame's colour (green to blue by distance), not white.
    const int band = count(shown, panel.left + 6, panel.top, panel.right - 6, panel.top + 3,
                           [](Rgb c) { return c.r < 80 && (c.g > 100 || c.b > 100); });
    EXPECT_GT(band, (panel.right - panel.left - 12) * 3 / 2) << "the frame's top band";
    // Above the letter row the panel's field is dark, but for the caption's glyphs.
    const int field_top = panel.top + 6, field_bottom = int(panel.row_y - 0.8f * panel.height);
    ASSERT_LT(field_top, field_bottom);
    const int field = count(shown, panel.left + 8, field_top, panel.right - 8, field_bottom,
                            [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; });
    EXPECT_GT(field, (panel.right - panel.left - 16) * (field_bottom - field_top) / 2) << "the panel's dark field";
    // The figure stands below the panel: its pixels differ from the backdrop at the screen's
    // left edge on the same row (the sky's bands are level: each row of the backdrop is one
    // colour).
    const int cx = (panel.left + panel.right) / 2;
    const auto off_backdrop = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            const Rgb backdrop = shown.at(4, y);
            n += count(shown, x0, y, x1, y + 1, [&](Rgb c) { return !close_to(c, backdrop.r, backdrop.g, backdrop.b, 24); });
        }
        return n;
    };
    const int figure = off_backdrop(cx - 60, panel.bottom + 10, cx + 60, std::min(panel.bottom + 200, 470));
    EXPECT_GT(figure, 1500) << "no figure under the panel";
    // (Above the lives in the bottom-left corner.)
    const int beside = off_backdrop(4, panel.bottom + 10, 124, std::min(panel.bottom + 150, 340));
    EXPECT_LT(beside, 200) << "the backdrop beside the figure is not plain";

    // Moment 2: two letters typed leave their cells; the others stay.
    for (int k = 1; k <= 2; ++k) {
        ASSERT_TRUE(type(romaji.substr(size_t(k - 1), 1)));
        ASSERT_TRUE(wait("stage key typed: " + std::to_string(k) + " of " + std::to_string(letters))) << trace();
    }
    // (A frame caught while the panel still settles may show a letter thinner, and one drawn a
    // pixel off shows a quarter less of it: an untyped letter keeps at least half its pixels, a
    // typed one none. The capture is taken again until the frame shows the whole state asked
    // for, or the first is judged.)
    const Shot typed = capture_until("kavxj-typing-2", [&](const Shot& s) {
        if (letter_pixels(s, panel, 0) > 2 || letter_pixels(s, panel, 1) > 2) return false;
        for (int i = 2; i < letters; ++i)
            if (letter_pixels(s, panel, i) < 8 || letter_pixels(s, panel, i) * 2 < letter_pixels(shown, panel, i))
                return false;
        return true;
    });
    typed.save("typing_stage_2_typed");
    for (int i = 0; i < 2; ++i) EXPECT_LE(letter_pixels(typed, panel, i), 2) << "typed letter " << i << " still shown";
    for (int i = 2; i < letters; ++i) {
        EXPECT_GE(letter_pixels(typed, panel, i), 8) << "letter " << i << " of " << romaji;
        EXPECT_GE(letter_pixels(typed, panel, i) * 2, letter_pixels(shown, panel, i)) << "letter " << i;
    }

    // A wrong key: counted as a miss, nothing typed.
    const std::string wrong = romaji[2] == 'Q' ? "v" : "q";
    ASSERT_TRUE(type(wrong));
    ASSERT_TRUE(wait("stage key miss: 1 misses")) << trace();
    EXPECT_EQ(trace().find("stage key typed: 3 of"), std::string::npos) << trace();

    // Moment 3: the rest of the word; its grade and score.
    for (int k = 3; k < letters; ++k) {
        ASSERT_TRUE(type(romaji.substr(size_t(k - 1), 1)));
        ASSERT_TRUE(wait("stage key typed: " + std::to_string(k) + " of " + std::to_string(letters))) << trace();
    }
    const std::string last = romaji.substr(size_t(letters - 1), 1);
    ASSERT_TRUE(press(last));
    const bool graded_in_time = wait("stage word 1 graded: ");
    int grade = -1, speed = 0;
    unsigned score = 0;
    const int fields = std::sscanf(line_after(trace(), "stage word 1 graded: ").c_str(), "grade %d speed %d score %u",
                                   &grade, &speed, &score);
    const int mx = int(panel.point_x), my = int(panel.point_y);
    const float* letter_colour = panel_grade_colours[grade >= 0 && grade < 6 ? grade : 5];
    const auto grade_letter = [&](Rgb c) {
        return close_to(c, int(255 * letter_colour[0]), int(255 * letter_colour[1]), int(255 * letter_colour[2]), 40);
    };
    const auto grade_plate = [&](Rgb c) {
        const float* g = panel_grade_base_colours[0];
        return close_to(c, int(255 * g[0]), int(255 * g[1]), int(255 * g[2]), 40);
    };
    // The grade letter's colour may be in the scene at the mark already (the lowest grade's grey,
    // which a slow typist on a loaded rig earns, is in the figure's clothes): the mark adds to it.
    const int colour_before = count(shown, mx - 30, my - 40, mx + 30, my + 40, grade_letter);
    Shot graded;
    if (graded_in_time)
        graded = capture_until("kavxj-typing-3", [&](const Shot& s) {
            return count(s, mx - 30, my - 40, mx + 30, my + 40, grade_letter) > colour_before + 40;
        });
    release(last);
    ASSERT_TRUE(graded_in_time) << trace();
    ASSERT_EQ(fields, 3) << trace();
    ASSERT_GE(grade, 0);
    ASSERT_LE(grade, 5) << "a word of three or more letters earns a grade";
    EXPECT_GE(speed, 10);
    EXPECT_GT(score, 0u);
    graded.save("typing_stage_3_graded");
    EXPECT_GT(count(graded, mx - 30, my - 40, mx + 30, my + 40, grade_letter), colour_before + 40)
        << "no grade letter at the panel (grade " << grade << ")";
    EXPECT_GT(count(graded, mx - 40, my - 40, mx + 40, my + 40, grade_plate), 40) << "no player plate behind the mark";
    // The score plate's digits at the top left (a row under its label, y 28 to 47) changed from
    // the zeros of moment 1.
    const auto lit = [](Rgb c) { return c.r + c.g + c.b > 300; };
    EXPECT_GT(count(shown, 10, 26, 130, 50, lit), 30) << "no score digits";
    int changed = 0;
    for (int y = 26; y < 50; ++y)
        for (int x = 10; x < 130; ++x) changed += lit(shown.at(x, y)) != lit(graded.at(x, y)) ? 1 : 0;
    EXPECT_GT(changed, 10) << "the score's digits did not change";
    // The panel burst: its frame's top band is gone on both sides of the mark.
    const auto frame_colour = [](Rgb c) { return c.r < 80 && (c.g > 100 || c.b > 100); };
    EXPECT_LT(count(graded, panel.left + 6, panel.top, mx - 50, panel.top + 3, frame_colour) +
                  count(graded, mx + 50, panel.top, panel.right - 6, panel.top + 3, frame_colour),
              20)
        << "the panel's frame is still there";

    // Esc leaves the stage through the title for the mode select, and Esc there ends the program.
    ASSERT_TRUE(leave_through_title()) << "Esc did not leave the stage:\n" << trace();
    ASSERT_TRUE(type("Escape"));
    EXPECT_EQ(game_.wait_exit(20000), 0u) << trace();
}

// The Pause key in a stage: the stage stays on screen dimmed to about half, the pause panel
// stands over player 0's half, and Space (for keyboards without Pause) resumes at full light.
TEST_F(TypingStage, PauseDimsTheStageUnderItsPanelAndSpaceResumes) {
    const auto folder = folder_without_stage_scripts("kavxj-pause");
    ASSERT_FALSE(folder.empty());
    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));
    ASSERT_TRUE(type("Return"));
    ASSERT_TRUE(wait("stage word 1 panel: ")) << trace();
    Panel panel;
    ASSERT_TRUE(parse_panel(line_after(trace(), "stage word 1 panel: "), panel)) << trace();
    // Brightness of what holds still on the stage, clear of the pause panel: the word's panel
    // right of the pause panel and the HUD above it (the figure walks, so its light varies).
    const auto light = [&](const Shot& s) {
        long sum = 0;
        const int areas[2][4] = { { 300, panel.top, panel.right, panel.bottom - 8 }, { 0, 0, 160, 140 } };
        for (const auto& a : areas)
            for (int y = a[1]; y < a[3]; ++y)
                for (int x = a[0]; x < a[2]; ++x) sum += s.at(x, y).r + s.at(x, y).g + s.at(x, y).b;
        return sum;
    };
    const auto face = [](Rgb c) { return close_to(c, 24, 40, 120, 24); };
    const Shot before = capture_until("kavxj-pause-0", [&](const Shot& s) { return light(s) > 0; });
    ASSERT_GT(light(before), 0);

    ASSERT_TRUE(type("Pause"));
    ASSERT_TRUE(wait("pause on: player 0")) << trace();
    const Shot paused = capture_until("kavxj-pause-1", [&](const Shot& s) { return count(s, 40, 200, 280, 280, face) > 2000; });
    paused.save("typing_stage_pause_1_paused");
    EXPECT_GT(count(paused, 40, 200, 280, 280, face), 2000) << "no pause panel";
    const double dimmed = double(light(paused)) / double(light(before));
    EXPECT_GT(dimmed, 0.3) << "the stage is not on screen";
    // The dim takes about half off the HUD's bright pieces but only about a third off the sky's
    // mid tones behind them.
    EXPECT_LT(dimmed, 0.8) << "the stage is not dimmed";

    ASSERT_TRUE(type("space"));
    ASSERT_TRUE(wait("pause off")) << trace();
    const Shot resumed = capture_until("kavxj-pause-2", [&](const Shot& s) { return count(s, 40, 200, 280, 280, face) < 200; });
    resumed.save("typing_stage_pause_2_resumed");
    EXPECT_LT(count(resumed, 40, 200, 280, 280, face), 200) << "the panel stayed";
    EXPECT_GT(double(light(resumed)) / double(light(before)), 0.8) << "the stage stayed dim";
    EXPECT_EQ(trace().find("stage key miss:"), std::string::npos) << "the Space that resumed was typed";

    ASSERT_TRUE(leave_through_title()) << trace();
    ASSERT_TRUE(type("Escape"));
    EXPECT_EQ(game_.wait_exit(20000), 0u) << trace();
}

} // namespace
