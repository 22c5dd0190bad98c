// The model bank's and motion-set bank's tables: which models each model group holds and
// where its pack and texture file are, which motions each motion set holds and where its file
// is, each motion's frame count and each model type's bone count, and the motion sets a stage
// queues. They are the project's own data, shared by the game and tools/content (which writes
// the packs and sets to match), so that the two cannot drift apart.
//
// Entries may come in any order. The banks read them once, before the program starts: an
// entry whose id lies outside its table, or that repeats an id already read, is ignored.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "banner_model_content.h"
#include "book_page_models.h"
#include "crate_content.h"
#include "cutscene_card_content.h"
#include "effect_model_content.h"
#include "boss45_content.h"
#include "boss45_effect_content.h"
#include "boss19_content.h"
#include "giant_content.h"
#include "mounted_boss_content.h"
#include "critter_content.h"
#include "enemy_a_content.h"
#include "enemy_b_content.h"
#include "ending_content.h"
#include "figure_content.h"
#include "glass_content.h"
#include "human_content.h"
#include "face_people_content.h"
#include "bystander_content.h"
#include "item_figure_content.h"
#include "item_box_content.h"
#include "keyboard_model_content.h"
#include "fall_swing_model_content.h"
#include "lantern_content.h"
#include "water_area_content.h"
#include "diver_model_content.h"
#include "leaper_model_content.h"
#include "flyer_content.h"
#include "menu_mode_model_content.h"
#include "model_content.h"
#include "model_tree_table.h"
#include "panel_model_content.h"
#include "rank_chart_content.h"
#include "route_prop_content.h"
#include "picture_texture.h"
#include "player_figure_content.h"
#include "scenery_prop_content.h"
#include "path_rig_content.h"
#include "scenery_tables.h"
#include "text_glyph_models.h"
#include "timeline_room_content.h"
#include "title_content.h"
#include "versus_figure_content.h"
#include "vs_presenter_content.h"
#include "wq_types.h"
#include "large_zombie_content.h"
#include "orb_boss_content.h"
#include "hopper_content.h"
#include "zombie_content.h"
#include "zombie_thrower_content.h"
#include "zombie_burst_content.h"
#include "rider_vehicle_content.h"
#include "pack_content.h"

// ---- Model groups --------------------------------------------------------------------------

inline constexpr u32 model_id_count = 10273;      // ids 0..10272; 0 names no model
inline constexpr u32 model_group_count = 560;     // ids 0..559
inline constexpr u32 model_group_resident_a = 236;   // the resident pack's groups: never unloaded
inline constexpr u32 model_group_resident_b = 237;

struct model_group_def {
    u16 group;
    const char* pack_name;               // packed item in "POL.HAB"
    const char* texture_name;            // packed item in "TEX.HAB"; may be empty: no textures
    const u32* model_ids;                // in pack order: directory entry i is model_ids[i]
    u32 model_count;
    const picture_record* textures;      // the group's texture records
    u32 texture_count;
};

inline constexpr model_group_def model_group_defs[] = {
    { model_content_group, model_content_pack_name, model_content_texture_name, model_content_ids,
      model_content_count, model_content_textures, model_content_texture_count },
    { figure_group, figure_pack_name, "", figure_model_ids, figure_model_count, nullptr, 0 },
    { book_model_group, book_pack_name, "", book_pack_model_ids.data(), book_pack_model_count, nullptr, 0 },
    { cutscene_card_group, cutscene_card_pack_name, "", cutscene_card_model_ids, cutscene_card_model_count, nullptr, 0 },
    { banner_model_group, banner_model_pack_name, "", banner_model_ids.data(), banner_model_count, nullptr, 0 },
    { panel_model_group, panel_model_pack_name, "", panel_model_ids.data(), panel_model_count, nullptr, 0 },
    { rank_chart_group, rank_chart_pack_name, "", rank_chart_model_ids.data(), rank_chart_model_count, nullptr, 0 },
    { effect_model_group, effect_model_pack_name, "", effect_model_ids.data(), effect_model_count, nullptr, 0 },
    { item_box_model_group, item_box_model_pack_name, "", item_box_model_ids.data(), u32(item_box_model_ids.size()), nullptr, 0 },
    { scenery_stage0_group, scenery_stage0_pack_name, "", scenery_stage0_model_ids.id, scenery_stage0_model_count, nullptr, 0 },
    { zombie_group, zombie_pack_name, "", zombie_model_ids.data(), zombie_model_count, nullptr, 0 },
    { zombie_thrower_group, zombie_thrower_pack_name, "", zombie_thrower_model_ids.data(), zombie_thrower_model_count, nullptr, 0 },
    { zombie_burst_group, zombie_burst_pack_name, "", zombie_burst_model_ids.data(), zombie_burst_model_count, nullptr, 0 },
    { large_zombie_group, large_zombie_pack_name, "", large_zombie_model_ids.data(), large_zombie_model_count, nullptr, 0 },
    { rider_vehicle_group, rider_vehicle_pack_name, "", rider_vehicle_model_ids.data(), rider_vehicle_model_count, nullptr, 0 },
    { menu_mode_model_group, menu_mode_model_pack_name, menu_mode_texture_name, menu_mode_model_ids.data(),
      menu_mode_model_count, menu_mode_textures.data(), menu_mode_model_count },
    { title_zombie_model_group, title_zombie_pack_name, "", title_zombie_model_ids.data(), title_zombie_model_count, nullptr, 0 },
    { title_set_group, title_set_pack_name, "", title_set_model_ids, title_set_model_count, nullptr, 0 },
    { timeline_room_group, timeline_room_pack_name, "", timeline_room_model_ids.data(), u32(timeline_room_model_ids.size()), nullptr, 0 },
    { timeline_flash_group, timeline_flash_pack_name, "", nullptr, 0, nullptr, 0 },
    { vs_presenter_group, vs_presenter_pack_name, "", vs_presenter_model_ids.data(), vs_presenter_model_count, nullptr, 0 },
    { vs_marker_group, vs_marker_pack_name, "", vs_marker_model_ids, 1, nullptr, 0 },
    { vs_result_model_group, vs_result_pack_name, "", nullptr, 0, nullptr, 0 },
    // The versus modes' host and typists (versus_figure_content.h).
    { versus_figures[versus_host].group, versus_figures[versus_host].pack_name, "", versus_host_ids.id.data(),
      versus_host_ids.count, nullptr, 0 },
    { versus_figures[versus_pip_kind].group, versus_figures[versus_pip_kind].pack_name, "", versus_kind52_ids.id.data(),
      versus_kind52_ids.count, nullptr, 0 },
    { versus_figures[versus_bruno_kind].group, versus_figures[versus_bruno_kind].pack_name, "", versus_kind59_ids.id.data(),
      versus_kind59_ids.count, nullptr, 0 },
    { versus_figures[versus_dex_kind].group, versus_figures[versus_dex_kind].pack_name, "", versus_kind60_ids.id.data(),
      versus_kind60_ids.count, nullptr, 0 },
    { versus_figures[versus_viola_kind].group, versus_figures[versus_viola_kind].pack_name, "", versus_kind63_ids.id.data(),
      versus_kind63_ids.count, nullptr, 0 },
    { versus_champion_group, versus_champion_pack_name, "", versus_champion_ids.id.data(), versus_champion_ids.count, nullptr, 0 },
    { versus_variant_group, versus_variant_pack_name, "", versus_variant_ids.id.data(), versus_variant_ids.count, nullptr, 0 },
    // Characters 57 and 58 with stage mode flag 0x40 or 0x80 (item_figure_content.h).
    { item_figures[item_figure_zombie].group, item_figures[item_figure_zombie].pack_name, "", item_figure_ids[item_figure_zombie].data(), item_figure_model_count, nullptr, 0 },
    { item_figures[item_figure_survivor].group, item_figures[item_figure_survivor].pack_name, "", item_figure_ids[item_figure_survivor].data(), item_figure_model_count, nullptr, 0 },
    { ending_lamp_group, ending_lamp_pack_name, "", ending_lamp_model_ids.data(), u32(ending_lamp_model_ids.size()), nullptr, 0 },
    { ending_set_group, ending_set_pack_name, "", ending_set_model_ids, ending_set_model_count, nullptr, 0 },
    { keyboard_model_group, keyboard_pack_name, "", keyboard_model_ids.data(), keyboard_model_count, nullptr, 0 },
    { lantern_model_group, lantern_pack_name, "", lantern_model_ids.data(), lantern_model_count, nullptr, 0 },
    { set_piece_model_group, set_piece_pack_name, "", set_piece_model_ids.data(), set_piece_model_count, nullptr, 0 },
    { water_area_model_group, water_area_pack_name, "", water_area_model_ids.data(), water_area_model_count, nullptr, 0 },
    { diver_model_group, diver_pack_name, "", diver_model_ids.data(), diver_model_count, nullptr, 0 },
    { leaper_model_group, leaper_pack_name, "", leaper_model_ids.data(), leaper_model_count, nullptr, 0 },
    { route_prop_model_group, route_prop_pack_name, "", route_prop_model_ids.data(), u32(route_prop_model_ids.size()), nullptr, 0 },
    { fall_swing_model_group, fall_swing_model_pack_name, "", fall_swing_model_ids.data(), u32(fall_swing_model_ids.size()), nullptr, 0 },
    { scenery_prop_model_group, scenery_prop_pack_name, "", scenery_prop_model_ids.data(), scenery_prop_model_count, nullptr, 0 },
    { prop_tree_model_group, prop_tree_pack_name, "", prop_tree_model_ids.data(), prop_tree_model_count, nullptr, 0 },
    { crate_model_group, crate_model_pack_name, "", crate_model_ids.data(), crate_model_count, nullptr, 0 },
    { glass_model_group, glass_model_pack_name, "", glass_model_ids.data(), glass_model_count, nullptr, 0 },
    { survivor_group, survivor_pack_name, "", survivor_model_ids.id, human_model_count, nullptr, 0 },
    { window_figure_group, window_figure_pack_name, "", window_figure_model_ids.id, human_model_count, nullptr, 0 },
    { face_people_group, face_people_pack_name, "", face_people_model_ids.id, face_people_model_count, nullptr, 0 },
    { bystander_group, bystander_pack_name, "", bystander_model_ids.id, bystander_model_count, nullptr, 0 },
    { enemy_a_group, enemy_a_pack_name, "", enemy_a_model_ids.data(), enemy_a_model_count, nullptr, 0 },
    { orb_boss_group, orb_boss_pack_name, "", orb_boss_model_ids.data(), orb_boss_model_count, nullptr, 0 },
    { hopper_group, hopper_pack_name, "", hopper_model_ids.data(), hopper_model_count, nullptr, 0 },
    { boss45_group, boss45_pack_name, "", boss45_model_ids.data(), boss45_model_count, nullptr, 0 },
    { boss45_effect_group, boss45_effect_pack_name, "", boss45_effect_model_ids.data(), boss45_effect_model_count, nullptr, 0 },
    { boss19_group, boss19_pack_name, "", boss19_model_ids.data(), boss19_model_count, nullptr, 0 },
    { enemy_b_group, enemy_b_pack_name, "", enemy_b_model_ids.data(), enemy_b_model_count, nullptr, 0 },
    { mounted_boss_group, mounted_boss_pack_name, "", mounted_boss_model_ids.data(), mounted_boss_model_count, nullptr, 0 },
    { critter_group, critter_pack_name, "", critter_model_ids.data(), critter_model_count, nullptr, 0 },
    { pack_model_group, pack_model_pack_name, "", pack_model_ids.data(), pack_model_count, nullptr, 0 },
    { player_props_group, player_props_pack_name, "", player_props_model_ids, player_props_model_count, nullptr, 0 },
    { enemy_a_defeat_group, enemy_a_defeat_pack_name, "", enemy_a_defeat_model_ids.data(),
      u32(enemy_a_defeat_model_ids.size()), nullptr, 0 },
    // Glyph models: built in place from the glyph renderer, never loaded from a pack.
    { text_glyph_model_group, "", "", text_glyph_model_ids.data(), text_glyph_model_count, text_glyph_records.data(),
      text_glyph_model_count },
};
// A model id names one slot of the bank: a second group holding it would load its model over
// the first group's (or be refused), and whichever loaded last would draw for both.
inline constexpr bool model_ids_unique() {
    std::array<bool, model_id_count> seen{};
    for (const model_group_def& g : model_group_defs)
        for (u32 i = 0; i < g.model_count; ++i) {
            const u32 id = g.model_ids[i];
            if (id >= model_id_count || seen[id]) return false;
            seen[id] = true;
        }
    return true;
}
static_assert(model_ids_unique(), "two model groups hold one model id");
// The bank reads the first entry of a group and ignores a second: its models would never load.
inline constexpr bool model_group_ids_unique() {
    for (const model_group_def& a : model_group_defs)
        for (const model_group_def& b : model_group_defs)
            if (&a != &b && a.group == b.group) return false;
    return true;
}
static_assert(model_group_ids_unique(), "two model groups share an id");

// Models whose single load is a kind-0 job (kind 0x102); none of the project's models is.
struct model_kind_def {
    u16 model;
    u16 kind;
};
inline constexpr model_kind_def model_kind_defs[] = {
    { 0, 0 },   // model 0 names no model: the list is never empty
};

// ---- Motions --------------------------------------------------------------------------------

inline constexpr u32 motion_set_count = 50;       // sets 0..49
inline constexpr u32 motion_id_count = 1116;      // motion ids 0..1115
inline constexpr u32 motion_model_type_count = 128;

// The animated figure (tools/content writes its motions): a model type of its own, a walk
// and an attack in one set.
inline constexpr u16 motion_set_figure = 1;
inline constexpr u16 model_type_figure = 100;
inline constexpr u16 motion_id_figure_walk = 1113;   // ids 1 and 3 are the large zombie's
inline constexpr u16 motion_id_figure_attack = 2;
inline constexpr u16 motion_set_banner = 2;         // the banner prop (figure_content.h): its sway
inline constexpr u16 model_type_banner = 101;
inline constexpr u16 motion_id_banner_sway = 1114;
// The common zombie's kind 0 (zombie_content.h): the motions its states play, each at least as
// long as the frames the states read.
inline constexpr u16 motion_set_zombie = 3;
// The title's kind 7 (title_content.h): the zombies' turn and the figure's two motions.
inline constexpr u16 motion_set_title = 4;

struct motion_set_def {
    u16 set;
    const char* item_name;               // in "MOT.HAB"
};
inline constexpr motion_set_def motion_set_defs[] = {
    { motion_set_figure, "mfigure.bin" },
    { motion_set_banner, "mbanner.bin" },
    { motion_set_zombie, "mzombie.bin" },
    { large_zombie_motion_set, large_zombie_motion_set_name },
    { motion_set_title, "mtitle.bin" },
    { vs_presenter_motion_set, vs_presenter_motion_name },
    { ending_motion_set_dance, "mendance.bin" },
    { ending_motion_set_rise, "menrise.bin" },
    { prop_tree_motion_set, prop_tree_motion_set_name },
    { survivor_motion_set, "msurviv.bin" },
    { window_figure_motion_set, "mwfigure.bin" },
    { enemy_a_motion_set, enemy_a_motion_set_name },
    { orb_boss_motion_set, orb_boss_motion_set_name },
    { boss45_motion_set, boss45_motion_set_name },
    { boss19_motion_set, boss19_motion_set_name },
    { enemy_b_motion_set, enemy_b_motion_set_name },
    { giant_motion_set, giant_motion_set_name },
    { mounted_boss_motion_set, mounted_boss_motion_set_name },
    { critter_motion_set, critter_motion_set_name },
    { pack_motion_set, pack_motion_set_name },
    { flyer_motion_set, flyer_motion_set_name },
    { player_figure_motion_set, player_figure_motion_set_name },
};
// Two sets under one id would load one item in place of the other: every id names one set.
inline constexpr bool motion_set_ids_unique() {
    for (const motion_set_def& a : motion_set_defs)
        for (const motion_set_def& b : motion_set_defs)
            if (&a != &b && a.set == b.set) return false;
    return true;
}
static_assert(motion_set_ids_unique(), "two motion sets share an id");

// A set's motion list is its motions in the order of this table.
struct motion_def {
    u16 motion;
    u16 set;
    s16 frame_count;                     // N: motion frames 0..N
};
inline constexpr motion_def motion_defs[] = {
    { motion_id_figure_walk, motion_set_figure, 32 },
    { motion_id_figure_attack, motion_set_figure, 24 },
    { motion_id_banner_sway, motion_set_banner, 16 },
    { 1013, motion_set_zombie, 60 },    // the first motion
    { 299, motion_set_zombie, 60 },     // stand
    { 301, motion_set_zombie, 96 },     // walk: the root moves along -z, a stride in 1.6 s
    { 293, motion_set_zombie, 40 },     // lurching walk, the attacks' approach
    { 285, motion_set_zombie, 40 },     // side step
    { 282, motion_set_zombie, 80 },     // attack, hit at frame 55
    { 283, motion_set_zombie, 60 },     // attack, hit at frame 38
    { 1017, motion_set_zombie, 30 },    // flinches: left leg, right leg
    { 1018, motion_set_zombie, 30 },
    { 1031, motion_set_zombie, 30 },    // hips
    { 1034, motion_set_zombie, 30 },    // head
    { 1036, motion_set_zombie, 30 },    // left arm, right arm
    { 1038, motion_set_zombie, 30 },
    { 1039, motion_set_zombie, 30 },    // body
    { 1042, motion_set_zombie, 105 },   // deaths: on the back
    { 1043, motion_set_zombie, 97 },
    { 1044, motion_set_zombie, 77 },
    { 1045, motion_set_zombie, 161 },
    { 1046, motion_set_zombie, 84 },    // face down
    { 1047, motion_set_zombie, 84 },
    { 1048, motion_set_zombie, 95 },    // to the side
    { 1049, motion_set_zombie, 74 },
    // The scripted entries: lying and rising, climbing out, hiding, leaps and jumps, falls, grabs.
    { 1041, motion_set_zombie, 60 },    // lying on the back; the head lifts for a bite at 24
    { 186, motion_set_zombie, 60 },     // rise from the ground: sits up at 21, kneels at 27
    { 180, motion_set_zombie, 60 },     // climb out: hands on the edge at 22, a knee up at 35
    { 187, motion_set_zombie, 60 },     // hidden, crouched low
    { 300, motion_set_zombie, 60 },     // crouched, ready to spring
    { 393, motion_set_zombie, 40 },     // pounce: crouch 0-15, flight 16-26, landing 27-40
    { 297, motion_set_zombie, 99 },     // jump (kind 0): off at 34, flight 36-79, landing 80-99
    { 970, motion_set_zombie, 98 },     // jump (other kinds): off at 44, flight 46-79, landing 80-98
    { 964, motion_set_zombie, 50 },     // crouch and jump: the flight starts at 35
    { 999, motion_set_zombie, 30 },     // in the air
    { 1072, motion_set_zombie, 73 },    // dying in the air, lying from 40
    { 1074, motion_set_zombie, 64 },    // falling, held at its last frame (a body waits for frame 60)
    { 1073, motion_set_zombie, 69 },    // a landing that ends face down
    { 963, motion_set_zombie, 60 },     // emerging from a low crouch
    { 966, motion_set_zombie, 50 },     // up from a crouch, standing at 38
    { 188, motion_set_zombie, 60 },     // grabs: the hands come down at 30
    { 189, motion_set_zombie, 30 },     // the grab's lead-in
    { 179, motion_set_zombie, 60 },
    // Followers acting on their leader.
    { 458, motion_set_zombie, 60 },     // pounding with both arms
    { 462, motion_set_zombie, 60 },     // biting
    { 464, motion_set_zombie, 60 },     // tearing, the arms apart
    { 466, motion_set_zombie, 60 },     // kicking
    { 605, motion_set_zombie, 60 },     // stamping
    { 672, motion_set_zombie, 60 },     // pulling
    { 1028, motion_set_zombie, 60 },    // a strike
    { 459, motion_set_zombie, 60 },     // clinging
    { 463, motion_set_zombie, 60 },     // thrown off the leader, down from 45
    { 465, motion_set_zombie, 60 },
    { 471, motion_set_zombie, 60 },     // getting up from the ground
    { 1109, motion_set_zombie, 40 },    // tackle: off at 10, diving to 38
    { 1110, motion_set_zombie, 20 },    // the tackle's landing
    { 1107, motion_set_zombie, 44 },    // knocked flat
    { 1112, motion_set_zombie, 60 },    // waiting on all fours
    // Riders: seated, and thrown off (played from 15).
    { 1055, motion_set_zombie, 60 },
    { 1029, motion_set_zombie, 60 },
    // Wandering bodies: slow shambles whose root moves.
    { 1078, motion_set_zombie, 96 },
    { 1080, motion_set_zombie, 96 },
    { 1082, motion_set_zombie, 96 },
    // Kind 1 (the thrower): rows C, D and F and its attack rows (throws hit at 30, the lunge at 62).
    { 1032, motion_set_zombie, 60 },
    { 1057, motion_set_zombie, 60 },
    { 1079, motion_set_zombie, 96 },
    { 1025, motion_set_zombie, 40 },
    { 1020, motion_set_zombie, 60 }, { 1022, motion_set_zombie, 60 },   // the tutorial's demonstration zombie: strikes
    { 1065, motion_set_zombie, 40 },
    { 826, motion_set_zombie, 60 },
    { 827, motion_set_zombie, 60 },
    { 833, motion_set_zombie, 96 },
    { 825, motion_set_zombie, 40 },
    { 822, motion_set_zombie, 40 },
    { 13, motion_set_zombie, 60 },
    { 11, motion_set_zombie, 40 },
    { 12, motion_set_zombie, 40 },
    { 1035, motion_set_zombie, 50 },
    { 1037, motion_set_zombie, 50 },
    { 1040, motion_set_zombie, 80 },
    // Kind 6, the stooped zombie (zombie_content.h): its stands, walks and side step.
    { zombie_kind6_stand, motion_set_zombie, 60 },
    { zombie_kind6_stand_alt, motion_set_zombie, 60 },
    { zombie_kind6_walk, motion_set_zombie, 96 },
    { zombie_kind6_walk_alt, motion_set_zombie, 40 },
    { zombie_kind6_side_step, motion_set_zombie, 40 },
    { zombie_burst_motion_writhe, motion_set_zombie, zombie_writhe_motion_frames },   // kind 10 writhing, then bursting
    { zombie_burst_motion_burst, motion_set_zombie, zombie_burst_motion_frames },
    // The large zombie's brute (kind 22, variant 1) and wall crawler (kind 24, variants 0 and 3),
    // one set for both (large_zombie_content.h); each at least as long as the frames its states
    // read: the leap records' phases, hit, throw and hold frames, and two frames more.
    { 979, large_zombie_motion_set, 60 },    // the first motion: standing
    { 7, large_zombie_motion_set, 60 },      // the brute: stand
    { 10, large_zombie_motion_set, 60 },     // walk, its feet down at 25 and 50
    { 4, large_zombie_motion_set, 40 },      // backing off
    { 1, large_zombie_motion_set, 40 },      // retreat leap: off at 16, landing from 24, over at 34
    { 3, large_zombie_motion_set, 60 },      // leap attack, striking at the leap's end
    { 5, large_zombie_motion_set, 60 },      // regrowth: the arms come back at 30
    { 8, large_zombie_motion_set, 60 },      // tearing off the left arm (from 26), thrown at 48
    { 9, large_zombie_motion_set, 60 },      // the right arm
    { 316, large_zombie_motion_set, 40 },    // close approach
    { 975, large_zombie_motion_set, 60 },    // knocked down: held at 35 in the air, 48 down
    { 315, large_zombie_motion_set, 80 },    // death, its corpse held at 74 and 70
    { 313, large_zombie_motion_set, 50 },    // bite leap: (0; 21), (22; 41), (42; end 43), hit 41
    { 311, large_zombie_motion_set, 84 },    // retreat leap: (30; 38), (39; 65), (66; end 79)
    { 312, large_zombie_motion_set, 50 },    // getting up
    { 314, large_zombie_motion_set, 60 },    // death, its corpse held at 48 and 40
    { 318, large_zombie_motion_set, 72 },    // scripted ground strike, hit 66
    { 319, large_zombie_motion_set, 48 },    // leaps to a side wall: (0; 15), (16; 33), (34; end 43)
    { 320, large_zombie_motion_set, 48 },
    { 338, large_zombie_motion_set, 90 },    // leap to the ceiling: (0; 29), (30; 59), (60; end 87)
    { 324, large_zombie_motion_set, 60 },    // stand (variant 0), the head's recovery
    { 321, large_zombie_motion_set, 60 },    // waits on wall B, wall A and the ceiling
    { 326, large_zombie_motion_set, 60 },
    { 337, large_zombie_motion_set, 60 },
    { 340, large_zombie_motion_set, 60 },    // crawls on wall B, wall A and the ceiling
    { 341, large_zombie_motion_set, 60 },
    { 334, large_zombie_motion_set, 60 },
    { 322, large_zombie_motion_set, 70 },    // variant 0's leap attacks from walls, ceiling and ground
    { 323, large_zombie_motion_set, 70 },
    { 327, large_zombie_motion_set, 70 },
    { 328, large_zombie_motion_set, 70 },
    { 331, large_zombie_motion_set, 70 },
    { 332, large_zombie_motion_set, 70 },
    { 335, large_zombie_motion_set, 70 },
    { 336, large_zombie_motion_set, 70 },
    { 329, large_zombie_motion_set, 100 },   // leap in: (50; 55), (56; 63), (64; end 98)
    { 330, large_zombie_motion_set, 30 },    // hop of a leap chain, held at 12, over by 23
    { 342, large_zombie_motion_set, 60 },    // walks (variant 0 and game mode 3's list)
    { 343, large_zombie_motion_set, 60 },
    { 344, large_zombie_motion_set, 60 },
    { 345, large_zombie_motion_set, 60 },
    { 976, large_zombie_motion_set, 50 },    // falling, held past 27, and the high landing
    { 980, large_zombie_motion_set, 30 },    // the low landing
    { 977, large_zombie_motion_set, 60 },    // knocked down (variants 0, 3): held at 44
    { 972, large_zombie_motion_set, 30 },    // staggers by body region
    { 973, large_zombie_motion_set, 30 },
    { 974, large_zombie_motion_set, 30 },
    { 978, large_zombie_motion_set, 30 },
    { 981, large_zombie_motion_set, 30 },
    { 982, large_zombie_motion_set, 30 },
    // The wall crawler (variant 3) by surface: ground, wall A, wall B, ceiling.
    { 561, large_zombie_motion_set, 60 },    // waits on all fours
    { 550, large_zombie_motion_set, 60 },
    { 540, large_zombie_motion_set, 60 },
    { 558, large_zombie_motion_set, 60 },
    { 562, large_zombie_motion_set, 60 },    // crawls
    { 563, large_zombie_motion_set, 60 },
    { 568, large_zombie_motion_set, 60 },
    { 565, large_zombie_motion_set, 60 },
    { 571, large_zombie_motion_set, 60 },
    { 531, large_zombie_motion_set, 50 },    // leap attacks, striking at 15
    { 534, large_zombie_motion_set, 50 },
    { 545, large_zombie_motion_set, 50 },
    { 547, large_zombie_motion_set, 50 },
    { 535, large_zombie_motion_set, 50 },
    { 537, large_zombie_motion_set, 50 },
    { 553, large_zombie_motion_set, 50 },
    { 555, large_zombie_motion_set, 50 },
    { 532, large_zombie_motion_set, 48 },    // retreat leaps: (0; 1), (2; 21), (22; end 43)
    { 546, large_zombie_motion_set, 48 },
    { 536, large_zombie_motion_set, 48 },
    { 554, large_zombie_motion_set, 48 },
    { 564, large_zombie_motion_set, 30 },    // landings after them
    { 570, large_zombie_motion_set, 30 },
    { 567, large_zombie_motion_set, 30 },
    { 573, large_zombie_motion_set, 30 },
    { 574, large_zombie_motion_set, 50 },    // knocked off, held past 42
    { 551, large_zombie_motion_set, 50 },
    { 541, large_zombie_motion_set, 50 },
    { 559, large_zombie_motion_set, 50 },
    { 575, large_zombie_motion_set, 40 },    // back onto the surface
    { 552, large_zombie_motion_set, 40 },
    { 542, large_zombie_motion_set, 40 },
    { 560, large_zombie_motion_set, 40 },
    { 544, large_zombie_motion_set, 40 },    // arm throws (right arm, left arm), thrown at 25
    { 543, large_zombie_motion_set, 40 },
    { 549, large_zombie_motion_set, 40 },
    { 548, large_zombie_motion_set, 40 },
    { 539, large_zombie_motion_set, 40 },
    { 538, large_zombie_motion_set, 40 },
    { 557, large_zombie_motion_set, 40 },
    { 556, large_zombie_motion_set, 40 },
    // Kind 23, the brute's body with motions of its own (variant 2): stand, walk, back-off, its
    // fall, knock-down and death in one (held at 20, its corpse at 18 and 21), staggers, the leap
    // in (0; 19), (20; 31), (32; end 42), its close attacks (hits 35, 22, 40), the rise out of
    // the floor, and the drop attack's hold, strikes at 30 and leaving.
    { 481, large_zombie_motion_set, 40 },
    { 475, large_zombie_motion_set, 60 },
    { 482, large_zombie_motion_set, 60 },
    { 477, large_zombie_motion_set, 60 },
    { 476, large_zombie_motion_set, 40 },
    { 483, large_zombie_motion_set, 40 },
    { 484, large_zombie_motion_set, 30 },
    { 485, large_zombie_motion_set, 30 },
    { 486, large_zombie_motion_set, 30 },
    { 478, large_zombie_motion_set, 48 },
    { 480, large_zombie_motion_set, 50 },
    { 474, large_zombie_motion_set, 40 },
    { 473, large_zombie_motion_set, 50 },
    { 479, large_zombie_motion_set, 50 },
    { 530, large_zombie_motion_set, 40 },
    { 528, large_zombie_motion_set, 50 },
    { 526, large_zombie_motion_set, 50 },
    { 529, large_zombie_motion_set, 40 },
    { 1081, motion_set_title, 120 },    // title zombie: a slow sway while it turns
    { 1002, motion_set_title, 120 },    // title figure forming: it hangs and turns in the air
    { 1064, motion_set_title, 120 },    // title figure standing: it rises and raises its arms
    // The giant walker (boss19_content.h): each at least as long as the frames its states read.
    { 126, boss19_motion_set, 90 },     // the first motion and the roar
    { 103, boss19_motion_set, 80 },     // strikes: hit at 55, 48, 38
    { 124, boss19_motion_set, 70 },
    { 125, boss19_motion_set, 60 },
    { 107, boss19_motion_set, 200 },    // death: down by 70, the fall's crash at 130
    // The giant (giant_content.h): swings, rise, staggers, fall, stand, roars, recoveries, walks.
    { 942, giant_motion_set, 180 }, { 943, giant_motion_set, 150 }, { 944, giant_motion_set, 165 },
    { 945, giant_motion_set, 179 }, { 947, giant_motion_set, 129 }, { 948, giant_motion_set, 103 },
    { 949, giant_motion_set, 149 }, { 950, giant_motion_set, 69 },  { 951, giant_motion_set, 55 },
    { 952, giant_motion_set, 60 },  { 953, giant_motion_set, 118 }, { 954, giant_motion_set, 103 },
    { 955, giant_motion_set, 178 }, { 956, giant_motion_set, 142 }, { 958, giant_motion_set, 304 },
    { 959, giant_motion_set, 243 },
    // The mounted boss (mounted_boss_content.h): flinches, death (landed by 146), the hovers and
    // runs, recoils (1095 back at 99), speeches (1099 back at 117, 1103 at 99); the rider's moods.
    { 1089, mounted_boss_motion_set, 30 },  { 1090, mounted_boss_motion_set, 30 },  { 1091, mounted_boss_motion_set, 160 },
    { 1092, mounted_boss_motion_set, 60 },  { 1104, mounted_boss_motion_set, 60 },  { 1094, mounted_boss_motion_set, 60 },
    { 1095, mounted_boss_motion_set, 110 }, { 1096, mounted_boss_motion_set, 90 },  { 1097, mounted_boss_motion_set, 60 },
    { 1098, mounted_boss_motion_set, 60 },  { 1099, mounted_boss_motion_set, 120 }, { 1100, mounted_boss_motion_set, 60 },
    { 1101, mounted_boss_motion_set, 60 },  { 1102, mounted_boss_motion_set, 60 },  { 1103, mounted_boss_motion_set, 110 },
    { 1105, mounted_boss_motion_set, 60 },   { 16, mounted_boss_motion_set, 60 },    { 18, mounted_boss_motion_set, 60 },
    { 19, mounted_boss_motion_set, 60 },    { 20, mounted_boss_motion_set, 60 },
    // The pouncing critter (critter_content.h): the stride pushes at 18 and stops at 44, the pounce
    // leaps at 30 and lands at 60, then the turns, the look, the rest and the death.
    { 354, critter_motion_set, 70 }, { 355, critter_motion_set, 60 }, { 356, critter_motion_set, 50 },
    { 357, critter_motion_set, 60 }, { 358, critter_motion_set, 30 }, { 359, critter_motion_set, 30 },
    { 360, critter_motion_set, 40 },
    { 109, boss19_motion_set, 60 },     // the chase's stride, the root moving forward
    { 110, boss19_motion_set, 90 },     // walks
    { 112, boss19_motion_set, 90 },
    { 118, boss19_motion_set, 90 },
    { 119, boss19_motion_set, 120 },    // the entrance on foot (118 from frame 90)
    { 122, boss19_motion_set, 90 },
    { 113, boss19_motion_set, 50 },     // reels
    { 117, boss19_motion_set, 60 },
    { 114, boss19_motion_set, 80 },     // the ambush: crouched, turning up by 66
    { 115, boss19_motion_set, 90 },     // knocked down: frozen at 25 in the fall
    { 116, boss19_motion_set, 100 },    // rising
    { 120, boss19_motion_set, 60 },     // turning on the spot
    { 127, boss19_motion_set, 60 },     // the pause
    // Special enemy B (enemy_b_content.h): throws release at 70 (both hands at 90), the summoning
    // at 165, the death is read up to 56.
    { enemy_b_motion_hover, enemy_b_motion_set, 60 }, { enemy_b_motion_throw_right, enemy_b_motion_set, 90 },
    { enemy_b_motion_throw_left, enemy_b_motion_set, 90 }, { enemy_b_motion_throw_both, enemy_b_motion_set, 110 },
    { enemy_b_motion_charge, enemy_b_motion_set, 60 }, { enemy_b_motion_flinch_light, enemy_b_motion_set, 40 },
    { enemy_b_motion_flinch_heavy, enemy_b_motion_set, 50 }, { enemy_b_motion_recover, enemy_b_motion_set, 60 },
    { enemy_b_motion_death, enemy_b_motion_set, 80 }, { enemy_b_motion_summon, enemy_b_motion_set, 190 },
    // Special enemy A (enemy_a_content.h): each at least as long as the frames its states read.
    { 35, enemy_a_motion_set, 60 },     // the first motion: standing, breathing
    { 21, enemy_a_motion_set, 90 },     // stalk gaits, the root moving forward (foot modes to 60)
    { 22, enemy_a_motion_set, 110 },    // (to 82)
    { 25, enemy_a_motion_set, 110 },    // (to 82)
    { 26, enemy_a_motion_set, 100 },    // (to 75)
    { 27, enemy_a_motion_set, 60 },     // (to 30)
    { 28, enemy_a_motion_set, 80 },     // (to 40)
    { 29, enemy_a_motion_set, 90 },     // the collapse backward into the water
    { 30, enemy_a_motion_set, 40 },     // a flinch
    { 31, enemy_a_motion_set, 24 },     // the roar, the jaw wide
    { 32, enemy_a_motion_set, 60 },     // a flinch with a hop (foot modes to 50)
    { 33, enemy_a_motion_set, 50 },     // the hits' flinch: the defeat checked at 20
    { 34, enemy_a_motion_set, 60 },     // hidden, crouched low
    { 36, enemy_a_motion_set, 60 },     // standing after the title card
    { 37, enemy_a_motion_set, 90 },     // treading water after the dive, in place
    { 38, enemy_a_motion_set, 40 },     // the dive: a spring backward from 10
    { 39, enemy_a_motion_set, 64 },     // up from the knock-down: the defeat checked at 60
    { 40, enemy_a_motion_set, 100 },    // rising and roaring: a cue at 55, on to 41 at 90
    { 41, enemy_a_motion_set, 100 },    // the fighting stance: a cue at 75
    { 42, enemy_a_motion_set, 30 },     // the get-up's start, restarted at 2..10
    { 43, enemy_a_motion_set, 40 },     // a flinch while walking off
    { 44, enemy_a_motion_set, 90 },     // walking off to a side, the root moving forward
    { 45, enemy_a_motion_set, 130 },    // a heavy stride (foot modes to 110)
    { 46, enemy_a_motion_set, 120 },    // floating on the back
    { 47, enemy_a_motion_set, 70 },     // the first appearance: dropping in, landed by 30
    { 48, enemy_a_motion_set, 30 },     // the get-up from the ground
    { 49, enemy_a_motion_set, 40 },     // thrown back, restarted at 2..10
    { 50, enemy_a_motion_set, 60 },     // standing, head low
    { 51, enemy_a_motion_set, 199 },    // the strike: the swing 30..55, the hit at 60
    { 52, enemy_a_motion_set, 120 },    // a long stride (foot modes to 105)
    { 53, enemy_a_motion_set, 150 },    // the leap: off at 35, held at 65 and 85 (foot modes to 130)
    { 54, enemy_a_motion_set, 60 },     // a turn (foot modes to 35)
    { 55, enemy_a_motion_set, 60 },     // backing off, the root moving back
    { 56, enemy_a_motion_set, 60 },     // backing off, slower
    { 57, enemy_a_motion_set, 60 },     // a crouch
    { 58, enemy_a_motion_set, 70 },     // climbing back in from the left: a splash at 10
    { 59, enemy_a_motion_set, 70 },     // from the right
    { 60, enemy_a_motion_set, 60 },     // staggering back to the water's edge, the root moving back
    // The orb boss (orb_boss_content.h): each at least as long as the frames its states read.
    { 163, orb_boss_motion_set, 80 }, { 165, orb_boss_motion_set, 60 }, { 166, orb_boss_motion_set, 30 },
    { 153, orb_boss_motion_set, 60 }, { 155, orb_boss_motion_set, 60 }, { 156, orb_boss_motion_set, 60 },
    { 157, orb_boss_motion_set, 60 }, { 159, orb_boss_motion_set, 100 }, { 160, orb_boss_motion_set, 80 },
    { 161, orb_boss_motion_set, 60 }, { 164, orb_boss_motion_set, 60 }, { 167, orb_boss_motion_set, 60 },
    // 169 calls the orbs to pair up at frame 30 and sends the pairs off at its last frame: the
    // pairs are ready some 52 frames after the call, and a shorter motion sent none, leaving
    // them waiting for a launch that never came (and the summon, which waits for every orb, stuck).
    { 168, orb_boss_motion_set, 45 }, { 169, orb_boss_motion_set, 90 }, { 170, orb_boss_motion_set, 45 },
    { 171, orb_boss_motion_set, 30 }, { 172, orb_boss_motion_set, 60 }, { 173, orb_boss_motion_set, 70 },
    { 174, orb_boss_motion_set, 35 }, { 175, orb_boss_motion_set, 60 }, { 176, orb_boss_motion_set, 65 },
    { 177, orb_boss_motion_set, 60 }, { 178, orb_boss_motion_set, 60 },
    { orb_boss_flyer_motion, orb_boss_motion_set, 60 }, { orb_boss_rider_motion, orb_boss_motion_set, 60 },   // the minions
    { u16(flyer_motion), flyer_motion_set, flyer_motion_frames }, { u16(flyer_companion_motion), flyer_motion_set, flyer_motion_frames },
    { orb_boss_crawler_motion, orb_boss_motion_set, 70 },   // held at 13, strikes at 44
    { hopper_half_motion, orb_boss_motion_set, hopper_half_entries - 1 }, { u16(hopper_half_motion + 1), orb_boss_motion_set, hopper_half_entries - 1 },
    // Boss type 0x45 (boss45_content.h): the chain's and member 2's (kind 72), then members 0 and
    // 4's (kind 73), each longer than the frames the roles read.
    { 61, boss45_motion_set, 80 }, { 62, boss45_motion_set, 80 }, { 63, boss45_motion_set, 90 },    // lunges, 47/38; 63 to 55
    { 64, boss45_motion_set, 80 }, { 65, boss45_motion_set, 60 }, { 66, boss45_motion_set, 80 },    // 64 at 45; member 2 hits at 50
    { 67, boss45_motion_set, 130 }, { 68, boss45_motion_set, 60 },                                  // deaths (frame 112), the glide
    { 69, boss45_motion_set, 60 }, { 70, boss45_motion_set, 60 }, { 71, boss45_motion_set, 60 },    // member 2's idles
    { 72, boss45_motion_set, 60 }, { 73, boss45_motion_set, 60 }, { 74, boss45_motion_set, 60 },
    { 75, boss45_motion_set, 40 },                                                                  // its hit reaction
    { 76, boss45_motion_set, 100 }, { 77, boss45_motion_set, 90 }, { 78, boss45_motion_set, 80 },   // attacks 68, 61; death (56)
    { 79, boss45_motion_set, 100 }, { 80, boss45_motion_set, 90 }, { 81, boss45_motion_set, 40 },   // attacks 70, 61; stance change
    { 82, boss45_motion_set, 60 }, { 83, boss45_motion_set, 60 }, { 84, boss45_motion_set, 60 },    // stance 1 idles
    { 85, boss45_motion_set, 60 }, { 86, boss45_motion_set, 60 },
    { 87, boss45_motion_set, 40 }, { 88, boss45_motion_set, 40 },                                   // stance 1 reactions
    { 89, boss45_motion_set, 80 }, { 90, boss45_motion_set, 60 }, { 91, boss45_motion_set, 120 },   // throws (33, 73), waiting
    { 92, boss45_motion_set, 60 }, { 93, boss45_motion_set, 60 }, { 94, boss45_motion_set, 40 },    // the rider's; stance change
    { 95, boss45_motion_set, 60 }, { 96, boss45_motion_set, 60 }, { 97, boss45_motion_set, 60 },    // stance 0 idles
    { 98, boss45_motion_set, 60 }, { 99, boss45_motion_set, 60 }, { 100, boss45_motion_set, 60 },
    { 101, boss45_motion_set, 40 }, { 102, boss45_motion_set, 40 },                                 // stance 0 reactions
    { 582, boss45_motion_set, 60 }, { 583, boss45_motion_set, 60 }, { 584, boss45_motion_set, 100 },   // thrown figures (kind 0's bones): grips to 33, 73
    { 614, boss45_motion_set, 180 }, { 632, boss45_motion_set, 40 }, { 653, boss45_motion_set, 60 },   // the mount (kind 69's): turn and leap 165
    { pack_motion_leap, pack_motion_set, pack_motion_frames }, { pack_motion_run, pack_motion_set, pack_motion_frames },   // the pack creatures
    { pack_motion_death, pack_motion_set, pack_motion_frames },
    { vs_motion_idle, vs_presenter_motion_set, 60 },         // the VS Boss host: a sway, turning at 49
    { vs_motion_turn, vs_presenter_motion_set, 40 },         // a look over the shoulder at the cards
    { vs_motion_point, vs_presenter_motion_set, 140 },       // points at the cards, back from 133
    { vs_motion_point_back, vs_presenter_motion_set, 30 },
    { figure_motion_flinch, vs_presenter_motion_set, 60 },   // kind 59 starts back, shedding a drop at 1..3
    { figure_motion_shrug, vs_presenter_motion_set, 60 },    // kind 60's shoulders go up, a drop at 1..3
    { figure_motion_sweat, vs_presenter_motion_set, 100 },   // the head wags, a drop at 38, 64 and 88
    { 0x3eb, vs_presenter_motion_set, 90 }, { 0x3ec, vs_presenter_motion_set, 60 }, { 0x3ed, vs_presenter_motion_set, 60 },   // the tutorial's instructor
    { 0x3ee, vs_presenter_motion_set, 60 }, { 0x3ef, vs_presenter_motion_set, 60 }, { 0x3f0, vs_presenter_motion_set, 60 },
    { 0x3f1, vs_presenter_motion_set, 60 }, { 0x3f2, vs_presenter_motion_set, 60 }, { 0x3f3, vs_presenter_motion_set, 60 },
    { 0x3f4, vs_presenter_motion_set, 60 },
    { 524, vs_presenter_motion_set, 60 },   // the tutorial's demonstration figure
    // The players' avatars (player_figure_content.h), on the VS Boss host's tree.
    { player_motion_stand, player_figure_motion_set, 60 },       // the first motion: breathing
    { player_motion_game_over, player_figure_motion_set, 150 },  // down on the knees by 70, slumped by 110
    { player_motion_walk, player_figure_motion_set, 64 },        // a stride in place (the path moves it)
    { player_motion_walk_second, player_figure_motion_set, 64 },
    { player_motion_turn, player_figure_motion_set, 40 },        // a turn to the door, held near the end
    { player_motion_turn_second, player_figure_motion_set, 40 },
    { player_motion_ready, player_figure_motion_set, 30 },       // standing ready, held at frame 0
    { player_motion_pick_up, player_figure_motion_set, 100 },    // stoops to the torch, up with it from 55
    { player_motion_raise, player_figure_motion_set, 80 },       // the right hand up from 41
    // The ending's figures (kind 7): their rise, then the dance, one bar a motion.
    { u16(ending_motion_rise), ending_motion_set_rise, s16(ending_rise_frames) },
    { 257, ending_motion_set_dance, ending_dance_frames }, { 258, ending_motion_set_dance, ending_dance_frames },
    { 259, ending_motion_set_dance, ending_dance_frames }, { 260, ending_motion_set_dance, ending_dance_frames },
    { 261, ending_motion_set_dance, ending_dance_frames }, { 262, ending_motion_set_dance, ending_dance_frames },
    { 263, ending_motion_set_dance, ending_dance_frames }, { 264, ending_motion_set_dance, ending_dance_frames },
    { 265, ending_motion_set_dance, ending_dance_frames }, { 266, ending_motion_set_dance, ending_dance_frames },
    { 267, ending_motion_set_dance, ending_dance_frames }, { 268, ending_motion_set_dance, ending_dance_frames },
    { 269, ending_motion_set_dance, ending_dance_frames }, { 270, ending_motion_set_dance, ending_dance_frames },
    { 271, ending_motion_set_dance, ending_dance_frames }, { 272, ending_motion_set_dance, ending_dance_frames },
    { 273, ending_motion_set_dance, ending_dance_frames }, { 274, ending_motion_set_dance, ending_dance_frames },
    { 275, ending_motion_set_dance, ending_dance_frames }, { 276, ending_motion_set_dance, ending_dance_frames },
    { 277, ending_motion_set_dance, ending_dance_frames }, { 278, ending_motion_set_dance, ending_dance_frames },
    { 279, ending_motion_set_dance, ending_dance_frames }, { 280, ending_motion_set_dance, ending_dance_frames },
    { 281, ending_motion_set_dance, ending_dance_frames },
    // The props' model trees (model_tree_table.h).
    { model_tree_motion_crate_burst, prop_tree_motion_set, model_tree_crate_burst_frames },
    { model_tree_motion_barrel, prop_tree_motion_set, model_tree_barrel_frames },
    { model_tree_motion_crate_halves, prop_tree_motion_set, model_tree_crate_halves_frames },
    { model_tree_motion_collapse, prop_tree_motion_set, model_tree_collapse_frames },
    { model_tree_motion_box_boards, prop_tree_motion_set, model_tree_box_boards_frames },
    { model_tree_motion_chest_open, prop_tree_motion_set, model_tree_chest_open_frames },
    { model_tree_motion_arm_raise, prop_tree_motion_set, model_tree_arm_raise_frames },
    { model_tree_motion_sign_swing, prop_tree_motion_set, model_tree_sign_swing_frames },
    { model_tree_motion_shutter, prop_tree_motion_set, model_tree_shutter_frames },
    { model_tree_motion_strongbox_open, prop_tree_motion_set, model_tree_strongbox_open_frames },
    { model_tree_motion_shed_fall, prop_tree_motion_set, model_tree_shed_fall_frames },
    { model_tree_motion_chest_blow, prop_tree_motion_set, model_tree_chest_blow_frames },
    { model_tree_motion_barrel_open, prop_tree_motion_set, model_tree_barrel_open_frames },
    { model_tree_motion_bricks_fall, prop_tree_motion_set, model_tree_barricade_frames },
    { model_tree_motion_boards_fall, prop_tree_motion_set, model_tree_barricade_frames },
    { model_tree_motion_cutout_burst, prop_tree_motion_set, model_tree_cutout_burst_frames },
    { model_tree_motion_frame_burst, prop_tree_motion_set, model_tree_frame_burst_frames },
    { model_tree_motion_torn_boards, prop_tree_motion_set, model_tree_torn_frames },
    { model_tree_motion_torn_splinters, prop_tree_motion_set, model_tree_torn_frames },
    { model_tree_motion_onlooker_wave, prop_tree_motion_set, model_tree_onlooker_frames },
    // The survivor (human_content.h): what the route scripts play.
    { survivor_motion_stand, survivor_motion_set, 60 },       // the first motion: breathing
    { survivor_motion_walk, survivor_motion_set, 48 },        // a stride, 8.4 along the facing
    { survivor_motion_run, survivor_motion_set, 32 },         // a stride, 12.8 along the facing
    { survivor_motion_wave, survivor_motion_set, 60 },        // two waves over the head
    { survivor_motion_cower, survivor_motion_set, 40 },       // crouched, trembling
    { survivor_motion_shot, survivor_motion_set, 90 },        // on the back by frame 40, then still
    { survivor_motion_struggle, survivor_motion_set, 60 },    // two twists against the grip
    { survivor_motion_look, survivor_motion_set, 90 },        // left, then right
    { survivor_motion_start, survivor_motion_set, 90 },       // the start by frame 12, then hunched, looking round
    { survivor_motion_fret, survivor_motion_set, 90 },        // two glances back while the hands wring
    // The window figure (human_content.h): the motion figure's sequences.
    { window_figure_wave, window_figure_motion_set, 40 },     // one wave over the head
    { window_figure_beckon, window_figure_motion_set, 30 },   // one call with the hand
    { window_figure_lean, window_figure_motion_set, 60 },     // a breath on the rail
    { window_figure_look, window_figure_motion_set, 90 },     // shading the eyes, left then right
    { window_figure_sit, window_figure_motion_set, 40 },      // down onto the sill
    { window_figure_point, window_figure_motion_set, 40 },    // two jabs at the street
    { window_figure_hop, window_figure_motion_set, 24 },      // one hop
    { window_figure_call_back, window_figure_motion_set, 50 },// round to call behind and back
    { window_figure_sob, window_figure_motion_set, 40 },      // shaking, the face in the hands
};
// A motion id names one motion of one set: a second row would leave its set without it.
inline constexpr bool motion_ids_unique() {
    for (const motion_def& a : motion_defs)
        for (const motion_def& b : motion_defs)
            if (&a < &b && a.motion == b.motion) return false;
    return true;
}
static_assert(motion_ids_unique(), "two motion rows share a motion id");

struct model_type_def {
    u16 type;
    s16 bones;                           // bones of each data frame of the type's motions
};
inline constexpr model_type_def model_type_defs[] = {
    { model_type_figure, 10 },
    { model_type_banner, 3 },
    { u16(zombie_kind0), s16(zombie_kind0_bones) },
    { u16(zombie_kind1), s16(zombie_kind0_bones) },   // kind 0's bones
    { u16(zombie_kind6), s16(zombie_kind0_bones) },
    { u16(zombie_kind19), s16(zombie_kind0_bones) },
    { u16(large_zombie_kind_brute), s16(large_zombie_bones) },
    { 23, s16(large_zombie_bones) },   // kind 23 plays its own motions on the brute's bones
    { u16(large_zombie_kind_crawler), s16(large_zombie_bones) },
    { 25, s16(large_zombie_bones) },   // kind 25 plays the crawler's motions
    { u16(title_kind), s16(title_kind_bones) },
    { u16(vs_presenter_kind), s16(vs_presenter_bones) },
    { u16(vs_presenter_mode7_kind), s16(vs_presenter_bones) },
    // The versus figures play the VS Boss host's motions on its tree.
    { u16(versus_figures[versus_host].kind), s16(versus_figure_bones) },
    { u16(versus_host_mode7_kind), s16(versus_figure_bones) },
    { u16(versus_figures[versus_pip_kind].kind), s16(versus_figure_bones) },
    { u16(versus_figures[versus_bruno_kind].kind), s16(versus_figure_bones) },
    { u16(versus_figures[versus_dex_kind].kind), s16(versus_figure_bones) },
    { u16(versus_figures[versus_viola_kind].kind), s16(versus_figure_bones) },
    { u16(item_figures[item_figure_zombie].kind), s16(versus_figure_bones) },     // item_figure_content.h
    { u16(item_figures[item_figure_survivor].kind), s16(versus_figure_bones) },
    { u16(survivor_model_type), s16(human_bones) },
    { u16(window_figure_model_type), s16(human_bones) },
    { u16(face_people[0].model_type), s16(face_people_bones) }, { u16(face_people[1].model_type), s16(face_people_bones) },
    { u16(bystanders[0].model_type), s16(face_people_bones) }, { u16(bystanders[1].model_type), s16(face_people_bones) },
    { u16(enemy_a_model_type), s16(enemy_a_bones) },
    { u16(orb_boss_kind), s16(orb_boss_bones) },
    { u16(orb_boss_flyer_type), s16(orb_boss_flyer_bones) }, { u16(orb_boss_rider_type), s16(orb_boss_rider_bones) },
    { u16(orb_boss_leaper_type), s16(enemy_a_bones) }, { u16(orb_boss_big_type), s16(boss45_long_bones) },
    { u16(orb_boss_crawler_type), s16(orb_boss_crawler_bones) },   // the orb boss's minions
    { 72, s16(boss45_long_bones) },    // boss type 0x45's long body
    { 73, s16(boss45_short_bones) },   // and its short one
    { u16(boss19_model_type), s16(enemy_a_bones) },   // the giant walker wears enemy A's body
    { u16(enemy_b_model_type), s16(enemy_a_bones) },  // and so does special enemy B
    { u16(giant_model_type), s16(enemy_a_bones) },    // the giant too
    { u16(mounted_boss_mount_type), s16(mount_bones) }, { u16(mounted_boss_rider_model_type), s16(human_bones) },   // the mounted boss
    { u16(critter_model_type), s16(critter_bones) },   // the pouncing critter
    { u16(pack_bone_tree), s16(pack_bones) },          // the pack creatures (pack_content.h)
    { u16(flyer_model_type), s16(flyer_bones) }, { u16(flyer_companion_model_type), s16(flyer_companion_bones) },   // flyer_content.h
};

// The motion sets queued at a stage start (motion_queue_mode_sets): each list is selected by
// what it is keyed on and its key, and its sets end with motion_set_list_end.
enum : u8 {
    motion_list_by_stage = 0,            // g_stage: game mode 4 and every mode and scene not listed below
    motion_list_by_area = 1,             // g_area in scene 6, game modes 2 and 3
    motion_list_by_area_b = 2,           // g_area in scene 6, game mode 8
    motion_list_by_area_c = 3,           // g_area in scene 6, game mode 9
    motion_list_fixed_by_area = 4,       // g_area in scene 6, game mode 10
    motion_list_by_course = 5,           // scene 6, game mode 3, area 3: the player's course byte
};
// Game mode 3's area 3 is the letter drill; its list follows the player's course byte: that
// drill's level (0..4, a stored 5 read as 4) in the working settings (g_drill_levels, copied
// from the system data's first option block by game_apply_settings).
inline constexpr u16 motion_course_area = 3;
inline constexpr u32 motion_course_drill = 12;
inline constexpr u16 motion_set_list_end = 0xFFFF;
struct motion_set_list {
    u8 keyed_on;
    u16 key;
    const u16* sets;
};
inline constexpr u16 motion_sets_story_stage[] = { motion_set_figure, motion_set_list_end };
inline constexpr u16 motion_sets_title_stage[] = { motion_set_title, motion_set_list_end };
inline constexpr motion_set_list motion_set_lists[] = {
    { motion_list_by_stage, 0, motion_sets_story_stage },   // the first story stage's corridor
    { motion_list_by_stage, 12, motion_sets_title_stage },  // the title stage
};
