// The result panels' chart models (src/frontend/rank_chart_content.h): a fan of five
// translucent triangles round the centre, one colour per side, each vertex naming its outline
// point in u. Used by the data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "model_pack.h"
#include "rank_chart_content.h"

namespace wqcontent {

WQ_CONTENT ModelVertex rankChartVertex(std::uint32_t point) {
    return { rank_chart_points[point][0], rank_chart_points[point][1], 0.0f, 0.0f, 0.0f, 1.0f, float(point), 0.0f };
}

WQ_CONTENT ModelPlan rankChartModel(std::uint32_t side) {
    ModelPlan plan;
    plan.bounds[3] = 1.0f;
    ModelPart part;
    part.pass[2] = kPassTranslucentWord2;
    part.sphere[3] = 1.0f;
    const float colours[2][3] = { { 0.3f, 0.6f, 1.0f }, { 1.0f, 0.45f, 0.3f } };
    part.colour[0] = 0.8f;
    for (int c = 0; c < 3; ++c) part.colour[1 + c] = colours[side][c];
    ModelBlock fan;
    fan.flags = model_block_triangles | model_block_packed;
    for (int k = 0; k < 5; ++k) {
        fan.vertices.push_back(rankChartVertex(1));
        fan.vertices.push_back(rankChartVertex(rank_chart_outline[k]));
        fan.vertices.push_back(rankChartVertex(rank_chart_outline[(k + 1) % 5]));
    }
    part.blocks.push_back(fan);
    plan.parts.push_back(part);
    return plan;
}

WQ_CONTENT wqfix::HabItemInput rankChartPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t side = 0; side < rank_chart_model_count; ++side) models.push_back(writeModel(rankChartModel(side)));
    return { rank_chart_pack_name, lzPackItem(writeModelPack(models)) };
}

}  // namespace wqcontent
