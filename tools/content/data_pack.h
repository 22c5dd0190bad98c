// The game's data pack: what each of the nine archives holds, built from source by the
// project's own writers, with the names and formats the game reads. make_data_pack writes it
// beside the program; tests load it through the game's own loaders.
//
// The event archive holds the common table with the after-stage script and every stage's
// script (stage_scripts/stage_scripts.h); a stage not written yet has an area list that ends at once.
// Collision, camera paths, models, motions, pictures and layouts follow below.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "archive_loader.h"
#include "banner_model_pack.h"
#include "camera_path_content.h"
#include "corridor_content.h"
#include "data_item_names.h"
#include "event_tables.h"
#include "cutscene_card_pack.h"
#include "effect_model_pack.h"
#include "item_box_model_pack.h"
#include "crate_model_pack.h"
#include "glass_model_pack.h"
#include "ending_pack.h"
#include "figure_pack.h"
#include "human_pack.h"
#include "face_people_pack.h"
#include "boss45_pack.h"
#include "boss45_effect_pack.h"
#include "pack_creature_pack.h"
#include "boss19_pack.h"
#include "enemy_b_pack.h"
#include "giant_pack.h"
#include "mounted_boss_pack.h"
#include "critter_pack.h"
#include "enemy_a_pack.h"
#include "orb_boss_pack.h"
#include "fall_swing_model_pack.h"
#include "lantern_model_pack.h"
#include "path_rig_model_pack.h"
#include "keyboard_model_pack.h"
#include "water_area_model_pack.h"
#include "diver_model_pack.h"
#include "zombie_burst_pack.h"
#include "leaper_model_pack.h"
#include "flyer_motion_pack.h"
#include "route_prop_model_pack.h"
#include "scenery_prop_model_pack.h"
#include "layout_content.h"
#include "quiz_table_writer.h"
#include "menu_mode_model_pack.h"
#include "model_pack.h"
#include "panel_model_pack.h"
#include "rank_chart_pack.h"
#include "book_page_pack.h"
#include "picture_pack.h"
#include "player_figure_pack.h"
#include "item_figure_pack.h"
#include "prop_tree_pack.h"
#include "scenery_pack.h"
#include "event_files.h"
#include "timeline_room_pack.h"
#include "title_pack.h"
#include "tunnel_content.h"
#include "chain_field_collision.h"
#include "versus_figure_pack.h"
#include "vs_boss_model_pack.h"
#include "zombie_pack.h"
#include "thrower_pack.h"
#include "large_zombie_pack.h"
#include "rider_vehicle_pack.h"
#include "event_archive.h"

namespace wqcontent {

struct PackArchive {
    std::string name;                          // the file name, as the game opens it
    std::vector<wqfix::HabItemInput> items;
};

WQ_CONTENT std::vector<std::uint8_t> littleEndianWords(const std::vector<std::uint32_t>& words) {
    std::vector<std::uint8_t> bytes(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) wqfix::putLe32(bytes, i * 4, words[i]);
    return bytes;
}

// A collision mesh of no groups.
WQ_CONTENT std::vector<std::uint8_t> emptyCollisionMesh() { return littleEndianWords({ 0 }); }

// `font`: the bytes of "font.bin" the pictures' Japanese captions are drawn from, or null.
WQ_CONTENT std::vector<PackArchive> dataPack(PictureFont font = nullptr) {
    std::vector<PackArchive> pack(archive_count);
    for (std::uint32_t i = 0; i < archive_count; ++i) pack[i].name = hab_archive_name(i);

    pack[archive_evt].items = eventArchiveItems();

    // Index 7 names the second story stage's file again: each file is stored once.
    for (std::uint32_t index = 0; index < collision_file_count; ++index) {
        bool stored = false;
        for (const auto& item : pack[archive_coli].items) stored = stored || item.name == collision_file_names[index];
        if (!stored)
            pack[archive_coli].items.push_back({ collision_file_names[index],
                index == kStage04CollisionIndex ? stage04CollisionFile()
                : index == kStage02CollisionIndex ? stage02CollisionFile()
                : collisionIndexIsCorridor(index) ? corridorCollisionFile()
                                                  : emptyCollisionMesh() });
    }

    // Camera paths (camera_path_content.h): the corridor's and the title's flights, still paths elsewhere.
    for (std::uint32_t file = 1; file < camera_path_name_count; ++file)
        pack[archive_cam].items.push_back({ camera_path_names[file], cameraPathFile(file) });

    // The project's own models (model_content.h): their pack and their texture file.
    pack[archive_pol].items.push_back(contentModelPackItem());
    pack[archive_tex].items.push_back(contentTextureItem());
    // The animated figure and the banner prop (figure_content.h): limb models and motions.
    pack[archive_pol].items.push_back(figurePackItem());
    pack[archive_mot].items.push_back(figureMotionSetItem());
    pack[archive_mot].items.push_back(bannerMotionSetItem());
    // The common zombie's kind 0 (zombie_content.h): part models, damaged copies and motions.
    pack[archive_pol].items.push_back(zombiePackItem());
    pack[archive_mot].items.push_back(zombieMotionSetItem());
    // The survivor and the window figure (human_content.h): their models, faces and motions.
    pack[archive_pol].items.push_back(survivorPackItem());
    pack[archive_mot].items.push_back(survivorMotionSetItem());
    pack[archive_pol].items.push_back(windowFigurePackItem());
    pack[archive_mot].items.push_back(windowFigureMotionSetItem());
    pack[archive_pol].items.push_back(facePeoplePackItem());   // face_people_content.h
    pack[archive_pol].items.push_back(bystanderPackItem());    // bystander_content.h
    // The thrower (kind 1) with the thrown objects, and the rider's vehicle.
    pack[archive_pol].items.push_back(throwerPackItem());
    // The large zombie's brute and wall crawler (large_zombie_content.h): models and motions.
    pack[archive_pol].items.push_back(largeZombiePackItem());
    pack[archive_mot].items.push_back(largeZombieMotionSetItem());
    pack[archive_pol].items.push_back(riderVehiclePackItem());
    // Special enemy A (enemy_a_content.h): its parts, heart and shutter, its defeats' group, its motions.
    pack[archive_pol].items.push_back(enemyAPackItem());
    pack[archive_pol].items.push_back(enemyADefeatPackItem());
    pack[archive_mot].items.push_back(enemyAMotionSetItem());
    // The orb boss and the hoppers (orb_boss_content.h, hopper_content.h).
    pack[archive_pol].items.push_back(orbBossPackItem());
    pack[archive_mot].items.push_back(orbBossMotionSetItem());
    pack[archive_pol].items.push_back(hopperPackItem());
    // Boss type 0x45 (boss45_content.h): its two bodies' parts and its motions.
    pack[archive_pol].items.push_back(boss45PackItem());
    pack[archive_mot].items.push_back(boss45MotionSetItem());
    pack[archive_pol].items.push_back(boss45EffectPackItem());   // and its own effect frames
    pack[archive_pol].items.push_back(packCreaturePackItem());   // the pack creatures (pack_content.h)
    pack[archive_mot].items.push_back(packCreatureMotionSetItem());
    // The giant walker (boss19_content.h): its own models and its motions.
    pack[archive_pol].items.push_back(boss19PackItem());
    pack[archive_mot].items.push_back(boss19MotionSetItem());
    // Special enemy B (enemy_b_content.h): its projectile's frames and its motions.
    pack[archive_pol].items.push_back(enemyBPackItem());
    pack[archive_mot].items.push_back(enemyBMotionSetItem());
    pack[archive_mot].items.push_back(giantMotionSetItem());   // the giant (giant_content.h)
    pack[archive_pol].items.push_back(mountedBossPackItem());   // the mounted boss (mounted_boss_content.h)
    pack[archive_mot].items.push_back(mountedBossMotionSetItem());
    pack[archive_pol].items.push_back(critterPackItem());   // the pouncing critter (critter_content.h)
    pack[archive_mot].items.push_back(critterMotionSetItem());
    // The cut-scene controller's cards (cutscene_card_content.h).
    pack[archive_pol].items.push_back(cutsceneCardPackItem());
    // The item banners' models (banner_model_content.h).
    pack[archive_pol].items.push_back(bannerModelPackItem());
    // The word panels' and the stage HUD's models (panel_model_content.h).
    pack[archive_pol].items.push_back(panelModelPackItem());
    // The result panels' chart models (rank_chart_content.h).
    pack[archive_pol].items.push_back(rankChartPackItem());
    pack[archive_pol].items.push_back(bookPackItem());
    // The hit effects' models (effect_model_content.h).
    pack[archive_pol].items.push_back(effectModelPackItem());
    // The item boxes and the drop gem (item_box_content.h).
    pack[archive_pol].items.push_back(itemBoxModelPackItem());
    // Stage 0's scenery pieces (scenery_tables.h).
    pack[archive_pol].items.push_back(sceneryStage0PackItem());
    // The mode select's drum plates and their faces (menu_mode_model_content.h).
    pack[archive_pol].items.push_back(modePlatePackItem());
    pack[archive_tex].items.push_back(modePlateTextureItem(font));
    // The title stage (title_content.h): its zombie's parts, its set and figure, kind 7's motions.
    pack[archive_pol].items.push_back(titleZombiePackItem());
    pack[archive_pol].items.push_back(titleSetPackItem());
    pack[archive_pol].items.push_back(timelineRoomPackItem());
    pack[archive_pol].items.push_back(timelineFlashPackItem());
    pack[archive_mot].items.push_back(titleMotionSetItem());
    // The VS Boss menu's host and level marker (vs_presenter_content.h).
    pack[archive_pol].items.push_back(vsHostPackItem());
    pack[archive_pol].items.push_back(vsMarkerPackItem());
    pack[archive_pol].items.push_back(vsResultPackItem());
    pack[archive_mot].items.push_back(vsHostMotionSetItem());
    // The versus modes' host and typists (versus_figure_content.h); they play the host's motions.
    for (wqfix::HabItemInput& item : versusFigurePackItems()) pack[archive_pol].items.push_back(std::move(item));
    for (wqfix::HabItemInput& item : itemFigurePackItems()) pack[archive_pol].items.push_back(std::move(item));   // items 14, 15
    // The players' avatars wear those figures (player_figure_content.h): their motions, and the
    // torch of stage 0's opening.
    pack[archive_mot].items.push_back(playerMotionSetItem());
    pack[archive_pol].items.push_back(playerPropsPackItem());
    // The ending (ending_content.h): its lamps, set and end board, kind 7's rise and dance.
    pack[archive_pol].items.push_back(endingLampPackItem());
    pack[archive_pol].items.push_back(endingSetPackItem());
    pack[archive_mot].items.push_back(endingRiseSetItem());
    pack[archive_mot].items.push_back(endingDanceSetItem());
    // The lantern, its remains and the shards of broken props (lantern_content.h).
    pack[archive_pol].items.push_back(lanternPackItem());
    // The set pieces: cars, fire, the elevator, the towers, the explosion (path_rig_content.h).
    pack[archive_pol].items.push_back(setPiecePackItem());
    pack[archive_pol].items.push_back(keyboardPackItem(font));   // the tutorial's 3D keyboard
    // The water area's plank, water sheet and critter (water_area_content.h).
    pack[archive_pol].items.push_back(waterAreaPackItem());
    pack[archive_pol].items.push_back(diverPackItem());   // the diving flyers (diver_model_content.h)
    pack[archive_pol].items.push_back(zombieBurstPackItem());   // the bloated zombie and its creature (zombie_burst_content.h)
    pack[archive_pol].items.push_back(leaperPackItem());   // the leaping creature (leaper_model_content.h)
    pack[archive_mot].items.push_back(flyerMotionSetItem());   // the flying creatures (flyer_content.h)
    // The swinging word props' frames and sign (route_prop_content.h).
    pack[archive_pol].items.push_back(routePropPackItem());
    // The falling and swinging props (fall_swing_model_content.h).
    pack[archive_pol].items.push_back(fallSwingModelPackItem());
    // The scenery and standing props' signs, pillars, wheels, yard pieces and flags (scenery_prop_content.h).
    pack[archive_pol].items.push_back(sceneryPropPackItem());
    // The props' model trees, debris pieces and flipbooks (model_tree_table.h).
    pack[archive_pol].items.push_back(propTreePackItem());
    pack[archive_mot].items.push_back(propTreeMotionSetItem());
    // The floating crate, its lids and the box pair's puff (crate_content.h); the glass panes
    // (glass_content.h).
    pack[archive_pol].items.push_back(cratePackItem());
    pack[archive_pol].items.push_back(glassPackItem());
    // The picture groups (picture_content.h): logo, panels, digits, HUD pieces.
    for (const wqfix::HabItemInput& item : pictureGroupItems(font)) pack[archive_tex].items.push_back(item);
    // The framework's layouts and the page-code table (layout_content.h).
    pack[archive_sys].items.push_back({ layout_file_name, layoutFile() });
    pack[archive_sys].items.push_back(quizTablePackItem());   // the quiz games' tables (quiz_content.h)
    return pack;
}

WQ_CONTENT std::vector<std::uint8_t> archiveBytes(const PackArchive& archive) { return wqfix::writeHab(archive.items); }

}  // namespace wqcontent
