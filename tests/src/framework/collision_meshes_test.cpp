// Collision meshes: the segment and sphere queries against meshes made by the data-pack
// writer, and the check a file passes whole before any query reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/collision_writer.h"
#include "collision_meshes.h"
#include "data_folder_fixture.h"

namespace {

using wqcontent::collision_quad;
using wqcontent::CollisionMesh;
using wqtest::TraceLog;

// A 10 x 10 floor at height h facing up, its normal (0, 100, 0) as the writer computes it.
collision_polygon floor_at(float h, u32 attribute) {
    // The corner order sets which way the floor faces: the first edge (0, 0, 10) crossed with the
    // second (10, 0, 0) gives (0, 100, 0). Reversed corners would face down and turn the one-sided
    // cases around. The normal is not unit length; 100 comes from the two sides of 10.
    return collision_quad({0, h, 0}, {0, h, 10}, {10, h, 10}, {10, h, 0}, attribute);
}

// A file's bytes as words, so that the meshes are 4-byte aligned and tests can break fields.
struct MeshFile {
    std::vector<u32> words;
    u32 size = 0;
    explicit MeshFile(const std::vector<CollisionMesh>& meshes) {
        const auto bytes = wqcontent::write_collision_file(meshes);
        size = u32(bytes.size());
        // The division rounds down while the copy below takes every byte, so this relies on the
        // writer's output being a multiple of 4 bytes long.
        words.resize(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    const u8* data() const { return reinterpret_cast<const u8*>(words.data()); }
    // Builds a fresh table on each call, so every lookup passes the whole-file check first. The
    // pointer leads into `words` and lasts only as long as this object's buffer.
    const u8* mesh(u32 id) const {
        collision_mesh_table table{};
        collision_table_build(&table, data(), size);
        return collision_table_mesh(table, id);
    }
    // The first group's box of a mesh.
    collision_group_head* first_group(u32 id) {
        // The 4 bytes skipped are the mesh's group count. The mesh must have at least one group,
        // so kEmpty may not be asked for.
        return reinterpret_cast<collision_group_head*>(const_cast<u8*>(mesh(id)) + 4);
    }
};

// The values are indices into the list in test_file and must keep its order. kCulled has to stay
// last, since the damaged-file test needs a mesh with no bytes of another mesh after it.
enum : u32 { kFloor = 0, kTwoFloors, kTie, kEmpty, kCulled, kMeshCount };

MeshFile test_file() {
    MeshFile file({
        {{floor_at(0, 7)}},                                  // kFloor
        {{floor_at(0, 7)}, {floor_at(2, 8)}},                // kTwoFloors: two groups
        {{floor_at(0, 9), floor_at(0, 10)}},                 // kTie: the same plane twice
        {},                                                  // kEmpty
        {{floor_at(0, 11)}},                                 // kCulled: its box moved away below
    });
    collision_group_head* culled = file.first_group(kCulled);
    // Only the box moves, to x 100..110; the polygon stays at x 0..10. A query at x = 5 would hit
    // the polygon, so a miss shows that the group's box is tested before its polygons.
    culled->box_min[0] = 100;
    culled->box_max[0] = 110;
    return file;
}

TEST(CollisionMeshes, SegmentQueriesAreOneSidedAndKeepTheHitNearestTheEnd) {
    MeshFile file = test_file();
    // An `id` of 0 means no hit, which is why each floor has a non-zero attribute. `distance_sq`
    // runs from the hit to p1, the segment's end: with floors at 0 and 2 and the end at height 5,
    // the squares are 25 and 9, so the upper floor wins.
    struct Case {
        const char* what;
        u32 mesh;
        f32 p0[3], p1[3];
        u32 id;
        f32 point[3];
        f32 distance_sq;
    } const cases[] = {
        {"up through the floor", kFloor, {5, -5, 5}, {5, 5, 5}, 7, {5, 0, 5}, 25},
        {"down through it: one-sided", kFloor, {5, 5, 5}, {5, -5, 5}, 0, {}, 0},
        {"lying in front", kFloor, {-5, 1, 5}, {15, 1, 5}, 0, {}, 0},
        {"starting on the plane", kFloor, {5, 0, 5}, {5, 5, 5}, 7, {5, 0, 5}, 25},
        {"beside the floor", kFloor, {15, -5, 5}, {15, 5, 5}, 0, {}, 0},
        {"on its edge", kFloor, {10, -5, 5}, {10, 5, 5}, 7, {10, 0, 5}, 25},
        {"two floors: the upper one is nearer the end", kTwoFloors, {5, -5, 5}, {5, 5, 5}, 8, {5, 2, 5}, 9},
        {"two floors, ending between them", kTwoFloors, {5, -5, 5}, {5, 1, 5}, 7, {5, 0, 5}, 1},
        {"a tie keeps the first polygon", kTie, {5, -5, 5}, {5, 5, 5}, 9, {5, 0, 5}, 25},
        {"empty mesh", kEmpty, {5, -5, 5}, {5, 5, 5}, 0, {}, 0},
        {"group box missed", kCulled, {5, -5, 5}, {5, 5, 5}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        const u32 id =
            collide_segment_vs_mesh(c.p0[0], c.p0[1], c.p0[2], c.p1[0], c.p1[1], c.p1[2], file.mesh(c.mesh));
        EXPECT_EQ(id, c.id) << c.what;
        // Each query overwrites the one global result, so it is read before the next case runs. A
        // miss must clear it too: the second case follows a hit, and a stale id 7 or polygon would
        // show here.
        EXPECT_EQ(g_collision_hit.hit_id, c.id) << c.what;
        if (c.id == 0) {
            EXPECT_EQ(g_collision_hit.polygon, nullptr) << c.what;
            continue;
        }
        for (u32 a = 0; a < 3; ++a) EXPECT_EQ(g_collision_hit.point[a], c.point[a]) << c.what << " axis " << a;
        EXPECT_EQ(g_collision_hit.distance_sq, c.distance_sq) << c.what;
        EXPECT_EQ(g_collision_hit.normal[1], 100.0f) << c.what;
        ASSERT_NE(g_collision_hit.polygon, nullptr) << c.what;
        // Ties the returned id to the polygon it came from. In the tie case both floors give the
        // same point and distance, so only the attribute, 9 and not 10, tells that the first was
        // kept.
        EXPECT_EQ(g_collision_hit.polygon->attribute, c.id) << c.what;
    }
}

TEST(CollisionMeshes, SphereQueriesTouchFacesEdgesAndCorners) {
    MeshFile file = test_file();
    // Here `distance_sq` runs from the centre to the touched point and is compared with the
    // squared radius. For the corner it is 1 + 1 + 1 = 3, within 4. Past the corner, (-1.5, 1,
    // -1.5) is 2.25 + 1 = 3.25 from the endless edge line but 5.5 from the corner itself, so a
    // test against the line alone would report a false hit.
    struct Case {
        const char* what;
        u32 mesh;
        f32 centre[3], radius;
        u32 id;
        f32 point[3], normal[3];
        f32 distance_sq;
    } const cases[] = {
        {"face: the stored normal", kFloor, {5, 3, 5}, 4, 7, {5, 0, 5}, {0, 100, 0}, 9},
        {"face, exactly touching", kFloor, {5, 3, 5}, 3, 7, {5, 0, 5}, {0, 100, 0}, 9},
        {"face, out of reach", kFloor, {5, 3, 5}, 2.5f, 0, {}, {}, 0},
        {"edge: normal from the edge to the centre", kFloor, {-1, 1, 5}, 2, 7, {0, 0, 5}, {-1, 1, 0}, 2},
        {"corner: normal from the corner to the centre", kFloor, {-1, 1, -1}, 2, 7, {0, 0, 0}, {-1, 1, -1}, 3},
        {"near the edge line but past the corner", kFloor, {-1.5f, 1, -1.5f}, 2, 0, {}, {}, 0},
        {"two floors: the nearer wins", kTwoFloors, {5, 2.5f, 5}, 3, 8, {5, 2, 5}, {0, 100, 0}, 0.25f},
        {"empty mesh", kEmpty, {5, 0, 5}, 100, 0, {}, {}, 0},
        {"group box missed, however large the polygon", kCulled, {5, 1, 5}, 3, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        const u32 id = collide_sphere_vs_mesh(c.centre[0], c.centre[1], c.centre[2], c.radius, file.mesh(c.mesh));
        EXPECT_EQ(id, c.id) << c.what;
        if (c.id == 0) {
            EXPECT_EQ(g_collision_hit.polygon, nullptr) << c.what;
            continue;
        }
        for (u32 a = 0; a < 3; ++a) {
            EXPECT_EQ(g_collision_hit.point[a], c.point[a]) << c.what << " axis " << a;
            // Neither kind of normal is scaled to unit length: a face gives its stored (0, 100,
            // 0), an edge or corner the plain difference of centre and touched point.
            EXPECT_EQ(g_collision_hit.normal[a], c.normal[a]) << c.what << " axis " << a;
        }
        EXPECT_EQ(g_collision_hit.distance_sq, c.distance_sq) << c.what;
        // `side` is measured against the polygon's plane even when an edge or corner is touched:
        // the centre's offset from a vertex dotted with the stored normal, not with the normal
        // reported. The floors are level, so only height counts: the edge case gives (1 - 0) * 100
        // = 100.
        EXPECT_EQ(g_collision_hit.side, (c.centre[1] - g_collision_hit.polygon->vertex[0][1]) * 100.0f) << c.what;
    }
}

TEST(CollisionMeshes, ClosestOnLineGivesTheFootAndItsSquaredDistance) {
    // The arguments are the line's two ends, then the point. From (3, 4, 0) the foot on the x axis
    // is (3, 0, 0), and 4 squared is 16.
    EXPECT_EQ(collide_closest_on_line(0, 0, 0, 10, 0, 0, 3, 4, 0), 16.0f);
    EXPECT_EQ(g_collision_hit.edge_point[0], 3.0f);
    EXPECT_EQ(g_collision_hit.edge_point[1], 0.0f);
    // A zero-length edge (a triangle's repeated vertex): the foot is the vertex.
    EXPECT_EQ(collide_closest_on_line(1, 1, 1, 1, 1, 1, 1, 4, 5), 25.0f);
    EXPECT_EQ(g_collision_hit.edge_point[2], 1.0f);
}

TEST(CollisionMeshes, AFileIsCheckedWholeAndADamagedOneRefusedWhole) {
    wqSetTraceProc(TraceLog::sink);
    // Taking the log also empties it, so messages left from before cannot fail the check for
    // silence below.
    TraceLog::take();
    const MeshFile good = test_file();
    collision_mesh_table table{};
    ASSERT_EQ(collision_table_build(&table, good.data(), good.size), 1u);
    EXPECT_EQ(table.count, u32(kMeshCount));
    // Word 0 of the file is the mesh count, and word 1 + id is that mesh's offset in bytes from
    // the start of the file.
    EXPECT_EQ(collision_table_mesh(table, kTwoFloors), good.data() + good.words[1 + kTwoFloors]);
    EXPECT_EQ(collision_table_mesh(table, kMeshCount), nullptr);
    EXPECT_EQ(TraceLog::take(), "");
    const u32 floor_offset = good.words[1] / 4;   // the floor mesh, in words
    const u32 last_offset = good.words[kMeshCount] / 4;   // the last mesh: nothing behind it
    struct Case {
        const char* what;
        // The word at index `word` is replaced by `value`. A count of 0x40000000 is chosen because
        // four bytes for each entry come to 2^32, which wraps to 0 in 32 bits and would seem to
        // fit in 12 bytes. In a mesh, one word of group count comes first, then a group head of 7
        // words that starts with its polygon count, then the polygons, whose word 4 is the
        // projection axis.
        u32 word, value;
        u32 size;   // 0: the whole file
        const char* trace;
    } const cases[] = {
        {"table longer than the file", 0, 0x40000000, 12, "cannot hold its table of 1073741824 meshes"},
        {"no room for the count", 0, 0, 3, "has no mesh table"},
        {"mesh outside the file", 1, 0x10000, 0, "outside the file or unaligned"},
        {"mesh unaligned", 1, 4 * floor_offset + 2, 0, "outside the file or unaligned"},
        {"one group too many, in the last mesh", last_offset, 2, 0, "group 1 of 2 lies past the end of the file"},
        {"too many polygons", floor_offset + 1, 0x0FFFFFFF, 0, "run past the end"},
        {"projection axis 3", floor_offset + 1 + 7 + 4, 3, 0, "projection axis 3"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one kind of damage cannot hide behind the one
        // before.
        MeshFile file = good;
        file.words[c.word] = c.value;
        const u32 size = c.size ? c.size : file.size;
        // The table starts out valid on purpose: a refusal has to clear it, or callers would go on
        // using meshes of the earlier file.
        table = {good.data(), good.size, kMeshCount};   // what a previous file left
        EXPECT_EQ(collision_table_build(&table, file.data(), size), 0u) << c.what;
        EXPECT_EQ(table.count, 0u) << c.what;
        EXPECT_EQ(collision_table_mesh(table, kFloor), nullptr) << c.what << ": no mesh of a refused file";
        EXPECT_EQ(collision_file_check(file.data(), size), 0u) << c.what;
        const std::string trace = TraceLog::take();
        EXPECT_NE(trace.find(c.trace), std::string::npos) << c.what << ": " << trace;
    }
    // No file at all is refused like a damaged one, without reading through the null pointer.
    EXPECT_EQ(collision_table_build(&table, nullptr, 0), 0u);
    TraceLog::take();
    wqSetTraceProc(nullptr);
}

}  // namespace
