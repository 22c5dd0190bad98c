// The guard for a stage, area or section whose event data holds no script: every entry a player
// can reach has one, so meeting this means the data pack is damaged or out of step with the code.
#pragma once

// Traces the error, lets the bars leave and shows one figure to type at, with Esc as the way back
// to the mode select, in place of a script that would wait for ever.
void stage_placeholder_start();
