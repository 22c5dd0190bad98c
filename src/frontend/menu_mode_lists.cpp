#include "menu_mode_lists.h"

#include <cstddef>
#include <cstring>

#include "stage_progress.h"
#include "user_data.h"

namespace {

constexpr u8 main_codes[] = { menu_code_arcade, menu_code_original, menu_code_mini_game, menu_code_attack,
                              menu_code_tutorial, menu_code_practice, menu_code_options, menu_code_exit };
constexpr u8 original_codes[] = { menu_code_standard, menu_code_vs_characters, menu_code_doubles };
constexpr u8 attack_codes[] = { menu_code_vs_boss, menu_code_typing_masters, menu_code_kids, menu_code_attack_extra };
constexpr u8 practice_codes[] = { menu_code_drill, menu_code_expert_drill, menu_code_goal_courses };

menu_list lists[menu_list_count] = {
    { main_codes, sizeof main_codes, {}, {}, 0 },
    { original_codes, sizeof original_codes, {}, {}, 0 },
    { attack_codes, sizeof attack_codes, {}, {}, 0 },
    { practice_codes, sizeof practice_codes, {}, {}, 0 },
};

constexpr s8 game_modes[menu_code_count] = { 0, 1, 2, 3, 8, 4, 6, 12, 7, 5, -1, -1, -1, -1, -1, 10, -1, -1, -1, 11, 9 };

// Which game modes can be played in this build: the story modes on stage 0, the three versus
// modes, the mini games, the tutorial (2), the drills (3), the three courses (8) and the goal
// courses (9, on stage 10, the Practice strip's third entry) play. Flip an entry when a mode is
// taken out.
u8 playable_modes[13] = {
    1,   // 0 Arcade
    1,   // 1 Standard
    1,   // 2 Tutorial: the lesson menu on stage 8
    1,   // 3 Drill: the drill menu on stage 7
    1,   // 4 VS Boss
    1,   // 5 the fourth Attack entry: the story stages
    1,   // 6 VS Typing Masters: the ten typists' screen, then a story stage
    1,   // 7 VS KAV characters: the five characters' screen, then a story stage
    1,   // 8 Expert Drill: the three courses on stage 9
    1,   // 9 the goal courses on stage 10
    1,   // 10 Mini Game: the hub on stage 16
    1,   // 11 Doubles
    1,   // 12 Kids: the clone screen, then a story stage
};

constexpr u32 credit_option = offsetof(user_data, setting_12);   // 255: free play

constexpr u32 code_models[menu_code_count] = { 7432, 0, 7437, 0, 0, 0, 0, 0, 0, 0,
                                               0, 7443, 0, 0, 7444, 7435, 7434, 7436, 7439, 0, 0 };

u32 progress_flags() {
    u32 v = 0;
    std::memcpy(&v, g_user_data + user_data_progress_flags, sizeof v);
    return v;
}

} // namespace

menu_list& menu_mode_list(u32 which) { return lists[which & 3]; }

void menu_list_reset_flags(menu_list& list) {
    std::memset(list.hidden, 0, sizeof list.hidden);
    menu_list_build_visible(list);
}

void menu_list_build_visible(menu_list& list) {
    u8 n = 0;
    for (u32 i = 0; i < list.count && i < menu_list_capacity; ++i)
        if (!list.hidden[i]) list.visible[n++] = u8(i);
    list.visible_count = n;
}

s32 menu_list_find_position(const menu_list& list, u32 item) {
    for (u32 p = 0; p < list.visible_count; ++p)
        if (list.visible[p] == item) return s32(p);
    return 0;
}

u8 menu_list_code_at(const menu_list& list, s32 position) {
    if (position < 0 || position >= s32(list.visible_count)) return 0xFF;
    return list.codes[list.visible[position]];
}

void menu_mode_lists_prepare() {
    for (menu_list& l : lists) menu_list_reset_flags(l);
    menu_list& attack = lists[menu_list_attack];
    attack.hidden[0] = stage_any_boss_reached() ? 0 : 1;
    // VS Typing Masters: its condition is ours to choose, and the mode is built, so it shows.
    attack.hidden[1] = 0;
    attack.hidden[3] = (progress_flags() & 0x100) ? 0 : 1;
    menu_list_build_visible(attack);
    menu_list& practice = lists[menu_list_practice];
    practice.hidden[1] = (progress_flags() & 0x200) ? 0 : 1;
    menu_list_build_visible(practice);
}

s32 menu_mode_game_mode(u32 code) { return code < menu_code_count ? game_modes[code] : -1; }

u32 menu_mode_is_playable(s32 game_mode) {
    return game_mode >= 0 && game_mode < s32(sizeof playable_modes) ? playable_modes[game_mode] : 0;
}

void menu_mode_set_playable_for_test(s32 game_mode, u32 playable) {
    if (game_mode >= 0 && game_mode < s32(sizeof playable_modes)) playable_modes[game_mode] = playable ? 1 : 0;
}

s32 menu_mode_credits_for_code(u32 code) {
    if ((code >= menu_code_tutorial && code <= menu_code_vs_boss) || code == menu_code_goal_courses) return 1;
    const u8 option = g_user_data[credit_option];
    return option == 255 ? -1 : s32(option) + 1;
}

u32 menu_mode_code_model(u32 code) { return code < menu_code_count ? code_models[code] : 0; }

u32 menu_mode_strip_of_main_item(s32 item) {
    switch (item) {
    case 1: return menu_list_original;
    case 3: return menu_list_attack;
    case 5: return menu_list_practice;
    default: return 0;
    }
}
