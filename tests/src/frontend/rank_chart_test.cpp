// The result panels' chart: the pack's chart model shaped by a player's grades (each vertex to
// its outline point scaled by its axis's grade, the centre kept), grade bytes past 4 from a
// damaged file, and data that is not a whole model.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/rank_chart_pack.h"
#include "rank_chart.h"

namespace {

// The whole vertices of model bytes, in order (the pack's fan is packed: repeats are references).
std::vector<model_vertex> whole_vertices(std::vector<u8>& bytes) {
    std::vector<model_vertex> out;
    for (model_part_header* part = model_first_part(bytes.data()); part; part = model_next_part(part)) {
        u8* at = reinterpret_cast<u8*>(part) + sizeof(model_part_header);
        u8* end = at + (part->size & ~3u);
        while (at + sizeof(model_block_header) <= end) {
            model_block_header block;
            std::memcpy(&block, at, sizeof block);
            at += sizeof block;
            for (s64 i = 0; i < model_block_vertex_count(block.flags, block.count); ++i) {
                u32 first;
                std::memcpy(&first, at, 4);
                if (!(first & 1u)) {
                    at += sizeof(model_vertex_reference);
                    continue;
                }
                model_vertex v;
                std::memcpy(&v, at, sizeof v);
                out.push_back(v);
                at += sizeof v;
            }
        }
    }
    return out;
}

f32 unmarked(f32 x) {
    u32 bits;
    std::memcpy(&bits, &x, 4);
    bits &= ~1u;
    std::memcpy(&x, &bits, 4);
    return x;
}

TEST(RankChart, VerticesMoveToTheirPointsScaledByTheirAxisGrades) {
    player_evaluation row{};
    // Grades 1..5 are bytes 3..7: categories 0..4. 200 from a damaged file counts as 4.
    const u8 categories[5] = { 0, 1, 2, 3, 200 };
    std::memcpy(row.categories, categories, 5);
    const f32 scale_of_point[6] = { 2 / 5.0f, 1.0f, 1 / 5.0f, 3 / 5.0f, 1.0f, 4 / 5.0f };

    std::vector<u8> model = wqcontent::writeModel(wqcontent::rankChartModel(0));
    ASSERT_EQ(model_data_validate(model.data(), model.size(), nullptr, 0, 0), model_ok);
    const u32 moved = rank_chart_shape(model.data(), u32(model.size()), row);
    const std::vector<model_vertex> vertices = whole_vertices(model);
    ASSERT_EQ(moved, vertices.size());
    ASSERT_EQ(vertices.size(), 6u) << "the centre and five outline points, each written once";
    for (const model_vertex& v : vertices) {
        const u32 point = u32(v.u);
        ASSERT_LT(point, 6u);
        EXPECT_NEAR(unmarked(v.x), rank_chart_points[point][0] * scale_of_point[point], 1e-6) << point;
        EXPECT_NEAR(v.y, rank_chart_points[point][1] * scale_of_point[point], 1e-6) << point;
        u32 bits;
        std::memcpy(&bits, &v.x, 4);
        EXPECT_EQ(bits & 1u, 1u) << "still a whole vertex";
    }
    // Shaping again with other grades starts from the points, not from the last shape.
    row = player_evaluation{};
    rank_chart_shape(model.data(), u32(model.size()), row);
    for (const model_vertex& v : whole_vertices(model)) {
        EXPECT_NEAR(unmarked(v.x), rank_chart_points[u32(v.u)][0], 1e-6);
        EXPECT_NEAR(v.y, rank_chart_points[u32(v.u)][1], 1e-6);
    }
}

TEST(RankChart, OnlyAWholeModelIsShapedAndAVertexNamingNoPointStays) {
    player_evaluation row{};
    row.categories[3] = 4;
    wqcontent::ModelPlan plan = wqcontent::rankChartModel(1);
    plan.parts[0].blocks[0].vertices[0].u = 9.0f;      // no such point
    plan.parts[0].blocks[0].vertices[1].u = 0.5f;      // not a point number
    plan.parts[0].blocks[0].flags &= ~model_block_packed;
    std::vector<u8> model = wqcontent::writeModel(plan);
    const std::vector<u8> before = model;
    EXPECT_EQ(rank_chart_shape(model.data(), u32(model.size()), row), 15u - 2u);
    model_vertex first;
    std::memcpy(&first, model.data() + sizeof(model_header) + sizeof(model_part_header) + sizeof(model_block_header), sizeof first);
    EXPECT_EQ(first.x, wqcontent::markedWhole(rank_chart_points[1][0])) << "left where it was";

    std::vector<u8> cut = before;
    EXPECT_EQ(rank_chart_shape(cut.data(), u32(cut.size() - 8), row), 0u) << "shorter than its size word";
    EXPECT_EQ(cut, before);
    EXPECT_EQ(rank_chart_shape(nullptr, 100, row), 0u);
    EXPECT_EQ(rank_chart_shape(cut.data(), 8, row), 0u);
    rank_player_chart_draw(&row, 0, 1.0f);   // no model loaded: nothing
}

} // namespace
