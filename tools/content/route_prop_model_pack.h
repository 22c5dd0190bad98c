// The swinging word props' models (src/stage/props/route_prop_content.h), one model pack for
// "POL.HAB": the gallows frame a sign hangs from, the event swing's frame and the hanging sign
// itself. Used by the data-pack generator and the tests; not part of the game.
//
// The frame stands at its pivot; turned as the game turns it, the sign's hook is at (-9, 11,
// 0.5) of the frame, at the end of its arm. The sign hangs 2 below its hook (the game moves it
// down by 2 before drawing it), a board on two ropes, painted with a bold arrow so that a
// player reads it as a way to take. The event frame is a beam on two posts over the place
// where the game draws its sign.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "lz_packer.h"
#include "model_pack.h"
#include "route_prop_content.h"

namespace wqcontent {

struct RoutePropColour {
    float r, g, b;
};

constexpr RoutePropColour kRouteWood = { 0.45f, 0.3f, 0.16f };
constexpr RoutePropColour kRouteDarkWood = { 0.3f, 0.2f, 0.1f };
constexpr RoutePropColour kRouteRope = { 0.75f, 0.68f, 0.5f };
constexpr RoutePropColour kRouteBoard = { 0.92f, 0.82f, 0.3f };
constexpr RoutePropColour kRouteArrow = { 0.75f, 0.1f, 0.08f };
constexpr RoutePropColour kRouteIron = { 0.25f, 0.25f, 0.28f };

WQ_CONTENT void routeBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, const RoutePropColour& c) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, c.r, c.g, c.b));
}

WQ_CONTENT void routeBounds(ModelPlan& plan) {
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
}

// The gallows: a post at the pivot, an arm out along -x at height 11 to the hook, a brace.
WQ_CONTENT ModelPlan routeFrame() {
    ModelPlan plan;
    routeBox(plan, -0.5f, 0.0f, 0.0f, 0.5f, 12.0f, 1.0f, kRouteDarkWood);
    routeBox(plan, -10.0f, 11.5f, 0.1f, 0.5f, 12.3f, 0.9f, kRouteDarkWood);
    for (int k = 0; k < 6; ++k) {   // the brace, in steps from the post up to the arm
        const float t = float(k) / 6.0f;
        routeBox(plan, -0.5f - 3.5f * t - 0.6f, 8.0f + 3.5f * t, 0.2f, -0.5f - 3.5f * t, 8.6f + 3.5f * t, 0.8f, kRouteWood);
    }
    routeBox(plan, -1.2f, 0.0f, -0.7f, 1.2f, 0.4f, 1.7f, kRouteIron);   // the foot
    routeBox(plan, -9.2f, 10.8f, 0.3f, -8.8f, 11.5f, 0.7f, kRouteIron);  // the hook
    routeBounds(plan);
    return plan;
}

// The sign: ropes from the hook 2 above, a board 4 wide and 2.4 high, an arrow on both faces.
WQ_CONTENT ModelPlan routeSign() {
    ModelPlan plan;
    routeBox(plan, -1.6f, -0.2f, -0.05f, -1.45f, 2.0f, 0.05f, kRouteRope);
    routeBox(plan, 1.45f, -0.2f, -0.05f, 1.6f, 2.0f, 0.05f, kRouteRope);
    routeBox(plan, -2.0f, -2.6f, -0.2f, 2.0f, -0.2f, 0.2f, kRouteBoard);
    routeBox(plan, -2.1f, -2.7f, -0.25f, 2.1f, -2.55f, 0.25f, kRouteWood);
    routeBox(plan, -2.1f, -0.25f, -0.25f, 2.1f, -0.1f, 0.25f, kRouteWood);
    for (const float z : { -0.26f, 0.21f }) {
        routeBox(plan, -1.5f, -1.6f, z, 0.5f, -1.2f, z + 0.05f, kRouteArrow);   // the shaft
        for (int k = 0; k < 4; ++k) {                                           // the head, in steps
            const float h = 0.8f - 0.2f * float(k);
            routeBox(plan, 0.5f + 0.25f * float(k), -1.4f - h, z, 0.75f + 0.25f * float(k), -1.4f + h, z + 0.05f, kRouteArrow);
        }
    }
    routeBounds(plan);
    return plan;
}

// The event swing's frame: a beam on two posts, 12 long, 10 high, with a chain hanging from it.
WQ_CONTENT ModelPlan routeEventFrame() {
    ModelPlan plan;
    routeBox(plan, -0.4f, -10.0f, -0.4f, 0.4f, 1.0f, 0.4f, kRouteDarkWood);
    routeBox(plan, -0.4f, -10.0f, -12.4f, 0.4f, 1.0f, -11.6f, kRouteDarkWood);
    routeBox(plan, -0.5f, 0.6f, -12.5f, 0.5f, 1.4f, 0.5f, kRouteWood);
    routeBox(plan, -0.1f, -1.0f, -6.1f, 0.1f, 0.6f, -5.9f, kRouteIron);
    routeBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan routePropModel(std::uint32_t id) {
    if (id == route_frame_model) return routeFrame();
    if (id == route_hanging_model) return routeSign();
    return routeEventFrame();
}

// In the order of route_prop_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> routePropModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : route_prop_model_ids) out.push_back(writeModel(routePropModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput routePropPackItem() {
    return { route_prop_pack_name, lzPackItem(writeModelPack(routePropModels())) };
}

}  // namespace wqcontent
