// Keyboard input over recorded DirectInput events: drains, key states, key records, pad bits,
// the character tables and the fog hook.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game_state.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "typing_matcher.h"
#include "typing_services.h"
#include "wq_draw.h"

namespace {

// DirectInput scan codes and the game's codes for them.
constexpr u32 scan_a = 0x1E, scan_s = 0x1F, scan_d = 0x20, scan_f = 0x21, scan_g = 0x22, scan_h = 0x23,
              scan_j = 0x24, scan_enter = 0x1C, scan_up = 0xC8, scan_left_shift = 0x2A,
              scan_right_shift = 0x36, scan_unknown = 0x54;
// The letters' codes run on in alphabetical order from A = 4: D, three letters on, is 7, and S,
// eighteen letters on, is 22 = 0x16. They have no such relation to the scan codes, which follow
// the rows of the keyboard.
constexpr u8 code_a = 0x04, code_s = 0x16, code_d = 0x07, code_f = 0x09, code_g = 0x0A, code_h = 0x0B,
             code_j = 0x0D;

// The cast makes the code negative, and the recorded device takes a negative result for a failed
// read.
constexpr s32 input_lost = static_cast<s32>(0x8007001E);   // DIERR_INPUTLOST

// DirectInput marks a press by the high bit of the data byte, so 0x80 is a key going down and 0x00
// the same key coming up.
key_input_record down(u32 scan) { return { scan, 0x80, 0, 0 }; }
key_input_record up(u32 scan) { return { scan, 0x00, 0, 0 }; }

// The device as a script of reads: each read hands over the next batch or fails with its code.
struct recorded_keyboard {
    struct batch {
        // Below zero the read fails, and its records are never reported to the reader.
        s32 result;
        std::vector<key_input_record> records;
    };
    std::deque<batch> reads;
    u32 read_calls = 0;
    u32 acquire_calls = 0;
};
// The source is a pair of plain functions with no argument for a context, so they find the running
// test's keyboard here. It has to be set before the source is installed and polled.
recorded_keyboard* g_recorded = nullptr;

// On entry `count` is the room in `records`, on return the number handed over. A script that has
// run out answers as a healthy device with no events: result 0, count 0.
s32 recorded_read(key_input_record* records, u32* count) {
    ++g_recorded->read_calls;
    if (g_recorded->reads.empty()) {
        *count = 0;
        return 0;
    }
    recorded_keyboard::batch b = g_recorded->reads.front();
    // The batch is taken off whole, so records beyond the caller's room are lost, not kept for the
    // next read.
    g_recorded->reads.pop_front();
    u32 n = 0;
    for (; n < b.records.size() && n < *count; ++n) records[n] = b.records[n];
    *count = b.result < 0 ? 0 : n;
    return b.result;
}

// Acquiring succeeds each time; a test sees a lost device through the results of the reads and the
// count kept here.
s32 recorded_acquire() {
    ++g_recorded->acquire_calls;
    return 0;
}

const key_source recorded_source = { recorded_read, recorded_acquire };

// The held list ends at its first zero code, or at `key_held_max` when it is full, so a full list
// has no terminator to rely on.
std::string held_of(const u8* held) {
    std::string s;
    for (u32 i = 0; i < key_held_max && held[i] != 0; ++i) s += static_cast<char>(held[i]);
    return s;
}
// Modifier codes such as 0x90 lie above 0x7F. Both this and `held_of` cast through char, so the
// two strings compare equal byte for byte.
std::string codes(std::initializer_list<u8> list) {
    std::string s;
    for (u8 c : list) s += static_cast<char>(c);
    return s;
}

class KeyboardInput : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes before the source is installed, since the poll at the end of the set-up
        // already reads through it.
        g_recorded = &keyboard;
        g_scene = scene_stage_play;
        key_set_source(&recorded_source);
        key_set_keyboard_player(0);
        key_set_reset_count(0);
        input_devices_init();
        input_reset_all();
        input_poll_keyboard();   // a wait for release left by another test ends here
        // The poll above has counted a read of its own. A fresh keyboard puts the counters back to
        // zero, which the tests that check `read_calls` need.
        keyboard = recorded_keyboard{};
    }
    void TearDown() override {
        key_set_source(nullptr);
        g_scene = 0;
    }
    // Queues one device read, not one frame: the presses of a batch are spread over as many frames
    // as there are presses. A negative `result` makes it a failed read.
    void feed(std::vector<key_input_record> records, s32 result = 0) {
        keyboard.reads.push_back({ result, std::move(records) });
    }
    // The input step of the game's frame.
    void frame() {
        input_poll_keyboard();
        input_pad_update();
        key_records_build();
        input_take_signals();
    }
    std::string held(u32 player = 0) { return held_of(key_held_keys(player)); }

    recorded_keyboard keyboard;
};

// A frame stops at the first new press and leaves the rest of the buffer for later. Frame 1 takes
// A down; frame 2 takes A up and S down; frame 3 takes S up and D down; frame 4 finds nothing new,
// and D stays held.
TEST_F(KeyboardInput, PressesInOneBufferArriveOnSuccessiveFramesWithTheirReleases) {
    feed({ down(scan_a), up(scan_a), down(scan_s), up(scan_s), down(scan_d) });
    const struct { u8 pressed; std::string held; } frames[] = {
        { code_a, codes({ code_a }) },
        { code_s, codes({ code_s }) },   // A's release applied before S's press
        { code_d, codes({ code_d }) },
        { 0, codes({ code_d }) },
    };
    for (const auto& f : frames) {
        frame();
        EXPECT_EQ(key_peek_pressed(0), f.pressed);
        EXPECT_EQ(held(), f.held);
        EXPECT_EQ(g_key_records[0].pressed_flag, f.pressed ? 1u : 0u);
    }
    EXPECT_EQ(keyboard.read_calls, 2u);   // one refill for the batch, one once it ran out
}

TEST_F(KeyboardInput, SeventhHeldKeyDropsTheOldest) {
    feed({ down(scan_a), down(scan_s), down(scan_d), down(scan_f), down(scan_g), down(scan_h), down(scan_j) });
    // One press is taken each frame, so seven keys need seven frames.
    for (int i = 0; i < 7; ++i) frame();
    // The held list has the newest key first, the reverse of the order of the hold slots checked
    // below.
    EXPECT_EQ(held(), codes({ code_j, code_h, code_g, code_f, code_d, code_s }));
    // The hold slots keep first-seen order; A left them when it left the held list.
    const u8 first_seen[] = { code_s, code_d, code_f, code_g, code_h, code_j };
    for (u32 i = 0; i < key_held_max; ++i) EXPECT_EQ(g_key_records[0].holds[i].code, first_seen[i]) << i;
}

TEST_F(KeyboardInput, ModifierKeysAreKeysAndSetTheirBits) {
    const struct { u32 scan; u8 code; u8 bit; } cases[] = {
        { 0x2A, 0x90, key_mod_left_shift }, { 0x36, 0x91, key_mod_right_shift },
        { 0x38, 0x92, key_mod_left_alt }, { 0xB8, 0x93, key_mod_right_alt },
        { 0x1D, 0x94, key_mod_left_ctrl }, { 0x9D, 0x95, key_mod_right_ctrl },
    };
    for (const auto& c : cases) {
        feed({ down(c.scan) });
        frame();
        EXPECT_EQ(key_peek_pressed(0), c.code) << c.scan;
        EXPECT_EQ(key_get_modifiers(0), c.bit) << c.scan;
        feed({ up(c.scan) });
        // A release does not have to wait for a press: with nothing else in the buffer it is
        // applied on this frame.
        frame();
        EXPECT_EQ(key_get_modifiers(0), 0) << c.scan;
        EXPECT_EQ(held(), "") << c.scan;
    }
    // Shift held while a letter goes down: the letter's character is the shifted one.
    feed({ down(scan_right_shift), down(scan_a) });
    // The first frame takes Shift and the second takes A. After only one frame the pressed code
    // would still be Shift's.
    frame();
    frame();
    EXPECT_EQ(key_to_ascii(key_peek_pressed(0), key_get_modifiers(0)), 'A');
}

TEST_F(KeyboardInput, OwnerOneFeedsPlayerOne) {
    // Slot 0 is filled by hand, so that whatever the frame does to the slot without an owner can
    // be seen.
    key_state* slot0 = key_state_of_keyboard(0);
    slot0->held[0] = code_a;
    slot0->pressed = code_a;
    key_set_keyboard_player(1);
    feed({ down(scan_enter) });
    frame();
    EXPECT_EQ(key_peek_pressed(1), key_code_enter);
    EXPECT_EQ(held(1), codes({ key_code_enter }));
    // Both players share one pad word: player 0 has the low 16 bits and player 1 the high 16.
    EXPECT_EQ(g_pad_held, pad_bit_enter << 16);
    EXPECT_EQ(g_pad_pressed, pad_bit_enter << 16);
    // The other slot is never filled: only its pressed byte is cleared.
    EXPECT_EQ(slot0->pressed, 0);
    EXPECT_EQ(slot0->held[0], code_a);
    EXPECT_EQ(key_peek_pressed(0), 0);
    EXPECT_EQ(held(0), codes({ code_a }));
    EXPECT_EQ(key_state_of_keyboard(2), nullptr);
}

TEST_F(KeyboardInput, PadBitsFollowTheHeldKeysAndThePressOfTheFrame) {
    // Up and Enter arrive in one batch but count as presses of two frames, so the first frame
    // shows Up alone.
    feed({ down(scan_up), down(scan_enter) });
    frame();
    EXPECT_EQ(g_pad_held, pad_bit_up);
    EXPECT_EQ(g_pad_pressed, pad_bit_up);
    frame();
    EXPECT_EQ(g_pad_held, pad_bit_up | pad_bit_enter);
    EXPECT_EQ(g_pad_held_previous, pad_bit_up);
    frame();   // nothing pressed: held stays, pressed clears
    EXPECT_EQ(g_pad_held, pad_bit_up | pad_bit_enter);
    EXPECT_EQ(g_pad_pressed, 0u);
}

TEST_F(KeyboardInput, WaitForReleaseHidesAKeyHeldAcrossTheCall) {
    feed({ down(scan_a) });
    frame();
    ASSERT_EQ(held(), codes({ code_a }));
    // No release of A has been fed, so for the device the key is still down during the frames that
    // follow.
    key_wait_for_release();
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(held(), "");
        EXPECT_EQ(key_peek_pressed(0), 0);
    }
    // One frame is enough for both events: A's release is applied, and the drain goes on to the
    // press of S.
    feed({ up(scan_a), down(scan_s) });
    frame();
    EXPECT_EQ(key_peek_pressed(0), code_s);
    EXPECT_EQ(held(), codes({ code_s }));
}

TEST_F(KeyboardInput, ResetCountAndSavedStates) {
    feed({ down(scan_a) });
    frame();
    // With the count at 1, the next frame drops A although the device never reported its release.
    key_set_reset_count(1);
    frame();
    EXPECT_EQ(held(), "");

    feed({ down(scan_s) });
    frame();
    input_save();
    // The reset empties the live states but not the saved copy, so S can come back below.
    input_reset_all();
    EXPECT_EQ(held(), "");
    input_restore();
    EXPECT_EQ(held(), codes({ code_s }));
}

TEST_F(KeyboardInput, PressedCodeIsSilentInScenesThatPlayThemselves) {
    const struct { u32 scene; bool heard; } scenes[] = {
        { scene_demo_play, false }, { scene_timeline, false }, { scene_stage_play, true }, { scene_title, true },
    };
    for (const auto& s : scenes) {
        g_scene = s.scene;
        // The frame stops at the press and leaves A's release in the buffer. In the next round the
        // drain applies that release, then reads the new batch, so A counts as a fresh press
        // again.
        feed({ down(scan_a), up(scan_a) });
        frame();
        EXPECT_EQ(key_get_pressed(0), s.heard ? code_a : 0) << s.scene;
        // Peeking ignores the scene; only the get and take calls are silenced.
        EXPECT_EQ(key_peek_pressed(0), code_a) << s.scene;
        // A further new key is planted by hand in a later slot. Taking it makes it the pressed
        // code and empties the slot, so a second take finds nothing.
        g_key_records[0].further[2] = code_s;
        EXPECT_EQ(key_take_new_key(0), s.heard ? code_s : 0) << s.scene;
        if (s.heard) {
            EXPECT_EQ(key_peek_pressed(0), code_s);
            EXPECT_EQ(g_key_records[0].further[2], 0);
            EXPECT_EQ(key_take_new_key(0), 0);
        }
    }
}

TEST_F(KeyboardInput, HoldCountsWrapAndFollowReleases) {
    feed({ down(scan_a) });
    frame();
    EXPECT_EQ(g_key_records[0].holds[0].code, code_a);
    // The count starts at 0 on the frame of the press, so it is one less than the number of frames
    // the key has been held.
    EXPECT_EQ(g_key_records[0].holds[0].frames, 0);
    for (int f = 2; f <= 300; ++f) frame();
    EXPECT_EQ(g_key_records[0].holds[0].frames, 43);   // 299 mod 256 on the 300th frame

    // The first frame stops at the press of S with A still held; the second applies A's release. S
    // then moves down to slot 0 and brings its own count along, 1 on its second frame.
    feed({ down(scan_s), up(scan_a) });
    frame();
    frame();
    EXPECT_EQ(g_key_records[0].holds[0].code, code_s);
    EXPECT_EQ(g_key_records[0].holds[0].frames, 1);
    EXPECT_EQ(g_key_records[0].holds[1].code, 0);
}

TEST_F(KeyboardInput, UnknownScanCodesAndRepeatedPressesKeepTheHeldList) {
    feed({ down(scan_a), down(scan_unknown), down(scan_a), down(scan_s) });
    frame();
    frame();   // the unknown key and A's second press are passed over, S is taken
    EXPECT_EQ(key_peek_pressed(0), code_s);
    EXPECT_EQ(held(), codes({ code_s, code_a }));
    feed({ up(scan_a), up(scan_unknown) });
    frame();
    EXPECT_EQ(held(), codes({ code_s }));
}

TEST_F(KeyboardInput, FailedReadsForgetTheHeldKeys) {
    // A lost device drops the held keys and modifiers, even when the retry succeeds: then only D,
    // read after the re-acquire, is held. A pending read that stays pending keeps A and Shift.
    // Each failing case acquires once, and the plain read not at all.
    const struct { s32 first, second; const char* second_keys; std::string held; u8 modifiers; u32 acquires; } cases[] = {
        { input_lost, input_lost, "", "", 0, 1 },                       // focus lost: nothing can be read
        { input_lost, 0, "d", codes({ code_d }), 0, 1 },                // re-acquired: events in between were lost
        { key_read_pending, key_read_pending, "", codes({ 0x90, code_a }), key_mod_left_shift, 1 },
        { key_read_pending, input_lost, "", "", 0, 1 },
        { 0, 0, "d", codes({ code_d, 0x90, code_a }), key_mod_left_shift, 0 },
    };
    for (const auto& c : cases) {
        input_reset_all();
        feed({ down(scan_a), down(scan_left_shift) });
        frame();
        frame();
        ASSERT_EQ(held(), codes({ 0x90, code_a }));
        keyboard.acquire_calls = 0;
        feed({ down(scan_d) }, c.first);
        // The second read is queued only for the retry after a failure; a first read that succeeds
        // has already delivered D.
        if (c.first < 0) feed({ down(scan_d) }, c.second);
        frame();
        EXPECT_EQ(held(), c.held) << std::hex << c.first;
        EXPECT_EQ(key_get_modifiers(0), c.modifiers) << std::hex << c.first;
        EXPECT_EQ(keyboard.acquire_calls, c.acquires) << std::hex << c.first;
        // Reads a case did not use must not reach the set-up frames of the next one.
        keyboard.reads.clear();
    }
}

TEST_F(KeyboardInput, WithoutADeviceTheDrainsSkipSlotZero) {
    feed({ down(scan_a) });
    frame();
    // Taking the source away freezes the held list but still clears the pressed code, so A stays
    // held without being pressed again.
    key_set_source(nullptr);
    frame();
    EXPECT_EQ(held(), codes({ code_a }));
    EXPECT_EQ(key_peek_pressed(0), 0);
    EXPECT_EQ(key_count_keyboards(), 1);
}

TEST_F(KeyboardInput, RecordsSaveRestoreAndClear) {
    feed({ down(scan_a) });
    frame();
    key_save_records();
    key_clear_record(0);
    EXPECT_EQ(held(), "");
    // Null here means that no key was pressed this frame, unlike `key_held_keys`, which gives null
    // for a player number out of range.
    EXPECT_EQ(key_held_keys_if_pressed(0), nullptr);
    key_restore_records();
    EXPECT_EQ(held(), codes({ code_a }));
    ASSERT_NE(key_held_keys_if_pressed(0), nullptr);
    EXPECT_EQ(held_of(key_previous_keys(0)), codes({ code_a }));
    // Clearing the flag is enough for the peek to report no key.
    key_set_pressed_flag(0, 0);
    EXPECT_EQ(key_peek_pressed(0), 0);
    EXPECT_EQ(key_held_keys(2), nullptr);
}

TEST(KeyboardCharacters, ShiftedAndKanaLayoutTables) {
    // The input mode is a global that other tests share, so it is put back after the table.
    const u8 saved_mode = g_typing_input_mode;
    // Shift is decided key by key in mode 'K': code 0x1E keeps its plain '1', while 0x20 turns
    // from '3' into '#'. In mode 'A' the same 0x1E gives '!'.
    const struct { char mode; u8 code; u8 modifiers; u8 layout; } cases[] = {
        { 'K', 0x04, key_mod_left_shift, 'a' },     // kana keys: A's shifted kana is not typed
        { 'A', 0x04, key_mod_left_shift, 'A' },
        { 'K', 0x08, key_mod_right_shift, 0x12 },   // Shift+E: small kana
        { 'K', 0x1E, key_mod_left_shift, '1' },
        { 'K', 0x20, key_mod_left_shift, '#' },
        { 'A', 0x1E, key_mod_left_shift, '!' },
        { 'K', 0x36, key_mod_left_shift, '<' },
        { 'K', 0x20, 0, '3' },
        { 'K', 0x4F, key_mod_left_shift, key_no_char },
    };
    for (const auto& c : cases) {
        g_typing_input_mode = static_cast<u8>(c.mode);
        EXPECT_EQ(key_to_ascii_layout(c.code, c.modifiers), c.layout) << c.mode << " " << int(c.code);
    }
    g_typing_input_mode = saved_mode;
    EXPECT_EQ(key_to_ascii(0x08, key_mod_left_shift), 0x12);
    EXPECT_EQ(key_to_ascii(0x08, 0), 'e');
    EXPECT_EQ(key_to_ascii(0x00, key_mod_left_shift), 0);
}

TEST(KeyboardCharacters, ScanCodeTableTakesTheFirstMatch) {
    // Several scan codes may share one game code, but a scan code has one answer. Those without an
    // entry, 0 and 0x100 among them, give 0.
    const struct { u32 scan; u8 code; } cases[] = {
        { 0x1C, 0x28 }, { 0x9C, 0x28 },    // both Enter keys
        { 0x93, 0x87 }, { 0x2B, 0x87 },    // ro and backslash
        { 0x4F, 0x70 }, { 0x53, 0x7E },    // keypad 1 and decimal point
        { 0x70, 0x88 }, { 0x2C, 0x1D },
        { 0x54, 0 }, { 0x100, 0 }, { 0, 0 },
    };
    for (const auto& c : cases) EXPECT_EQ(key_code_from_scan(c.scan), c.code) << std::hex << c.scan;
}

TEST(KeyboardPlayers, DeviceKindsAndAimRecords) {
    input_devices_init();
    EXPECT_EQ(input_get_device_kind(0), -1);   // device index 255: none
    // Kinds 1 to 3 come back as they were set; an unknown kind such as 7 reads as 0, which differs
    // from the -1 of a player with no device.
    const struct { u8 kind; s32 expected; } kinds[] = { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 0, 0 }, { 7, 0 } };
    for (const auto& k : kinds) {
        player_set_input_device(1, 0, k.kind);
        EXPECT_EQ(input_get_device_kind(1), k.expected) << int(k.kind);
    }
    EXPECT_EQ(input_get_device_kind(2), -1);
    input_devices_init();

    g_input_aims[1] = { 40, -30, 0, 1 };
    input_reset_player_marks();
    EXPECT_EQ(g_input_aims[1].x, 0);
    EXPECT_EQ(g_input_aims[1].mark, 1);
    EXPECT_EQ(g_input_aims[1].signal, 0);
    // This reset clears the aim point alone, so the mark of 5 survives it, while the reset above
    // also sets the mark to 1.
    g_input_aims[0] = { 12, 34, 5, 0 };
    input_reset_aim_points();
    EXPECT_EQ(g_input_aims[0].x, 0);
    EXPECT_EQ(g_input_aims[0].y, 0);
    EXPECT_EQ(g_input_aims[0].mark, 5);
}

TEST(KeyboardFogHook, RangeFromThePackedWordAndColourFromTheChannels) {
    // The hook reads the shared light state, so the whole of it is saved here and put back at the
    // end.
    const light_params saved = g_light_state;
    const struct { u16 packed; s32 r, g, b; f32 far; u32 colour; } cases[] = {
        // The hook hands m * 2^(e - 7) to the draw library as it is: unlike the renderer's fog
        // set-up, it does not double the distance.
        { 0x6407, 255, 128, 0, 100.0f, 0x00FF8000 },    // 100 * 2^0
        { 0xFF09, 0, 0, 0, 1020.0f, 0x00000000 },       // the light defaults: 255 * 2^2
        { 0x0306, 300, -4, 17, 1.5f, 0x00FF0011 },      // 3 * 2^-1; channels held to a byte
        { 0x0100, 0, 0, 0, 0.0078125f, 0x00000000 },    // 1 * 2^-7, the smallest non-zero
    };
    for (const auto& c : cases) {
        g_light_state.fog_packed = c.packed;
        g_light_state.fog_red = c.r;
        g_light_state.fog_green = c.g;
        g_light_state.fog_blue = c.b;
        frame_hook_fog();
        // Neither value is a range the cases expect, so a getter that wrote nothing would show up.
        f32 start = -1, end = -1;
        wqGetFogRange(&start, &end);
        EXPECT_EQ(start, 0.0f) << std::hex << c.packed;
        // Exact comparison works because each distance is a small whole number times a power of
        // two, which a float holds without rounding.
        EXPECT_EQ(end, c.far) << std::hex << c.packed;
        f32 rgba[4];
        wqGetFogColor(rgba);
        u32 packed = 0;
        // Red goes to bits 16 to 23, green to 8 to 15, blue to 0 to 7, and the fourth channel to
        // the top byte. Adding 0.5 rounds to the nearest, so 128 / 255 * 255 cannot be cut down to
        // 127.
        for (int i = 0; i < 4; ++i) packed |= static_cast<u32>(rgba[i] * 255.0f + 0.5f) << (i == 3 ? 24 : 16 - 8 * i);
        EXPECT_EQ(packed, c.colour) << std::hex << c.packed;
    }
    g_light_state = saved;
}

} // namespace
