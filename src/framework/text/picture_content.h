// The project's own pictures: which picture groups exist, what each holds, and where each
// picture's pixels lie inside its group's file. Shared by the game (picture_groups.cpp) and
// the data-pack writer (tools/content/picture_pack.h), so the two cannot drift apart.
//
// A group is an item of "TEX.HAB": a packed item whose unpacked bytes are the pixels of the
// group's pictures one after another, in the order of the group's list below, each starting
// on a 32-byte boundary. Every picture is a 16-bit A1R5G5B5 rectangle (layout 9, pixel format
// 0), so that the parts outside a shape stay transparent, and its sides are powers of two:
// the draw library rounds a texture up to them and a sprite spans the whole texture.
//
// Picture ids the game's rules name (credits, title, HUD, pause) keep those ids here; the
// texture-table entries of pictures are numbered from picture_entry_base in list order.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "banner_pictures.h"
#include "book_pictures.h"
#include "caption_banner_pictures.h"
#include "caption_pictures.h"
#include "continue_pictures.h"
#include "course_pictures.h"
#include "drill_pictures.h"
#include "duel_pictures.h"
#include "minigame7_pictures.h"
#include "enemy_a_pictures.h"
#include "event_message_pictures.h"
#include "boss45_pictures.h"
#include "game_over_pictures.h"
#include "loading_backdrop_pictures.h"
#include "goal_pictures.h"
#include "ending_pictures.h"
#include "menu_mode_pictures.h"
#include "menu_pictures.h"
#include "minigame_pictures.h"
#include "mounted_boss_pictures.h"
#include "boss19_pictures.h"
#include "enemy_b_pictures.h"
#include "tutorial_pictures.h"
#include "orb_boss_pictures.h"
#include "extra_pictures.h"
#include "mission_pictures.h"
#include "name_entry_pictures.h"
#include "options_pictures.h"
#include "password_pictures.h"
#include "picture_defs.h"
#include "picture_texture.h"
#include "quiz_pictures.h"
#include "rank_pictures.h"
#include "rank_screen_pictures.h"
#include "score_entry_pictures.h"
#include "stage_select_pictures.h"
#include "tally_pictures.h"
#include "text_glyph_models.h"
#include "timeline_pictures.h"
#include "title_card_pictures.h"
#include "versus_pictures.h"
#include "vs_boss_pictures.h"
#include "wq_types.h"

// Pictures the rules draw.
enum : u16 {
    picture_credit_digit0 = 208,    // 208..217: the credit digits 0..9
    picture_hud_gauge_fill = 350,   // 350..353: gauge fill, trail, empty part, frame
    picture_credit_label = 750,
    picture_credit_continue = 751,
    picture_credit_start = 752,
    picture_title_prompt = 753,
    picture_credit_free_play = 1093,
    picture_player_label0 = 1750,   // 1750, 1751: the players' labels beside their lives
    picture_score_plate0 = 1752,    // 1752, 1753: the players' score plates, 128 x 64 (the plate in the top 48 rows)
    picture_side_panel = 1754,
    picture_hud_digit0 = 1855,      // 1855..1864: the HUD's picture-font digits, 16 x 32
    picture_lives_icon0 = 2038,     // 2038..2044: player 0's life icon, seven frames of its beat
    picture_lives_icon1 = 2046,     // 2046..2052: player 1's
    picture_lives_frames = 7,
    picture_hud_points = 2100,
    picture_hud_chain_mark = 2352,  // over the marked word of a chain's panel, centred on its glyph
    picture_pause_left = 2783,      // 256 x 128: who paused, the caption and the keys that resume
    picture_pause_right = 2784,
    picture_pause_dim = 2785,       // 8 x 8 black, stretched over the screen at half alpha
    picture_credit_panel = 2807,
    picture_credit_prompt = 2810,
    picture_splash = 3233,          // the splash scene's one picture
    picture_title_strip0 = 3322,    // 3322..3326: the title logo, five strips of 128 pixels
    picture_page_frame = 4072,
    picture_page_arrow0 = 3148,     // 3148..3150: the page-turn marks over an open book's pages
    picture_message_frame = 4401,   // entry 5394: corners and edges of the message window
};

// The groups.
enum : u16 {
    picture_group_system = 356,   // permanent: loaded once with the keep flag (credits, frames)
    picture_group_title = 428,
    picture_group_splash = 445,
    picture_group_hud = 454,      // resident
    picture_group_pause = 556,
};

inline constexpr picture_def picture_system_pictures[] = {
    { 208, 16, 32, 0 }, { 209, 16, 32, 0 }, { 210, 16, 32, 0 }, { 211, 16, 32, 0 }, { 212, 16, 32, 0 },
    { 213, 16, 32, 0 }, { 214, 16, 32, 0 }, { 215, 16, 32, 0 }, { 216, 16, 32, 0 }, { 217, 16, 32, 0 },
    { picture_credit_label, 128, 32, 0 },
    { picture_credit_continue, 64, 32, 0 },
    { picture_credit_start, 64, 32, 0 },
    { picture_credit_free_play, 128, 32, 0 },
    { picture_credit_panel, 128, 64, 0 },
    { picture_credit_prompt, 256, 32, 0 },
    { picture_message_frame, 32, 32, picture_entry_frame },
    { picture_page_frame, 256, 32, 0 },
    { picture_page_arrow0, 32, 16, 0 }, { picture_page_arrow0 + 1, 32, 16, 0 }, { picture_page_arrow0 + 2, 32, 16, 0 },
    { picture_side_panel, 64, 128, 0 },
    // The front end's panels, window frame and menu background (menu_pictures.h).
    { picture_menu_panel_band, 64, 128, 0 },
    { 3757, 8, 8, 0 }, { 3758, 8, 8, 0 }, { 3759, 8, 8, 0 }, { 3760, 8, 8, 0 },
    { 3761, 8, 8, 0 }, { 3762, 8, 8, 0 }, { 3763, 8, 8, 0 }, { 3764, 8, 8, 0 },
    { 4164, 128, 128, 0 }, { 4165, 128, 128, 0 }, { 4166, 128, 128, 0 }, { 4167, 128, 128, 0 }, { 4168, 128, 128, 0 },
    { 4169, 128, 128, 0 }, { 4170, 128, 128, 0 }, { 4171, 128, 128, 0 }, { 4172, 128, 128, 0 }, { 4173, 128, 128, 0 },
    { 4174, 128, 128, 0 }, { 4175, 128, 128, 0 }, { 4176, 128, 128, 0 }, { 4177, 128, 128, 0 }, { 4178, 128, 128, 0 },
    { 4179, 128, 128, 0 }, { 4180, 128, 128, 0 }, { 4181, 128, 128, 0 }, { 4182, 128, 128, 0 }, { 4183, 128, 128, 0 },
};
inline constexpr picture_def picture_title_pictures[] = {
    { 3322, 128, 128, 0 }, { 3323, 128, 128, 0 }, { 3324, 128, 128, 0 }, { 3325, 128, 128, 0 }, { 3326, 128, 128, 0 },
    { picture_title_prompt, 256, 32, 0 },
};
inline constexpr picture_def picture_hud_pictures[] = {
    { 350, 16, 16, 0 }, { 351, 16, 16, 0 }, { 352, 16, 16, 0 }, { 353, 256, 32, 0 },
    { 1855, 16, 32, 0 }, { 1856, 16, 32, 0 }, { 1857, 16, 32, 0 }, { 1858, 16, 32, 0 }, { 1859, 16, 32, 0 },
    { 1860, 16, 32, 0 }, { 1861, 16, 32, 0 }, { 1862, 16, 32, 0 }, { 1863, 16, 32, 0 }, { 1864, 16, 32, 0 },
    { picture_hud_points, 64, 16, 0 },
    { 1750, 32, 32, 0 }, { 1751, 32, 32, 0 },
    { picture_score_plate0, 128, 64, 0 }, { picture_score_plate0 + 1, 128, 64, 0 },
    { 2038, 32, 32, 0 }, { 2039, 32, 32, 0 }, { 2040, 32, 32, 0 }, { 2041, 32, 32, 0 }, { 2042, 32, 32, 0 },
    { 2043, 32, 32, 0 }, { 2044, 32, 32, 0 },
    { 2046, 32, 32, 0 }, { 2047, 32, 32, 0 }, { 2048, 32, 32, 0 }, { 2049, 32, 32, 0 }, { 2050, 32, 32, 0 },
    { 2051, 32, 32, 0 }, { 2052, 32, 32, 0 },
    { picture_hud_chain_mark, 32, 32, 0 },
};
inline constexpr picture_def picture_pause_pictures[] = {
    { picture_pause_left, 256, 128, 0 },
    { picture_pause_right, 256, 128, 0 },
    { picture_pause_dim, 8, 8, 0 },
};

inline constexpr picture_def picture_splash_pictures[] = {
    { picture_splash, 512, 256, 0 },
};

inline constexpr picture_group_def picture_groups_defined[] = {
    { picture_group_system, "picsys.bin", picture_system_pictures, std::size(picture_system_pictures) },
    { picture_group_title, "pictitle.bin", picture_title_pictures, std::size(picture_title_pictures) },
    { picture_group_hud, "pichud.bin", picture_hud_pictures, std::size(picture_hud_pictures) },
    { picture_group_pause, "picpause.bin", picture_pause_pictures, std::size(picture_pause_pictures) },
    { picture_group_splash, "picsplash.bin", picture_splash_pictures, std::size(picture_splash_pictures) },
    picture_caption_group,
    picture_tally_group,
    picture_score_entry_group,
    picture_banner_group,
    picture_name_entry_group,
    picture_rank_group,
    picture_rank_screen_group,
    picture_mode_ring_group,
    picture_mode_strip_group,
    picture_mode_text_group,
    picture_mode_explain_group,
    picture_options_shared_group,
    picture_options_group,
    picture_title_card_groups[0],
    picture_title_card_groups[1],
    picture_title_card_groups[2],
    picture_title_card_groups[3],
    picture_title_card_groups[4],
    picture_title_card_groups[5],
    picture_title_card_groups[6],
    picture_title_wipe_group,
    picture_select_ring_group,
    picture_select_question_group,
    picture_mission_group,
    vs_menu_group,
    vs_result_group,
    vs_intro_groups[0],
    vs_intro_groups[1],
    vs_intro_groups[2],
    vs_intro_groups[3],
    vs_intro_groups[4],
    vs_intro_groups[5],
    picture_caption_board_group,
    picture_password_entry_group,
    picture_ending_board_group,
    enemy_a_picture_group_def,
    vs_clone_group,
    vs_typist_group,
    picture_game_over_group,
    minigame_picture_group_def,
    boss45_picture_group_def,
    orb_boss_picture_group_def,
    caption_banner_picture_group_def,
    mounted_boss_picture_group_def,
    boss19_picture_group_def,
    enemy_b_picture_group_def,
    quiz_picture_group_def,
    tutorial_picture_group_def,
    tutorial_menu_picture_group_def,
    drill_picture_group_def,
    course_picture_group_def,
    extra_picture_group_def,
    extra_bonus_picture_group_def,
    extra_title_picture_group_def,
    goal_menu_picture_group_def,
    goal_run_picture_group_def,
    book_picture_group_def,
    timeline_picture_group_def,
    duel_picture_group_def,
    duel_result_picture_group_def,
    duel_heading_picture_group_def,
    minigame17_picture_group_def,
    minigame7_picture_group_def,
    picture_continue_group,
    picture_loading_backdrop_group,
    event_message_picture_group_def,
};
inline constexpr u32 picture_groups_defined_count = std::size(picture_groups_defined);

inline constexpr u32 picture_round_up(u32 n) { return (n + picture_data_alignment - 1) & ~(picture_data_alignment - 1); }

// The texture-table entry of picture k of defined group d.
constexpr u32 picture_def_entry(u32 d, u32 k) {
    const picture_def& p = picture_groups_defined[d].pictures[k];
    if (p.entry) return p.entry;
    u32 n = 0;
    for (u32 g = 0; g < d; ++g) n += picture_groups_defined[g].count;
    return picture_entry_base + n + k;
}

// Every group's record table, one after another: offsets in list order on 32-byte boundaries.
constexpr u32 picture_defined_first(u32 d) {
    u32 n = 0;
    for (u32 g = 0; g < d; ++g) n += picture_groups_defined[g].count;
    return n;
}
inline constexpr u32 picture_defined_total = picture_defined_first(picture_groups_defined_count);
constexpr auto picture_make_records() {
    std::array<picture_record, picture_defined_total> out{};
    for (u32 d = 0; d < picture_groups_defined_count; ++d) {
        u32 offset = 0;
        for (u32 k = 0; k < picture_groups_defined[d].count; ++k) {
            const picture_def& p = picture_groups_defined[d].pictures[k];
            out[picture_defined_first(d) + k] = { p.width, p.height, picture_content_format, u16(picture_def_entry(d, k)),
                                                  offset };
            offset += picture_round_up(u32(p.width) * u32(p.height) * 2);
        }
    }
    return out;
}
inline constexpr auto picture_records_all = picture_make_records();
constexpr auto picture_make_record_tables() {
    std::array<const picture_record*, picture_groups_defined_count> out{};
    for (u32 d = 0; d < picture_groups_defined_count; ++d) out[d] = picture_records_all.data() + picture_defined_first(d);
    return out;
}
inline constexpr auto picture_records_defined = picture_make_record_tables();

// Bytes of a group's unpacked file.
constexpr u32 picture_group_bytes(u32 d) {
    u32 bytes = 0;
    for (u32 k = 0; k < picture_groups_defined[d].count; ++k) {
        const picture_def& p = picture_groups_defined[d].pictures[k];
        bytes += picture_round_up(u32(p.width) * u32(p.height) * 2);
    }
    return bytes;
}

// Picture id -> group number, and -> index in its group (both picture_no_group for ids that
// name no picture of this data).
struct picture_lookup {
    std::array<u16, picture_id_count> group;
    std::array<u16, picture_id_count> index;
};
constexpr picture_lookup picture_make_lookup() {
    picture_lookup out{};
    for (u32 i = 0; i < picture_id_count; ++i) out.group[i] = out.index[i] = picture_no_group;
    for (u32 d = 0; d < picture_groups_defined_count; ++d)
        for (u32 k = 0; k < picture_groups_defined[d].count; ++k) {
            const u16 id = picture_groups_defined[d].pictures[k].id;
            out.group[id] = picture_groups_defined[d].group;
            out.index[id] = u16(k);
        }
    return out;
}
inline constexpr picture_lookup picture_table = picture_make_lookup();

// Checks the table once, at compile time: ids inside the range and named once, groups inside
// theirs and defined once (a second definition would never load), sides powers of two, entries
// inside the game's texture table (12,000 entries) and clear of the glyph models' entries.
constexpr bool picture_power_of_two(s16 n) { return n > 0 && (n & (n - 1)) == 0; }
constexpr bool picture_content_consistent() {
    u32 seen[picture_id_count] = {};
    for (u32 d = 0; d < picture_groups_defined_count; ++d) {
        if (picture_groups_defined[d].group >= picture_group_count) return false;
        for (u32 e = 0; e < d; ++e)
            if (picture_groups_defined[e].group == picture_groups_defined[d].group) return false;
        for (u32 k = 0; k < picture_groups_defined[d].count; ++k) {
            const picture_def& p = picture_groups_defined[d].pictures[k];
            if (p.id >= picture_id_count || seen[p.id]++ || !picture_power_of_two(p.width) || !picture_power_of_two(p.height))
                return false;
            const u32 entry = picture_def_entry(d, k);
            if (entry >= 12000 || (entry >= text_glyph_entry_first && entry < text_glyph_entry_end)) return false;
        }
    }
    return true;
}
static_assert(picture_content_consistent());

// Whether each of `ids` is a picture of one of `groups`: a screen checks at build time that the
// pictures its rules name lie in the groups it loads (ids are unique across groups, above, so
// the one group holding an id is the one it draws from).
template <std::size_t n>
constexpr bool picture_groups_hold(const u32 (&groups)[n], std::initializer_list<u32> ids) {
    for (u32 id : ids) {
        if (id >= picture_id_count) return false;
        bool held = false;
        for (u32 g : groups) held |= picture_table.group[id] == g;
        if (!held) return false;
    }
    return true;
}
