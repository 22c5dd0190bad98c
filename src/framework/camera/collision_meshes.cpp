// Collision meshes and the segment and sphere queries against them.
#include "collision_meshes.h"

#include <cstdint>
#include <cstring>

#include "wq_kernel.h"

// Checks a loaded collision file once, then finds the nearest touch between a segment or sphere
// and one of its meshes. The table build walks every mesh and refuses the file if an offset, size
// or axis does not fit, which is why the queries read without bounds tests. A query skips groups
// whose box it misses, tests the polygons of the others and keeps the closest hit in
// g_collision_hit. That result is shared and restarted by each query, so callers must copy what
// they need before the next one.
collision_hit g_collision_hit = {};
// Grows by a group's whole polygon count when a query passes its box, and also during the file
// check.
u64 g_collision_polygon_reads = 0;

namespace {

const collision_group_head* group_at(const u8* at) { return reinterpret_cast<const collision_group_head*>(at); }
const collision_polygon* polygons_of(const collision_group_head* group) {
    return reinterpret_cast<const collision_polygon*>(group + 1);
}
// A group's polygons follow its head directly and the next head follows them, so groups can be
// reached only in sequence and each count must be right.
const collision_group_head* next_group(const collision_group_head* group) {
    return reinterpret_cast<const collision_group_head*>(polygons_of(group) + group->polygon_count);
}

bool boxes_overlap(const f32 lo[3], const f32 hi[3], const collision_group_head* group) {
    for (u32 a = 0; a < 3; ++a) {
        // Boxes that merely touch count as overlapping. The negated form also rejects bounds that
        // are not numbers.
        if (!(lo[a] <= group->box_max[a] && group->box_min[a] <= hi[a])) return false;
    }
    return true;
}

// The point q on the polygon's plane is inside when every edge, seen along the dropped axis
// and signed by the normal's component there, has it on the same side. Returns the first
// edge that fails (0..3), or 4 when all pass.
u32 inside_test(const collision_polygon& polygon, const f32 q[3]) {
    // The two remaining axes are taken in cyclic order (x drops to y, z; y to z, x; z to x, y), so
    // the sign of the area agrees with the normal's component on the dropped axis.
    static const u32 kU[3] = {1, 2, 0};
    static const u32 kW[3] = {2, 0, 1};
    const u32 u = kU[polygon.axis];
    const u32 w = kW[polygon.axis];
    const f32 n = polygon.normal[polygon.axis];
    for (u32 e = 0; e < 4; ++e) {
        const f32* a = polygon.vertex[e];
        const f32* b = polygon.vertex[(e + 1) & 3];
        // With z dropped, a normal z of 1, q = (1, 1) and an edge from (0, 0) to (2, 0), this
        // gives 2, so q is inside that edge. A point on the edge, or an edge of zero length, gives
        // 0 and passes.
        const f32 cross = (a[u] - q[u]) * (b[w] - a[w]) - (b[u] - a[u]) * (a[w] - q[w]);
        if (!(cross * n >= 0.0f)) return e;
    }
    return 4;
}

f32 dot3(const f32 a[3], const f32 b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

f32 distance_sq(const f32 a[3], const f32 b[3]) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return dot3(d, d);
}

// One mesh at `offset`, checked whole against the file: every group head and its polygons
// inside it, and every projection axis one the inside test can index by.
bool mesh_fits(const u8* file, u32 size, u32 mesh_id, u32 offset) {
    // The sum is made in 64 bits because an offset such as 0xFFFFFFFC plus 4 would wrap to 0 in 32
    // bits and pass.
    if (offset % 4 != 0 || u64(offset) + 4 > size) {
        wqTrace("collision mesh %u lies at 0x%x, outside the file or unaligned\n", mesh_id, offset);
        return false;
    }
    u32 groups;
    std::memcpy(&groups, file + offset, 4);
    u64 at = u64(offset) + 4;
    // Every group head takes 28 bytes, so the walk ends within the file whatever the count says.
    for (u32 g = 0; g < groups; ++g) {
        if (at + sizeof(collision_group_head) > size) {
            wqTrace("collision mesh %u: group %u of %u lies past the end of the file\n", mesh_id, g, groups);
            return false;
        }
        const collision_group_head* group = group_at(file + at);
        at += sizeof(collision_group_head) + u64(group->polygon_count) * sizeof(collision_polygon);
        // Must come before the axis loop, which reads the polygons. Ending exactly at the file's
        // size is allowed.
        if (at > size) {
            wqTrace("collision mesh %u: group %u's %u polygons run past the end of the file\n", mesh_id, g,
                    group->polygon_count);
            return false;
        }
        const collision_polygon* polygons = polygons_of(group);
        g_collision_polygon_reads += group->polygon_count;
        for (u32 p = 0; p < group->polygon_count; ++p) {
            // The axis indexes the three-entry tables in inside_test, so a larger value would read
            // past them.
            if (polygons[p].axis > 2) {
                wqTrace("collision mesh %u: group %u polygon %u has projection axis %u\n", mesh_id, g, p,
                        polygons[p].axis);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The table is emptied first and filled only after every mesh has passed, so one bad mesh leaves
// the whole file without a table. A file with a count of 0 is accepted.
u32 collision_table_build(collision_mesh_table* table, const u8* file, u32 size) {
    *table = {};
    if (!file || size < 4 || reinterpret_cast<std::uintptr_t>(file) % 4 != 0) {
        wqTrace("collision file of %u bytes has no mesh table\n", size);
        return 0;
    }
    u32 count;
    std::memcpy(&count, file, 4);
    // A 12-byte file can hold a table of at most two meshes: 4 + 2 * 4 = 12.
    if (4 + u64(count) * 4 > size) {
        wqTrace("collision file of %u bytes cannot hold its table of %u meshes\n", size, count);
        return 0;
    }
    for (u32 m = 0; m < count; ++m) {
        u32 offset;
        std::memcpy(&offset, file + 4 + 4 * u64(m), 4);
        if (!mesh_fits(file, size, m, offset)) return 0;
    }
    *table = {file, size, count};
    return 1;
}

// The offset is read again from the file and not checked, relying on collision_table_build. The
// file's buffer must therefore stay in place and unchanged while the table is used.
const u8* collision_table_mesh(const collision_mesh_table& table, u32 index) {
    if (index >= table.count) return nullptr;
    u32 offset;
    std::memcpy(&offset, table.file + 4 + 4 * u64(index), 4);
    return table.file + offset;
}

u32 collision_file_check(const u8* file, u32 size) {
    collision_mesh_table table;
    return collision_table_build(&table, file, size);
}

// Works on the endless line through a and b: t is not limited to 0..1, so the caller must check
// that the foot lies on the edge. For a = 0, b = 4 and p = (6, 3), t is 1.5, the foot is at 6 and
// the result 9.
f32 collide_closest_on_line(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz, f32 px, f32 py, f32 pz) {
    const f32 ab[3] = {bx - ax, by - ay, bz - az};
    const f32 ap[3] = {px - ax, py - ay, pz - az};
    const f32 length_sq = dot3(ab, ab);
    // A repeated vertex makes a zero-length edge: its foot is the vertex itself.
    const f32 t = length_sq > 0.0f ? dot3(ap, ab) / length_sq : 0.0f;
    g_collision_hit.edge_point[0] = ax + t * ab[0];
    g_collision_hit.edge_point[1] = ay + t * ab[1];
    g_collision_hit.edge_point[2] = az + t * ab[2];
    const f32 p[3] = {px, py, pz};
    return distance_sq(p, g_collision_hit.edge_point);
}

u32 collide_segment_vs_mesh(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1, const u8* mesh) {
    collision_hit& hit = g_collision_hit;
    hit.hit_id = 0;
    hit.polygon = nullptr;
    if (!mesh) return 0;
    const f32 p0[3] = {x0, y0, z0};
    const f32 p1[3] = {x1, y1, z1};
    f32 lo[3], hi[3];
    for (u32 a = 0; a < 3; ++a) {
        lo[a] = p0[a] < p1[a] ? p0[a] : p1[a];
        hi[a] = p0[a] < p1[a] ? p1[a] : p0[a];
    }
    u32 groups;
    std::memcpy(&groups, mesh, 4);
    const collision_group_head* group = group_at(mesh + 4);
    for (u32 g = 0; g < groups; ++g, group = next_group(group)) {
        if (!boxes_overlap(lo, hi, group)) continue;
        const collision_polygon* polygons = polygons_of(group);
        g_collision_polygon_reads += group->polygon_count;
        for (u32 p = 0; p < group->polygon_count; ++p) {
            const collision_polygon& polygon = polygons[p];
            const f32 e0 = dot3(polygon.normal, p0) + polygon.d;
            const f32 e1 = dot3(polygon.normal, p1) + polygon.d;
            // A start exactly on the plane counts and an end on it does not, so a path cut into
            // two segments at the plane is hit once, by the second.
            if (!(e0 <= 0.0f && e1 > 0.0f)) continue;   // one-sided: only from behind to the front
            const f32 a0 = -e0;
            const f32 inverse = 1.0f / (a0 + e1);
            // Weights each end by the other's distance from the plane. With e0 = -1 and e1 = 3 the
            // point is (p1 + 3 * p0) / 4, a quarter of the way. The divisor is above 0 because e1
            // is.
            const f32 x[3] = {(a0 * p1[0] + e1 * p0[0]) * inverse, (a0 * p1[1] + e1 * p0[1]) * inverse,
                              (a0 * p1[2] + e1 * p0[2]) * inverse};
            if (inside_test(polygon, x) != 4) continue;
            const f32 s = distance_sq(p1, x);
            // Keeps the hit closest to the segment's end; of equal ones, the first stays.
            if (hit.hit_id != 0 && !(s < hit.distance_sq)) continue;
            hit.hit_id = polygon.attribute;
            std::memcpy(hit.point, x, sizeof x);
            hit.distance_sq = s;
            hit.plane_offset = polygon.d;
            std::memcpy(hit.normal, polygon.normal, sizeof hit.normal);
            hit.polygon = &polygon;
        }
    }
    return hit.hit_id;
}

u32 collide_sphere_vs_mesh(f32 x, f32 y, f32 z, f32 radius, const u8* mesh) {
    collision_hit& hit = g_collision_hit;
    hit.hit_id = 0;
    hit.polygon = nullptr;
    if (!mesh) return 0;
    const f32 c[3] = {x, y, z};
    const f32 r2 = radius * radius;
    const f32 lo[3] = {x - radius, y - radius, z - radius};
    const f32 hi[3] = {x + radius, y + radius, z + radius};
    u32 groups;
    std::memcpy(&groups, mesh, 4);
    const collision_group_head* group = group_at(mesh + 4);
    for (u32 g = 0; g < groups; ++g, group = next_group(group)) {
        if (!boxes_overlap(lo, hi, group)) continue;
        const collision_polygon* polygons = polygons_of(group);
        g_collision_polygon_reads += group->polygon_count;
        for (u32 p = 0; p < group->polygon_count; ++p) {
            const collision_polygon& polygon = polygons[p];
            const f32 e = dot3(polygon.normal, c) + polygon.d;
            const f32 n2 = dot3(polygon.normal, polygon.normal);
            if (!(n2 > 0.0f)) continue;   // no plane: nothing to touch
            // Dividing by the squared length lets the normal be of any length. For normal (0, 2,
            // 0), d = 0 and a centre at y = 3: e = 6, n2 = 4, t = -1.5, so the contact is at y = 0
            // and s is 9. Since s is a square, both sides of the polygon can be touched.
            const f32 t = -e / n2;
            f32 s = t * -e;
            if (!(s <= r2)) continue;
            f32 contact[3] = {x + t * polygon.normal[0], y + t * polygon.normal[1], z + t * polygon.normal[2]};
            f32 normal[3] = {polygon.normal[0], polygon.normal[1], polygon.normal[2]};
            const u32 failed = inside_test(polygon, contact);
            if (failed != 4) {
                const f32* a = polygon.vertex[failed];
                const f32* b = polygon.vertex[(failed + 1) & 3];
                // Also writes the foot into the shared edge_point, which is read just below.
                s = collide_closest_on_line(a[0], a[1], a[2], b[0], b[1], b[2], x, y, z);
                if (s > r2) continue;
                const f32* foot = hit.edge_point;
                const f32 pa[3] = {foot[0] - a[0], foot[1] - a[1], foot[2] - a[2]};
                const f32 pb[3] = {foot[0] - b[0], foot[1] - b[1], foot[2] - b[2]};
                // The vectors from the two ends to the foot point opposite ways only when it lies
                // between them. On an edge of length 4 a foot at 1 gives 1 * -3 = -3. Otherwise a
                // corner must be within the radius.
                if (dot3(pa, pb) < 0.0f) {
                    std::memcpy(contact, foot, sizeof contact);
                } else if (distance_sq(c, a) < r2) {
                    s = distance_sq(c, a);
                    std::memcpy(contact, a, sizeof contact);
                } else if (distance_sq(c, b) < r2) {
                    s = distance_sq(c, b);
                    std::memcpy(contact, b, sizeof contact);
                } else {
                    continue;
                }
                // Off the face, the normal runs from the contact to the centre and has their
                // distance as its length, not 1; collide_sphere_vs_meshes normalizes it
                // afterwards.
                for (u32 k = 0; k < 3; ++k) normal[k] = c[k] - contact[k];
            }
            if (hit.hit_id != 0 && !(s < hit.distance_sq)) continue;
            hit.hit_id = polygon.attribute;
            std::memcpy(hit.point, contact, sizeof contact);
            std::memcpy(hit.normal, normal, sizeof normal);
            hit.distance_sq = s;
            hit.plane_offset = polygon.d;
            hit.side = e;
            hit.polygon = &polygon;
        }
    }
    return hit.hit_id;
}
