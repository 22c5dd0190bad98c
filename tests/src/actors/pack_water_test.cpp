// The pack's water surface over a small disc mesh: the swell's height at and around a member,
// a dying member's fading swell, absent and flagged members, the normals (a degenerate
// triangle keeps its own), malformed mesh blocks refused, and the surface's life in sections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../../../tools/content/model_writer.h"
#include "../../../tools/content/pack_creature_pack.h"
#include "../stage/stage_fixture.h"
#include "pack_water.h"
#include "pack_water_mesh_content.h"
#include "stage_services.h"

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

// A disc of radius 5 about the origin: vertex 0 in the centre, 1..8 on the rim, 8 triangles.
// Each vertex has one target: its 24 bytes in the model.
struct disc {
    std::vector<u8> block;
    std::vector<f32> model;   // 6 floats a vertex
    pack_water_header header{};

    disc() {
        const u32 n = 8;
        model.assign((n + 1) * 6, 0.0f);
        for (u32 i = 0; i < n; ++i) {
            const f32 a = f32(i) * 6.2831853f / f32(n);
            model[(i + 1) * 6 + 0] = 5.0f * std::sin(a);
            model[(i + 1) * 6 + 2] = 5.0f * std::cos(a);
        }
        std::vector<pack_water_triangle> tris(n);
        std::vector<pack_water_vertex> verts(n + 1);
        for (auto& v : verts) {
            for (s16& f : v.face) f = -1;
            for (u32& t : v.target) t = 0xFFFFFFFFu;
        }
        for (u32 i = 0; i < n; ++i) tris[i] = { { 0.0f, 1.0f, 0.0f }, { 0, s16(1 + i), s16(1 + (i + 1) % n) }, 0 };
        for (u32 i = 0; i < n; ++i) verts[0].face[i] = s16(i);
        for (u32 i = 0; i < n; ++i) {
            verts[1 + i].face[0] = s16(i);
            verts[1 + i].face[1] = s16((i + n - 1) % n);
        }
        for (u32 i = 0; i <= n; ++i) verts[i].target[0] = i * 24;
        header = { 0, 24, u32(n * sizeof(pack_water_triangle)), u32(24 + n * sizeof(pack_water_triangle)),
                   u32((n + 1) * sizeof(pack_water_vertex)), 8, 4 };
        header.total_size = header.vertex_offset + header.vertex_bytes;
        block.resize(header.total_size);
        std::memcpy(block.data(), &header, sizeof header);
        std::memcpy(block.data() + header.triangle_offset, tris.data(), header.triangle_bytes);
        std::memcpy(block.data() + header.vertex_offset, verts.data(), header.vertex_bytes);
    }
    u8* model_bytes() { return reinterpret_cast<u8*>(model.data()); }
    u32 model_size() const { return u32(model.size() * sizeof(f32)); }
    pack_water_channel* channel() { return pack_water_channel_create(model_bytes(), model_size(), block.data(), u32(block.size())); }
    f32 height(u32 v) const { return model[v * 6 + 1]; }
    template <typename T> void poke(u32 at, T value) { std::memcpy(block.data() + at, &value, sizeof value); }
};

class PackWater : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_script_section = 0;
        for (actor& m : members_) {
            std::memset(static_cast<void*>(&m), 0, sizeof m);
            m.flags = actor_alive;
        }
    }
    actor members_[3];
    const f32 origin_[3] = { 0.0f, 0.5f, 0.0f };
};

TEST_F(PackWater, TheSwellIsOnePointTwoAtTheMemberAndFlatFiveAway) {
    disc d;
    pack_water_channel* c = d.channel();
    ASSERT_NE(c, nullptr);
    const actor* members[3] = { &members_[0], nullptr, nullptr };
    pack_water_swell(*c, origin_, members);
    EXPECT_NEAR(d.height(0), 1.2f, 1e-5f);
    for (u32 v = 1; v <= 8; ++v) EXPECT_EQ(d.height(v), 0.0f) << v;
    // A dying member's swell falls with its 60 frames: half at frame 30.
    members_[0].state = 6;
    members_[0].timer = 30;
    pack_water_swell(*c, origin_, members);
    EXPECT_NEAR(d.height(0), 0.6f, 1e-5f);
    members_[0].timer = 60;
    pack_water_swell(*c, origin_, members);
    EXPECT_EQ(d.height(0), 0.0f);
    pack_water_channel_free(c);
}

TEST_F(PackWater, AbsentAndFlaggedMembersLeaveTheHeightsAsTheyWere) {
    disc d;
    pack_water_channel* c = d.channel();
    ASSERT_NE(c, nullptr);
    const actor* one[3] = { &members_[0], nullptr, nullptr };
    pack_water_swell(*c, origin_, one);
    members_[1].flags |= pack_member_flag_out;
    members_[1].pos[0] = 40.0f;   // it would flatten the centre if it counted
    const actor* none[3] = { nullptr, &members_[1], nullptr };
    pack_water_swell(*c, origin_, none);
    EXPECT_NEAR(d.height(0), 1.2f, 1e-5f);
    // A present member far away flattens what it does not reach.
    members_[2].pos[0] = 40.0f;
    const actor* far[3] = { nullptr, nullptr, &members_[2] };
    pack_water_swell(*c, origin_, far);
    EXPECT_EQ(d.height(0), 0.0f);
    pack_water_channel_free(c);
}

TEST_F(PackWater, NormalsFollowTheSwellAndADegenerateTriangleKeepsItsOwn) {
    disc d;
    pack_water_channel* c = d.channel();
    ASSERT_NE(c, nullptr);
    const actor* members[3] = { &members_[0], nullptr, nullptr };
    pack_water_swell(*c, origin_, members);
    pack_water_face_normals(*c);
    pack_water_vertex_normals(*c);
    // The centre is the peak: its normal points straight up (or down, by the winding), x and z 0.
    f32 n[3];
    ASSERT_EQ(pack_water_vertex_normal(*c, 0, n), 1u);
    EXPECT_NEAR(std::fabs(n[1]), 1.0f, 1e-4f);
    EXPECT_NEAR(n[0], 0.0f, 1e-4f);
    // Rim vertex 1 (at +z) leans outward from the peak.
    ASSERT_EQ(pack_water_vertex_normal(*c, 1, n), 1u);
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-4f);
    EXPECT_GT(std::fabs(n[2]), 0.1f);
    // Triangle 0 squeezed to a point: no direction of its own, its last one stays.
    const f32 before[3] = { c->triangles[0].normal[0], c->triangles[0].normal[1], c->triangles[0].normal[2] };
    for (u32 k = 0; k < 3; ++k) d.model[1 * 6 + k] = d.model[2 * 6 + k] = d.model[0 * 6 + k];
    pack_water_face_normals(*c);
    for (u32 k = 0; k < 3; ++k) EXPECT_EQ(c->triangles[0].normal[k], before[k]) << k;
    pack_water_channel_free(c);
}

TEST_F(PackWater, MalformedBlocksAreRefused) {
    struct bad {
        const char* what;
        void (*spoil)(disc& d);
    };
    const bad cases[] = {
        { "total size", [](disc& d) { d.poke<u32>(0, d.header.total_size + 4); } },
        { "total size short", [](disc& d) { d.poke<u32>(0, d.header.total_size - 32); } },
        { "triangle table past the end", [](disc& d) { d.poke<u32>(8, d.header.triangle_bytes + 20 * 40); } },
        { "vertex offset past the end", [](disc& d) { d.poke<u32>(12, 0xFFFFFF00u); } },
        { "record shape", [](disc& d) { d.poke<u16>(20, 9); } },
        { "corner outside", [](disc& d) { d.poke<s16>(d.header.triangle_offset + 12, 9); } },
        { "face outside", [](disc& d) { d.poke<s16>(d.header.vertex_offset, 8); } },
        { "target outside the model", [](disc& d) { d.poke<u32>(d.header.vertex_offset + 8 * 32 + 16, 8 * 24 + 4); } },
        { "vertex without a target", [](disc& d) { d.poke<u32>(d.header.vertex_offset + 16, 0xFFFFFFFFu); } },
    };
    for (const bad& b : cases) {
        disc d;
        ASSERT_NE(d.channel(), nullptr);
        b.spoil(d);
        EXPECT_EQ(d.channel(), nullptr) << b.what;
    }
    disc d;
    EXPECT_EQ(pack_water_channel_create(d.model_bytes(), d.model_size(), d.block.data(), 10), nullptr);
    EXPECT_EQ(pack_water_channel_create(d.model_bytes(), d.model_size(), nullptr, 0), nullptr);
}

// The game's block over the pool model the data-pack writer makes: every count comes from the
// block's header, every target lands on a vertex of the model, and the swell lifts the real pool.
TEST_F(PackWater, TheGamesBlockFitsThePoolModelOfTheDataPack) {
    std::vector<u8> model = wqcontent::writeModel(wqcontent::packModel(pack_water_model));
    ASSERT_EQ(g_pack_water_mesh_size, pack_water_block_size);
    pack_water_channel* c = pack_water_channel_create(model.data(), u32(model.size()), g_pack_water_mesh, g_pack_water_mesh_size);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->triangle_count, pack_water_triangle_count);
    EXPECT_EQ(c->vertex_count, pack_water_vertex_count);
    // Each vertex's targets are the model's copies of that vertex: the same rest point, facing up.
    for (u32 v = 0; v < c->vertex_count; ++v) {
        f32 rest[3];
        pack_water_rest_position(v, rest);
        u32 copies = 0;
        for (u32 t : c->vertices[v].target) {
            if (t == 0xFFFFFFFFu) break;
            f32 at[6];
            std::memcpy(at, model.data() + t, sizeof at);
            for (u32 k = 0; k < 3; ++k) ASSERT_NEAR(at[k], rest[k], 1e-5f) << "vertex " << v << " target " << t;
            EXPECT_EQ(at[4], 1.0f) << v;
            ++copies;
        }
        EXPECT_GE(copies, 1u) << v;
    }
    // A member over the middle vertex: 1.2 there, flat on the rim and five away; the normals lean
    // out from the peak and a flat corner stays facing up.
    const u32 middle = pack_water_vertex_count / 2;
    f32 peak[3];
    pack_water_rest_position(middle, peak);
    members_[0].pos[0] = origin_[0] + peak[0];
    members_[0].pos[2] = origin_[2] + peak[2];
    const actor* members[3] = { &members_[0], nullptr, nullptr };
    pack_water_swell(*c, origin_, members);
    pack_water_face_normals(*c);
    pack_water_vertex_normals(*c);
    f32 p[3], n[3];
    ASSERT_EQ(pack_water_vertex_position(*c, middle, p), 1u);
    EXPECT_NEAR(p[1], 1.2f, 1e-5f);
    u32 lifted = 0;
    for (u32 v = 0; v < c->vertex_count; ++v) {
        pack_water_vertex_position(*c, v, p);
        const f32 d = std::hypot(p[0] - peak[0], p[2] - peak[2]);
        if (d >= 5.0f) {
            EXPECT_EQ(p[1], 0.0f) << v;
        } else if (d > 0.01f) {
            EXPECT_LT(p[1], 1.2f) << v;
            lifted += p[1] > 0.0f;
        }
    }
    EXPECT_GT(lifted, 8u) << "the swell is a round hill, not one spike";
    ASSERT_EQ(pack_water_vertex_normal(*c, middle, n), 1u);
    EXPECT_NEAR(n[1], 1.0f, 1e-3f);
    ASSERT_EQ(pack_water_vertex_normal(*c, 0, n), 1u);
    EXPECT_NEAR(n[1], 1.0f, 1e-6f);
    ASSERT_EQ(pack_water_vertex_normal(*c, middle + 3, n), 1u);
    EXPECT_GT(n[0], 0.1f) << "east of the peak the surface leans east";
    pack_water_channel_free(c);
}

TEST_F(PackWater, FreezesAtTheSecondSectionChangeAndEndsAtTheFourth) {
    members_[0].pos[2] = -20.0f;
    pack_water_create(members_[0]);
    ASSERT_EQ(tasks_with(pack_water_wait), 1u);
    task_header* t = task_get_root()->first_pre;
    t->update = pack_water_update;   // as once its model has loaded
    const pack_water& w = *reinterpret_cast<const pack_water*>(t);
    EXPECT_EQ(w.origin[1], 0.5f);
    EXPECT_EQ(w.origin[2], -20.0f);
    for (s32 change = 1; change <= 4; ++change) {
        ++g_script_section;
        frame();
        if (change < 4) {
            ASSERT_EQ(tasks_with(pack_water_update), 1u) << change;
            EXPECT_EQ((w.head.flags & pack_water_frozen) != 0, change >= 2) << change;
        }
    }
    EXPECT_EQ(tasks_with(pack_water_update), 0u);
    EXPECT_FALSE(draws_of(pack_water_model).empty());
}

} // namespace
