// The ten-typist roster: every slot built from its input method's rows with all field groups
// marked, the kana-key weak keys' extras, the weak keys cut to the record, and slot 9 from
// today's clone file.
#include "typist_roster.h"
#include "typist_roster_rows.h"
#include "versus_pictures.h"

#include "player_clone.h"
#include "save_data.h"
#include "save_files.h"
#include "save_seal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One date serves the clock override and the clone's header and path, so the file counts as
// today's on whatever day the test runs.
const save_date today = { 2024, 6, 9, 12, 0, 0 };

// A save folder of its own, empty unless a test writes today's clone into it.
class Roster : public ::testing::Test {
protected:
    fs::path dir;
    std::string folder;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              (std::string("wq_roster_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        folder = dir.string() + static_cast<char>(fs::path::preferred_separator);
        save_set_folder(folder.c_str());
        save_files_set_date_for_test(&today);
        save_keys_override(nullptr, nullptr);
        // The clone buffers outlive a test within the process; clearing them keeps an earlier
        // test's clone out of slot 9.
        clone_clear_buffers();
    }
    void TearDown() override {
        save_files_set_date_for_test(nullptr);
        save_set_folder(nullptr);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Today's clone: 300 keys a minute over both input methods' totals.
    void write_todays_clone() {
        std::vector<u8> payload(clone_payload_size, 0);
        // In order: frames, keys, attempts, hits, one left at 0, reaction frames and reactions.
        // 300 keys in 3600 frames, a minute at 60 a second, give speed 300; 95 of 100 gives 9500;
        // 400 frames over 20 reactions give 20.
        const u32 totals[7] = { 3600, 300, 100, 95, 0, 400, 20 };
        std::memcpy(payload.data(), totals, sizeof totals);
        player_clone_header h{};
        h.year = today.year;
        h.month = today.month;
        h.day = today.day;
        char path[260];
        // A failed ASSERT leaves this helper only, and the calling test runs on.
        ASSERT_EQ(clone_format_path(path, sizeof path, 1, today.year, today.month, today.day), 1u);
        ASSERT_EQ(clone_write_file(&h, payload.data(), path), 1u);
    }
    // A low speed of 0 marks a locked slot. It is read through the slot's params pointer, which
    // the build sets, so call this only after typist_roster_build.
    static std::vector<u32> choosable() {
        std::vector<u32> slots;
        for (u32 i = 0; i < typist_slot_count; ++i)
            if (g_typist_slots[i].params[typist_speed_low] != 0) slots.push_back(i);
        return slots;
    }
};

TEST_F(Roster, EverySlotTakesItsRowWithAllGroupsMarked) {
    struct Case {
        u32 method;
        const typist_roster_row* rows;
        std::vector<u32> choosable;
    };
    const Case cases[] = {
        { typist_input_romaji, typist_roster_romaji, { 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
        { typist_input_kana, typist_roster_kana, { 1, 3, 6, 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The fill makes a field that the build leaves out show up as 0x5A bytes, so the checks
        // for zero below mean something. It also spoils the slots' pointers until the build sets
        // them again.
        std::memset(g_typist_slots, 0x5A, sizeof g_typist_slots);
        std::memset(g_typist_behaviours, 0x5A, sizeof g_typist_behaviours);
        typist_roster_build(c.method);
        EXPECT_EQ(choosable(), c.choosable) << "without today's clone slot 9 stays locked";
        // Slot 9 is in the loop too: without a clone it must equal its own row, whose low speed is
        // therefore 0.
        for (u32 i = 0; i < typist_slot_count; ++i) {
            SCOPED_TRACE(i);
            const clone_typist_slot& s = g_typist_slots[i];
            EXPECT_EQ(s.params, g_typist_params[i]);
            EXPECT_EQ(s.behaviour, &g_typist_behaviours[i]);
            EXPECT_EQ(s.wait, 0u);
            EXPECT_EQ(s.key_interval, 0.0f);
            EXPECT_EQ(s.carry, 0.0f);
            EXPECT_EQ(s.hold, 0u);
            EXPECT_EQ(std::memcmp(s.params, c.rows[i].params, sizeof g_typist_params[i]), 0);
            const clone_typist_behaviour& b = *s.behaviour;
            // Ten bits set, one a group; the lines below let a field or two stand for a group.
            EXPECT_EQ(b.valid, 0x3FFu);
            EXPECT_EQ(b.speed_b.low, c.rows[i].speed_b.low);
            EXPECT_EQ(b.speed_b.from_position, u32(c.rows[i].speed_b.from));
            EXPECT_EQ(b.weak_speed_penalty, u32(c.rows[i].weak.penalty));
            EXPECT_EQ(b.special_fight_mode, u32(c.rows[i].special_fight_mode));
            EXPECT_EQ(b.category_data, u32(c.rows[i].category.present));
            EXPECT_EQ(b.stage4_accuracy_high, c.rows[i].stage4.accuracy_high);
            EXPECT_EQ(b.habits, u32(c.rows[i].habits));
            EXPECT_EQ(b.follow_threshold, u32(c.rows[i].follow.threshold));
            EXPECT_EQ(b.accuracy_low, 0) << "the unused groups stay zero";
        }
    }
}

TEST_F(Roster, KanaWeakKeysEndInTheKanaExtras) {
    typist_roster_build(typist_input_kana);
    for (u32 slot : { 1u, 3u, 6u, 7u }) {
        SCOPED_TRACE(slot);
        const std::string keys = g_typist_behaviours[slot].weak_keys;
        const std::string own = typist_roster_kana[slot].weak.keys;
        // The order counts as well: the row's own keys come first, then the extras. Slot 6 goes
        // without the last code, which the other three slots get.
        const std::string extra = slot == 6 ? "\x10\x12\x13" : "\x10\x12\x13\x11";
        EXPECT_EQ(keys, own + extra);
    }
    // With romaji input the row's string stands alone.
    typist_roster_build(typist_input_romaji);
    EXPECT_STREQ(g_typist_behaviours[6].weak_keys, typist_roster_romaji[6].weak.keys);
}

TEST_F(Roster, TheWeakKeySetterNeverWritesPastTheRecord) {
    const std::string long_keys(400, 'Q');
    typist_roster_row row{};
    row.weak = { 9000, 9100, -5, long_keys.c_str() };
    // The guard word lies behind the record, and special_fight_mode behind the keys inside it, so
    // an overrun shows whether it left the record or just the key field.
    struct Guarded {
        clone_typist_behaviour record;
        u32 after;
    } g;
    std::memset(&g, 0x77, sizeof g);
    for (u32 method : { typist_input_romaji, typist_input_kana }) {
        record_setter_table[4](g.record, row, { 1, method });
        EXPECT_EQ(g.record.weak_keys[sizeof g.record.weak_keys - 1], '\0') << "ended within its 256 bytes";
        // 255 characters are kept of 400: the string is cut to fit and not dropped, and the kana
        // extras must not push it further.
        EXPECT_EQ(std::strlen(g.record.weak_keys), sizeof g.record.weak_keys - 1);
        EXPECT_EQ(g.after, 0x77777777u);
        EXPECT_EQ(g.record.special_fight_mode, 0x77777777u) << "the next group is untouched";
        EXPECT_EQ(g.record.weak_speed_penalty, 0xFFFFFFFBu) << "a signed field widens with its sign";
    }
}

TEST_F(Roster, SlotNineIsTodaysClone) {
    write_todays_clone();
    // The file has totals in the first input method's block only, yet both builds must give the
    // same figures: slot 9 does not depend on the method chosen.
    for (u32 method : { typist_input_romaji, typist_input_kana }) {
        SCOPED_TRACE(method);
        typist_roster_build(method);
        EXPECT_EQ(g_typist_params[9][typist_speed_low], 300);
        EXPECT_EQ(g_typist_params[9][typist_accuracy_low], 9500);
        EXPECT_EQ(g_typist_params[9][typist_reaction_low], 20);
        EXPECT_EQ(choosable().back(), 9u);
    }
    // The last build was the kana one, hence its four slots and the clone.
    EXPECT_EQ(choosable(), (std::vector<u32>{ 1, 3, 6, 7, 9 }));
}

// Today's clone is shown as itself: no picture of its card, name or profiles is another slot's,
// and the screen's tables and the roster's presentation rows agree.
TEST(RosterPictures, EverySlotShowsPicturesOfItsOwn) {
    const u16* const tables[] = { vs_typist_cards, vs_typist_names, vs_typist_profiles_romaji, vs_typist_profiles_kana };
    // Pairs are compared within one table, and b starts after a, so that a slot is not compared
    // with itself.
    for (const u16* table : tables)
        for (u32 a = 0; a < typist_slot_count; ++a)
            for (u32 b = a + 1; b < typist_slot_count; ++b) EXPECT_NE(table[a], table[b]) << "slots " << a << " and " << b;
    for (u32 s = 0; s < typist_slot_count; ++s) {
        // The same picture numbers are held in two places, so a change to one table must be made
        // in the other too.
        const typist_presentation& p = typist_presentations[s];
        EXPECT_EQ(p.card_picture, vs_typist_cards[s]) << s;
        EXPECT_EQ(p.name_picture, vs_typist_names[s]) << s;
        EXPECT_EQ(p.profile_romaji, vs_typist_profiles_romaji[s]) << s;
        EXPECT_EQ(p.profile_kana, vs_typist_profiles_kana[s]) << s;
    }
}

} // namespace
