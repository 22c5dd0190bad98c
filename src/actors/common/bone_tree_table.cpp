// The bone tree of every actor kind the game draws: the table the model code walks (by kind,
// which is also the model type), filled once at start-up from the kinds' own content headers.
#include "actor_services.h"
#include "boss19_content.h"
#include "figure_content.h"
#include "model_bank_tables.h"
#include "giant_content.h"
#include "mounted_boss_content.h"
#include "critter_content.h"
#include "enemy_a_content.h"
#include "enemy_b_content.h"
#include "boss45_content.h"
#include "pack_content.h"
#include "flyer_content.h"
#include "title_content.h"
#include "human_content.h"
#include "face_people_content.h"
#include "bystander_content.h"
#include "item_figure_content.h"
#include "versus_figure_content.h"
#include "vs_presenter_content.h"
#include "large_zombie_content.h"
#include "zombie_content.h"
#include "zombie_thrower_content.h"
#include "zombie_burst_content.h"
#include "route_character.h"
#include "orb_boss_content.h"

// Bone trees: the common zombie (kind 0 and the throwers, kinds 1 and 19), the large zombie's
// brute (22, 23) and wall crawler (24, 25), the title's kind 7, the VS Boss host (kind 58), the
// project's animated figure and its banner prop, the survivor and the window figure, special
// enemy A, the versus modes' host (kind 57, and 86 that it becomes in game mode 7) and typists.
const bone_tree_node* g_bone_tree_table[bone_tree_kind_count] = {};
namespace {
struct project_trees {
    project_trees() {
        g_bone_tree_table[zombie_kind0] = &zombie_tree::root;
        g_bone_tree_table[zombie_kind6] = &zombie_tree::root;              // the stooped zombie wears kind 0's body
        g_bone_tree_table[zombie_kind1] = &zombie_kind1_tree.nodes[0];
        g_bone_tree_table[zombie_kind19] = &zombie_kind19_tree.nodes[0];
        g_bone_tree_table[zombie_kind10] = &zombie_kind10_tree.nodes[0];   // the bloated zombie
        g_bone_tree_table[large_zombie_kind_brute] = &large_zombie_brute_tree.nodes[0];
        g_bone_tree_table[23] = &large_zombie_brute_tree.nodes[0];   // kind 23 wears the brute's body
        g_bone_tree_table[large_zombie_kind_crawler] = &large_zombie_crawler_tree.nodes[0];
        g_bone_tree_table[25] = &large_zombie_crawler_tree.nodes[0];   // kind 25 wears the crawler's body
        g_bone_tree_table[title_kind] = &title_tree::root;
        g_bone_tree_table[vs_presenter_kind] = &vs_presenter_tree::root;
        g_bone_tree_table[vs_presenter_mode7_kind] = &vs_presenter_tree::root;
        g_bone_tree_table[model_type_figure] = &figure_tree::root;
        g_bone_tree_table[model_type_banner] = &figure_tree::banner_root;
        g_bone_tree_table[survivor_model_type] = &survivor_tree::root;
        g_bone_tree_table[window_figure_model_type] = &window_figure_tree::root;
        g_bone_tree_table[face_people[0].model_type] = &face_person61_tree::root;   // the people who change faces
        g_bone_tree_table[face_people[1].model_type] = &face_person62_tree::root;
        g_bone_tree_table[bystanders[0].model_type] = &bystander66_tree::root;     // and the bystanders who fret
        g_bone_tree_table[bystanders[1].model_type] = &bystander67_tree::root;
        g_bone_tree_table[enemy_a_model_type] = &enemy_a_tree::root;
        g_bone_tree_table[orb_boss_kind] = &orb_boss_tree::root;
        for (const orb_boss_minion_body& m : orb_boss_minion_bodies) g_bone_tree_table[m.type] = m.tree;
        g_bone_tree_table[72] = &boss45_long_tree.nodes[0];    // boss type 0x45's long body
        g_bone_tree_table[73] = &boss45_short_tree.nodes[0];   // and its short one
        g_bone_tree_table[boss19_model_type] = &enemy_a_tree::root;   // the giant walker wears enemy A's body
        g_bone_tree_table[enemy_b_model_type] = &enemy_a_tree::root;  // and so does special enemy B
        g_bone_tree_table[giant_model_type] = &enemy_a_tree::root;    // and the giant
        g_bone_tree_table[mounted_boss_mount_type] = &mount_tree.nodes[0];        // the mounted boss
        g_bone_tree_table[mounted_boss_rider_model_type] = &mounted_rider_tree::root; // and its rider
        g_bone_tree_table[critter_model_type] = &critter_tree.nodes[0];             // the pouncing critter
        g_bone_tree_table[pack_bone_tree] = &pack_tree.nodes[0];      // the pack creatures
        g_bone_tree_table[flyer_model_type] = flyer_tree;              // the flying creatures
        g_bone_tree_table[flyer_companion_model_type] = flyer_companion_tree;
        for (u32 f = 0; f < versus_figure_count; ++f)
            g_bone_tree_table[versus_figures[f].kind] = &versus_figure_trees[f].nodes[0];
        g_bone_tree_table[versus_host_mode7_kind] = &versus_figure_trees[versus_host].nodes[0];
        for (u32 f = 0; f < item_figure_count; ++f)   // characters 57 and 58 under items 14 and 15
            g_bone_tree_table[item_figures[f].kind] = &item_figure_trees[f].nodes[0];
    }
} const g_project_trees;
} // namespace
