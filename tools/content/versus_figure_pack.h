// The versus modes' people (src/frontend/versus/versus_figure_content.h): the selection screens'
// host and the computer's typists, one pack each for "POL.HAB", plus the champion's pack and the
// pack of the pieces worn by the VS Boss host and the title's figure. Used by the data-pack
// generator and the tests; not part of the game.
//
// Each is a person built like the survivor and grown to the VS Boss host's size, dressed in the
// colour of its card on the selection screens; the roster's typists that share a kind differ by
// their heads (and two by their jackets), each with a mark of its own: glasses, a cap, a crest.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "face_people_pack.h"
#include "figure_face_pack.h"
#include "human_pack.h"
#include "versus_figure_content.h"
#include "vs_boss_model_pack.h"

namespace wqcontent {

// What a head wears besides its hair.
enum class VsHeadMark { none, headset, cap, headband, glasses, sunglasses, beard, crest };

struct VsFigureLook {
    HumanLook body;
    VsHeadMark mark;
    HumanColour mark_colour;
};

inline constexpr HumanColour vsSkin = { 0.92f, 0.74f, 0.60f };
inline constexpr HumanColour vsBlack = { 0.08f, 0.08f, 0.09f };
inline constexpr HumanColour vsWhite = { 0.96f, 0.96f, 0.94f };
inline constexpr HumanColour vsMedalGold = { 1.0f, 0.8f, 0.15f };

// The figures by versus_figures' order: the host in a navy blazer with gold lapels and a
// headset; PIP in a green hoodie and cap; BRUNO in a brown jacket, bearded; DEX in a blue
// tracksuit and a red headband; VIOLA in purple, her hair long.
inline constexpr VsFigureLook kVsFigureLooks[versus_figure_count] = {
    { { vsSkin, { 0.15f, 0.10f, 0.07f }, { 0.14f, 0.20f, 0.42f }, { 0.95f, 0.78f, 0.20f }, { 0.14f, 0.20f, 0.42f },
        { 0.20f, 0.20f, 0.24f }, vsBlack, false }, VsHeadMark::headset, vsBlack },
    { { vsSkin, { 0.55f, 0.38f, 0.20f }, { 0.35f, 0.70f, 0.35f }, vsWhite, { 0.35f, 0.70f, 0.35f },
        { 0.60f, 0.55f, 0.40f }, vsWhite, false }, VsHeadMark::cap, { 0.25f, 0.55f, 0.25f } },
    { { { 0.85f, 0.64f, 0.50f }, vsBlack, { 0.60f, 0.40f, 0.22f }, { 0.93f, 0.88f, 0.75f }, { 0.60f, 0.40f, 0.22f },
        { 0.16f, 0.20f, 0.38f }, { 0.25f, 0.15f, 0.08f }, false }, VsHeadMark::beard, { 0.20f, 0.12f, 0.06f } },
    { { vsSkin, { 0.12f, 0.10f, 0.10f }, { 0.24f, 0.43f, 0.82f }, vsWhite, { 0.24f, 0.43f, 0.82f },
        { 0.24f, 0.43f, 0.82f }, vsWhite, false }, VsHeadMark::headband, { 0.85f, 0.12f, 0.10f } },
    { { vsSkin, vsBlack, { 0.55f, 0.22f, 0.85f }, { 0.85f, 0.75f, 0.95f }, { 0.55f, 0.22f, 0.85f },
        { 0.10f, 0.08f, 0.12f }, vsBlack, true }, VsHeadMark::none, vsBlack },
};

// A head with its mark, on humanHead's measures (a 2.2 cube from y 0, the face toward -z).
WQ_CONTENT ModelPlan vsMarked(ModelPlan plan, const VsFigureLook& l) {
    const HumanColour c = l.mark_colour;
    switch (l.mark) {
    case VsHeadMark::none: break;
    case VsHeadMark::headset:
        humanBox(plan, -1.28f, 2.85f, -0.15f, 1.28f, 3.0f, 0.15f, c);       // the band over the crown
        for (float x : { -1.28f, 1.13f }) humanBox(plan, x, 1.1f, -0.4f, x + 0.15f, 2.0f, 0.4f, c);   // ear cups
        humanBox(plan, 1.18f, 0.7f, -1.3f, 1.26f, 0.8f, -0.3f, c);          // the microphone's arm
        humanBox(plan, 0.5f, 0.6f, -1.34f, 1.26f, 0.9f, -1.2f, c);
        break;
    case VsHeadMark::cap:
        humanBox(plan, -1.22f, 2.6f, -1.22f, 1.22f, 3.15f, 1.22f, c);
        humanBox(plan, -1.0f, 2.6f, -2.0f, 1.0f, 2.75f, -1.2f, c);          // the peak
        break;
    case VsHeadMark::headband: humanBox(plan, -1.22f, 2.0f, -1.22f, 1.22f, 2.35f, 1.22f, c); break;
    case VsHeadMark::glasses:
        for (float x : { -0.55f, 0.55f }) {
            humanBox(plan, x - 0.38f, 1.88f, -1.24f, x + 0.38f, 1.98f, -1.16f, c);   // rims, the lenses open
            humanBox(plan, x - 0.38f, 1.42f, -1.24f, x + 0.38f, 1.5f, -1.16f, c);
        }
        humanBox(plan, -0.17f, 1.75f, -1.24f, 0.17f, 1.83f, -1.16f, c);    // the bridge
        break;
    case VsHeadMark::sunglasses:
        for (float x : { -0.55f, 0.55f }) humanBox(plan, x - 0.36f, 1.42f, -1.26f, x + 0.36f, 1.98f, -1.18f, c);
        humanBox(plan, -0.2f, 1.75f, -1.26f, 0.2f, 1.85f, -1.18f, c);
        break;
    case VsHeadMark::beard:
        humanBox(plan, -1.15f, -0.1f, -1.2f, 1.15f, 0.55f, 0.4f, c);        // chin and jaw
        humanBox(plan, -1.15f, 0.55f, -0.9f, -0.8f, 1.3f, 0.4f, c);         // the sideburns
        humanBox(plan, 0.8f, 0.55f, -0.9f, 1.15f, 1.3f, 0.4f, c);
        break;
    case VsHeadMark::crest: humanBox(plan, -0.25f, 2.6f, -0.9f, 0.25f, 3.7f, 1.1f, c); break;
    }
    return humanBounded(plan);
}
// The head with its eyes, for a tree whose bone 5 is a hand.
WQ_CONTENT ModelPlan vsHead(const VsFigureLook& l) { return vsMarked(humanHead(l.body, 0), l); }
// The head of a figure on the host's tree, whose eyes are its face's (bone 5), the mouth opened 0..6.
WQ_CONTENT ModelPlan vsFaceHead(const VsFigureLook& l, int opening) { return vsMarked(facePersonHead(l.body, opening), l); }

// Bone `bone` (1..15) of a figure: the survivor's pieces in the figure's colours, the face (bone
// 5) worn on the head and the right hand drawn with the forearm.
WQ_CONTENT ModelPlan vsFigurePart(const VsFigureLook& l, s16 bone) {
    if (bone <= 0 || u32(bone) >= versus_figure_bones) throw std::out_of_range("a versus figure has bones 1..15");
    switch (bone) {
    case 2: return vsFaceHead(l, 0);
    case 4: return facePersonForearm(l.body);
    case figure_face_bone: return facePersonFace(l.body, 0);
    default: return humanModel(l.body, human_model_slot(bone));
    }
}

// A look worn on another figure's kind: only the head or the body is drawn from it, so the
// parts it does not name take the host's.
inline constexpr VsFigureLook vsWorn(HumanColour hair, bool long_hair, HumanColour top, HumanColour trim, VsHeadMark mark,
                                     HumanColour mark_colour) {
    VsFigureLook l = kVsFigureLooks[versus_host];
    l.body.hair = hair;
    l.body.long_hair = long_hair;
    l.body.top = top;
    l.body.trim = trim;
    l.mark = mark;
    l.mark_colour = mark_colour;
    return l;
}

// The champion's medal, a gold disc on a red ribbon over the chest (bone 1's measures).
WQ_CONTENT ModelPlan vsMedal() {
    ModelPlan plan;
    humanBox(plan, -0.9f, 4.2f, -1.2f, -0.7f, 5.2f, -1.14f, { 0.8f, 0.1f, 0.1f });
    humanBox(plan, 0.7f, 4.2f, -1.2f, 0.9f, 5.2f, -1.14f, { 0.8f, 0.1f, 0.1f });
    humanBox(plan, -0.8f, 3.1f, -1.28f, 0.8f, 4.3f, -1.14f, vsMedalGold);
    return humanBounded(plan);
}

// VIOLA's scarf, wound round the neck with one end hanging down the front.
WQ_CONTENT ModelPlan vsScarf() {
    ModelPlan plan;
    const HumanColour lilac = { 0.85f, 0.75f, 0.95f };
    humanBox(plan, -0.8f, 4.9f, -0.75f, 0.8f, 5.6f, 0.75f, lilac);
    humanBox(plan, 0.3f, 2.6f, -1.25f, 0.9f, 5.0f, -1.12f, lilac);
    return humanBounded(plan);
}

// A bead of sweat beside the right eye, at the brow's outer end (the face plate's measures):
// pale blue, rounder below, with a glint.
WQ_CONTENT ModelPlan vsDrop() {
    ModelPlan plan;
    const HumanColour water = { 0.55f, 0.8f, 1.0f };
    humanBox(plan, 0.95f, 1.95f, -1.32f, 1.25f, 2.25f, -1.18f, water);
    humanBox(plan, 1.03f, 2.25f, -1.3f, 1.17f, 2.45f, -1.2f, water);
    humanBox(plan, 1.0f, 2.06f, -1.34f, 1.08f, 2.16f, -1.32f, { 1.0f, 1.0f, 1.0f });
    return humanBounded(plan);
}

// The extras by model id (versus_extra_models): the roster's heads, the jackets worn in the
// versus modes, and the pieces. The heads worn on the host's tree leave the eyes to its face;
// ACE's is worn on the survivor's tree, whose bone 5 is a hand.
WQ_CONTENT ModelPlan vsExtraPlan(std::uint32_t model) {
    const auto eyeless = [](const VsFigureLook& l) { return vsFaceHead(l, 0); };
    const HumanColour red = { 0.78f, 0.16f, 0.16f }, orange = { 0.86f, 0.47f, 0.08f };
    switch (model) {
    case 7116: return humanBody(vsWorn(vsBlack, false, red, vsMedalGold, VsHeadMark::none, vsBlack).body);          // ACE
    case 7101: return vsHead(vsWorn(vsBlack, false, red, vsMedalGold, VsHeadMark::sunglasses, vsBlack));
    case 4674: return vsMedal();
    case 7118: return humanBody(vsWorn(orange, true, orange, vsWhite, VsHeadMark::none, vsBlack).body);          // CINDER
    case 7448: return eyeless(vsWorn({ 0.85f, 0.35f, 0.08f }, true, orange, vsWhite, VsHeadMark::none, vsBlack));
    case 7445: return eyeless(vsWorn({ 0.70f, 0.70f, 0.72f }, false, {}, {}, VsHeadMark::glasses, vsBlack));      // DOC
    case 44: return eyeless(vsWorn({ 0.16f, 0.62f, 0.62f }, true, {}, {}, VsHeadMark::none, vsBlack));            // IRIS
    case 7106: return eyeless(vsWorn(vsBlack, false, {}, {}, VsHeadMark::headband, vsWhite));                      // BLADE
    case 7450: return eyeless(vsWorn({ 0.40f, 0.52f, 0.50f }, false, {}, {}, VsHeadMark::cap, { 0.40f, 0.55f, 0.55f }));   // GRIT
    case 43: return eyeless(vsWorn({ 0.90f, 0.25f, 0.60f }, false, {}, {}, VsHeadMark::crest, { 0.90f, 0.25f, 0.60f }));  // HAVOC
    case versus_avatar_piece_63: return vsScarf();
    case figure_drop_model: return vsDrop();
    case 7484: return eyeless(vsWorn({ 0.55f, 0.25f, 0.80f }, true, {}, {}, VsHeadMark::headset, vsBlack));        // ECHO
    case 7145: return eyeless(vsWorn({ 0.45f, 0.35f, 0.20f }, false, {}, {}, VsHeadMark::beard, { 0.40f, 0.30f, 0.15f }));  // FLINT
    case 7534: return humanBody(vsWorn(vsBlack, true, { 0.82f, 0.35f, 0.63f }, vsWhite, VsHeadMark::none, vsBlack).body);  // CLARA
    default: throw std::out_of_range("no versus extra model " + std::to_string(model));
    }
}

// A group's pack in its id order: a figure's bones, its face's other models, then the extras
// kept with it.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> vsGroupModels(std::uint32_t group, s16 kind, const VsFigureLook* look) {
    std::vector<std::vector<std::uint8_t>> models;
    if (look)
        for (s16 bone = 1; bone < s16(versus_figure_bones); ++bone) models.push_back(writeModel(vsHostScaled(vsFigurePart(*look, bone))));
    if (const figure_face_def* face = figure_face_of(kind); look && face) {
        const VsFigureLook l = *look;
        addFigureFaceExtras(models, *face, { [l](int e) { return facePersonFace(l.body, e); }, [l](int o) { return vsFaceHead(l, o); },
                                             l.body.skin, vs_presenter_scale });
    }
    for (const versus_extra_model& e : versus_extra_models)
        if (e.group == group) models.push_back(writeModel(vsHostScaled(vsExtraPlan(e.model))));
    return models;
}

WQ_CONTENT std::vector<wqfix::HabItemInput> versusFigurePackItems() {
    std::vector<wqfix::HabItemInput> items;
    for (std::uint32_t f = 0; f < versus_figure_count; ++f)
        items.push_back({ versus_figures[f].pack_name,
                          lzPackItem(writeModelPack(vsGroupModels(versus_figures[f].group, versus_figures[f].kind, &kVsFigureLooks[f]))) });
    items.push_back({ versus_champion_pack_name, lzPackItem(writeModelPack(vsGroupModels(versus_champion_group, 0, nullptr))) });
    items.push_back({ versus_variant_pack_name, lzPackItem(writeModelPack(vsGroupModels(versus_variant_group, 0, nullptr))) });
    return items;
}

}  // namespace wqcontent
