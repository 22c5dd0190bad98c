// Every camera path of the data pack, file by file: the one list that the pack's "CAM.HAB" and
// the frame mark table (frame_mark_table.h) are both made from. A path added to the pack is
// added here.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "attract_paths.h"
#include "camera_path_writer.h"
#include "corridor_content.h"
#include "ending_pack.h"
#include "stage_scripts/stage_01_boss_paths.h"
#include "stage_scripts/stage_01_path_entry_paths.h"
#include "stage_scripts/stage_01_pond_paths.h"
#include "stage_scripts/stage_01_marsh_paths.h"
#include "stage_scripts/stage_01_rider_paths.h"
#include "stage_scripts/stage_02_chain_paths.h"
#include "stage_scripts/stage_03_orb_boss_paths.h"
#include "stage_scripts/stage_04_boss19_paths.h"
#include "stage_scripts/stage_04_boss19_route_b_paths.h"
#include "stage_scripts/stage_04_ride_paths.h"
#include "stage_scripts/stage_05_enemy_b_paths.h"
#include "stage_scripts/stage_05_burning_street_paths.h"
#include "stage_scripts/stage_05_depot_paths.h"
#include "stage_scripts/stage_06_mounted_boss_paths.h"
#include "stage_scripts/stage_06_second_mount_paths.h"
#include "stage_scripts/stage_06_sky_paths.h"
#include "stage_scripts/stage_10_word_giant_paths.h"
#include "stage_scripts/stage_12_timeline_paths.h"
#include "stage_scripts/stage_16_paths.h"
#include "title_pack.h"
#include "tunnel_content.h"

namespace wqcontent {

// The paths of file `file` (1..23), in the order of their global ids: the corridor's flight in
// its own file, the title's flight as path 18, the attract scenes' flights first in their files,
// the ending's as paths 261 and 266, still paths elsewhere.
WQ_CONTENT std::vector<PathInput> cameraPathInputs(std::uint32_t file) {
    if (file == 0 || file >= path_file_count) return {};
    std::vector<PathInput> paths(path_paths_per_file[file], file == kCorridorPathFile ? corridorFlightPath() : corridorStillPath());
    if (path_file_of(kTitlePathId) == file) paths[kTitlePathId - path_first_id(file)] = titleFlightPath();
    if (file == kAttractPathFile) paths[0] = attractFlightPath();
    if (file == kAttract2PathFile) paths[0] = attract2FlightPath();
    if (path_file_of(ending_path_opening) == file) paths[ending_path_opening - path_first_id(file)] = endingOpeningPath();
    if (path_file_of(ending_path_pull_away) == file) paths[ending_path_pull_away - path_first_id(file)] = endingPullAwayPath();
    stage01RiderPaths(file, paths);
    stage01BossPaths(file, paths);
    stage01PathEntryPaths(file, paths);
    stage01pond::stage01PondPaths(file, paths);
    if (path_file_of(kTunnelWalkPath) == file) paths[kTunnelWalkPath - path_first_id(file)] = tunnelWalkPath();
    stage01MarshPaths(file, paths);
    stage03OrbBossPaths(file, paths);
    stage04Boss19Paths(file, paths);
    stage04ride::stage04RidePaths(file, paths);
    stage05sets::stage05SetPiecePaths(file, paths);
    stage06mount::stage06MountedBossPaths(file, paths);
    stage02ChainPaths(file, paths);
    stage12TimelinePaths(file, paths);
    stage16Paths(file, paths);
    // Last: these check that their slots are still free.
    stage04Boss19RouteBPaths(file, paths);
    stage05b::stage05EnemyBPaths(file, paths);
    stage05depot::stage05DepotPaths(file, paths);
    stage06sky::stage06SkyPaths(file, paths);
    stage06second::stage06SecondMountPaths(file, paths);
    stage10::stage10WordGiantPaths(file, paths);
    return paths;
}

WQ_CONTENT std::vector<std::uint8_t> cameraPathFile(std::uint32_t file) { return write_camera_path_file(cameraPathInputs(file)); }

}  // namespace wqcontent
