// Which player an enemy that does not queue with the zombies goes for.
#pragma once

struct actor;

// Writes a->victim, always 0 or 1: the active player with one player; with two, the one whose invulnerability
// is not running, else a draw that favours the player with more lives (player 1 on a tie) by
// (d + 1) / (d + 2) for a lives difference d. Any other player count leaves player 0.
void player_choose_enemy_victim(actor* a);
