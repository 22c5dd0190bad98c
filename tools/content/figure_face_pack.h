// The faces of the people on the VS Boss host's tree (src/actors/humans/figure_faces_content.h):
// what a kind's group holds after its bones, in figure_face_extra's order. Used by the
// data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "figure_faces_content.h"
#include "human_pack.h"

namespace wqcontent {

// A plan grown by `k` about its bone.
WQ_CONTENT ModelPlan planScaled(ModelPlan plan, float k) {
    for (ModelPart& part : plan.parts) {
        for (ModelBlock& block : part.blocks)
            for (ModelVertex& v : block.vertices) v.x *= k, v.y *= k, v.z *= k;
        for (float& f : part.sphere) f *= k;
    }
    return humanBounded(plan);
}

// How a kind's face looks: its plate by expression (0..2) and its head with the mouth opened
// 0..6, both in the head's measures, the skin its lids are made of, and the scale its figure is
// grown to.
struct FigureFaceLook {
    std::function<ModelPlan(int)> plate;
    std::function<ModelPlan(int)> head;
    HumanColour skin;
    float scale;
};

// The startled and grim plates, the seven open mouths and, for a kind that blinks, the seven
// heads with the lids coming down. A talking head drawn at lip_scale is made that much larger,
// so that it fits the figure.
WQ_CONTENT void addFigureFaceExtras(std::vector<std::vector<std::uint8_t>>& models, const figure_face_def& f, const FigureFaceLook& look) {
    for (u32 e = 1; e < figure_face_expressions; ++e) models.push_back(writeModel(planScaled(look.plate(int(e)), look.scale)));
    for (u32 o = 0; o < figure_face_lips; ++o)
        models.push_back(writeModel(planScaled(look.head(int(o)), look.scale / f.lip_scale)));
    if (!f.blink_base) return;
    for (u32 k = 0; k < figure_face_lips; ++k) {
        ModelPlan head = look.head(0);
        humanLids(head, look.skin, int(k));
        models.push_back(writeModel(planScaled(head, look.scale)));
    }
}

}  // namespace wqcontent
