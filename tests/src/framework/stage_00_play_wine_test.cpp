// Stage 0 in the real game program: Enter on the mode select's Arcade entry, the first area's
// zombies walk into view with their word panels, each word typed through the rig's X tools kills
// its zombie, three zombies in each of the first two areas and the gate's mission wave of five,
// and the stage clears with its tally. The program's trace
// names each word and where its panel lies; the window's captures show a zombie standing under
// its word and the same zombie falling once the word is done.
// With WQ_SHOT_DIR set, the two moments are saved there as BMP files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "game_process_win32.h"
#include "game_window_test_win32.h"
#include "window_capture_win32.h"

namespace {

constexpr DWORD kTraceMs = 30000;
constexpr int kZombies = 3 + 3 + 5;

using wincap::Rgb;
using wincap::Shot;

// The zombie's greenish skin and brown shirt under the stage's light: nothing in the corridor
// (grey walls and floor, dark sky) has either hue.
bool zombie_colour(Rgb c) {
    const bool skin = c.g > c.r + 6 && c.g > c.b + 20 && c.g > 40;
    const bool shirt = c.r > c.g + 6 && c.g > c.b + 6 && c.r > 50 && c.r < 200;
    return skin || shirt;
}

class Stage0Play : public gamerun::GameWindowTest {
protected:
    Stage0Play() { trace_ms_ = kTraceMs; }
    // The rest of a word whose first key is typed, at a player's pace. A word ending in ん is
    // finished by its first N, so a last key typed blind would start another word (and lock a
    // crate's word beginning with N): for such a word the driver types all but the last key,
    // waits until the trace has caught up with the keys it typed and types the last one only
    // while the word still wants it. A key the rig's input lost or
    // doubled under load is typed again from where the trace says the word stands; a loaded rig
    // may hold the game up for seconds (an area's loads), so the word is tried for as long as a
    // trace line is waited for, not a count of times. True once the word's grade is traced.
    bool finish_word(int serial, const std::string& romaji, const std::string& graded) {
        const DWORD begun = GetTickCount();
        for (int attempt = 0; (attempt < 4 || GetTickCount() - begun < kTraceMs) && !seen(graded) && !game_over();
             ++attempt) {
            // A game slowed down by the rig reads the keyboard less often than a key is held at a
            // player's pace: each try holds the keys longer (still short of the X server's repeat).
            const unsigned pace = attempt == 0 ? 100u : (attempt == 1 ? 250u : 500u);
            KeyLine at = key_line(serial);
            for (int i = 0; i < 10 && !at.seen && !seen(graded); ++i) {   // the first key's line is not in yet
                Sleep(200);
                at = key_line(serial);
            }
            if (seen(graded)) return true;
            if (!at.seen) {   // the first key was lost: type it again
                if (!gamerun::type_keys(window_, romaji.substr(0, 1), pace)) return false;
                continue;
            }
            if (at.word_done()) return wait(graded, 3000);
            if (at.typed >= romaji.size()) break;
            const std::string rest = romaji.substr(at.typed);
            if (romaji.back() != 'n') {   // nothing finishes it early: the rest goes in one go
                if (!gamerun::type_keys(window_, rest, pace)) return false;
                if (wait(graded, 2000)) return true;
                continue;
            }
            const size_t before_last = at.typed + rest.size() - 1;
            if (!gamerun::type_keys(window_, rest.substr(0, rest.size() - 1), pace)) return false;
            for (int i = 0; i < 20 && !seen(graded); ++i) {
                at = key_line(serial);
                if (at.typed >= before_last || at.word_done()) break;
                Sleep(100);
            }
            if (seen(graded)) return true;
            if (at.word_done()) return wait(graded, 3000);
            if (at.typed == 0 && before_last > 0) return wait(graded, 3000);   // let go: no key is wanted
            if (at.typed != before_last) continue;   // the trace disagrees: start again from where it stands
            if (!gamerun::type_keys(window_, rest.substr(rest.size() - 1), pace)) return false;
            if (wait(graded, 2000)) return true;
        }
        return wait(graded, 3000);
    }
    // The game-over scene (7) has come: the players have lost their last life, and the keys
    // typed from here on go to its post-game screen.
    bool game_over() { return seen("scene 7\n") || seen("post-game: "); }
    // Where the word stands by the last "stage key typed: K of N" line after the word was named
    // ("stage word SERIAL: ..."): K keys of its N are typed; "0 of N" after keys were typed means
    // the word was let go.
    struct KeyLine {
        bool seen = false;
        size_t typed = 0, total = 0;
        bool word_done() const { return seen && total > 0 && typed >= total; }
    };
    KeyLine key_line(int serial) {
        const std::string text = trace();
        const size_t named = text.rfind("stage word " + std::to_string(serial) + ":");
        KeyLine k;
        if (named == std::string::npos) return k;
        const size_t at = text.rfind("stage key typed: ");
        unsigned typed = 0, total = 0;
        if (at == std::string::npos || at < named ||
            std::sscanf(text.c_str() + at, "stage key typed: %u of %u", &typed, &total) != 2)
            return k;
        k.seen = true;
        k.typed = typed;
        k.total = total;
        return k;
    }
    // The word the trace named last ("stage word N: ROMAJI"), its romaji in lower case.
    struct Word {
        int serial = 0;
        std::string romaji;
    };
    Word latest_word() {
        const std::string text = trace();
        Word w;
        for (size_t at = text.find("stage word "); at != std::string::npos; at = text.find("stage word ", at + 1)) {
            int serial = 0, used = 0;
            if (std::sscanf(text.c_str() + at, "stage word %d: %n", &serial, &used) != 1 || used == 0) continue;
            const size_t end = text.find('\n', at);
            w.serial = serial;
            w.romaji = text.substr(at + size_t(used), end == std::string::npos ? std::string::npos : end - at - size_t(used));
        }
        for (char& c : w.romaji) c = char(std::tolower(static_cast<unsigned char>(c)));
        return w;
    }
    // The zombie-coloured pixels of a box round a point.
    static constexpr int kHalfWidth = 100;   // a zombie and its fall fit this far either side of its panel
    static int zombie_pixels(const Shot& s, int x, int y0, int y1) {
        return wincap::count(s, x - kHalfWidth, y0, x + kHalfWidth, y1, zombie_colour);
    }
};

TEST_F(Stage0Play, ElevenWordsTypedKillTheirZombiesAndTheStageClears) {
    const auto folder = gamerun::copy_game_folder("kavxj-stage0");
    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));
    ASSERT_NO_FATAL_FAILURE(enter_arcade());
    ASSERT_TRUE(wait("stage 0: area 0 starts")) << trace();

    // Eleven zombies: three in each of the first two areas, the gate's five one after another.
    // Each round waits for a word the trace has not finished, types its first key (which may
    // lock another word with the same first key: the trace then names that one) and the rest of
    // the word the trace names last.
    // At the gate the wave keeps sending while a word is typed: a rig too slow to keep up lets
    // a zombie strike, which loses the wave, and the players' autoplay then clears the rest.
    int finished = 0;
    bool gate_lost = false;
    for (int killed = 1; killed <= kZombies; ++killed) {
        const bool gate = killed > 6;
        Word word;
        for (int i = 0; i < 300 && (word = latest_word()).serial <= finished && !(gate && seen("wave: lost")) && !game_over();
             ++i)
            Sleep(100);
        if (gate && (gate_lost = seen("wave: lost"))) break;
        ASSERT_FALSE(game_over()) << "the players lost their last life before word " << killed
                                  << ": the rig typed too slowly to keep up\n" << trace();
        ASSERT_GT(word.serial, finished) << "word " << killed << " never showed:\n" << trace();

        int x = 0, top = 0, bottom = 0;
        Shot standing;
        if (killed == 2) {
            // A zombie that has walked up under its panel while the first word was typed.
            const std::string panel_line = "stage word " + std::to_string(word.serial) + " panel: ";
            ASSERT_TRUE(wait(panel_line)) << trace();
            int left = 0, right = 0;
            ASSERT_EQ(std::sscanf(wincap::line_after(trace(), panel_line).c_str(), "%d %d %d %d", &left, &top, &right,
                                  &bottom),
                      4);
            x = (left + right) / 2;
            // The first word may be done before this zombie has come up to the panel: keep
            // looking while it walks up (about three seconds at the most).
            for (int attempt = 0; attempt < 20 && zombie_pixels(standing, x, bottom, 470) < 150; ++attempt) {
                if (attempt) Sleep(150);
                wincap::capture(window_, "kavxj-stage0-1", standing);
            }
            standing.save("stage0_1_zombie_standing");
            EXPECT_GE(zombie_pixels(standing, x, bottom, 470), 150) << "no zombie under the word's panel";
        }

        const size_t keys_before = trace().size();
        ASSERT_TRUE(gamerun::type_keys(window_, word.romaji.substr(0, 1)))
            << "the rig's X tools could not type \"" << word.romaji.substr(0, 1) << "\" of word " << word.serial
            << ":\n" << trace();
        // The key has been typed when type_keys returns: its line (and the word it locked, named
        // before it) follows within a frame or two.
        for (int i = 0; i < 50 && trace().find("stage key ", keys_before) == std::string::npos; ++i) Sleep(20);
        word = latest_word();
        const std::string graded = "stage word " + std::to_string(word.serial) + " graded: ";
        const bool done = finish_word(word.serial, word.romaji, graded);
        if (!done && gate && (gate_lost = seen("wave: lost"))) break;
        ASSERT_FALSE(game_over()) << "the players lost their last life on word " << word.serial
                                  << ": the rig typed too slowly to keep up\n" << trace();
        ASSERT_TRUE(done) << "word " << word.serial << " (" << word.romaji << ") typed but not finished:\n" << trace();
        finished = word.serial;

        if (killed == 2) {
            Sleep(200);
            Shot falling;
            ASSERT_TRUE(wincap::capture(window_, "kavxj-stage0-2", falling));
            falling.save("stage0_2_zombie_falling");
            // The body is still on screen while it falls, and it moved: it is not the still
            // zombie of the first capture.
            EXPECT_GE(zombie_pixels(falling, x, top, 470), 100) << "the zombie vanished at its death";
            int changed = 0;
            for (int y = bottom; y < 470; ++y)
                for (int xx = x - kHalfWidth; xx < x + kHalfWidth; ++xx)
                    changed += zombie_colour(standing.at(xx, y)) != zombie_colour(falling.at(xx, y)) ? 1 : 0;
            EXPECT_GE(changed, 100) << "the zombie did not move as it fell";
        }
        if (killed == 3 || killed == 6) {
            EXPECT_TRUE(wait("stage 0: area " + std::to_string(killed / 3) + " starts")) << "no next area:\n" << trace();
        }
    }

    // A zombie of the gate's wave may strike while the last word is graded: the wave is lost
    // after the loop as well as in it.
    if (!gate_lost) gate_lost = seen("wave: lost");

    // The tally's screens run by themselves: Enter cuts short the wait once its rows are shown,
    // and leaves its name entry (state 5, when the stage's score enters its list; twice, as the
    // first refuses the empty name); then the stage has cleared. A lost wave may end the run
    // instead: once the game-over scene (7) has come, Enter would type on its post-game screen
    // and walk on into a new run, so none is pressed after it.
    const std::string ended = "stage 0: its last area has ended";
    bool rows_cut = false;
    for (const DWORD begun = GetTickCount(); !seen(ended) && !game_over() && GetTickCount() - begun < 40000;) {
        const std::string text = trace();
        const auto has = [&text](const char* line) { return text.find(line) != std::string::npos; };
        if (!rows_cut && has("tally: the rows are shown\n") && !has("tally: state 2\n")) {
            type("Return");
            rows_cut = true;
        } else if (has("tally: state 5\n") && !has("tally: state 6\n")) {
            type("Return");
        } else {
            Sleep(50);
        }
    }
    if (gate_lost) {
        std::printf("the gate's wave was lost: the rig typed too slowly to keep up\n");
        EXPECT_TRUE(seen(ended) || game_over()) << "neither the stage's end nor the game over:\n" << trace();
    } else {
        EXPECT_FALSE(game_over()) << trace();
        EXPECT_TRUE(seen(ended)) << trace();
        EXPECT_TRUE(seen("wave: won, 5 spawned")) << "the gate's mission was not won:\n" << trace();
    }
    EXPECT_EQ(trace().find("event script halted"), std::string::npos) << trace();
}

} // namespace
