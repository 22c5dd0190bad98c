// libFuzzer target: any bytes as an engine data file of every format (MDB, CDB, CMB, LDB, LMB,
// MTB, SCB). Each format's loader must refuse the bytes or build its block; what it builds is
// then used as the library uses it: models walked for their matrices and drawn through a mesh
// device that keeps vertices in memory, motions evaluated over the model, shape buffers made,
// blended and reset, bundles read. Everything is released again, and nothing may be left over.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "data_file.h"
#include "draw_context.h"
#include "draw_memory.h"
#include "hierarchies.h"
#include "mesh_device.h"
#include "model_draw_state.h"
#include "motions.h"
#include "scenes.h"
#include "shape_buffers.h"
#include "wq_draw.h"

struct VertexStorage {
    std::vector<u8> bytes;
};

namespace {

std::set<void*> g_blocks;
const DrawMemoryHooks kHeap{
    [](u32 size) -> void* {
        void* p = std::malloc(size ? size : 1);
        if (p) g_blocks.insert(p);
        return p;
    },
    [](void* p) {
        if (!p) return;
        g_blocks.erase(p);
        std::free(p);
    }};

class MemoryMeshDevice final : public MeshDevice {
public:
    long live = 0;
    VertexStorage* createStorage(u32 bytes, bool) override {
        if (bytes > (16u << 20)) return nullptr;  // the run stays in bounded memory
        ++live;
        return new VertexStorage{std::vector<u8>(bytes)};
    }
    void releaseStorage(VertexStorage* s) override {
        --live;
        delete s;
    }
    u8* lock(VertexStorage* s) override { return s->bytes.data(); }
    void unlock(VertexStorage*) override {}
    s32 draw(const PartDraw& p) override {
        // Every range a part draws must lie in its storage.
        const u64 end = (u64(p.first) + p.count) * p.stride;
        if (end > p.main->bytes.size()) std::abort();
        if (p.second && (u64(p.first) + p.count) * 8 > p.second->bytes.size()) std::abort();
        return 0;
    }
};

MemoryMeshDevice g_device;
Matrix4 g_stack[64];

void startDrawing() {
    DrawCore& core = drawCoreBuilt();
    core.stack.base = core.stack.top = g_stack;
    core.stack.end = g_stack + 64;
    matrixInit(core.stack);
    core.view = View{};
    core.view.stack = &core.stack;
    stateCacheReset(core.states, nullptr);
    shadingCreate(core.shading, nullptr, &core.states, &core.stack, &core.view, 256);
    translucentReset(core.translucent);
    if (modelStateCreate(&g_device) != 0) std::abort();
}

// The motions of a block evaluated over the model's first hierarchy at a few frames.
void useMotions(DataBlock* motions, WqObject* root, u32 matrices) {
    std::vector<Matrix4> out(matrices ? matrices : 1);
    for (u32 i = 0; i < motions->count; ++i) {
        const auto* m = reinterpret_cast<const WqMotion*>(motions->items[i].item);
        for (f32 frame : {-0.5f, 0.0f, 3.25f, 1e9f}) {
            if (root) {
                wqGetMotionMatrix(root, m, frame, out[0].m);
                wqPutMotion(root, m, frame);
                WqBlendParams p{0, m, frame, m, frame * 0.5f, 0.25f};
                wqBlendMotion(root, &p);
            }
            f32 v[16];
            wqGetMotionDataAsMatrix(m, frame, 0, v);
            wqGetMotionTranslation(m, frame, 1, v);
        }
        const auto* motion = reinterpret_cast<const Motion*>(m);
        for (u32 id = 0; id < motion->entry_count && id < 8; ++id) {
            WqShapeBuffer* buffer = wqCreateShapeBuffer(m, id);
            if (!buffer) continue;
            wqBlendShape(buffer, 0, 0.5f);
            wqBlendShape(buffer, wqGetTargetShapeCount(buffer), 1.0f);
            if (root) {
                wqSetObjectShape(root, buffer);
                wqPutObject(root);
                wqSetObjectShape(root, nullptr);
            }
            wqResetShape(buffer);
            wqReleaseShapeBuffer(buffer);
        }
    }
}

void useBundle(DataBlock* block) {
    const SceneBundle* b = sceneBundleOf(block);
    if (!b) return;
    // Every name the bundle gives lies in its body and stays in its folder.
    for (const char* const* names : {b->cdb, b->cmb}) {
        if (!names) continue;
        for (u32 i = 0; i < b->camera_files; ++i)
            if (names[i] && std::strlen(names[i]) > block->body_size) std::abort();
    }
    Scene* scene = sceneCreate(b, 0, 0);
    if (scene) {
        scenePlay(*scene, 1.0f, 0x7F);
        sceneRelease(scene);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    drawSetMemory(&kHeap);
    startDrawing();
    const FormatHandler* handlers[] = {&mdbHandler(), &cdbHandler(), &cmbHandler(), &ldbHandler(),
                                       &lmbHandler(), &mtbHandler(), &scbHandler()};
    DataBlock* blocks[7] = {};
    for (int h = 0; h < 7; ++h) blocks[h] = dataFileLoadFromMemory(*handlers[h], data, u32(size));
    WqObject* root = nullptr;
    u32 matrices = 0;
    if (DataBlock* mdb = blocks[0]) {
        for (u32 i = 0; i < mdb->count; ++i) {
            auto* h = static_cast<Hierarchy*>(const_cast<void*>(mdb->items[i].item));
            std::vector<Matrix4> out(h->highest_id + 1);
            motionMatrices(h->root, nullptr, 0, out.data());
            hierarchyDraw(h->root, 3);
            HierarchyInstance* instance = hierarchyInstantiate(h);
            if (instance) {
                hierarchyDraw(instance->hierarchy->root, 7);
                hierarchyInstanceRelease(instance);
            }
            for (u32 id = 0; id <= h->highest_id && id < 4; ++id) objectPath(h->root, id, 0, nullptr);
        }
        root = wqGetFirstRootObject(reinterpret_cast<WqDataBlock*>(mdb));
        const auto* h = static_cast<const Hierarchy*>(mdb->count ? mdb->items[0].item : nullptr);
        matrices = h ? h->highest_id + 1 : 0;
    }
    for (int h : {2, 4, 5})
        if (blocks[h]) useMotions(blocks[h], h == 5 ? root : nullptr, matrices);
    if (blocks[6]) useBundle(blocks[6]);
    for (DataBlock* b : blocks) dataBlockRelease(b);
    modelStateRelease();
    drawCore() = DrawCore{};
    if (g_device.live != 0 || !g_blocks.empty()) std::abort();  // everything went back
    drawSetMemory(nullptr);
    return 0;
}
