// The stage's stand-in for its spawned actors: a figure carrying a word target in front of the
// stage camera (stage_word_figure.cpp).
#pragma once

// Called by the event script's start: the figure appears on its first frame once its models
// are loaded, and gets its word target then (after the word layer has cleared the table).
void stage_word_figure_start();
