// Where the rankings lie in the user data: three score tables, the best-players list, the
// stage score lists, the VS Boss time lists and the records (five best results and a play
// history) of the drills, the courses and the mini games. The blocks follow each other
// without gaps from offset 0x8D0; every row format is a file format and never changes.
#pragma once

#include <cstddef>

#include "frontend_services.h"
#include "rank_evaluation.h"
#include "user_data.h"
#include "wq_types.h"

// One ranking with its play history. Bits 28..30 of a value are the writer's flags:
// comparisons and display use the value masked by rank_value_mask. A value of 0 is an
// empty row.
constexpr u32 rank_record_rows = 5;
constexpr u32 rank_history_size = 30;
constexpr u8 rank_plays_max = 99;
constexpr u32 rank_value_mask = 0x8FFFFFFFu;
struct rank_record {
    rank_entry rows[rank_record_rows];
    u8 history[rank_history_size];   // newest play at 0
    u8 plays;                        // stops at 99
    u8 reserved;
};
static_assert(sizeof(rank_record) == 112);
static_assert(offsetof(rank_record, history) == 80);
static_assert(offsetof(rank_record, plays) == 110);

constexpr u32 rank_score_table_count = 3;   // 0 game mode 0, 1 game modes 1 and 11, 2 game mode 7
constexpr u32 rank_vsboss_lists = 14;
constexpr u32 rank_vsboss_list_rows = 10;
constexpr u32 rank_drill_record_count = 14;
constexpr u32 rank_course_record_count = 3;
constexpr u32 rank_minigame_record_count = 23;

struct rank_area {
    score_row score_tables[rank_score_table_count][score_table_rows];
    player_evaluation players[rank_players_rows];
    rank_entry stage_lists[rank_stage_list_count][rank_stage_list_rows];
    rank_entry vsboss_lists[rank_vsboss_lists][rank_vsboss_list_rows];
    rank_record drills[rank_drill_record_count];
    rank_record courses[rank_course_record_count];
    rank_record minigames[rank_minigame_record_count];
};

// Offsets in the user data.
constexpr u32 rank_area_offset = offsetof(user_data, rankings);
constexpr u32 rank_score_tables_offset = rank_area_offset + offsetof(rank_area, score_tables);
constexpr u32 rank_score_table_size = sizeof(rank_area::score_tables[0]);
constexpr u32 rank_vsboss_lists_offset = rank_area_offset + offsetof(rank_area, vsboss_lists);
constexpr u32 rank_drills_offset = rank_area_offset + offsetof(rank_area, drills);
constexpr u32 rank_courses_offset = rank_area_offset + offsetof(rank_area, courses);
constexpr u32 rank_minigames_offset = rank_area_offset + offsetof(rank_area, minigames);
// From the best-players list to the end: the blocks a reset zeroes.
constexpr u32 rank_blocks_offset = rank_area_offset + offsetof(rank_area, players);
constexpr u32 rank_blocks_size = sizeof(rank_area) - offsetof(rank_area, players);

static_assert(rank_score_tables_offset == 0x8D0 && rank_score_table_size == 1280);
static_assert(rank_score_tables_offset + rank_score_table_size == user_data_score_tables[1]);
static_assert(rank_score_tables_offset + 2 * rank_score_table_size == user_data_score_tables[2]);
static_assert(rank_area_offset + offsetof(rank_area, players) == rank_players_offset);
static_assert(sizeof(rank_area::players) == rank_players_rows * rank_player_row_size);
static_assert(rank_area_offset + offsetof(rank_area, stage_lists) == rank_stage_lists_offset);
static_assert(sizeof(rank_area::stage_lists) == 800);
static_assert(rank_vsboss_lists_offset == 0x1D30 && sizeof(rank_area::vsboss_lists) == 2240);
static_assert(rank_drills_offset == 0x25F0 && sizeof(rank_area::drills) == 1568);
static_assert(rank_courses_offset == 0x2C10 && sizeof(rank_area::courses) == 336);
static_assert(rank_minigames_offset == 0x2D60 && sizeof(rank_area::minigames) == 2576);
static_assert(rank_area_offset + sizeof(rank_area) == 0x3770);
static_assert(rank_blocks_size == 8096);
static_assert(sizeof(rank_area) <= sizeof(user_data::rankings));
