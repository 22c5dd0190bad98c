// The post-game evaluation of a run: five categories (speed, accuracy, word time, clear rate,
// difficulty) and a run score per active player; the titles by deviation; and the rows of the
// game modes' score tables in the user data, with their checksums.
#pragma once

#include "typing_records.h"
#include "wq_types.h"

constexpr u32 evaluation_stage_count = 6;
constexpr u32 evaluation_category_count = 5;
constexpr s32 evaluation_score_min = 100;
constexpr s32 evaluation_score_max = 99999999;
constexpr u32 evaluation_ending_bonus = 2000000;

// Also the row of the best-players list in the user data (8 rows at 0x17D0).
struct player_evaluation {
    u8 kind;                  // 0 game mode 0, 1 game modes 1 and 11, 2 game mode 7
    u8 player;
    u8 speed_rank;            // grade_speed_rank
    u8 categories[evaluation_category_count];   // speed, accuracy, word time, clear rate, difficulty; 0 best
    char name[12];            // five double-byte characters and the terminator
    s32 score;
    player_stage_result stages[evaluation_stage_count];
};
static_assert(sizeof(player_evaluation) == 72);
static_assert(offsetof(player_evaluation, name) == 8);
static_assert(offsetof(player_evaluation, score) == 20);
static_assert(offsetof(player_evaluation, stages) == 24);

// A row of a score table, as it is in the user data.
struct score_row {
    u16 total;
    u8 player;
    u8 title;
    u16 year;                 // UTC
    u8 month;
    u8 day;
    char name[25];            // 12 double-byte characters and the terminator
    u8 unused_a[5];
    char second[25];
    char comment[91];         // 45 characters, line feeds allowed
    u8 unused_b[2];
    u32 checksum;             // rank_table_checksum of bytes 0..155
};
static_assert(sizeof(score_row) == 160);
static_assert(offsetof(score_row, second) == 38);
static_assert(offsetof(score_row, comment) == 63);
static_assert(offsetof(score_row, checksum) == 156);

constexpr u32 score_table_rows = 8;
constexpr u32 user_data_best_players = 0x17D0;

extern player_evaluation g_player_evaluations[2];
extern u32 g_post_game_players;     // bit 0 player 0 active, bit 1 player 1
extern u32 g_post_game_stage6;      // 1 when either player cleared stage 6
extern u32 g_ending_bonus;          // set when the ending was reached; the next evaluation takes it

void rank_evaluate_player(u32 player, player_evaluation* out);
void rank_evaluate_players();       // both active players; sets the show's player bits and stage-6 flag
u8 rank_title_of_deviation(f32 deviation);

// Score tables: 0 game mode 0, 1 game modes 1 and 11, 2 game mode 7; -1 for the other modes.
s32 rank_score_table_of_mode(u32 game_mode);
u32 rank_score_row_read(u32 table, u32 row, score_row* out);    // 0 for a table or row outside the tables
// Moves rows row..6 down, drops the last and writes the player's row with its total, title,
// today's date, the three texts (each cut to its field) and the checksum; then saves the user
// data when saving is on. Nothing in a game mode without a table or for a row outside 0..7.
void rank_score_insert_texts(u32 row, u32 player, const char* name, const char* second, const char* comment);
