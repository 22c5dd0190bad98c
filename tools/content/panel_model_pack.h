// The word panels' and the stage HUD's models (src/typing/panel_model_content.h): flat,
// untextured shapes in the x-y plane facing the eye, the letters and digits built from a 5 x 7
// pixel font of this project. Used by the data-pack generator and the tests; not part of the
// game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "model_pack.h"
#include "panel_model_content.h"

namespace wqcontent {

// The 5 x 7 font: seven rows of five columns, '#' lit.
struct PixelGlyph {
    // Compared exactly by pixelGlyph, so upper and lower case are separate entries.
    char character;
    // Top row first. Each string must hold at least five characters, because pixelText reads
    // columns 0 to 4 without checking the length.
    const char* rows[7];
};
// The order of the entries does not matter to the lookup, but of two entries for one character
// only the first would be found. Space and colon are among the characters that have no entry.
// Tails such as those of g, p and y stay inside the seven rows, so every glyph fills the same
// cell.
inline const PixelGlyph kPixelFont[] = {
    { '!', { "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.." } },
    { '%', { "##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##" } },
    { '&', { ".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#" } },
    { '\'', { "..#..", "..#..", ".#...", ".....", ".....", ".....", "....." } },
    { '(', { "...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#." } },
    { ')', { ".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..." } },
    { '+', { ".....", "..#..", "..#..", "#####", "..#..", "..#..", "....." } },
    { ',', { ".....", ".....", ".....", ".....", "..##.", "..#..", ".#..." } },
    { '-', { ".....", ".....", ".....", "#####", ".....", ".....", "....." } },
    { '.', { ".....", ".....", ".....", ".....", ".....", ".##..", ".##.." } },
    { '/', { "....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...." } },
    { '0', { ".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###." } },
    { '1', { "..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###." } },
    { '2', { ".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####" } },
    { '3', { "#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###." } },
    { '4', { "...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#." } },
    { '5', { "#####", "#....", "####.", "....#", "....#", "#...#", ".###." } },
    { '6', { "..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###." } },
    { '7', { "#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..." } },
    { '8', { ".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###." } },
    { '9', { ".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.." } },
    { '?', { ".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.." } },
    { '@', { ".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".###." } },
    { 'A', { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
    { 'B', { "####.", "#...#", "#...#", "####.", "#...#", "#...#", "####." } },
    { 'C', { ".###.", "#...#", "#....", "#....", "#....", "#...#", ".###." } },
    { 'D', { "###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.." } },
    { 'E', { "#####", "#....", "#....", "####.", "#....", "#....", "#####" } },
    { 'F', { "#####", "#....", "#....", "####.", "#....", "#....", "#...." } },
    { 'G', { ".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####" } },
    { 'H', { "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
    { 'I', { ".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###." } },
    { 'J', { "..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.." } },
    { 'K', { "#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#" } },
    { 'L', { "#....", "#....", "#....", "#....", "#....", "#....", "#####" } },
    { 'M', { "#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#" } },
    { 'N', { "#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#" } },
    { 'O', { ".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
    { 'P', { "####.", "#...#", "#...#", "####.", "#....", "#....", "#...." } },
    { 'Q', { ".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#" } },
    { 'R', { "####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#" } },
    { 'S', { ".####", "#....", "#....", ".###.", "....#", "....#", "####." } },
    { 'T', { "#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.." } },
    { 'U', { "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
    { 'V', { "#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.." } },
    { 'W', { "#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#." } },
    { 'X', { "#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#" } },
    { 'Y', { "#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.." } },
    { 'Z', { "#####", "....#", "...#.", "..#..", ".#...", "#....", "#####" } },
    { '[', { ".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###." } },
    { ']', { ".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###." } },
    { '^', { "..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....." } },
    { '_', { ".....", ".....", ".....", ".....", ".....", ".....", "#####" } },
    { 'a', { ".....", ".....", ".###.", "....#", ".####", "#...#", ".####" } },
    { 'b', { "#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####." } },
    { 'c', { ".....", ".....", ".###.", "#....", "#....", "#...#", ".###." } },
    { 'd', { "....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####" } },
    { 'e', { ".....", ".....", ".###.", "#...#", "#####", "#....", ".###." } },
    { 'f', { "..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..." } },
    { 'g', { ".....", ".####", "#...#", "#...#", ".####", "....#", ".###." } },
    { 'h', { "#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#" } },
    { 'i', { "..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###." } },
    { 'j', { "...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.." } },
    { 'k', { "#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#." } },
    { 'l', { ".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###." } },
    { 'm', { ".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#" } },
    { 'n', { ".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#" } },
    { 'o', { ".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###." } },
    { 'p', { ".....", "####.", "#...#", "#...#", "####.", "#....", "#...." } },
    { 'q', { ".....", ".##.#", "#..##", "#...#", ".####", "....#", "....#" } },
    { 'r', { ".....", ".....", "#.##.", "##..#", "#....", "#....", "#...." } },
    { 's', { ".....", ".....", ".####", "#....", ".###.", "....#", "####." } },
    { 't', { ".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##." } },
    { 'u', { ".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#" } },
    { 'v', { ".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.." } },
    { 'w', { ".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#." } },
    { 'x', { ".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#" } },
    { 'y', { ".....", "#...#", "#...#", "#...#", ".####", "....#", ".###." } },
    { 'z', { ".....", ".....", "#####", "...#.", "..#..", ".#...", "#####" } },
};

// Walks the table from the front and returns a pointer into it, so the result stays valid and must
// not be freed.
WQ_CONTENT const PixelGlyph* pixelGlyph(char c) {
    for (const PixelGlyph& g : kPixelFont)
        if (g.character == c) return &g;
    // A character without a glyph is an ordinary result: pixelText leaves a gap for it.
    return nullptr;
}

// A rectangle facing the eye (+z), two triangles; no culling.
WQ_CONTENT void addRect(ModelBlock& block, float x0, float y0, float x1, float y1, float z) {
    // After the position come the normal, here straight at the eye, and the texture coordinates,
    // whose v runs downwards: 1 at y0 and 0 at y1.
    const ModelVertex a = { x0, y0, z, 0, 0, 1, 0, 1 }, b = { x1, y0, z, 0, 0, 1, 1, 1 };
    const ModelVertex c = { x0, y1, z, 0, 0, 1, 0, 0 }, d = { x1, y1, z, 0, 0, 1, 1, 0 };
    // The two triangles share the diagonal from b to c and both wind counter-clockwise seen from
    // +z, as long as x0 < x1 and y0 < y1. Swapping one pair of bounds turns the winding round. The
    // six vertices are appended, so many rectangles can gather in one block.
    for (const ModelVertex& v : { a, b, c, c, b, d }) block.vertices.push_back(v);
}

// Appends one triangle at z 0 with its normal towards the eye. The corners keep the order given;
// the callers below list them counter-clockwise, which matches addRect.
WQ_CONTENT void addTriangle(ModelBlock& block, float x0, float y0, float x1, float y1, float x2, float y2) {
    for (const ModelVertex& v : { ModelVertex{ x0, y0, 0, 0, 0, 1, 0, 0 }, ModelVertex{ x1, y1, 0, 0, 0, 1, 1, 0 },
                                  ModelVertex{ x2, y2, 0, 0, 0, 1, 0, 1 } })
        block.vertices.push_back(v);
}

// One flat-coloured part holding one block of triangles; the bounds and the part's sphere
// enclose its vertices.
WQ_CONTENT ModelPlan flatPlan(const ModelBlock& block, float r, float g, float b, float alpha = 1.0f) {
    // Everything that moves or adds vertices has to happen before this call, since the bounds are
    // measured here once and the block is copied into the part.
    ModelPlan plan;
    ModelPart part;
    // The alpha comes first in the colour array, ahead of red, green and blue, although it is the
    // last parameter.
    part.colour[0] = alpha, part.colour[1] = r, part.colour[2] = g, part.colour[3] = b;
    VertexBox box;
    // The box must take in the block before the sphere is asked for, since the sphere is derived
    // from it.
    box.add(block);
    box.sphere(part.sphere);
    // With a single part, the plan's bounds are simply that part's sphere.
    std::memcpy(plan.bounds, part.sphere, sizeof plan.bounds);
    part.blocks.push_back(block);
    plan.parts.push_back(part);
    return plan;
}

// A text of the pixel font, `cell` units a pixel, centred on the origin; one column between
// characters.
WQ_CONTENT ModelBlock pixelText(const char* text, float cell) {
    // The block grows by six vertices for each lit pixel: the letter E has 18 lit pixels and so
    // 108 vertices.
    ModelBlock block;
    const int n = int(std::strlen(text));
    // Each character advances six columns, and the last one drops its empty column. "END" at a
    // cell of 0.5 is 17 columns or 8.5 units wide and 3.5 high, so it runs from x -4.25 to 4.25
    // and from y -1.75 to 1.75.
    const float width = float(6 * n - 1) * cell, height = 7 * cell;
    for (int k = 0; k < n; ++k) {
        const PixelGlyph* g = pixelGlyph(text[k]);
        // The position comes from k and not from the glyphs drawn so far, so a skipped character
        // still takes up its six columns and the centring holds.
        if (!g) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (g->rows[row][col] != '#') continue;
                // Rows count downwards while y points up, hence row + 1 for the pixel's lower
                // edge. In "END" at 0.5 the first pixel has its lower left corner at (-4.25,
                // 1.25), and its top reaches 1.75.
                const float x = -width / 2 + float(6 * k + col) * cell, y = height / 2 - float(row + 1) * cell;
                addRect(block, x, y, x + cell, y + cell, 0);
            }
    }
    return block;
}

// A rectangular ring between the half-sizes `inner` and `outer`.
WQ_CONTENT ModelBlock ring(float outer_x, float outer_y, float inner_x, float inner_y) {
    // The top and bottom bands take the full outer width and the side bands only the inner height,
    // so the four meet without overlapping. Each inner half-size must stay below its outer one, or
    // the bands turn over.
    ModelBlock block;
    addRect(block, -outer_x, inner_y, outer_x, outer_y, 0);
    addRect(block, -outer_x, -outer_y, outer_x, -inner_y, 0);
    addRect(block, -outer_x, -inner_y, -inner_x, inner_y, 0);
    addRect(block, inner_x, -inner_y, outer_x, inner_y, 0);
    return block;
}

// The block is taken by value, so the caller's own copy stays where it was. Apply this before
// flatPlan, so that the bounds follow the moved vertices.
WQ_CONTENT ModelBlock offset(ModelBlock block, float dx, float dy) {
    for (ModelVertex& v : block.vertices) v.x += dx, v.y += dy;
    return block;
}

// One rectangle as a block of its own, ready for flatPlan. A larger z brings it nearer the eye.
WQ_CONTENT ModelBlock rect(float x0, float y0, float x1, float y1, float z = 0) {
    ModelBlock block;
    addRect(block, x0, y0, x1, y1, z);
    return block;
}

// The frame's pieces are placed by the frame drawer at three rows under the panel's point
// (1, 2 and 3 panel units below it) and stretched a quarter (corners), along the word (top and
// bottom edges) or 1.25 down the rows (sides); their shapes sit where the drawer's stretch puts
// a frame around the caption and the romaji rows, from panel_frame_top above the point to
// panel_frame_bottom below it (the bands 0.2 thick).
WQ_CONTENT ModelPlan panelOtherModel(const panel_model_def& def) {
    // Each case returns a finished plan, so none falls through into the next, apart from the
    // labels that deliberately share a body.
    switch (def.kind) {
    case panel_model_kind::frame_corner: {
        // Bit 0 of the variant picks the right side and bit 1 the bottom: 0 is top left, 1 top
        // right, 2 bottom left and 3 bottom right.
        const bool right = def.variant & 1, bottom = def.variant & 2;
        // These are the middles of the edge bands below: 8.8 plus or minus 0.4 gives the top
        // edge's 8.4 to 9.2, and 4.2 gives the bottom edge's 3.8 to 4.6. Change a corner and its
        // edge together, or the frame shows a step.
        const float y = bottom ? 4.2f : 8.8f;
        return flatPlan(right ? rect(1.1f, y - 0.4f, 1.9f, y + 0.4f) : rect(-1.9f, y - 0.4f, -1.1f, y + 0.4f), 1, 1, 1);
    }
    case panel_model_kind::frame_edge_top: return flatPlan(rect(-1, 8.4f, 1, 9.2f), 1, 1, 1);
    case panel_model_kind::frame_edge_bottom: return flatPlan(rect(-1, 3.8f, 1, 4.6f), 1, 1, 1);
    case panel_model_kind::frame_edge_side:
        // Any variant but 0 is the right side. Stretched by 1.25, 0.04 to 2.56 becomes 0.05 to
        // 3.2; from the second row, two units down, that spans -1.95 to 1.2. The corners' middles,
        // 4.2 and 8.8 at a quarter from the third and first rows, come to the same two heights, so
        // the sides end inside the corners.
        return flatPlan(def.variant ? rect(1.1f, 0.04f, 1.9f, 2.56f) : rect(-1.9f, 0.04f, -1.1f, 2.56f), 1, 1, 1);
    // Black, and set 0.05 back from the frame's other pieces so that it lies behind them.
    case panel_model_kind::frame_centre: return flatPlan(rect(-2.2f, 0.08f, 2.2f, 4.92f, -0.05f), 0, 0, 0);
    case panel_model_kind::lock_corner: {
        ModelBlock block;
        addTriangle(block, 0, 0.5f, -0.45f, -0.35f, 0.45f, -0.35f);
        return flatPlan(block, 1, 0, 0);
    }
    // The counter draws its label and both digits at one placement: the digits carry their
    // offsets, the leading one a step of the counter's left (1.15 placement units, 2.875 model
    // units) from the last one; a leading 0 shows nothing.
    case panel_model_kind::combo_label:
        // The label's middle lies 3.2 units below that of the digits, which are dropped by
        // panel_combo_drop alone.
        return flatPlan(offset(pixelText("COMBO", 0.3f), 0, -3.2f - panel_combo_drop), 1, 0.85f, 0.2f);
    case panel_model_kind::combo_ended:
        // Centred at the digits' height and midway between their two places.
        return flatPlan(offset(pixelText("END", 0.5f), 0, -panel_combo_drop), 1, 0.3f, 0.2f);
    case panel_model_kind::digit_lead:
    case panel_model_kind::digit: {
        const bool lead = def.kind == panel_model_kind::digit_lead;
        // The rectangle has no area, so nothing is drawn, but the plan still gets vertices and a
        // bound at the digit's place instead of an empty block.
        if (lead && def.variant == 0) return flatPlan(rect(-1.44f, -panel_combo_drop, -1.44f, -panel_combo_drop), 1, 1, 1);
        // The variant has to be 0 to 9: a 10 would give the colon, which the font lacks.
        const char text[2] = { char('0' + def.variant), 0 };
        return flatPlan(offset(pixelText(text, panel_hud_cell), lead ? -1.44f : 1.44f, -panel_combo_drop), 1, 1,
                        lead ? 0.6f : 1.0f);
    }
    case panel_model_kind::gauge_frame: {
        ModelBlock block;   // around the bars, which run from x = 0 to 16
        // The top and bottom bands include the corners; the two end pieces fill only the height
        // between them, leaving an opening exactly the size of the bars.
        addRect(block, -0.4f, 0.4f, 16.4f, 0.8f, 0);
        addRect(block, -0.4f, -0.8f, 16.4f, -0.4f, 0);
        addRect(block, -0.4f, -0.4f, 0, 0.4f, 0);
        addRect(block, 16, -0.4f, 16.4f, 0.4f, 0);
        return flatPlan(block, 0.9f, 0.9f, 0.9f);
    }
    // Both bars have their left end at x = 0, so scaling them in x shortens them from the right
    // while the left end stays against the frame.
    case panel_model_kind::gauge_target: return flatPlan(rect(0, -0.4f, 16, 0.4f), 0.9f, 0.2f, 0.1f);
    // Lifted 0.01 towards the eye, so that it does not lie in the same plane as the target bar
    // where the two overlap.
    case panel_model_kind::gauge_shown: return flatPlan(rect(0, -0.4f, 16, 0.4f, 0.01f), 1, 0.85f, 0.2f);
    case panel_model_kind::grade_base_p0:
    case panel_model_kind::grade_base_p1: {
        // Row 1 of the colours belongs to the p1 base and row 0 to the p0 base; the square is the
        // same for both.
        const f32* c = panel_grade_base_colours[def.kind == panel_model_kind::grade_base_p1 ? 1 : 0];
        return flatPlan(rect(-2.4f, -2.4f, 2.4f, 2.4f), c[0], c[1], c[2]);
    }
    // A band 0.3 wide that lies inside the base square, whose half-side is 2.4.
    case panel_model_kind::grade_frame: return flatPlan(ring(2.1f, 2.1f, 1.8f, 1.8f), 1, 1, 1);
    case panel_model_kind::grade_letter: {
        static const char letters[6] = { 'S', 'A', 'B', 'C', 'D', 'E' };
        // A variant past the table is held at 5, the letter E, which keeps both the letter and the
        // colour lookup in range.
        const std::uint32_t g = def.variant < 6 ? def.variant : 5;
        const char text[2] = { letters[g], 0 };
        const f32* c = panel_grade_colours[g];
        return flatPlan(pixelText(text, panel_grade_cell), c[0], c[1], c[2]);
    }
    case panel_model_kind::shard: {
        ModelBlock block;
        // Variants repeat after five shapes, so 6 gives the same rectangle as 1.
        switch (def.variant % 5) {
        case 0: addTriangle(block, -0.3f, -0.25f, 0.3f, -0.2f, 0.05f, 0.3f); break;
        case 1: addRect(block, -0.25f, -0.2f, 0.25f, 0.2f, 0); break;
        case 2: addTriangle(block, -0.35f, 0.1f, 0.2f, -0.3f, 0.25f, 0.3f); break;
        case 3: addTriangle(block, -0.2f, -0.3f, 0.3f, 0.0f, -0.25f, 0.3f); break;
        default:
            // Two triangles on a common side, from x -0.3 to 0.3 at y 0, form a four-cornered
            // piece.
            addTriangle(block, -0.3f, 0, 0, -0.3f, 0.3f, 0);
            addTriangle(block, -0.3f, 0, 0.3f, 0, 0, 0.25f);
            break;
        }
        return flatPlan(block, 0.75f, 0.9f, 1);
    }
    }
    // A kind without a case becomes a single invisible point, so each definition still yields one
    // model and the positions after it do not shift.
    return flatPlan(rect(0, 0, 0, 0), 1, 1, 1);
}

// Declared ahead because panelModels calls it, while its definition needs the helpers above and so
// can only be included after them.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> extraLifeModels();   // extra_life_model_pack.h

// In the order of panel_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> panelModels() {
    // The pack receives the models as a bare list without ids, so a model is known only by its
    // position. The three groups must keep this sequence: letters, the other panel models, then
    // the extra-life models.
    std::vector<std::vector<std::uint8_t>> out;
    std::vector<std::uint16_t> written;
    for (const panel_letter_def& l : panel_letter_defs) {
        bool seen = false;
        // Several letter rows may name the same model. Only the first one writes it, with that
        // row's character: rows with models 10, 11, 10 give two entries.
        for (std::uint16_t m : written) seen = seen || m == l.model;
        if (seen) continue;
        written.push_back(l.model);
        const char text[2] = { l.character, 0 };
        out.push_back(writeModel(
            flatPlan(pixelText(text, panel_letter_cell), panel_letter_colour[0], panel_letter_colour[1], panel_letter_colour[2])));
    }
    for (const panel_model_def& def : panel_model_defs) out.push_back(writeModel(panelOtherModel(def)));
    // The returned vector lives until the loop ends, so its models can be moved out rather than
    // copied.
    for (std::vector<std::uint8_t>& model : extraLifeModels()) out.push_back(std::move(model));
    return out;
}

WQ_CONTENT wqfix::HabItemInput panelModelPackItem() {
    // The models are first joined into one pack and then compressed as a whole, not one by one.
    return { panel_model_pack_name, lzPackItem(writeModelPack(panelModels())) };
}

}  // namespace wqcontent

// The extra-life frames are the group's too; their writer builds on the helpers above.
#include "extra_life_model_pack.h"
