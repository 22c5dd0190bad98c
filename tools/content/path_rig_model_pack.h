// The set pieces' models (src/stage/sets/path_rig_content.h) as simple shapes: cars of boxes
// whose parts sit where the code places them, fires as rising flames, explosions as bursts, floor digits of
// seven segments. One model pack for "POL.HAB". Used by the data-pack generator and the tests.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "effect_model_pack.h"
#include "lz_packer.h"
#include "model_pack.h"
#include "model_tree_table.h"
#include "path_rig_content.h"

namespace wqcontent {

struct SetPieceColour { float r, g, b; };

WQ_CONTENT void setPieceBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, const SetPieceColour& c,
                        float alpha = 1.0f) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    ModelPart part = boxPart(lo, hi, model_texture_none, c.r, c.g, c.b);
    if (alpha < 1.0f) {
        part.pass[2] = kPassTranslucentWord2;
        part.colour[0] = alpha;
    }
    plan.parts.push_back(part);
}

WQ_CONTENT ModelPlan setPieceBounded(ModelPlan plan) {
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
    return plan;
}

constexpr SetPieceColour kSetCarRed = { 0.7f, 0.1f, 0.08f }, kSetCarBlue = { 0.15f, 0.25f, 0.6f }, kSetCarGreen = { 0.2f, 0.45f, 0.2f }, kSetCarBurnt = { 0.18f, 0.15f, 0.13f };
constexpr SetPieceColour kSetTyre = { 0.08f, 0.08f, 0.08f }, kSetGlass = { 0.6f, 0.8f, 0.9f }, kSetSeat = { 0.3f, 0.2f, 0.15f };
constexpr SetPieceColour kSetMetal = { 0.55f, 0.55f, 0.58f }, kSetDigit = { 1.0f, 0.6f, 0.1f }, kSetTower = { 0.45f, 0.42f, 0.4f };

// A car body: a lower box, a cabin, bumpers. The car's frame: +z forward, y up, wheels at x +-10.
WQ_CONTENT ModelPlan carBody(const SetPieceColour& c) {
    ModelPlan plan;
    setPieceBox(plan, -9.0f, 3.0f, -17.0f, 9.0f, 8.0f, 20.0f, c);
    setPieceBox(plan, -8.5f, 8.0f, -10.0f, 8.5f, 9.0f, 4.0f, c);
    setPieceBox(plan, -9.2f, 3.0f, 19.5f, 9.2f, 5.0f, 21.0f, kSetMetal);
    setPieceBox(plan, -9.2f, 3.0f, -18.0f, 9.2f, 5.0f, -16.5f, kSetMetal);
    return setPieceBounded(plan);
}

// A whole car in one model, for the street's car that draws only its body (type 0x27): the body
// with its four tyres where the players' car has them.
WQ_CONTENT ModelPlan carWhole(const SetPieceColour& c) {
    ModelPlan plan = carBody(c);
    for (const float z : { 16.2239f, -12.6732f })
        for (const float x : { -10.0f, 10.0f }) setPieceBox(plan, x - 1.5f, 0.05f, z - 3.8f, x + 1.5f, 7.65f, z + 3.8f, kSetTyre);
    return setPieceBounded(plan);
}

// A fire that rises: tongues of flame stacked upward from its foot, flickering from frame to
// frame (phase 0..1 round a loop), `grow` 0..1 of their full height of about 14.
WQ_CONTENT ModelPlan fireFlames(float phase, float grow, const EffectColour& fire, const EffectColour& ember) {
    ModelPlan plan;
    const EffectColour hot = { 1.0f, 0.85f, 0.3f };
    for (int tongue = 0; tongue < 5; ++tongue) {
        const float a = 6.2831853f * (float(tongue) / 5.0f + phase);
        const float base[2] = { 6.5f * std::cos(a * 1.3f), 2.5f * std::sin(a) };
        for (int k = 0; k < 4; ++k) {
            const float up = float(k) / 3.0f;
            const float half = (3.0f - 2.0f * up) * (0.8f + 0.2f * std::sin(a * 3.0f + float(k)));
            const float c[3] = { base[0] * (1.0f - 0.6f * up), grow * (1.5f + 11.0f * up), base[1] * (1.0f - 0.6f * up) };
            effectBox(plan, c, half, k == 0 ? hot : k < 3 ? fire : ember);
        }
    }
    plan.bounds[3] = 16.0f;
    return plan;
}

// Seven segments of a digit 3 wide and 5 high on a dark plate, facing +z and -z.
WQ_CONTENT ModelPlan floorDigit(std::uint32_t d) {
    static const std::uint8_t segments[10] = { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F };
    ModelPlan plan;
    setPieceBox(plan, -0.6f, -1.0f, -0.05f, 0.6f, 1.0f, 0.05f, { 0.05f, 0.05f, 0.05f });
    const float w = 0.4f, h = 0.8f, t = 0.08f;
    const float seg[7][4] = { { -w, h - t, w, h }, { w - t, 0, w, h }, { w - t, -h, w, 0 }, { -w, -h, w, -h + t },
                              { -w, -h, -w + t, 0 }, { -w, 0, -w + t, h }, { -w, -t / 2, w, t / 2 } };
    for (int s = 0; s < 7; ++s)
        if (segments[d % 10] & (1 << s)) setPieceBox(plan, seg[s][0], seg[s][1], -0.08f, seg[s][2], seg[s][3], 0.08f, kSetDigit);
    return setPieceBounded(plan);
}

// A roller shutter: slats 2 wide (half `half` across) and 22 high above its foot, facing +z, and
// its box; its foot (dx, 0, dz) from the origin of its keys (both trees' keys stand at the first
// shutter's foot).
WQ_CONTENT ModelPlan rollerShutter(float half, const SetPieceColour& slat, float dx, float dz) {
    ModelPlan plan;
    for (int i = 0; i < 11; ++i)
        setPieceBox(plan, dx - half, 2.0f * float(i), dz - 0.3f, dx + half, 2.0f * float(i) + 1.8f, dz + 0.3f, i % 2 ? kSetMetal : slat);
    setPieceBox(plan, dx - half - 0.5f, 22.0f, dz - 1.0f, dx + half + 0.5f, 24.0f, dz + 1.0f, kSetTower);
    return setPieceBounded(plan);
}

WQ_CONTENT ModelPlan setPieceModel(std::uint32_t id) {
    auto in = [id](std::uint32_t first, std::uint32_t count) { return id >= first && id < first + count; };
    auto time = [id](std::uint32_t first, std::uint32_t count) { return float(id - first) / float(count - 1); };
    const EffectColour fire = { 1.0f, 0.55f, 0.1f }, ember = { 0.9f, 0.25f, 0.05f }, smoke = { 0.25f, 0.22f, 0.2f };
    ModelPlan plan;
    if (id == 5668) return carBody(kSetCarRed);
    if (id == 6737) {   // the barrier arm: red and white from its pivot along +x, a counterweight behind
        for (int i = 0; i < 6; ++i) setPieceBox(plan, 4.0f * float(i), -0.6f, -0.6f, 4.0f * float(i + 1), 0.6f, 0.6f, i % 2 ? kSetCarRed : SetPieceColour{ 0.9f, 0.9f, 0.88f });
        setPieceBox(plan, -4.0f, -1.2f, -1.0f, 0.0f, 1.2f, 1.0f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (id == 6738) {   // a shop sign hanging below its hinge: a dark board in a bright frame
        setPieceBox(plan, -7.0f, -7.0f, -0.4f, 7.0f, -1.0f, 0.4f, kSetDigit);
        setPieceBox(plan, -6.3f, -6.3f, -0.5f, 6.3f, -1.7f, 0.5f, kSetCarBurnt);
        setPieceBox(plan, -0.3f, -1.0f, -0.3f, 0.3f, 0.0f, 0.3f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (id == 5221) return rollerShutter(13.0f, { 0.45f, 0.47f, 0.5f }, 0.0f, 0.0f);   // 26 wide, at its keys' place
    if (id == model_tree_second_shutter_model)   // the shop's, painted green, standing where its record puts it
        return rollerShutter(9.0f, { 0.25f, 0.45f, 0.3f }, model_tree_second_shutter_at[0] - model_tree_shutter_at[0],
                             model_tree_second_shutter_at[2] - model_tree_shutter_at[2]);
    if (id == 49) return carWhole(kSetCarGreen);
    if (id == 57) return carWhole(kSetCarBurnt);
    if (id == 2302) return carBody(kSetCarBlue);
    if (id == 5673 || id == 2304) {
        setPieceBox(plan, -8.0f, 9.0f, 4.0f, 8.0f, 13.0f, 4.4f, kSetGlass, 0.45f);
        return setPieceBounded(plan);
    }
    if (id == 2305) {   // the empty frame of a broken windscreen
        setPieceBox(plan, -8.0f, 9.0f, 4.0f, -7.4f, 13.0f, 4.4f, kSetMetal);
        setPieceBox(plan, 7.4f, 9.0f, 4.0f, 8.0f, 13.0f, 4.4f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (in(2257, 45)) {
        setPieceBox(plan, -0.8f, -0.5f, -0.1f, 0.8f, 0.5f, 0.1f, kSetGlass, 0.6f);
        return setPieceBounded(plan);
    }
    if (id == 2255 || id == 2256) {
        setPieceBox(plan, -2.5f, -1.0f, -2.5f, 2.5f, 1.0f, 2.5f, kSetSeat);
        setPieceBox(plan, -2.5f, 1.0f, -2.5f, 2.5f, 6.0f, -1.5f, kSetSeat);
        return setPieceBounded(plan);
    }
    if (id == 2307 || id == 2308) {
        setPieceBox(plan, -2.0f, -0.3f, -2.0f, 2.0f, 0.3f, 2.0f, kSetTyre);
        return setPieceBounded(plan);
    }
    if (in(5669, 4) || id == 2253 || id == 2250) {   // a wheel's hub cap and arm
        setPieceBox(plan, -0.8f, -2.5f, -2.5f, 0.8f, 2.5f, 2.5f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (id == 5674 || id == 5675) {   // an axle with its two tyres
        setPieceBox(plan, -11.5f, -3.8f, -3.8f, -8.5f, 3.8f, 3.8f, kSetTyre);
        setPieceBox(plan, 8.5f, -3.8f, -3.8f, 11.5f, 3.8f, 3.8f, kSetTyre);
        setPieceBox(plan, -8.5f, -0.4f, -0.4f, 8.5f, 0.4f, 0.4f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (id == 5369) {   // the second car's roof rack
        setPieceBox(plan, -7.0f, 9.0f, -9.0f, 7.0f, 9.6f, 3.0f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (id == 5370) {   // its shadow: a dark slab on the ground
        setPieceBox(plan, -10.0f, 0.05f, -18.0f, 10.0f, 0.1f, 21.0f, { 0.0f, 0.0f, 0.0f }, 0.45f);
        return setPieceBounded(plan);
    }
    if (in(2309, 12)) return effectBurst(time(2309, 12), 5, 2.5f, 1.2f, smoke, smoke);
    if (in(5283, 40)) return fireFlames(float((id - 5283) % 8) / 8.0f, 0.3f + 0.7f * time(5283, 40), fire, ember);   // catching
    if (in(7652, 40)) return fireFlames(float((id - 7652) % 8) / 8.0f, 1.0f, fire, ember);
    if (in(2980, 8)) return effectBurst(time(2980, 8), 4, 0.6f, 0.4f, ember, smoke);
    if (in(6174, 61)) return effectBurst(time(6174, 61), 10, 18.0f, 9.0f, fire, ember);
    if (in(4153, 94)) return effectBurst(time(4153, 94), 10, 14.0f, 7.0f, fire, smoke);
    if (in(639, 44)) return fireFlames(float((id - 639) % 8) / 8.0f, 0.4f, fire, ember);
    if (in(420, 48)) return effectBurst(time(420, 48), 3, 0.5f, 0.3f, fire, ember);   // a spark
    if (id == 6929) {   // the low loader: a bed a unit high that the giant walker stands on, its cab ahead (-z)
        setPieceBox(plan, -22.0f, 0.0f, -40.0f, 22.0f, 1.0f, 40.0f, kSetMetal);
        setPieceBox(plan, -16.0f, 0.0f, -62.0f, 16.0f, 16.0f, -42.0f, kSetCarRed);
        setPieceBox(plan, -14.0f, 10.0f, -62.4f, 14.0f, 15.0f, -62.0f, kSetGlass, 0.6f);
        for (const float z : { -52.0f, -30.0f, 0.0f, 30.0f })
            for (const float x : { -25.0f, 22.0f }) setPieceBox(plan, x, 0.0f, z - 4.0f, x + 3.0f, 6.0f, z + 4.0f, kSetTyre);
        return setPieceBounded(plan);
    }
    if (id == 6924) {   // the carrier: a flat cart
        setPieceBox(plan, -8.0f, 0.0f, -14.0f, 8.0f, 2.5f, 14.0f, kSetMetal);
        setPieceBox(plan, -8.0f, 2.5f, -14.0f, 8.0f, 6.0f, -12.5f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (id == 6448) {
        setPieceBox(plan, -4.0f, 0.0f, -4.0f, 4.0f, 8.0f, 4.0f, kSetTower);
        return setPieceBounded(plan);
    }
    if (id == 6632) {   // the elevator car: floor, roof, back wall and side walls
        setPieceBox(plan, -12.0f, 0.0f, -12.0f, 12.0f, 1.0f, 16.0f, kSetMetal);
        setPieceBox(plan, -12.0f, 28.0f, -12.0f, 12.0f, 29.0f, 16.0f, kSetMetal);
        setPieceBox(plan, -12.0f, 1.0f, -12.0f, -11.0f, 28.0f, 16.0f, kSetTower);
        setPieceBox(plan, 11.0f, 1.0f, -12.0f, 12.0f, 28.0f, 16.0f, kSetTower);
        return setPieceBounded(plan);
    }
    if (in(2873, 4)) {   // door leaves, left and right
        const float side = (id - 2873) % 2 == 0 ? -1.0f : 1.0f;
        setPieceBox(plan, side < 0 ? -11.0f : 0.0f, -5.5f, -0.3f, side < 0 ? 0.0f : 11.0f, 20.0f, 0.3f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (in(2827, 40)) return floorDigit((id - 2827) % 10);
    if (id == 6633 || id == 6634 || id == 6625) {   // tower pieces: a heavy block
        setPieceBox(plan, -20.0f, 0.0f, -20.0f, 20.0f, 30.0f, 20.0f, kSetTower);
        return setPieceBounded(plan);
    }
    if (id == 3448) {   // a beam
        setPieceBox(plan, -150.0f, 6.0f, -2.0f, 0.0f, 10.0f, 2.0f, kSetMetal);
        return setPieceBounded(plan);
    }
    if (id == 2527) {   // a light ray, scaled long by its drawer
        setPieceBox(plan, -1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, { 1.0f, 0.9f, 0.6f }, 0.35f);
        return setPieceBounded(plan);
    }
    if (id == 2080 || id == 2082) {   // a sign, lit or dark
        setPieceBox(plan, -6.0f, 10.0f, -0.5f, 6.0f, 16.0f, 0.5f, id == 2080 ? kSetDigit : kSetCarBurnt);
        return setPieceBounded(plan);
    }
    setPieceBox(plan, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, kSetMetal);
    return setPieceBounded(plan);
}

// In the order of set_piece_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> setPieceModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : set_piece_model_ids) out.push_back(writeModel(setPieceModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput setPiecePackItem() { return { set_piece_pack_name, lzPackItem(writeModelPack(setPieceModels())) }; }

}  // namespace wqcontent
