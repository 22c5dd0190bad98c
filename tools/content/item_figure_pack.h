// The figures of the players' characters while items 14 and 15 are in force
// (src/typing/item_figure_content.h): one pack each for "POL.HAB", the parts of kind 8 or 33 on
// the VS Boss host's tree and the body worn on bone 1. Used by the data-pack generator and the
// tests; not part of the game.
//
// Kind 8 is a zombie in the VS Boss host's clothes gone to rags: grey-green skin, a torn dark
// suit, its body a shirt soaked dark red. Kind 33 is a survivor in an olive field jacket and a
// cap, its body a high-visibility vest.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "item_figure_content.h"
#include "versus_figure_pack.h"

namespace wqcontent {

inline constexpr HumanColour itemZombieSkin = { 0.55f, 0.66f, 0.50f };
inline constexpr VsFigureLook kItemFigureLooks[item_figure_count] = {
    { { itemZombieSkin, { 0.22f, 0.20f, 0.16f }, { 0.18f, 0.18f, 0.21f }, { 0.45f, 0.10f, 0.08f }, itemZombieSkin,
        { 0.16f, 0.16f, 0.18f }, { 0.10f, 0.08f, 0.07f }, false }, VsHeadMark::none, vsBlack },
    { { vsSkin, { 0.30f, 0.20f, 0.10f }, { 0.40f, 0.45f, 0.25f }, { 0.25f, 0.28f, 0.15f }, { 0.40f, 0.45f, 0.25f },
        { 0.30f, 0.27f, 0.22f }, { 0.25f, 0.16f, 0.10f }, false }, VsHeadMark::cap, { 0.40f, 0.45f, 0.25f } },
};

// The bodies worn on bone 1: the zombie's shirt soaked dark red, the survivor's orange vest.
WQ_CONTENT ModelPlan itemFigureBody(std::uint32_t f) {
    HumanLook body = kItemFigureLooks[f].body;
    if (f == item_figure_zombie) body.top = { 0.50f, 0.12f, 0.10f }, body.trim = { 0.80f, 0.78f, 0.70f };
    else body.top = { 0.95f, 0.50f, 0.08f }, body.trim = { 0.90f, 0.90f, 0.20f };
    return humanBody(body);
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> itemFigureModels(std::uint32_t f) {
    std::vector<std::vector<std::uint8_t>> models;
    for (s16 bone = 1; bone < s16(versus_figure_bones); ++bone)
        models.push_back(writeModel(vsHostScaled(vsFigurePart(kItemFigureLooks[f], bone))));
    models.push_back(writeModel(vsHostScaled(itemFigureBody(f))));
    return models;
}

WQ_CONTENT std::vector<wqfix::HabItemInput> itemFigurePackItems() {
    std::vector<wqfix::HabItemInput> items;
    for (std::uint32_t f = 0; f < item_figure_count; ++f)
        items.push_back({ item_figures[f].pack_name, lzPackItem(writeModelPack(itemFigureModels(f))) });
    return items;
}

}  // namespace wqcontent
