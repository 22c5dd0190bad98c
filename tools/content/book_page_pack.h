// The turning books' models (src/framework/text/book_page_models.h): two cloth-bound boards with
// a paper lining and gilt bands, and the cream page faces with the shade of the spine, all boxes
// of one colour each. Used by the data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "book_page_models.h"
#include "model_pack.h"

namespace wqcontent {

struct BookBox {
    float x0, y0, z0, x1, y1, z1;
    float r, g, b;
};

// side = +1 for a model reaching to +x from the spine, -1 for one reaching to -x.
WQ_CONTENT ModelPlan bookModel(const std::vector<BookBox>& boxes, float side) {
    ModelPlan plan;
    VertexBox all;
    for (const BookBox& b : boxes) {
        const float xa = side * b.x0, xb = side * b.x1;
        const float lo[3] = { xa < xb ? xa : xb, b.y0, b.z0 }, hi[3] = { xa < xb ? xb : xa, b.y1, b.z1 };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, b.r, b.g, b.b));
        all.add(plan.parts.back().blocks.back());
    }
    all.sphere(plan.bounds);
    return plan;
}

// A board: the cloth from the spine out past the pages; toward -z its lining, in front of the
// cloth when the board lies open; toward +z two gilt bands across its outside.
WQ_CONTENT ModelPlan bookCover(float side) {
    const float w = book_face_width + book_cover_margin, h = book_face_half_height + book_cover_margin;
    const float cloth[3] = { 0.45f, 0.1f, 0.12f }, lining[3] = { 0.82f, 0.76f, 0.62f }, gilt[3] = { 0.85f, 0.68f, 0.25f };
    return bookModel({
                         { -0.05f, -h, 0.03f, w, h, 0.1f, cloth[0], cloth[1], cloth[2] },
                         { 0.1f, 0.15f - h, 0.02f, w - 0.15f, h - 0.15f, 0.03f, lining[0], lining[1], lining[2] },
                         { 0.4f, h - 1.3f, 0.1f, w - 0.4f, h - 1.1f, 0.11f, gilt[0], gilt[1], gilt[2] },
                         { 0.4f, 1.1f - h, 0.1f, w - 0.4f, 1.3f - h, 0.11f, gilt[0], gilt[1], gilt[2] },
                     },
                     side);
}

// A face: the paper, seen from -z, with the spine's shade in front of it along the fold.
WQ_CONTENT ModelPlan bookFace(float side) {
    const float w = book_face_width, h = book_face_half_height;
    return bookModel({
                         { 0.05f, -h, -0.01f, w, h, 0.0f, 0.96f, 0.93f, 0.84f },
                         { 0.05f, -h, -0.012f, 0.5f, h, -0.01f, 0.84f, 0.8f, 0.7f },
                     },
                     side);
}

// A disc of radius r facing +z, built of three crossed slabs (a rounded octagon), with a boss
// of a lighter shade in its middle.
WQ_CONTENT ModelPlan bookDisc(float r, const float colour[3], const float boss[3]) {
    const float c = 0.42f * r;
    return bookModel({
                         { -r, -c, 0.0f, r, c, 0.12f, colour[0], colour[1], colour[2] },
                         { -c, -r, 0.0f, c, r, 0.12f, colour[0], colour[1], colour[2] },
                         { -0.72f * r, -0.72f * r, 0.0f, 0.72f * r, 0.72f * r, 0.12f, colour[0], colour[1], colour[2] },
                         { -0.4f * r, -0.4f * r, 0.12f, 0.4f * r, 0.4f * r, 0.16f, boss[0], boss[1], boss[2] },
                     },
                     1.0f);
}

// A medal's ribbon: two bands from above the medal down behind its top, and a clasp.
WQ_CONTENT ModelPlan bookRibbon(const float colour[3]) {
    const float clasp[3] = { 0.85f, 0.68f, 0.25f };
    return bookModel({
                         { -0.9f, 0.2f, -0.06f, -0.2f, 2.2f, -0.02f, colour[0], colour[1], colour[2] },
                         { 0.2f, 0.2f, -0.06f, 0.9f, 2.2f, -0.02f, colour[0] * 0.8f, colour[1] * 0.8f, colour[2] * 0.8f },
                         { -1.0f, 2.1f, -0.04f, 1.0f, 2.5f, 0.02f, clasp[0], clasp[1], clasp[2] },
                     },
                     1.0f);
}

// A rosette: a ring of petals round a disc, two tails below.
WQ_CONTENT ModelPlan bookRosette() {
    const float petal[3] = { 0.2f, 0.45f, 0.8f }, heart[3] = { 0.95f, 0.95f, 0.9f };
    ModelPlan plan = bookDisc(1.3f, petal, heart);
    ModelPlan tails = bookModel({
                                    { -0.8f, -2.4f, -0.05f, -0.25f, -0.6f, -0.01f, petal[0], petal[1], petal[2] },
                                    { 0.25f, -2.4f, -0.05f, 0.8f, -0.6f, -0.01f, petal[0], petal[1], petal[2] },
                                },
                                1.0f);
    for (const ModelPart& p : tails.parts) plan.parts.push_back(p);
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
    return plan;
}

// In the order of book_pack_model_ids: the pages, then the marks of book_single_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> bookModels() {
    const float gold[3] = { 0.9f, 0.72f, 0.2f }, silver[3] = { 0.78f, 0.8f, 0.84f }, bronze[3] = { 0.72f, 0.42f, 0.2f };
    const float gold_boss[3] = { 1.0f, 0.88f, 0.45f }, silver_boss[3] = { 0.95f, 0.96f, 1.0f },
                bronze_boss[3] = { 0.88f, 0.6f, 0.36f };
    const float grey[3] = { 0.3f, 0.3f, 0.33f }, grey_boss[3] = { 0.42f, 0.42f, 0.45f };
    const float red[3] = { 0.75f, 0.12f, 0.15f }, blue[3] = { 0.15f, 0.3f, 0.7f }, green[3] = { 0.15f, 0.55f, 0.3f };
    return { writeModel(bookCover(1.0f)), writeModel(bookCover(-1.0f)), writeModel(bookFace(1.0f)),
             writeModel(bookFace(-1.0f)),
             writeModel(bookRosette()), writeModel(bookDisc(1.1f, grey, grey_boss)),
             writeModel(bookDisc(1.2f, gold, gold_boss)), writeModel(bookRibbon(red)),
             writeModel(bookDisc(1.2f, silver, silver_boss)), writeModel(bookRibbon(blue)),
             writeModel(bookDisc(1.2f, bronze, bronze_boss)), writeModel(bookRibbon(green)) };
}

WQ_CONTENT wqfix::HabItemInput bookPackItem() { return { book_pack_name, lzPackItem(writeModelPack(bookModels())) }; }

}  // namespace wqcontent
