// Names of the data items the game loads by number, shared by the game and the tools that
// write its archives, so the two cannot drift apart.
#pragma once

#include "wq_types.h"

// Event tables in "EVT.HAB", by event file number (event_file_by_stage picks one per stage).
inline constexpr u32 event_file_count = 16;
inline constexpr u32 event_file_common = 2;
inline constexpr const char* event_file_names[event_file_count] = {
    "adv2evtbl.bin",   // 0: the second attract demo (stage 15)
    "advevtbl.bin",    // 1: the first attract demo (stage 14)
    "comevtbl.bin",    // 2: the common table: each stage's area list
    "endevtbl.bin",    // 3: the ending (stage 13)
    "st1evtbl.bin",    // 4..9: the six story stages (0..5)
    "st2evtbl.bin",
    "st3evtbl.bin",
    "st4evtbl.bin",
    "st5evtbl.bin",
    "st6evtbl.bin",
    "st7evtbl.bin",    // 10..14: the training and course stages (6..10)
    "st8evtbl.bin",
    "st9evtbl.bin",
    "st10evtbl.bin",
    "st11evtbl.bin",
    "mgevtbl.bin",     // 15: the mini-game stage (16)
};

// Collision tables in "COLI.HAB", by collision index. Index 0 fills the common buffer,
// the others the stage buffer.
inline constexpr u32 collision_file_count = 9;
inline constexpr const char* collision_file_names[collision_file_count] = {
    "comcoli.bin",     // 0: common to every stage
    "st1coli.bin",     // 1..6: the six story stages
    "st2coli.bin",
    "st3coli.bin",
    "st4coli.bin",
    "st5coli.bin",
    "st6coli.bin",
    "st2coli.bin",     // 7: stage 6 collides against the second story stage's file
    "excoli.bin",      // 8: loaded by index by scenes outside the stages
};

// Camera path files in "CAM.HAB", by path file id 1..23 (0 names nothing).
inline constexpr u32 camera_path_name_count = 24;
inline constexpr const char* camera_path_names[camera_path_name_count] = {
    nullptr,
    "adv1cam.bin",     // 1, 2: the two attract demos
    "adv2cam.bin",
    "titlecam.bin",    // 3: the title
    "tutocam.bin",     // 4: the tutorial
    "overcam.bin",     // 5: the game over
    "st1cam.bin",      // 6..11: the six story stages
    "st2cam.bin",
    "st3cam.bin",
    "st4cam.bin",
    "st5cam.bin",
    "st6cam.bin",
    "endcam.bin",      // 12: the ending
    "traincam.bin",    // 13: the training
    "testcam.bin",     // 14: a test path file
    "advpath.bin",     // 15: rails of the demo
    "st1path.bin",     // 16..21: rails of the six story stages
    "st2path.bin",
    "st3path.bin",
    "st4path.bin",
    "st5path.bin",
    "st6path.bin",
    "compath.bin",     // 22: rails every stage loads
    "trainpath.bin",   // 23: rails of the training
};
