// The chain's routes (boss type 0x45, role 5): body paths 388..404 in path file 18 give the
// root's points row by row, camera paths 153..174 in path file 8 the eye that rides beside it
// (stage 2 queues both files). The chain samples its body rows one after another into one point
// list, so each route is one curve cut into rows: a lead-in run to a closed loop that the list
// wraps back onto. Camera row r at frame f stands beside the point the root reaches at that
// frame, outside the loop and a little behind, looking at it.
#pragma once
#include "../content_linkage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../camera_path_writer.h"

namespace wqcontent {

struct ChainRouteRow {
    std::uint32_t body, camera;
    int first, last;
};

struct ChainRoute {
    const ChainRouteRow* rows;
    std::uint32_t rowCount;
    int wrapPoint;                 // where the point list starts again after its last point
    float centreX, centreZ, radius, lead, ground, eyeHeight;
};

// Rows as the chain's route tables read them (boss45_chain.cpp).
constexpr ChainRouteRow kChainForm0Rows[] = {
    { 388, 153, -245, 0 }, { 389, 154, 0, 180 },    { 390, 155, 40, 500 },    { 391, 156, 330, 619 },
    { 392, 157, 530, 870 }, { 393, 158, 750, 1000 }, { 394, 159, 859, 1150 }, { 395, 160, 1050, 1300 },
};
constexpr ChainRouteRow kChainForm1Rows[] = {
    { 396, 166, 0, 180 },   { 397, 167, 180, 460 }, { 398, 168, 200, 480 }, { 399, 169, 320, 619 },
    { 400, 170, 410, 739 }, { 401, 171, 600, 880 }, { 402, 172, 679, 1000 }, { 403, 173, 829, 1100 },
    { 404, 174, 900, 1000 },
};
// Form 0 circles the spot where it sinks when beaten (-849.7, -4252); form 1 the ground its
// bump raises and its burst markers mark.
constexpr ChainRoute kChainForm0 = { kChainForm0Rows, 8, 286, -849.7f, -4252.0f, 110.0f, 160.0f, -15.0f, 26.0f };
constexpr ChainRoute kChainForm1 = { kChainForm1Rows, 9, 221, -1720.0f, -3960.0f, 130.0f, 160.0f, -12.5f, 24.0f };
constexpr float kChainCameraOut = 70.0f;    // the eye's distance outside the loop
constexpr int kChainCameraBehind = 20;      // points the eye trails the root by

WQ_CONTENT int chainRoutePoints(const ChainRoute& r) {
    int n = 0;
    for (std::uint32_t i = 0; i < r.rowCount; ++i) n += r.rows[i].last - r.rows[i].first + 1;
    return n;
}

// The route's point s (0 .. points - 1) at distance `out` from the loop (0 on it): the lead-in
// runs straight at the loop's first point from `lead` away, then the loop goes round once
// between the wrap point and the last point.
WQ_CONTENT void chainRoutePoint(const ChainRoute& r, double s, float out, float xz[2]) {
    const double loopPoints = double(chainRoutePoints(r) - r.wrapPoint);
    const double a = s < r.wrapPoint ? 0.0 : 6.283185307 * (s - r.wrapPoint) / loopPoints;
    const double rad = r.radius + out;
    xz[0] = float(r.centreX + rad * std::cos(a));
    xz[1] = float(r.centreZ - rad * std::sin(a));
    if (s < r.wrapPoint) {
        const double k = (r.wrapPoint - s) / r.wrapPoint;   // 1 at the start, 0 at the loop
        xz[1] += float(k * r.lead);
    }
}

// A channel from g(frame) with a key every 10 frames of [first, last] and at both ends.
template <typename G>
inline PathChannelKeys chainSampled(int first, int last, G g) {
    PathChannelKeys keys;
    for (int f = first;; f += 10) {
        if (f > last) f = last;
        const float slope = (g(f + 1.0) - g(f - 1.0)) * 0.5f;
        keys.push_back({ float(f), g(double(f)), slope, slope });
        if (f == last) break;
    }
    return keys;
}

WQ_CONTENT void chainRoutePaths(const ChainRoute& r, std::uint32_t file, std::vector<PathInput>& paths) {
    int offset = 0;
    for (std::uint32_t i = 0; i < r.rowCount; ++i) {
        const ChainRouteRow& row = r.rows[i];
        const int base = offset - row.first;   // point index = frame + base
        auto at = [&](double f, float out, int k) {
            float xz[2];
            chainRoutePoint(r, f + base, out, xz);
            return xz[k];
        };
        PathInput body;
        body.channel[0] = chainSampled(row.first, row.last, [&](double f) { return at(f, 0.0f, 0); });
        body.channel[1] = path_constant(r.ground, float(std::max(row.last, 1)));
        body.channel[2] = chainSampled(row.first, row.last, [&](double f) { return at(f, 0.0f, 1); });
        path_put_in_file(file, paths, row.body, body);
        PathInput eye;
        eye.channel[0] = chainSampled(row.first, row.last, [&](double f) { return at(f - kChainCameraBehind, kChainCameraOut, 0); });
        eye.channel[1] = path_constant(r.ground + r.eyeHeight, float(std::max(row.last, 1)));
        eye.channel[2] = chainSampled(row.first, row.last, [&](double f) { return at(f - kChainCameraBehind, kChainCameraOut, 1); });
        eye.channel[3] = chainSampled(row.first, row.last, [&](double f) { return at(f, 0.0f, 0); });
        eye.channel[4] = path_constant(r.ground, float(std::max(row.last, 1)));
        eye.channel[5] = chainSampled(row.first, row.last, [&](double f) { return at(f, 0.0f, 1); });
        eye.channel[6] = path_constant(0.0f, float(std::max(row.last, 1)));
        path_put_in_file(file, paths, row.camera, eye);
        offset += row.last - row.first + 1;
    }
}

WQ_CONTENT void stage02ChainPaths(std::uint32_t file, std::vector<PathInput>& paths) {
    chainRoutePaths(kChainForm0, file, paths);
    chainRoutePaths(kChainForm1, file, paths);
}

}  // namespace wqcontent
