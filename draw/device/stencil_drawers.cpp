/*
 * Repeats one draw call with changing cull modes and stencil operations, so that the stencil ends
 * up holding a count of volume faces. The four drawing methods wrap their call in a lambda and
 * give it to run, which saves the states, performs the passes and lets the saver's destructor
 * restore them. Both the inner drawer and the state cache must be set beforehand; otherwise
 * nothing is drawn.
 */
#include "stencil_drawers.h"

#include "d3d_values.h"

namespace {

// Engine stencil operations (the cache's numbers): 5 increments, 7 decrements (both wrap).
constexpr int kIncrement = 5, kDecrement = 7;

// The seven states a pass changes, kept and written back around every drawing operation.
class StencilStateSaver {
public:
    // The initialisers copy the caller's states before the body changes any of them.
    explicit StencilStateSaver(RenderStateCache& c)
        : c_(c), depth_write_(c.depth_write), blend_(c.caps[20]), alpha_test_(c.caps[21]),
          source_(c.blend_source), destination_(c.blend_destination), op_(c.blend_op), cull_(stateSaveCull(c)) {
        stateSetDepthMask(c, 0);
        stateSetCap(c, 20, 1);
        stateSetCap(c, 21, 0);
        // This works only with blending on, hence capability 20 above.
        stateSetBlendFactor(c, 1, 2);  // zero, one: the colour stays as it is
        stateSetBlendEquation(c, 1);
    }
    ~StencilStateSaver() {
        stateSetDepthMask(c_, depth_write_);
        stateSetCap(c_, 20, blend_);
        stateSetCap(c_, 21, alpha_test_);
        stateSetBlendFactor(c_, int(source_), int(destination_));
        stateSetBlendEquation(c_, int(op_));
        stateRestoreCull(c_, cull_);
    }

private:
    RenderStateCache& c_;
    u32 depth_write_, blend_, alpha_test_, source_, destination_, op_;
    CullState cull_;
};

void pass(RenderStateCache& c, u32 cull, int operation) {
    stateSetCullMode(c, cull);
    // Only the operation for a passing pixel changes, so with the depth test on, hidden faces are
    // not counted.
    stateSetStencilOperation(c, int(c.stencil_op[0]), int(c.stencil_op[1]), operation);
}

}  // namespace

template <class Draw> void StencilPassDrawer::run(Draw draw) {
    if (!drawer_ || !states_) return;
    RenderStateCache& c = *states_;
    StencilStateSaver saver(c);
    switch (passes_) {
    case StencilPasses::four: {
        // Counted once with the depth test off and once with it on: the first two passes cancel
        // out wherever the volume is closed.
        const u32 depth_test = c.caps[6];
        // Depth test off adds back faces and subtracts front ones; depth test on does the reverse
        // for visible faces. What remains is hidden back faces minus hidden front faces. With the
        // eye inside a volume and its back face behind the surface, that is 1 + 0 = 1, where the
        // two-pass form gives 0. The saver does not keep capability 6, so it is put back here.
        stateSetCap(c, 6, 0);
        pass(c, cull_.first, kIncrement);
        draw();
        pass(c, cull_.second, kDecrement);
        draw();
        stateSetCap(c, 6, depth_test);
        pass(c, cull_.second, kIncrement);
        draw();
        pass(c, cull_.first, kDecrement);
        draw();
        break;
    }
    case StencilPasses::single:
        pass(c, cull_.second, kIncrement);
        draw();
        break;
    case StencilPasses::two:
        // A surface inside the volume hides the back face: 1 - 0 = 1. A surface behind the volume
        // sees both faces: 1 - 1 = 0.
        pass(c, cull_.second, kIncrement);
        draw();
        pass(c, cull_.first, kDecrement);
        draw();
        break;
    }
}

s32 StencilPassDrawer::drawUser(u32 type, const void* vertices, u32 count, u32 stride) {
    run([&] { drawer_->drawUser(type, vertices, count, stride); });
    return 0;
}

s32 StencilPassDrawer::drawIndexedUser(u32 type, const void* vertices, u32 count, const u16* indices, u32 index_count,
                                       u32 stride) {
    run([&] { drawer_->drawIndexedUser(type, vertices, count, indices, index_count, stride); });
    return 0;
}

s32 StencilPassDrawer::draw(u32 type, u32 start, u32 count) {
    run([&] { drawer_->draw(type, start, count); });
    return 0;
}

s32 StencilPassDrawer::drawIndexed(u32 type, u32 vertex_count, u32 index_count) {
    run([&] { drawer_->drawIndexed(type, vertex_count, index_count); });
    return 0;
}
