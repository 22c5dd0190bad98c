// The leaping creature's models (src/actors/creatures/leaper_model_content.h): a small grey-green
// swimmer of boxes facing +z (the class turns it to the camera and scales it by 0.3), whose tail
// beats across the twenty swimming frames; the knocked body on its back, the sunk body darker;
// and a translucent ripple ring one unit across. Used by the
// data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "effect_model_pack.h"
#include "leaper_model_content.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

WQ_CONTENT void leaperBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, const EffectColour& c,
                      bool translucent = false) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    ModelPart part = boxPart(lo, hi, model_texture_none, c.r, c.g, c.b);
    if (translucent) part.pass[2] = kPassTranslucentWord2;
    plan.parts.push_back(part);
}

// The body with its tail bent by `beat` (-1..1); upside down for the knocked bodies.
WQ_CONTENT ModelPlan leaperBody(float beat, bool belly_up, const EffectColour& skin) {
    ModelPlan plan;
    const float s = belly_up ? -1.0f : 1.0f;
    const EffectColour belly = { 0.85f, 0.82f, 0.7f }, eye = { 0.95f, 0.85f, 0.1f };
    leaperBox(plan, -1.1f, -0.8f, -2.0f, 1.1f, 0.9f, 2.2f, skin);                        // the body
    leaperBox(plan, -0.9f, s < 0 ? 0.9f : -1.0f, -1.6f, 0.9f, s < 0 ? 1.1f : -0.8f, 1.8f, belly);
    leaperBox(plan, -0.8f, -0.5f, 2.2f, 0.8f, 0.6f, 3.3f, skin);                         // the head
    for (const float x : { -0.85f, 0.6f }) leaperBox(plan, x, 0.3f * s - 0.1f, 2.7f, x + 0.25f, 0.3f * s + 0.15f, 3.0f, eye);
    const float bend = 1.2f * beat;
    leaperBox(plan, -0.4f + 0.5f * bend, -0.4f, -3.4f, 0.4f + 0.5f * bend, 0.4f, -2.0f, skin);   // the tail
    leaperBox(plan, -0.9f + bend, -0.1f, -4.4f, 0.9f + bend, 0.1f, -3.4f, skin);                 // its fin
    leaperBox(plan, -0.1f, 0.9f * s, -1.2f, 0.1f, 1.6f * s, 1.0f, skin);                          // the back fin
    plan.bounds[3] = 4.6f;
    return plan;
}

WQ_CONTENT ModelPlan leaperModel(std::uint32_t id) {
    const EffectColour skin = { 0.42f, 0.52f, 0.38f };
    if (id >= leaper_first_model && id <= leaper_last_model)
        return leaperBody(std::sin(float(id - leaper_first_model) * 6.2831853f / float(leaper_frame_count)), false, skin);
    if (id == leaper_knocked_model) return leaperBody(0.3f, true, skin);
    if (id == leaper_sunk_model) return leaperBody(0.0f, true, { 0.3f, 0.36f, 0.28f });
    ModelPlan plan;   // the ripple ring
    const EffectColour foam = { 0.8f, 0.9f, 1.0f };
    leaperBox(plan, -1.0f, 0.0f, -1.0f, 1.0f, 0.1f, -0.8f, foam, true);
    leaperBox(plan, -1.0f, 0.0f, 0.8f, 1.0f, 0.1f, 1.0f, foam, true);
    leaperBox(plan, -1.0f, 0.0f, -0.8f, -0.8f, 0.1f, 0.8f, foam, true);
    leaperBox(plan, 0.8f, 0.0f, -0.8f, 1.0f, 0.1f, 0.8f, foam, true);
    plan.bounds[3] = 1.5f;
    return plan;
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> leaperModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (const std::uint32_t id : leaper_model_ids) out.push_back(writeModel(leaperModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput leaperPackItem() { return { leaper_pack_name, lzPackItem(writeModelPack(leaperModels())) }; }

}  // namespace wqcontent
