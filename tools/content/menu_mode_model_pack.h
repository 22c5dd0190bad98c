// The mode select's drum plates (src/frontend/menu_mode_model_content.h): a dark block and a
// textured face per entry, in one model pack for "POL.HAB", and the faces' texture file for
// "TEX.HAB". Used by the data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "lz_packer.h"
#include "menu_mode_model_content.h"
#include "menu_mode_picture_art.h"
#include "model_pack.h"

namespace wqcontent {

// A point of the plate, in the plate's own frame (centred, face toward +z), placed on the drum:
// leaned about x, then moved out to its place from the axis.
WQ_CONTENT ModelVertex modePlacePlateVertex(ModelVertex v) {
    const float a = float(menu_mode_plate_lean) * 6.28318530718f / 65536.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float y = v.y * c - v.z * s, z = v.y * s + v.z * c;
    const float ny = v.ny * c - v.nz * s, nz = v.ny * s + v.nz * c;
    v.y = y + menu_mode_plate_y, v.z = z + menu_mode_plate_z;
    v.ny = ny, v.nz = nz;
    return v;
}

WQ_CONTENT ModelPlan modePlateModel(std::uint32_t k) {
    const float hw = menu_mode_plate_width / 2, hh = menu_mode_plate_height / 2, hd = menu_mode_plate_depth / 2;
    ModelPlan plan;
    const float lo[3] = { -hw - 0.3f, -hh - 0.3f, -hd }, hi[3] = { hw + 0.3f, hh + 0.3f, hd };
    ModelPart body = boxPart(lo, hi, model_texture_none, 0.15f, 0.12f, 0.1f);
    for (ModelBlock& b : body.blocks) {
        b.flags &= ~std::uint32_t(model_block_packed);
        for (ModelVertex& v : b.vertices) v = modePlacePlateVertex(v);
    }
    plan.parts.push_back(body);
    ModelPart face;
    face.texture = k;
    ModelBlock strip;
    strip.flags = model_block_strip;
    const float z = hd + 0.05f;
    strip.vertices = { { -hw, hh, z, 0, 0, 1, 0, 0 }, { hw, hh, z, 0, 0, 1, 1, 0 },
                       { -hw, -hh, z, 0, 0, 1, 0, 1 }, { hw, -hh, z, 0, 0, 1, 1, 1 } };
    for (ModelVertex& v : strip.vertices) v = modePlacePlateVertex(v);
    face.blocks.push_back(strip);
    const float r = std::sqrt(hw * hw + hh * hh + hd * hd) + 0.5f;
    face.sphere[1] = menu_mode_plate_y, face.sphere[2] = menu_mode_plate_z, face.sphere[3] = r;
    body.sphere[1] = menu_mode_plate_y, body.sphere[2] = menu_mode_plate_z, body.sphere[3] = r;
    plan.parts[0].sphere[1] = menu_mode_plate_y, plan.parts[0].sphere[2] = menu_mode_plate_z, plan.parts[0].sphere[3] = r;
    plan.parts.push_back(face);
    plan.bounds[1] = menu_mode_plate_y, plan.bounds[2] = menu_mode_plate_z, plan.bounds[3] = r;
    return plan;
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> modePlateModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t k = 0; k < menu_mode_model_count; ++k) out.push_back(writeModel(modePlateModel(k)));
    return out;
}

// The faces as R5G6B5, top row first, in the order and at the offsets of the record table.
WQ_CONTENT std::vector<std::uint8_t> modePlateTexels(PictureFont font) {
    std::vector<std::uint8_t> out(menu_mode_texture_bytes, 0);
    for (std::uint32_t k = 0; k < menu_mode_model_count; ++k) {
        const PictureCanvas c = modePlateFace(k, font);
        const picture_record& r = menu_mode_textures[k];
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const std::uint16_t p = c.at(x, y);
                const std::uint16_t t = rgb565(((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3);
                const std::size_t at = r.data_offset + (std::size_t(y) * std::size_t(r.width) + std::size_t(x)) * 2;
                out[at] = std::uint8_t(t), out[at + 1] = std::uint8_t(t >> 8);
            }
    }
    return out;
}

WQ_CONTENT wqfix::HabItemInput modePlatePackItem() {
    return { menu_mode_model_pack_name, lzPackItem(writeModelPack(modePlateModels())) };
}
WQ_CONTENT wqfix::HabItemInput modePlateTextureItem(PictureFont font) {
    return { menu_mode_texture_name, lzPackItem(modePlateTexels(font)) };
}

}  // namespace wqcontent
