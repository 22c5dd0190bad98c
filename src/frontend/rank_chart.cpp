/*
 * Draws a player's evaluation as a chart whose corners move in or out with the grades. The model's
 * own vertices are rewritten in place in the model bank before each draw. Positions are computed
 * afresh from the point table, never from the last result, so repeated draws do not shrink the
 * shape.
 */
#include "rank_chart.h"

#include <cstring>

#include "float_to_int.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_data.h"
#include "rank_chart_content.h"

namespace {

constexpr u8 max_grade = 4;

// A point's entry is 0 for a fixed point at full distance, else a category number counted from 1.
// Grade 0 gives 1.0, grade 3 gives 0.4, and 4 or more stops at 0.2, so no corner reaches the
// centre.
f32 point_scale(const player_evaluation& row, u32 point) {
    const u8 grade = rank_chart_point_grades[point];
    if (grade == 0) return 1.0f;
    const u8 g = row.categories[grade - 1];
    return f32(5 - (g > max_grade ? max_grade : g)) / 5.0f;
}

// A whole vertex at `at`: its x keeps bit 0 set (the mark of a whole vertex in packed streams).
bool shape_vertex(u8* at, const player_evaluation& row) {
    model_vertex v;
    std::memcpy(&v, at, sizeof v);
    // The u coordinate carries the point's number: 3.0 selects point 3, while 3.5 or a number
    // outside the table leaves the vertex as it was.
    const s32 point = float_to_int(v.u);
    if (point < 0 || point >= s32(rank_chart_point_count) || f32(point) != v.u) return false;
    const f32 scale = point_scale(row, u32(point));
    f32 x = rank_chart_points[point][0] * scale;
    u32 bits;
    std::memcpy(&bits, &x, 4);
    bits |= 1u;
    std::memcpy(&x, &bits, 4);
    v.x = x;
    v.y = rank_chart_points[point][1] * scale;
    std::memcpy(at, &v, sizeof v);
    return true;
}

} // namespace

// Returns how many vertices were moved, 0 also for a model that fails the checks.
u32 rank_chart_shape(u8* model, u32 size, const player_evaluation& row) {
    if (!model || size < sizeof(model_header) || model_size(model) > size) return 0;
    if (model_data_validate(model, size, nullptr, 0, 0) != model_ok) return 0;
    u32 moved = 0;
    for (model_part_header* part = model_first_part(model); part; part = model_next_part(part)) {
        u8* at = reinterpret_cast<u8*>(part) + sizeof(model_part_header);
        u8* const end = at + (part->size & ~3u);
        while (at + sizeof(model_block_header) <= end) {
            model_block_header block;
            std::memcpy(&block, at, sizeof block);
            const s64 count = model_block_vertex_count(block.flags, block.count);
            if (count < 0) break;
            at += sizeof block;
            for (s64 i = 0; i < count && at < end; ++i) {
                u32 first;
                std::memcpy(&first, at, 4);
                // In a packed stream a word with bit 0 clear starts a back reference to a whole
                // vertex already moved.
                if ((block.flags & model_block_packed) && !(first & 1u)) {
                    // A reference is shorter than a vertex but still uses up one of the block's
                    // count.
                    at += sizeof(model_vertex_reference);
                    continue;
                }
                if (at + sizeof(model_vertex) > end) break;
                moved += shape_vertex(at, row);
                at += sizeof(model_vertex);
            }
        }
    }
    return moved;
}

void rank_player_chart_draw(const player_evaluation* row, u32 side, f32 alpha) {
    if (!row) return;
    // The player picks the model, the side only its place on screen.
    const u32 model = rank_chart_model0 + (row->player ? 1 : 0);
    u8* data = model_get_handle(model);
    if (!data || !rank_chart_shape(data, model_get_size(model), *row)) return;
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    matrix_translate(rank_chart_side_x[side == 0 ? 0 : 1], rank_chart_y, rank_chart_z);
    // Alpha also sets the size, so at 0.5 the chart is drawn at half scale.
    matrix_scale(alpha, alpha, alpha);
    model_draw_alpha(model, alpha);
    matrix_pop(1);
}
