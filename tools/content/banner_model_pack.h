// The item banners' models (src/typing/banner_model_content.h): small shapes built of boxes,
// each in its own colour, in one model pack for "POL.HAB". Used by the data-pack generator and
// the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "banner_model_content.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

// Model k's colour: hues a twenty-first of the circle apart, so no two kinds look alike.
struct BannerColour {
    float r, g, b;
};
WQ_CONTENT BannerColour bannerModelColour(std::uint32_t k) {
    const float h = float(k) / float(banner_model_count) * 6.0f;
    const float v = 0.95f, s = 0.8f;
    const float c = v * s, x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f)), m = v - c;
    const int sector = int(h) % 6;
    const float rgb[6][3] = { { c, x, 0 }, { x, c, 0 }, { 0, c, x }, { 0, x, c }, { x, 0, c }, { c, 0, x } };
    return { rgb[sector][0] + m, rgb[sector][1] + m, rgb[sector][2] + m };
}

// Model k's shape, one of seven made of one to four boxes: a cube, a coin, a pillar, a cross, a
// T, a frame and a stepped block.
WQ_CONTENT ModelPlan bannerModel(std::uint32_t k) {
    const float s = banner_model_half_size, t = 0.8f;
    const BannerColour col = bannerModelColour(k);
    ModelPlan plan;
    auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1) {
        const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, col.r, col.g, col.b));
    };
    switch (k % 7) {
    case 0: box(-s, -s, -s, s, s, s); break;
    case 1: box(-s, -s, -0.4f, s, s, 0.4f); break;
    case 2: box(-1.0f, -1.2f * s, -1.0f, 1.0f, 1.2f * s, 1.0f); break;
    case 3: box(-s, -t, -t, s, t, t), box(-t, -s, -t, t, -t, t), box(-t, t, -t, t, s, t); break;
    case 4: box(-s, s - 2 * t, -t, s, s, t), box(-t, -s, -t, t, s - 2 * t, t); break;
    case 5:
        box(-s, s - t, -t, s, s, t), box(-s, -s, -t, s, -s + t, t);
        box(-s, -s + t, -t, -s + t, s - t, t), box(s - t, -s + t, -t, s, s - t, t);
        break;
    default: box(-s, -s, -s, s, 0, s), box(-s / 2, 0, -s / 2, s / 2, s, s / 2); break;
    }
    const float lo[3] = { -s, -1.2f * s, -s }, hi[3] = { s, 1.2f * s, s };
    sphereOfBox(lo, hi, plan.bounds);
    return plan;
}

// In the order of banner_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> bannerModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t k = 0; k < banner_model_count; ++k) out.push_back(writeModel(bannerModel(k)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput bannerModelPackItem() {
    return { banner_model_pack_name, lzPackItem(writeModelPack(bannerModels())) };
}

}  // namespace wqcontent
