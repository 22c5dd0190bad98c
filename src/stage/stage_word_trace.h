// What a test of the whole game needs and a player never sees: the romaji of the word player 0
// types (or the first word on screen while player 0 has none), where its panel and letters lie
// on the screen, each key's result, and the grade and score of the finished word; traced as
// "stage word N: ..." (a prop's word, a crate's: "stage word N (prop): ..."),
// "stage word N panel: ...", "stage key typed: ...", "stage key miss: ...", "stage word N
// opens: ..." (a word shown closed that now takes keys) and "stage word N graded: ...".
#pragma once

struct actor;

// A task for the stage, started with its event script.
void stage_word_trace_start();
// Names only `carrier`'s word while it is in the target table, until called with null (or the
// stage starts again): a fight whose other words do not hit (decoys) says which one does. The
// pointer is only compared with the table's entries, never read.
void stage_word_trace_prefer(const actor* carrier);
