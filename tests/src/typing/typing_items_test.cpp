// Items of game mode 1: using an item, refusals, the level drop and its restore, the timed
// items and the effect that only the newest use keeps.
#include "typing_play_fixture.h"

#include "light_faders.h"
#include "typing_items.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// The item globals outlive a single test, so the fixture zeroes them and sets game mode 1 before
// it puts player 0 into play. A flag left set could block items in a later test, hence the
// destructor.
struct Items : Play {
    Items() {
        g_game_mode = 1;
        g_item_flags = 0;
        g_item_timer = 0;
        g_item_autotype = 0;
        g_item_effect_stop = 0;
        g_level_override_count = 0;
        g_level_override_level = 0;
        playing(0);
    }
    ~Items() { g_item_flags = 0; }
    // Overwrites all four slots of player 0; arguments left out empty their slots.
    static void stock(u32 a, u32 b = 0, u32 c = 0, u32 d = 0) {
        u32* s = g_players[0].item_slots;
        s[0] = a;
        s[1] = b;
        s[2] = c;
        s[3] = d;
    }
};

TEST(Items, ABlockingEffectRefusesTheNextItem) {
    Items s;
    Items::stock(21, 18);
    item_use(0, 0);
    EXPECT_EQ(g_item_flags, u32(item_flag_invulnerable));
    EXPECT_EQ(g_item_timer, 900);
    EXPECT_EQ(g_players[0].item_slots[0], 0u);
    EXPECT_EQ(cue_count(0x5817A9), 1u);
    // Item 21 still holds its flag, so item 18 is refused: the refusal cue plays and nothing is
    // consumed, while slot 0 was emptied on use.
    item_use(0, 1);
    EXPECT_EQ(cue_count(item_refused_cue), 1u);
    EXPECT_EQ(g_players[0].item_slots[1], 18u) << "the item stays in its slot";
}

TEST(Items, AutoTypingNeedsAWordOnScreen) {
    Items s;
    Items::stock(19, 20);
    item_use(0, 0);
    item_use(0, 1);
    EXPECT_EQ(cue_count(item_refused_cue), 2u);
    EXPECT_EQ(g_players[0].item_slots[0], 19u);
    EXPECT_EQ(g_players[0].item_slots[1], 20u);
    actor* a = s.spawn();
    s.give_word(a, make_word(40, "\x8a\x60", { "KA", "KI" }));
    // The length counts typed letters, not glyphs: KA + KI gives 4.
    EXPECT_EQ(target_first_active_word_length(), 4u);
    item_use(0, 0);
    EXPECT_EQ(g_item_flags & item_flag_autotype, u32(item_flag_autotype));
    EXPECT_EQ(g_item_autotype, -1);
    EXPECT_TRUE(g_typing_player_flags[0] & typing_flag_autolock) << "a first auto-typing step";
    Play::target(a)->flags |= target_flag_finished;
    EXPECT_EQ(target_first_active_word_length(), 0u) << "a finished word is no word to type";
}

TEST(Items, Item17DropsTheLevelAndTwoWavesBringItBack) {
    Items s;
    Items::stock(17, 17);
    g_typing_level = 4;
    item_use(0, 0);
    EXPECT_EQ(g_typing_level, 0) << "not below 0";
    EXPECT_EQ(g_level_override_count, 2u);
    EXPECT_EQ(g_level_override_level, 4u) << "the level before the drop is kept";
    // A level other than the stored 4 shows a wrong overwrite: if the second drop saved its own
    // starting level, the last tick would restore 3.
    g_typing_level = 3;
    item_use(0, 1);   // a second drop while the first runs keeps the first level to restore
    EXPECT_EQ(g_level_override_count, 4u);
    EXPECT_EQ(g_level_override_level, 4u);
    // The count is now 2 + 2 = 4, so three ticks leave the dropped level alone and the fourth
    // restores it.
    for (u32 wave = 0; wave < 3; ++wave) typing_level_override_tick();
    EXPECT_EQ(g_typing_level, 0);
    typing_level_override_tick();
    EXPECT_EQ(g_typing_level, 4);
}

TEST(Items, KindsOutsideTheTableAndEmptySlotsDoNothing) {
    Items s;
    // 16 and 22 lie just outside the kinds 17 to 21. The loop also asks for slot 4, one past the
    // four slots, and the last call for player 3.
    Items::stock(0, 16, 22, 0xFFFFFFFF);
    for (u32 slot = 0; slot < 5; ++slot) item_use(0, slot);
    item_use(3, 0);
    EXPECT_EQ(g_calls.size(), 0u);
    EXPECT_EQ(g_item_flags, 0u);
    EXPECT_EQ(g_players[0].item_slots[2], 22u);
}

TEST(Items, FunctionKeysUseSlotsAndTimedItemsRunOut) {
    Items s;
    Items::stock(21, 0, 18);
    press(0, { 0x3A });   // F1
    item_player_update(0);
    EXPECT_EQ(g_item_flags, u32(item_flag_invulnerable));
    release_keys();
    // The update that used the item is followed by 899 that keep it running; the 900th after it
    // clears the flag.
    for (u32 i = 0; i < 899; ++i) {
        item_player_update(0);
        ASSERT_EQ(g_invulnerable_timer[0], 10u);
    }
    EXPECT_EQ(g_item_flags, u32(item_flag_invulnerable));
    item_player_update(0);
    EXPECT_EQ(g_item_flags, 0u) << "900 frames";
    // F3 stands for slot 2, which holds item 18, so an empty slot is not the reason that nothing
    // happens.
    press(0, { 0x3C });   // F3
    g_shot_allowed = 0;
    item_player_update(0);
    EXPECT_EQ(g_item_flags, 0u) << "no item while shots are not allowed";
}

TEST(Items, OnlyTheNewestEffectLivesAndTheTintComesBack) {
    Items s;
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    const f32 saved = g_light_state.tint_red;
    Items::stock(18, 21);
    item_use(0, 0);
    s.frame();          // the first effect's frame 1
    g_item_flags = 0;   // let the second use through
    item_use(0, 1);
    s.frame();
    s.frame();
    const task_header* root = task_get_root();
    // Effects are counted by their update function among the root's first_pre tasks, as the flags
    // alone cannot tell whether an older effect still runs.
    u32 effects = 0;
    for (const task_header* t = root->first_pre; t; t = t->next) effects += t->update == item_effect_run;
    EXPECT_EQ(effects, 1u) << "the first effect ended on its second frame";
    // Item 21's colour is green; the tint pulses towards it while the item runs.
    EXPECT_NE(g_light_state.tint_green, 0.0f);
    g_item_flags = 0;
    g_item_timer = 0;
    // With the item ended by hand, the effect gets 70 frames to finish and remove its task.
    for (u32 i = 0; i < 70; ++i) s.frame();
    effects = 0;
    for (const task_header* t = root->first_pre; t; t = t->next) effects += t->update == item_effect_run;
    EXPECT_EQ(effects, 0u);
    EXPECT_FLOAT_EQ(g_light_state.tint_red, saved) << "the saved colour put back";
}

} // namespace
