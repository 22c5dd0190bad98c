// The cut-scene controller's card models (src/typing/cutscene_card_content.h): two flat,
// two-sided cards in one model pack for "POL.HAB". Used by the data-pack generator and the
// tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "cutscene_card_content.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

// A card: its face a thin slab in front of z = 0, its back one behind, each in its own colour,
// so that a card turning about y shows which side faces the camera.
WQ_CONTENT ModelPlan cutsceneCard(const float face[3], const float back[3]) {
    const float w = cutscene_card_half_width, h = cutscene_card_half_height, d = cutscene_card_half_depth;
    const float face_lo[3] = { -w, -h, 0 }, face_hi[3] = { w, h, d };
    const float back_lo[3] = { -w, -h, -d }, back_hi[3] = { w, h, 0 };
    ModelPlan plan;
    plan.parts.push_back(boxPart(face_lo, face_hi, model_texture_none, face[0], face[1], face[2]));
    plan.parts.push_back(boxPart(back_lo, back_hi, model_texture_none, back[0], back[1], back[2]));
    const float lo[3] = { -w, -h, -d }, hi[3] = { w, h, d };
    sphereOfBox(lo, hi, plan.bounds);
    return plan;
}

// In the order of cutscene_card_model_ids: the lead card red-faced, the others pale; both with
// a dark blue back.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> cutsceneCardModels() {
    const float lead[3] = { 0.85f, 0.12f, 0.1f }, plain[3] = { 0.92f, 0.9f, 0.82f }, back[3] = { 0.1f, 0.14f, 0.35f };
    return { writeModel(cutsceneCard(lead, back)), writeModel(cutsceneCard(plain, back)) };
}

WQ_CONTENT wqfix::HabItemInput cutsceneCardPackItem() {
    return { cutscene_card_pack_name, lzPackItem(writeModelPack(cutsceneCardModels())) };
}

}  // namespace wqcontent
