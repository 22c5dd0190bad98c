// The people who change their faces (src/actors/humans/face_people_content.h) and the
// bystanders built like them (bystander_content.h): one pack each for "POL.HAB", in the group's
// order. They play the survivor's motions, so they have no motion set of their own. Used by the
// data-pack generator and the tests.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "bystander_content.h"
#include "face_people_content.h"
#include "human_pack.h"

namespace wqcontent {

// A green anorak with a yellow zip, dark hair; a grey coat over a white shirt, grey hair.
inline constexpr HumanLook facePersonLooks[face_people_count] = {
    { { 0.92f, 0.74f, 0.62f }, { 0.20f, 0.12f, 0.07f }, { 0.22f, 0.50f, 0.28f }, { 0.95f, 0.80f, 0.20f },
      { 0.22f, 0.50f, 0.28f }, { 0.25f, 0.22f, 0.20f }, { 0.30f, 0.18f, 0.10f }, true },
    { { 0.86f, 0.68f, 0.55f }, { 0.62f, 0.62f, 0.60f }, { 0.45f, 0.46f, 0.48f }, { 0.96f, 0.96f, 0.96f },
      { 0.45f, 0.46f, 0.48f }, { 0.15f, 0.15f, 0.18f }, { 0.10f, 0.08f, 0.07f }, false },
};

// The head with its hair, nose and mouth (opened 0..6); the eyes and brows are the face's.
WQ_CONTENT ModelPlan facePersonHead(const HumanLook& l, int opening) {
    ModelPlan plan;
    humanBox(plan, -1.1f, 0.0f, -1.1f, 1.1f, 2.6f, 1.1f, l.skin);
    humanBox(plan, -1.18f, 2.2f, -1.18f, 1.18f, 2.85f, 1.18f, l.hair);
    humanBox(plan, -1.18f, l.long_hair ? -1.2f : 0.9f, 0.7f, 1.18f, 2.6f, 1.22f, l.hair);
    humanBox(plan, -0.15f, 1.0f, -1.3f, 0.15f, 1.5f, -1.1f, l.skin);
    const float h = 0.1f + 0.1f * float(opening), w = 0.38f + 0.03f * float(opening);
    humanBox(plan, -w, 0.8f - h, -1.16f, w, 0.8f, -1.1f, humanMouth);
    return humanBounded(plan);
}

// The face worn on bone 5: eyes and brows. 0 calm; 1 startled (eyes wide, brows high);
// 2 grim (eyes narrowed under brows slanting down to the nose).
WQ_CONTENT ModelPlan facePersonFace(const HumanLook& l, int expression) {
    return humanFacePlate(humanEyeWhite, humanPupil, l.hair, l.skin, expression);
}

// The right forearm with the hand at its end (the hand's bone is the face).
WQ_CONTENT ModelPlan facePersonForearm(const HumanLook& l) {
    ModelPlan plan = humanLimb(3.0f, 0.45f, l.sleeve, l.skin);
    humanBox(plan, -0.4f, -4.1f, -0.45f, 0.4f, -3.0f, 0.3f, l.skin);
    return humanBounded(plan);
}

// A person's bones 1..15 on the face people's build: the head with the mouth shut, the calm face
// on bone 5 and the forearm that carries the hand.
WQ_CONTENT void facePersonBones(const HumanLook& l, std::vector<std::vector<std::uint8_t>>& models) {
    for (s16 bone = 1; bone < s16(face_people_bones); ++bone) {
        if (bone == 2) models.push_back(writeModel(facePersonHead(l, 0)));
        else if (bone == face_people_face_bone) models.push_back(writeModel(facePersonFace(l, 0)));
        else if (bone == 4) models.push_back(writeModel(facePersonForearm(l)));
        else models.push_back(writeModel(humanModel(l, human_model_slot(bone))));
    }
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> facePeopleModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 p = 0; p < face_people_count; ++p) {
        const HumanLook& l = facePersonLooks[p];
        facePersonBones(l, models);
        for (u32 e = 0; e < face_people_expressions; ++e) models.push_back(writeModel(facePersonFace(l, int(e))));
        for (u32 o = 0; o < face_people_lips; ++o) models.push_back(writeModel(facePersonHead(l, int(o))));
    }
    return models;
}

WQ_CONTENT wqfix::HabItemInput facePeoplePackItem() { return { face_people_pack_name, lzPackItem(writeModelPack(facePeopleModels())) }; }

// A yellow raincoat over dark trousers, short brown hair; a brown cardigan over a cream blouse,
// grey hair worn long.
inline constexpr HumanLook bystanderLooks[bystander_count] = {
    { { 0.90f, 0.72f, 0.60f }, { 0.30f, 0.20f, 0.10f }, { 0.95f, 0.80f, 0.15f }, { 0.20f, 0.20f, 0.22f },
      { 0.95f, 0.80f, 0.15f }, { 0.16f, 0.17f, 0.22f }, { 0.12f, 0.10f, 0.09f }, false },
    { { 0.88f, 0.70f, 0.60f }, { 0.72f, 0.72f, 0.70f }, { 0.50f, 0.33f, 0.20f }, { 0.95f, 0.90f, 0.78f },
      { 0.50f, 0.33f, 0.20f }, { 0.30f, 0.28f, 0.32f }, { 0.25f, 0.15f, 0.10f }, true },
};

WQ_CONTENT std::vector<std::vector<std::uint8_t>> bystanderModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (const HumanLook& l : bystanderLooks) facePersonBones(l, models);
    return models;
}

WQ_CONTENT wqfix::HabItemInput bystanderPackItem() { return { bystander_pack_name, lzPackItem(writeModelPack(bystanderModels())) }; }

}  // namespace wqcontent
