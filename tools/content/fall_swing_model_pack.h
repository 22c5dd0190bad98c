// The falling and swinging props' models (src/stage/props/fall_swing_model_content.h), built
// of boxes and prisms, one model pack for "POL.HAB". Used by the data-pack generator and the
// tests; not part of the game.
//
// Each model stands where its behaviour places it: the drum and the knock-over tyre on their
// hull points, the plank on its hinge, the sign's board below its hook, the chain lamp 1.5
// below its hinge, the hanging part below its pivot.
#pragma once
#include "content_linkage.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "fall_swing_model_content.h"
#include "lantern_model_pack.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

namespace fallswing {

constexpr LanternColour kWood = { 0.55f, 0.38f, 0.2f }, kDarkWood = { 0.38f, 0.25f, 0.12f };
constexpr LanternColour kIron = { 0.3f, 0.3f, 0.32f }, kRust = { 0.55f, 0.28f, 0.14f };
constexpr LanternColour kRubber = { 0.12f, 0.12f, 0.13f }, kHub = { 0.6f, 0.6f, 0.62f };
constexpr LanternColour kRed = { 0.75f, 0.15f, 0.12f }, kCream = { 0.9f, 0.85f, 0.7f };
constexpr LanternColour kTile = { 0.6f, 0.3f, 0.22f }, kGlass = { 1.0f, 0.85f, 0.45f };
constexpr LanternColour kBlack = { 0.1f, 0.08f, 0.08f }, kCloth = { 0.2f, 0.45f, 0.3f };

WQ_CONTENT void box(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, const LanternColour& c) {
    lanternBox(plan, x0, y0, z0, x1, y1, z1, c);
}

// A polygon of n corners of radius r round the y axis.
WQ_CONTENT std::vector<std::array<float, 2>> ring(float r, int n) {
    std::vector<std::array<float, 2>> out;
    for (int k = 0; k < n; ++k) {
        const float a = 6.2831853f * float(k) / float(n);
        out.push_back({ r * std::cos(a), -r * std::sin(a) });
    }
    return out;
}

WQ_CONTENT void drum(ModelPlan& plan, float r, float y0, float y1, const LanternColour& c, int n = 12) {
    plan.parts.push_back(prismPart(ring(r, n), y0, y1, c, 1.0f));
}

// The flier: a dark bat, its wings up (frame 0) or down (frame 1).
WQ_CONTENT ModelPlan flier(bool up) {
    ModelPlan plan;
    box(plan, -0.25f, -0.2f, -0.5f, 0.25f, 0.25f, 0.5f, kBlack);
    const float tip = up ? 0.7f : -0.5f;
    box(plan, -1.6f, 0.0f, -0.3f, -0.25f, 0.08f, 0.3f, kBlack);
    box(plan, 0.25f, 0.0f, -0.3f, 1.6f, 0.08f, 0.3f, kBlack);
    box(plan, -2.2f, tip, -0.25f, -1.5f, tip + 0.08f, 0.2f, kBlack);
    box(plan, 1.5f, tip, -0.25f, 2.2f, tip + 0.08f, 0.2f, kBlack);
    box(plan, -0.15f, 0.25f, 0.3f, 0.15f, 0.45f, 0.5f, kRed);   // eyes
    return plan;
}

// The water post's top that flies when shot: a piece of tarred pile (the post and its stump
// are the floating crate's models, which share their ids).
WQ_CONTENT ModelPlan waterPostTop() {
    ModelPlan plan;
    drum(plan, 0.9f, -1.5f, 3.0f, kDarkWood, 8);
    drum(plan, 1.0f, 2.6f, 3.2f, kIron, 8);
    drum(plan, 0.95f, -1.5f, -1.0f, kWood, 8);
    return plan;
}

// A roof tile, drawn at a twentieth of its size.
WQ_CONTENT ModelPlan fallerTile(int i) {
    ModelPlan plan;
    const float w = 18.0f + 4.0f * float(i), d = 24.0f - 3.0f * float(i);
    box(plan, -w, -3.0f, -d, w, 3.0f, d, kTile);
    box(plan, -w * 0.6f, 3.0f, -d, -w * 0.2f, 6.0f, d, kTile);
    return plan;
}

// The tyre: tread and sidewalls round the y axis, a hub in the hole (hull +-1.62, +-0.463).
WQ_CONTENT ModelPlan tyre(bool knocked) {
    ModelPlan plan;
    drum(plan, 1.62f, -0.463f, 0.463f, kRubber, 14);
    drum(plan, 0.8f, -0.47f, 0.47f, knocked ? kRust : kHub, 10);
    return plan;
}

// The drum: an oil drum standing on its rim at y 0 (radius 1.5).
WQ_CONTENT ModelPlan oilDrum() {
    ModelPlan plan;
    drum(plan, 1.5f, 0.0f, 3.6f, kRust, 13);
    drum(plan, 1.55f, 1.1f, 1.25f, kIron, 13);
    drum(plan, 1.55f, 2.35f, 2.5f, kIron, 13);
    return plan;
}

WQ_CONTENT ModelPlan trashCan() {
    ModelPlan plan;
    drum(plan, 1.2f, -1.5f, 1.3f, kIron, 10);
    drum(plan, 1.35f, 1.3f, 1.6f, kHub, 10);
    box(plan, -0.3f, 1.6f, -0.1f, 0.3f, 1.9f, 0.1f, kHub);
    return plan;
}

// The popper: a can, drawn squeezed to a quarter and a half.
WQ_CONTENT ModelPlan can() {
    ModelPlan plan;
    drum(plan, 2.0f, -1.5f, 1.5f, kRed, 10);
    drum(plan, 2.05f, -0.4f, 0.4f, kCream, 10);
    return plan;
}

// The spinner: a ceiling fan, its blades 1 below the pivot.
WQ_CONTENT ModelPlan fan() {
    ModelPlan plan;
    box(plan, -0.12f, -1.0f, -0.12f, 0.12f, 2.0f, 0.12f, kIron);
    drum(plan, 0.6f, -1.4f, -0.8f, kHub, 8);
    box(plan, 0.5f, -1.2f, -0.6f, 6.0f, -1.05f, 0.6f, kWood);
    box(plan, -6.0f, -1.2f, -0.6f, -0.5f, -1.05f, 0.6f, kWood);
    box(plan, -0.6f, -1.2f, 0.5f, 0.6f, -1.05f, 6.0f, kWood);
    box(plan, -0.6f, -1.2f, -6.0f, 0.6f, -1.05f, -0.5f, kWood);
    return plan;
}

// A plank standing on its hinge at the origin; turning about z lays it over.
WQ_CONTENT ModelPlan plank() {
    ModelPlan plan;
    box(plan, -0.4f, 0.0f, -3.0f, 0.4f, 11.0f, 3.0f, kWood);
    box(plan, -0.5f, 2.0f, -3.1f, 0.5f, 2.6f, 3.1f, kDarkWood);
    box(plan, -0.5f, 8.0f, -3.1f, 0.5f, 8.6f, 3.1f, kDarkWood);
    return plan;
}

// The shaking pair: a cabinet and the set standing on it (5.68 up).
WQ_CONTENT ModelPlan cabinet() {
    ModelPlan plan;
    box(plan, -3.5f, 0.0f, -2.0f, 3.5f, 5.68f, 2.0f, kDarkWood);
    box(plan, -3.2f, 0.5f, 2.0f, -0.1f, 5.2f, 2.1f, kWood);
    box(plan, 0.1f, 0.5f, 2.0f, 3.2f, 5.2f, 2.1f, kWood);
    return plan;
}
WQ_CONTENT ModelPlan set() {
    ModelPlan plan;
    box(plan, -2.4f, 0.0f, -1.6f, 2.4f, 3.4f, 1.6f, kBlack);
    box(plan, -2.0f, 0.4f, 1.6f, 2.0f, 3.0f, 1.7f, kCloth);
    return plan;
}

// The swinging sign: a post with an arm at 18 (drawn at 0.7), the board hanging from it.
WQ_CONTENT ModelPlan signPost() {
    ModelPlan plan;
    box(plan, -0.5f, 0.0f, -0.5f, 0.5f, 19.0f, 0.5f, kIron);
    box(plan, -0.3f, 18.0f, -0.3f, 9.0f, 18.6f, 0.3f, kIron);
    return plan;
}
WQ_CONTENT ModelPlan signBoard() {
    ModelPlan plan;
    box(plan, 2.0f, -1.6f, -0.08f, 2.15f, 0.0f, 0.08f, kIron);
    box(plan, 7.0f, -1.6f, -0.08f, 7.15f, 0.0f, 0.08f, kIron);
    box(plan, 1.0f, -6.5f, -0.25f, 8.2f, -1.6f, 0.25f, kCream);
    box(plan, 1.6f, -5.8f, 0.25f, 7.6f, -2.3f, 0.3f, kRed);
    return plan;
}

// The pendulum: a heavy weight 57 below its pivot on a rod.
WQ_CONTENT ModelPlan pendulum() {
    ModelPlan plan;
    box(plan, -0.2f, -54.0f, -0.2f, 0.2f, 0.0f, 0.2f, kIron);
    drum(plan, 3.0f, -60.0f, -54.0f, kRust, 12);
    return plan;
}

// A part hanging from the swinging prop: a bucket on a hook.
WQ_CONTENT ModelPlan hangingPart() {
    ModelPlan plan;
    box(plan, -0.08f, -1.2f, -0.08f, 0.08f, 0.0f, 0.08f, kIron);
    drum(plan, 1.1f, -3.2f, -1.2f, kHub, 10);
    return plan;
}

// The scenery set: an awning board (laid flat by its draw), a hanging shop sign, a lamp, a
// chain lamp (hinge 1.5 above its origin), a crate and a barrel.
WQ_CONTENT ModelPlan awning() {
    ModelPlan plan;
    box(plan, -4.0f, 0.0f, -0.15f, 4.0f, 5.0f, 0.15f, kCloth);
    box(plan, -4.0f, 0.0f, -0.2f, 4.0f, 0.5f, 0.2f, kCream);
    return plan;
}
WQ_CONTENT ModelPlan shopSign() {
    ModelPlan plan;
    box(plan, -0.1f, -1.2f, -2.5f, 0.1f, 0.0f, -2.3f, kIron);
    box(plan, -0.1f, -1.2f, 2.3f, 0.1f, 0.0f, 2.5f, kIron);
    box(plan, -0.3f, -6.5f, -3.2f, 0.3f, -1.2f, 3.2f, kWood);
    box(plan, 0.3f, -5.8f, -2.6f, 0.35f, -1.9f, 2.6f, kRed);
    box(plan, -0.35f, -5.8f, -2.6f, -0.3f, -1.9f, 2.6f, kRed);
    return plan;
}
WQ_CONTENT ModelPlan lamp() {
    ModelPlan plan;
    box(plan, -0.08f, -2.0f, -0.08f, 0.08f, 0.0f, 0.08f, kIron);
    drum(plan, 1.0f, -2.6f, -2.0f, kIron, 8);
    drum(plan, 0.6f, -3.6f, -2.6f, kGlass, 8);
    return plan;
}
WQ_CONTENT ModelPlan chainLamp() {
    ModelPlan plan;
    box(plan, -0.06f, -1.0f, -0.06f, 0.06f, 1.5f, 0.06f, kIron);
    drum(plan, 0.7f, -1.4f, -1.0f, kIron, 6);
    drum(plan, 0.5f, -2.5f, -1.4f, kGlass, 6);
    return plan;
}
WQ_CONTENT ModelPlan crate() {
    ModelPlan plan;
    box(plan, -1.5f, 0.0f, -1.5f, 1.5f, 3.0f, 1.5f, kWood);
    box(plan, -1.55f, 1.3f, -1.55f, 1.55f, 1.7f, 1.55f, kDarkWood);
    return plan;
}
WQ_CONTENT ModelPlan barrel() {
    ModelPlan plan;
    drum(plan, 1.3f, 0.0f, 3.4f, kWood, 10);
    drum(plan, 1.35f, 0.6f, 0.8f, kIron, 10);
    drum(plan, 1.35f, 2.6f, 2.8f, kIron, 10);
    return plan;
}

WQ_CONTENT ModelPlan model(std::uint32_t id) {
    ModelPlan plan;
    switch (id) {
    case 509: plan = flier(true); break;
    case 510: plan = flier(false); break;
    case 511: plan = trashCan(); break;
    case 512: plan = oilDrum(); break;
    case 518: plan = can(); break;
    case 528: plan = fan(); break;
    case 2169: case 2170: case 2171: plan = fallerTile(int(id - 2169)); break;
    case 2407: plan = plank(); break;
    case 2701: plan = waterPostTop(); break;
    case 3172: plan = signBoard(); break;
    case 7536: plan = signPost(); break;
    case 3461: plan = cabinet(); break;
    case 3462: plan = set(); break;
    case 4374: plan = awning(); break;
    case 4417: plan = shopSign(); break;
    case 4418: plan = lamp(); break;
    case 4419: plan = chainLamp(); break;
    case 4420: plan = crate(); break;
    case 4421: plan = barrel(); break;
    case 4775: plan = tyre(true); break;
    case 4776: plan = tyre(false); break;
    case 6155: plan = pendulum(); break;
    default: plan = hangingPart(); break;   // 7651
    }
    lanternBounds(plan);
    return plan;
}

} // namespace fallswing

// In the order of fall_swing_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> fallSwingModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : fall_swing_model_ids) out.push_back(writeModel(fallswing::model(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput fallSwingModelPackItem() {
    return { fall_swing_model_pack_name, lzPackItem(writeModelPack(fallSwingModels())) };
}

}  // namespace wqcontent
