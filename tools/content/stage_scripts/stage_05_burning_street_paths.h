// The paths the set pieces of stage 5's burning street follow (stage_05_burning_street.h). The
// camera stays on still paths of the corridor's mouth (eye at z = 0, height 50, looking down the
// street) while each piece reads its own path at the camera's frame: the second car crosses the
// street on 412 while the camera holds path 223, the carrier rolls up the street on 376 under
// camera path 140, the model on two paths rides 405 under camera path 192. The tower piece comes
// down onto the rooftop along 421 while the camera plays path 242 (the orb boss's rooftop view)
// from frame 1300: it rests at 421's frame 1310 and lands at 1576. The car that burns out
// (type 0x27) drives up the street on 363 under camera path 140 and bursts into flames at
// the camera's frame 190, where its path ends.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"
#include "stage_04_ride_paths.h"

namespace wqcontent::stage05sets {

constexpr std::uint32_t kCarCameraPath = 223, kCarPath = 412;
constexpr std::uint32_t kCarrierCameraPath = 140, kCarrierPath = 376;
constexpr std::uint32_t kPathModelCameraPath = 192, kPathModelPath = 405;
constexpr std::uint32_t kTowerCameraPath = 242, kTowerPath = 421;
constexpr std::uint32_t kOnlookerCameraPath = 251;      // ours, in file 11 beside 242
constexpr float kOnlookerFrames = 60.0f;
// The onlookers' roof (prop kind 62 stands them at fixed places round x 108, z -9586): the eye
// stands above its near edge and looks across it at the two rows.
constexpr float kOnlookerEye[3] = { 108.0f, 2536.0f, -9470.0f }, kOnlookerLook[3] = { 108.0f, 2516.0f, -9590.0f };

constexpr std::uint32_t kBurningCarPath = 363;    // type 0x27's variant 0 (stage_dressing.h)
constexpr float kBurningCarX = 26.0f;           // up the right of the street, beside the cart
constexpr float kBurningCarFrom = -460.0f, kBurningCarTo = -175.0f;
constexpr float kBurningCarFrames = 190.0f;     // it bursts into flames there

constexpr float kCarFrames = 180.0f;
constexpr float kCarZ = -110.0f;                // the car crosses the street this far ahead of the eye
constexpr float kCarrierFrames = 200.0f;
constexpr float kPathModelFrames = 160.0f;
constexpr float kTowerFrom = 1530.0f;           // the camera's first frame of path 242: the tower's last stretch down
constexpr float kTowerX = 860.0f, kTowerZ = -9800.0f;
constexpr float kTowerTop = 2900.0f;

WQ_CONTENT void stage05SetPiecePaths(std::uint32_t file, std::vector<PathInput>& paths) {
    using stage04ride::ridePiece;
    using stage04ride::rideLine;
    // The car drives across from the left wall to the right, facing +x.
    PathInput car = ridePiece(0.0f, path_constant(0.0f, kCarFrames), path_constant(kCarZ, kCarFrames), kCarFrames, 16384.0f);
    car.channel[0] = rideLine({ { 0.0f, -70.0f }, { kCarFrames, 70.0f } });
    path_put_in_file(file, paths, kCarPath, car);
    // The cart rolls up the left of the street toward the eye and stops short of it.
    path_put_in_file(file, paths, kCarrierPath,
                     ridePiece(-18.0f, path_constant(0.0f, kCarrierFrames),
                               rideLine({ { 0.0f, -220.0f }, { kCarrierFrames, -90.0f } }), kCarrierFrames, 0.0f));
    // The model rises out of the street on the right.
    path_put_in_file(file, paths, kPathModelPath,
                     ridePiece(24.0f, rideLine({ { 0.0f, -20.0f }, { kPathModelFrames, 12.0f } }),
                               path_constant(-130.0f, kPathModelFrames), kPathModelFrames, 0.0f));
    // The car comes up the street toward the eye (facing +z) and stops where it burns.
    path_put_in_file(file, paths, kBurningCarPath,
                     ridePiece(kBurningCarX, path_constant(0.0f, kBurningCarFrames),
                               rideLine({ { 0.0f, kBurningCarFrom }, { kBurningCarFrames, kBurningCarTo } }), kBurningCarFrames, 0.0f));
    // The still view of the onlookers on their roof.
    PathInput onlookers;
    for (int c = 0; c < 3; ++c) {
        onlookers.channel[c] = path_constant(kOnlookerEye[c], kOnlookerFrames);
        onlookers.channel[3 + c] = path_constant(kOnlookerLook[c], kOnlookerFrames);
    }
    onlookers.channel[6] = path_constant(0.0f, kOnlookerFrames);
    path_put_in_file(file, paths, kOnlookerCameraPath, onlookers);
    // The tower piece: held high until 1310, then down to the roof by 1576.
    path_put_in_file(file, paths, kTowerPath,
                     ridePiece(kTowerX, rideLine({ { 0.0f, kTowerTop }, { float(tower_rest_frame), kTowerTop },
                                                   { float(tower_final_frame), tower_final_height } }),
                               path_constant(kTowerZ, float(tower_final_frame)), float(tower_final_frame), 0.0f));
}

}  // namespace wqcontent::stage05sets
