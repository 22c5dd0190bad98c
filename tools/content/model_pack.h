// The project's own models and textures (src/framework/models/model_content.h): a ground tile, a box
// prop and a low-polygon figure, their pack for "POL.HAB" and their texture file for "TEX.HAB",
// with the textures drawn here. Also the generated figures of many parts that the renderer's
// benchmark draws.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "hit_mark_models.h"
#include "lz_packer.h"
#include "model_content.h"
#include "model_writer.h"
#include "stage_look_models.h"

namespace wqcontent {

// The six faces of the box (x0, y0, z0) - (x1, y1, z1) as a packed triangle list: the two
// triangles of a face share two vertices, which the packed stream stores once.
WQ_CONTENT ModelBlock boxBlock(const float lo[3], const float hi[3]) {
    ModelBlock block;
    block.flags = model_block_triangles | model_block_packed;
    struct Face {
        float n[3];
        int axis_u, axis_v, axis_n;
        bool high;
    };
    static const Face faces[6] = {
        { { 1, 0, 0 }, 2, 1, 0, true },  { { -1, 0, 0 }, 2, 1, 0, false }, { { 0, 1, 0 }, 0, 2, 1, true },
        { { 0, -1, 0 }, 0, 2, 1, false }, { { 0, 0, 1 }, 0, 1, 2, true },  { { 0, 0, -1 }, 0, 1, 2, false },
    };
    for (const Face& f : faces) {
        ModelVertex corner[4];
        for (int k = 0; k < 4; ++k) {
            float p[3];
            p[f.axis_n] = f.high ? hi[f.axis_n] : lo[f.axis_n];
            p[f.axis_u] = (k & 1) ? hi[f.axis_u] : lo[f.axis_u];
            p[f.axis_v] = (k & 2) ? hi[f.axis_v] : lo[f.axis_v];
            corner[k] = { p[0], p[1], p[2], f.n[0], f.n[1], f.n[2], (k & 1) ? 1.0f : 0.0f, (k & 2) ? 0.0f : 1.0f };
        }
        const int order[6] = { 0, 1, 2, 2, 1, 3 };
        for (int i : order) block.vertices.push_back(corner[i]);
    }
    return block;
}

WQ_CONTENT void sphereOfBox(const float lo[3], const float hi[3], float* sphere) {
    float r2 = 0;
    for (int i = 0; i < 3; ++i) {
        sphere[i] = (lo[i] + hi[i]) * 0.5f;
        const float h = (hi[i] - lo[i]) * 0.5f;
        r2 += h * h;
    }
    sphere[3] = std::sqrt(r2);
}

// The box round the vertices added to it, and the sphere round that box.
struct VertexBox {
    float lo[3] = { 0, 0, 0 }, hi[3] = { 0, 0, 0 };
    bool empty = true;
    void add(const ModelVertex& v) {
        const float q[3] = { v.x, v.y, v.z };
        for (int k = 0; k < 3; ++k) {
            if (empty || q[k] < lo[k]) lo[k] = q[k];
            if (empty || q[k] > hi[k]) hi[k] = q[k];
        }
        empty = false;
    }
    void add(const ModelBlock& block) {
        for (const ModelVertex& v : block.vertices) add(v);
    }
    void sphere(float* out) const { sphereOfBox(lo, hi, out); }
};

WQ_CONTENT ModelPart boxPart(const float lo[3], const float hi[3], std::uint32_t texture, float r, float g, float b) {
    ModelPart part;
    part.texture = texture;
    part.colour[1] = r, part.colour[2] = g, part.colour[3] = b;
    sphereOfBox(lo, hi, part.sphere);
    part.blocks.push_back(boxBlock(lo, hi));
    return part;
}

// A 4 x 4 tile in y = 0, facing up, one strip.
WQ_CONTENT ModelPlan groundTile() {
    ModelPlan plan;
    plan.bounds[3] = 2.9f;
    ModelPart part;
    part.texture = model_texture_ground;
    part.sphere[3] = 2.9f;
    ModelBlock strip;
    strip.flags = model_block_strip;
    strip.vertices = { { -2, 0, -2, 0, 1, 0, 0, 0 }, { 2, 0, -2, 0, 1, 0, 1, 0 },
                       { -2, 0, 2, 0, 1, 0, 0, 1 },  { 2, 0, 2, 0, 1, 0, 1, 1 } };
    part.blocks.push_back(strip);
    plan.parts.push_back(part);
    return plan;
}

WQ_CONTENT ModelPlan boxProp() {
    ModelPlan plan;
    const float lo[3] = { -0.5f, 0, -0.5f }, hi[3] = { 0.5f, 1, 0.5f };
    plan.parts.push_back(boxPart(lo, hi, model_texture_crate, 1, 1, 1));
    sphereOfBox(lo, hi, plan.bounds);
    return plan;
}

// Torso, head, two arms and two legs, each a box.
WQ_CONTENT ModelPlan lowPolyFigure() {
    struct Piece {
        float lo[3], hi[3];
        std::uint32_t texture;
        float r, g, b;
    };
    static const Piece pieces[] = {
        { { -0.25f, 0.85f, -0.12f }, { 0.25f, 1.45f, 0.12f }, model_texture_cloth, 1, 1, 1 },      // torso
        { { -0.12f, 1.5f, -0.12f }, { 0.12f, 1.8f, 0.12f }, model_texture_none, 0.9f, 0.7f, 0.55f }, // head
        { { -0.4f, 0.9f, -0.07f }, { -0.28f, 1.45f, 0.07f }, model_texture_cloth, 1, 1, 1 },       // arms
        { { 0.28f, 0.9f, -0.07f }, { 0.4f, 1.45f, 0.07f }, model_texture_cloth, 1, 1, 1 },
        { { -0.22f, 0, -0.1f }, { -0.03f, 0.85f, 0.1f }, model_texture_none, 0.3f, 0.3f, 0.35f },  // legs
        { { 0.03f, 0, -0.1f }, { 0.22f, 0.85f, 0.1f }, model_texture_none, 0.3f, 0.3f, 0.35f },
    };
    ModelPlan plan;
    plan.bounds[1] = 0.9f;
    plan.bounds[3] = 1.0f;
    for (const Piece& p : pieces) plan.parts.push_back(boxPart(p.lo, p.hi, p.texture, p.r, p.g, p.b));
    return plan;
}

// A figure of `parts` boxes in a column of rings, untextured or with the cloth texture in
// turn; its bounds hold all of them.
WQ_CONTENT ModelPlan generatedFigure(int parts) {
    ModelPlan plan;
    for (int i = 0; i < parts; ++i) {
        const float a = float(i % 8) * 0.785398f, y = float(i / 8) * 0.4f;
        const float c = std::cos(a), s = std::sin(a);
        const float lo[3] = { 0.5f * c - 0.1f, y, 0.5f * s - 0.1f }, hi[3] = { 0.5f * c + 0.1f, y + 0.3f, 0.5f * s + 0.1f };
        plan.parts.push_back(boxPart(lo, hi, (i & 1) ? model_texture_cloth : model_texture_none, 0.8f, 0.6f, 0.4f));
    }
    plan.bounds[1] = float(parts / 8) * 0.2f;
    plan.bounds[3] = float(parts / 8) * 0.2f + 1.0f;
    return plan;
}

// The texture file's pixels, in the order and at the offsets of the record table.
WQ_CONTENT std::vector<std::uint8_t> contentTexturePixels() {
    std::vector<std::uint8_t> out(model_content_texture_bytes, 0);
    auto put = [&](const picture_record& r, int x, int y, std::uint16_t texel) {
        const std::size_t at = r.data_offset + (std::size_t(y) * std::size_t(r.width) + std::size_t(x)) * 2;
        out[at] = std::uint8_t(texel);
        out[at + 1] = std::uint8_t(texel >> 8);
    };
    const picture_record& ground = model_content_textures[model_texture_ground];
    for (int y = 0; y < ground.height; ++y)
        for (int x = 0; x < ground.width; ++x)
            put(ground, x, y, ((x / 8 + y / 8) & 1) ? rgb565(60, 140, 60) : rgb565(90, 170, 80));
    const picture_record& crate = model_content_textures[model_texture_crate];
    for (int y = 0; y < crate.height; ++y)
        for (int x = 0; x < crate.width; ++x) {
            const bool frame = x < 3 || y < 3 || x >= 29 || y >= 29 || x == y || x == 31 - y;
            put(crate, x, y, frame ? rgb565(110, 70, 30) : ((y / 4) & 1 ? rgb565(180, 130, 70) : rgb565(160, 115, 60)));
        }
    const picture_record& cloth = model_content_textures[model_texture_cloth];
    for (int y = 0; y < cloth.height; ++y)
        for (int x = 0; x < cloth.width; ++x) put(cloth, x, y, (y / 4) & 1 ? rgb565(40, 60, 160) : rgb565(70, 90, 200));
    return out;
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> contentModels() {
    std::vector<std::vector<std::uint8_t>> models = { writeModel(groundTile()), writeModel(boxProp()), writeModel(rainStreak()),
                                                      writeModel(viewQuad()), writeModel(skyDome()), writeModel(horizonRing()) };
    for (const HitMarkLook& look : hit_mark_looks) models.push_back(writeModel(hitMark(look)));
    models.push_back(writeModel(lowPolyFigure()));
    return models;
}

// The two archive items: {pack name, packed pack} for "POL.HAB", {texture name, packed texels}
// for "TEX.HAB".
WQ_CONTENT wqfix::HabItemInput contentModelPackItem() {
    return { model_content_pack_name, lzPackItem(writeModelPack(contentModels())) };
}
WQ_CONTENT wqfix::HabItemInput contentTextureItem() { return { model_content_texture_name, lzPackItem(contentTexturePixels()) }; }

}  // namespace wqcontent
