// The tutorial's key prompts judge the raw keys of recorded DirectInput events, including the
// keys found only on Japanese keyboards (the ro and yen keys, Shift+0, Shift+E, Shift+Z).
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game_state.h"
#include "key_prompt.h"
#include "keyboard_input.h"
#include "typing_matcher.h"

namespace {

constexpr u32 scan_left_shift = 0x2A, scan_ro = 0x2B, scan_yen = 0x7D, scan_0 = 0x0B, scan_e = 0x12, scan_z = 0x2C,
              scan_a = 0x1E;

std::deque<std::vector<key_input_record>> batches;
s32 read_batch(key_input_record* records, u32* count) {
    u32 n = 0;
    if (!batches.empty()) {
        for (; n < batches.front().size() && n < *count; ++n) records[n] = batches.front()[n];
        batches.pop_front();
    }
    *count = n;
    return 0;
}
s32 acquire() { return 0; }
const key_source recorded = { read_batch, acquire };

class TutorialKeyRecords : public ::testing::Test {
protected:
    void SetUp() override {
        g_scene = scene_stage_play;
        g_active_player = 0;
        key_set_source(&recorded);
        key_set_keyboard_player(0);
        key_set_reset_count(0);
        input_devices_init();
        input_reset_all();
        input_poll_keyboard();   // a wait for release left by another test ends here
        batches.clear();
    }
    void TearDown() override {
        key_set_source(nullptr);
        input_reset_all();
        g_typing_input_mode = 'A';
        g_scene = 0;
    }
    // Presses the key (with Shift held when asked) and judges the frame it lands in.
    u32 press_and_judge(u32 scan, bool shift, u8 asked) {
        if (shift) batches.push_back({ { scan_left_shift, 0x80, 0, 0 } });
        batches.push_back({ { scan, 0x80, 0, 0 } });
        u32 judged = 0;
        for (u32 f = 0; f < (shift ? 2u : 1u); ++f) {
            input_poll_keyboard();
            input_pad_update();
            key_records_build();
            judged = key_prompt_judge(asked);
        }
        batches.push_back({ { scan, 0x00, 0, 0 }, { scan_left_shift, 0x00, 0, 0 } });
        input_poll_keyboard();
        key_records_build();
        return judged;
    }
};

TEST_F(TutorialKeyRecords, JapaneseKeysAnswerTheirCharacters) {
    struct Case { u8 input_mode; u32 scan; bool shift; u8 asked; u32 answered; };
    const Case cases[] = {
        { 'A', scan_ro, true, '_', 1 },     // romaji: the underscore is Shift + ro
        { 'A', scan_ro, false, '_', 0 },
        { 'K', scan_ro, false, '_', 1 },    // kana keys: the ro key itself
        { 'A', scan_yen, false, '\\', 1 },
        { 'K', scan_e, true, 'e', 1 },      // small i: Shift+E
        { 'K', scan_z, true, 'z', 1 },      // small tsu: Shift+Z
        { 'K', scan_0, true, 0x7F, 1 },     // wo: Shift+0
        { 'A', scan_0, true, 0x7F, 0 },
        { 'A', scan_a, false, 'A', 1 },     // a small letter answers a capital
        { 'A', scan_a, true, 'a', 0 },      // and not the other way
    };
    for (const Case& c : cases) {
        g_typing_input_mode = c.input_mode;
        EXPECT_EQ(press_and_judge(c.scan, c.shift, c.asked), c.answered)
            << char(c.input_mode) << " scan " << c.scan << " asked " << int(c.asked);
    }
}

TEST_F(TutorialKeyRecords, ShiftAloneIsNeitherAnswerNorMiss) {
    batches.push_back({ { scan_left_shift, 0x80, 0, 0 } });
    input_poll_keyboard();
    key_records_build();
    ASSERT_EQ(key_get_pressed(0), key_code_left_shift);
    EXPECT_EQ(key_prompt_judge('!'), 0u);
}

} // namespace
