// What the rest of the library uses of the surface area (texture manager, palettes and
// surfaces): its life with the device, and the few operations on surfaces that chips, BMR
// images, sprites and the meters need beyond the exported ones. The area is pure logic over
// a TextureDevice, so that it runs natively over a fake device in tests.
#pragma once

#include "wq_draw.h"
#include "wq_types.h"

class TextureDevice;

// Life with the draw library: set up after the display (capacity = configuration word 3,
// keep_palette_copies = configuration word 4 bit 0 clear), torn down before it. 0 or a
// negative code; a failure leaves nothing made.
s32 surfaceAreaCreate(TextureDevice* device, u32 capacity, bool keep_palette_copies);
void surfaceAreaDestroy();
bool surfaceAreaReady();
// Around a device reset: device-memory resources go before, come back after.
void surfaceAreaReleaseBeforeReset();
s32 surfaceAreaRestoreAfterReset();

// Surfaces, for chips and BMR images. Handles are checked as the exports check them.
void surfaceAddReference(WqSurface* surface);
// The size texture coordinates are measured against: the device texture's power-of-two size
// when the surface has a device texture record, else the surface's own size. false for a bad
// handle.
bool surfaceTextureSize(const WqSurface* surface, u32* width, u32* height);
u32 surfaceTextureBytes(const WqSurface* surface);  // bytes of its device texture, 0 when none
bool surfaceHasPalette(const WqSurface* surface);
// Attaches a depth-buffer surface to a surface's device texture: 0; -1008 not a depth surface
// or no device texture record; -1011 no depth device resource.
s32 surfaceAttachDepthBuffer(WqSurface* depth, WqSurface* target);
// Makes the surface's texture the device's render target (null: the display's back buffer and
// depth buffer again): 0; -1002 not a created surface with a device texture; device codes.
s32 surfaceSetAsRenderTarget(WqSurface* surface);

// The frame-buffer texture: copies the back buffer into it and binds it to stage 0.
s32 frameBufferTextureBind();

// Texture memory figures for the performance meter. take() reads them and restarts the peak
// (at the bytes in use) and the upload counter (at 0).
struct TextureMemoryFigures {
    u64 in_use;      // bytes of device textures in use
    u64 available;   // memory reported at set-up less in_use, 0 when in_use exceeds it
    u64 peak;        // highest in_use since the last take
    u64 uploaded;    // bytes written into device textures since the last take
};
TextureMemoryFigures textureMemoryTake();
