// Writes collision files in the layout the game reads (collision_meshes.h): the mesh table,
// then each mesh's groups with their boxes and polygons.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "collision_meshes.h"

namespace wqcontent {

struct Vec3 {
    float x, y, z;
};

// A quadrilateral (or a triangle with its last vertex repeated) facing the side from which
// its vertices run counter-clockwise; the projection axis is the normal's largest component.
WQ_CONTENT collision_polygon collision_quad(Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, std::uint32_t attribute) {
    collision_polygon p{};
    const Vec3 vs[4] = {v0, v1, v2, v3};
    for (int i = 0; i < 4; ++i) {
        p.vertex[i][0] = vs[i].x;
        p.vertex[i][1] = vs[i].y;
        p.vertex[i][2] = vs[i].z;
    }
    const float e1[3] = {v1.x - v0.x, v1.y - v0.y, v1.z - v0.z};
    const float e2[3] = {v2.x - v0.x, v2.y - v0.y, v2.z - v0.z};
    p.normal[0] = e1[1] * e2[2] - e1[2] * e2[1];
    p.normal[1] = e1[2] * e2[0] - e1[0] * e2[2];
    p.normal[2] = e1[0] * e2[1] - e1[1] * e2[0];
    p.d = -(p.normal[0] * v0.x + p.normal[1] * v0.y + p.normal[2] * v0.z);
    p.axis = 0;
    for (std::uint32_t a = 1; a < 3; ++a) {
        if (std::fabs(p.normal[a]) > std::fabs(p.normal[p.axis])) p.axis = a;
    }
    p.attribute = attribute;
    return p;
}

using CollisionGroup = std::vector<collision_polygon>;
using CollisionMesh = std::vector<CollisionGroup>;

WQ_CONTENT void collision_append(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// A group's box is the box of its vertices.
WQ_CONTENT std::vector<std::uint8_t> write_collision_file(const std::vector<CollisionMesh>& meshes) {
    std::vector<std::uint8_t> out(4 + 4 * meshes.size(), 0);
    const std::uint32_t count = std::uint32_t(meshes.size());
    std::memcpy(out.data(), &count, 4);
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const std::uint32_t offset = std::uint32_t(out.size());
        std::memcpy(out.data() + 4 + 4 * m, &offset, 4);
        const std::uint32_t groups = std::uint32_t(meshes[m].size());
        collision_append(out, &groups, 4);
        for (const CollisionGroup& group : meshes[m]) {
            collision_group_head head{std::uint32_t(group.size()), {-1e30f, -1e30f, -1e30f}, {1e30f, 1e30f, 1e30f}};
            for (const collision_polygon& p : group)
                for (const auto& v : p.vertex)
                    for (int a = 0; a < 3; ++a) {
                        head.box_max[a] = std::fmax(head.box_max[a], v[a]);
                        head.box_min[a] = std::fmin(head.box_min[a], v[a]);
                    }
            collision_append(out, &head, sizeof head);
            collision_append(out, group.data(), group.size() * sizeof(collision_polygon));
        }
    }
    return out;
}

}  // namespace wqcontent
