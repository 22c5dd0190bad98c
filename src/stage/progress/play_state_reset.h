// The resets of play state: before every stage or stage-like scene, at a VS Boss chapter's
// start, and the story stages' open/played/locked words at a run's start. Their entry points
// are declared in stage_services.h, where the framework's stage start calls them; the VS Boss
// run reset is here.
#pragma once

void stage_run_reset();   // a VS Boss chapter was confirmed
