// Stencil pass drawers: each wraps a primitive drawer and draws the same geometry once, twice or
// four times into the stencil buffer only (colour left as it is, depth not written), with the
// cull mode and stencil operation of each pass, and puts every state back afterwards. All
// states go through the render-state cache, so it keeps describing the device.
#pragma once

#include "primitive_drawer.h"
#include "state_cache.h"

// The two cull modes of a volume's passes: the first culls the faces that increment in the
// two-pass form's second pass, the second those of its first pass.
struct ShadowCullModes {
    u32 first;    // Direct3D CULL_CW: back (counter-clockwise) faces are drawn
    u32 second;   // Direct3D CULL_CCW: front (clockwise) faces are drawn
};

enum class StencilPasses : u32 { single = 1, two = 2, four = 3 };

class StencilPassDrawer final : public PrimitiveDrawer {
public:
    explicit StencilPassDrawer(StencilPasses passes) : passes_(passes) {}
    void setDrawer(PrimitiveDrawer* drawer) { drawer_ = drawer; }
    void setStates(RenderStateCache* states) { states_ = states; }
    void setCullModes(ShadowCullModes modes) { cull_ = modes; }
    StencilPasses passes() const { return passes_; }

    s32 drawUser(u32 type, const void* vertices, u32 count, u32 stride) override;
    s32 drawIndexedUser(u32 type, const void* vertices, u32 count, const u16* indices, u32 index_count,
                        u32 stride) override;
    s32 draw(u32 type, u32 start, u32 count) override;
    s32 drawIndexed(u32 type, u32 vertex_count, u32 index_count) override;

private:
    template <class Draw> void run(Draw draw);

    StencilPasses passes_;
    PrimitiveDrawer* drawer_ = nullptr;
    RenderStateCache* states_ = nullptr;
    ShadowCullModes cull_{2, 3};
};
