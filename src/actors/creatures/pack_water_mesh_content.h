// The pool the pack's swimmers stir (model pack_water_model) and its mesh block, from one shape
// shared by the game and the data-pack writer (tools/content/pack_creature_pack.h), so that the
// block's target offsets always land on the model's vertices.
//
// The pool is a disc of pack_water_lines lines running along x, each of pack_water_columns
// vertices spread evenly across the disc's width at that line's z, so the rim is round. The
// model is one part of one strip per pair of neighbouring lines, written whole (unpacked), each
// strip alternating the lower and the upper line from x's low end. A vertex lies in at most two
// strips (two targets) and touches at most six triangles.
#pragma once

#include <array>
#include <cmath>
#include <cstring>

#include "model_data.h"
#include "pack_water.h"
#include "wq_types.h"

inline constexpr u32 pack_water_lines = 17, pack_water_columns = 17;
inline constexpr f32 pack_water_pool_radius = 12.0f;
inline constexpr u32 pack_water_strips = pack_water_lines - 1;
inline constexpr u32 pack_water_strip_vertices = 2 * pack_water_columns;
inline constexpr u32 pack_water_strip_triangles = pack_water_strip_vertices - 2;
inline constexpr u32 pack_water_vertex_count = pack_water_lines * pack_water_columns;
inline constexpr u32 pack_water_triangle_count = pack_water_strips * pack_water_strip_triangles;
inline constexpr u32 pack_water_block_size = u32(sizeof(pack_water_header) + pack_water_triangle_count * sizeof(pack_water_triangle) +
                                                 pack_water_vertex_count * sizeof(pack_water_vertex));

// The mesh vertex (line x columns + column) at position p of strip s.
constexpr u32 pack_water_strip_vertex(u32 strip, u32 p) { return (strip + (p & 1)) * pack_water_columns + p / 2; }

// The model's byte offset of position p of strip s: after the model's and the part's headers,
// the strips before it whole, and its own block header.
constexpr u32 pack_water_model_offset(u32 strip, u32 p) {
    return u32(sizeof(model_header) + sizeof(model_part_header) +
               strip * (sizeof(model_block_header) + pack_water_strip_vertices * sizeof(model_vertex)) +
               sizeof(model_block_header) + p * sizeof(model_vertex));
}

// A mesh vertex's rest position: lines at z = -R cos(pi (j + 0.5) / L), never on the poles.
inline void pack_water_rest_position(u32 vertex, f32 out[3]) {
    const u32 j = vertex / pack_water_columns, i = vertex % pack_water_columns;
    const f64 a = 3.14159265358979 * (f64(j) + 0.5) / f64(pack_water_lines);
    const f64 half = f64(pack_water_pool_radius) * std::sin(a);
    out[0] = f32(half * (2.0 * f64(i) / f64(pack_water_columns - 1) - 1.0));
    out[1] = 0.0f;
    out[2] = f32(-f64(pack_water_pool_radius) * std::cos(a));
}

// A triangle's corners in mesh vertices, wound so that a flat pool's face normal points up
// (the surface's normal pass takes (c0 - c1) x (c1 - c2)).
constexpr std::array<u32, 3> pack_water_corners(u32 triangle) {
    const u32 s = triangle / pack_water_strip_triangles, t = triangle % pack_water_strip_triangles;
    const u32 a = pack_water_strip_vertex(s, t), b = pack_water_strip_vertex(s, t + 1), c = pack_water_strip_vertex(s, t + 2);
    return t & 1 ? std::array<u32, 3>{ b, a, c } : std::array<u32, 3>{ a, b, c };
}

// The mesh block the surface's channel is made from (pack_water.h gives its layout).
inline std::array<u8, pack_water_block_size> pack_water_mesh_block() {
    std::array<u8, pack_water_block_size> out{};
    const pack_water_header h{ pack_water_block_size,
                               u32(sizeof(pack_water_header)),
                               u32(pack_water_triangle_count * sizeof(pack_water_triangle)),
                               u32(sizeof(pack_water_header) + pack_water_triangle_count * sizeof(pack_water_triangle)),
                               u32(pack_water_vertex_count * sizeof(pack_water_vertex)),
                               u16(pack_water_faces_per_vertex),
                               u16(pack_water_targets_per_vertex) };
    std::memcpy(out.data(), &h, sizeof h);
    std::array<pack_water_vertex, pack_water_vertex_count> verts{};
    std::array<u32, pack_water_vertex_count> faces{}, targets{};
    for (pack_water_vertex& v : verts) {
        for (s16& f : v.face) f = -1;
        for (u32& t : v.target) t = 0xFFFFFFFFu;
    }
    for (u32 n = 0; n < pack_water_triangle_count; ++n) {
        const auto c = pack_water_corners(n);
        const pack_water_triangle tri{ { 0.0f, 1.0f, 0.0f }, { s16(c[0]), s16(c[1]), s16(c[2]) }, 0 };
        std::memcpy(out.data() + h.triangle_offset + n * sizeof tri, &tri, sizeof tri);
        for (u32 k : c)
            if (faces[k] < pack_water_faces_per_vertex) verts[k].face[faces[k]++] = s16(n);
    }
    for (u32 s = 0; s < pack_water_strips; ++s)
        for (u32 p = 0; p < pack_water_strip_vertices; ++p) {
            const u32 k = pack_water_strip_vertex(s, p);
            if (targets[k] < pack_water_targets_per_vertex) verts[k].target[targets[k]++] = pack_water_model_offset(s, p);
        }
    std::memcpy(out.data() + h.vertex_offset, verts.data(), h.vertex_bytes);
    return out;
}
