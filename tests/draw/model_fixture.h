// What the native model tests share: the library's allocator over exact-size heap blocks
// (counted, so a test sees what it leaves behind), a mesh device that keeps part vertices in
// memory and records every draw with the vertices, palette and material it was made with, and
// the drawing state (render-state cache, matrix stack, view, shading) over a recording device.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "draw/recording_device.h"
#include "draw_context.h"
#include "draw_memory.h"
#include "mesh_device.h"
#include "model_draw_state.h"

struct VertexStorage {
    std::vector<u8> bytes;
    bool device_buffer = false;
    int locks = 0;
};

namespace model_fixture {

inline std::set<void*>& liveBlocks() {
    static std::set<void*> blocks;
    return blocks;
}

inline const DrawMemoryHooks kCountedMemory{
    [](u32 size) -> void* {
        void* p = std::malloc(size ? size : 1);
        if (p) liveBlocks().insert(p);
        return p;
    },
    [](void* p) {
        if (!p) return;
        liveBlocks().erase(p);
        std::free(p);
    }};

struct DrawRecord {
    u32 type, kind, stride, first, count;
    std::vector<u8> main, second;     // the vertices drawn, as they were at the draw
    u32 palette_count;
    std::vector<f32> palette;         // palette 1, count x 12
    u32 resident_palette;
    f32 material[4];
    f32 shininess;
    f32 top[16];                      // the matrix-stack top the part was drawn under
};

class FakeMeshDevice final : public MeshDevice {
public:
    std::vector<DrawRecord> draws;
    std::set<VertexStorage*> storages;
    bool refuse_device_buffers = false;

    VertexStorage* createStorage(u32 bytes, bool device_buffer) override {
        if (device_buffer && refuse_device_buffers) return nullptr;
        auto* s = new VertexStorage{std::vector<u8>(bytes), device_buffer, 0};
        storages.insert(s);
        return s;
    }
    void releaseStorage(VertexStorage* s) override {
        EXPECT_EQ(storages.erase(s), 1u) << "released twice or never made";
        delete s;
    }
    u8* lock(VertexStorage* s) override {
        ++s->locks;
        return s->bytes.data();
    }
    void unlock(VertexStorage* s) override { --s->locks; }
    s32 draw(const PartDraw& p) override {
        DrawCore& core = drawCore();
        shadingPrepareDraw(core.shading);  // as the primitive path does before each draw
        DrawRecord r{p.type, p.kind, p.stride, p.first, p.count, {}, {}, 0, {}, 0, {}, 0, {}};
        const u8* m = p.main->bytes.data() + u64(p.first) * p.stride;
        r.main.assign(m, m + u64(p.count) * p.stride);
        if (p.second) {
            const u8* s = p.second->bytes.data() + u64(p.first) * 8;
            r.second.assign(s, s + u64(p.count) * 8);
        }
        const MatrixPalette& pal = core.shading.constants.palette[0];
        r.palette_count = pal.count;
        for (u32 i = 0; i < pal.count; ++i) r.palette.insert(r.palette.end(), pal.entry[i], pal.entry[i] + 12);
        r.resident_palette = core.shading.constants.resident_palette;
        std::memcpy(r.material, core.shading.material.rgba, sizeof r.material);
        r.shininess = core.shading.material.shininess;
        std::memcpy(r.top, core.stack.top->m, sizeof r.top);
        draws.push_back(std::move(r));
        return 0;
    }
};

// The drawing state of the library over a recording device, with a model state drawing
// through the fake mesh device. max_registers sets how many matrices the palette takes.
class ModelTest : public ::testing::Test {
protected:
    RecordingDevice device;
    FakeMeshDevice meshes;
    Matrix4 slots[64];
    u32 max_registers = 256;

    void SetUp() override {
        liveBlocks().clear();
        drawSetMemory(&kCountedMemory);
        startState();
    }
    void startState() {
        DrawCore& core = drawCoreBuilt();
        core.stack.base = core.stack.top = slots;
        core.stack.end = slots + 64;
        matrixInit(core.stack);
        core.view = View{};
        core.view.stack = &core.stack;
        stateCacheReset(core.states, &device);
        shadingCreate(core.shading, &device, &core.states, &core.stack, &core.view, max_registers);
        translucentReset(core.translucent);
        core.appearance = AppearanceModifier{};
        ASSERT_EQ(modelStateCreate(&meshes), 0);
        device.clear();
    }
    void TearDown() override {
        modelStateRelease();
        modelState() = ModelState{};
        drawCore() = DrawCore{};
        EXPECT_TRUE(meshes.storages.empty()) << meshes.storages.size() << " vertex storages left behind";
        EXPECT_TRUE(liveBlocks().empty()) << liveBlocks().size() << " blocks left behind";
        drawSetMemory(nullptr);
    }
    static const f32* top() { return drawCore().stack.top->m; }
};

template <class T> T valueAt(const std::vector<u8>& bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

}  // namespace model_fixture
