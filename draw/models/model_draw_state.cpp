/*
 * Keeps the one model state and decides, for an object and a draw mode, whether it is drawn,
 * skipped or queued. Between drawListBegin and drawListEnd a walk can queue translucent objects,
 * which are then drawn through drawQueued with the same state.
 */
#include "model_draw_state.h"

#include <cstring>

#include "draw_codes.h"
#include "draw_context.h"
#include "draw_memory.h"
#include "hierarchy.h"
#include "meshes.h"

namespace {

ModelState g_state;

bool opaque(const SceneObject& o) {
    if (o.flags & OBJECT_TRANSLUCENT) return false;
    const AppearanceModifier& m = drawCore().appearance;
    // With the modifier on, only its opaque blend class (one and zero) keeps an object opaque.
    return !m.enabled || ((m.word >> 20) & 0xFF) == 1;
}

void drawQueued(const void* object, void* context) {
    auto& state = *static_cast<ModelState*>(context);
    const auto* o = static_cast<const SceneObject*>(object);
    // An object whose draw reports an error is left out of the count.
    if (meshDraw(state, o->mesh) == 0) ++state.objects_drawn;
}

}  // namespace

ModelState& modelState() { return g_state; }

s32 modelStateCreate(MeshDevice* device) {
    // Frees the buffer of an earlier call, so creating twice does not leak it.
    modelStateRelease();
    g_state.device = device;
    auto* bones = static_cast<Matrix4*>(drawAllocate(kBoneMatrixCapacity * sizeof(Matrix4)));
    if (!bones) return DRAW_ERR_NO_MEMORY;
    // Bones the walk has not filled yet then leave their vertices unmoved.
    for (u32 i = 0; i < kBoneMatrixCapacity; ++i) identity4(bones[i].m);
    g_state.bones = bones;
    return 0;
}

void modelStateRelease() {
    if (g_state.bones) drawFree(g_state.bones);
    // The device stays: models released after terminate still give back their storage.
    MeshDevice* device = g_state.device;
    g_state = ModelState{};
    g_state.device = device;
}

FilterResult drawFilter(u32 mode, const SceneObject& object) {
    if (mode >= 5 && mode <= 7) {
        if (!viewBoxVisible(drawCore().view, object.box)) return FilterResult::skip;
        // Modes 5, 6 and 7 become 1, 2 and 3 once the box has passed.
        mode -= 4;
    }
    switch (mode) {
    case 1: return opaque(object) ? FilterResult::draw : FilterResult::skip;
    case 2: return opaque(object) ? FilterResult::skip : FilterResult::draw;
    case 3: return opaque(object) ? FilterResult::draw : FilterResult::queue;
    default: return FilterResult::draw;
    }
}

void drawListBegin() { translucentReset(drawCore().translucent); }

void drawListEnd(ModelState& state) {
    DrawCore& core = drawCore();
    translucentDraw(core.translucent, core.stack, drawQueued, &state);
}
