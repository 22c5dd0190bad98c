// Exports that need the device: the library's life, screen modes, the frame, primitives and
// capture.
#include <cstring>

#include "bmr_image.h"
#include "draw_codes.h"
#include "draw_context.h"
#include "draw_d3d8.h"
#include "draw_memory.h"
#include "mesh_device_d3d8.h"
#include "model_draw_state.h"
#include "overlay_d3d8.h"
#include "pixel_convert.h"
#include "pixel_formats.h"
#include "primitive_path_d3d8.h"
#include "shadow_volume.h"
#include "surface_area.h"
#include "vertex_buffers_d3d8.h"
#include "wq_draw.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Frees what the device holds for the library, as Direct3D 8 refuses a Reset while default-pool
// resources exist. Both resetLibrary and restoreLostDevice call it before the reset, and
// restoreDeviceResources is its counterpart after a successful one.
void releaseDeviceResources(Display& d) {
    d.target_surface = nullptr;  // the surface area drops render targets; the back buffer follows
    surfaceAreaReleaseBeforeReset();
    skinStreamRelease(d);
    sharedBufferRelease(d);
    shadersRelease(d);
}

// Everything that can come back does: a shader or buffer the new device refuses is traced and
// only the draws that need it are refused afterwards.
s32 restoreDeviceResources(Display& d, DrawCore& core) {
    drawCoreRestore(core);
    shadersCreate(d);
    const s32 stream = skinStreamCreate(d);
    if (stream != 0) wqTrace("Draw: the skinning stream could not be made again (%d)\n", stream);
    sharedBufferCreate(d, core.config.word[2]);
    const s32 surfaces = surfaceAreaRestoreAfterReset();
    if (surfaces != 0) wqTrace("Draw: textures could not all be made again (%d)\n", surfaces);
    // A failed step does not stop the later ones. When both fail, the stream's code is the one
    // returned, and the surfaces' code appears in the trace.
    return stream != 0 ? stream : surfaces;
}

// Brings the recorded viewport, the device's viewport and the projection ratio to the full back
// buffer together. It runs after set-up and after each successful reset, and again at every flip,
// which undoes a viewport changed during the frame.
void setFullViewport(Display& d, DrawCore& core) {
    targetRead(d);
    d.viewport[0] = d.viewport[1] = 0;
    d.viewport[2] = d.presentation.BackBufferWidth;
    d.viewport[3] = d.presentation.BackBufferHeight;
    if (d.device) {
        D3DVIEWPORT8 vp{0, 0, d.viewport[2], d.viewport[3], 0.0f, 1.0f};
        d.device->SetViewport(&vp);
    }
    drawCoreSetViewportRatio(core, d.viewport[2], d.viewport[3]);
}

// Takes the library down in dependency order: whatever uses the device goes before d.terminate,
// which releases it. When the library is not initialised, the call stops after the first release
// and returns 0, so calling it twice does no harm.
s32 terminateLibrary() {
    bmrReleaseForDrawTerminate();
    DrawCore& core = drawCore();
    if (!core.initialised) return 0;
    overlayTearDown();
    Display& d = display();
    shadowVolumeReset();
    meshDeviceReleaseDeviceBuffers();
    modelStateRelease();
    drawCoreRelease(core);
    surfaceAreaDestroy();
    skinStreamRelease(d);
    sharedBufferRelease(d);
    shadersRelease(d);
    if (d.quad_buffer) drawFree(d.quad_buffer);
    if (d.skin_buffer) drawFree(d.skin_buffer);
    // The Display object outlives the library's life, so stale pointers here would be freed again
    // by a later failed initialise or terminate.
    d.quad_buffer = d.skin_buffer = nullptr;
    d.terminate();
    core.initialised = 0;
    return wqMathTerminate();
}

// Starts the whole library, first taking down one that is already running. The display comes
// first, then the resources made on its device, then the draw state. A refused shader is
// tolerated, while a failure of surfaces, buffers or the skinning stream undoes everything.
s32 initialiseLibrary(const ScreenMode& mode) {
    DrawCore& core = drawCoreBuilt();
    if (core.initialised) terminateLibrary();
    wqMathInitialize();
    Display& d = display();
    // A failing Display::initialise cleans up after itself, so the unwinding further down deals
    // with failures of the later steps.
    s32 result = d.initialise(mode);
    if (result == 0) {
        shadersCreate(d);  // a refused shader refuses only its own kinds' draws
        // The configuration bit says not to copy palettes, while the argument asks whether to copy
        // them, hence the negation.
        result = surfaceAreaCreate(displayTextureDevice(d), core.config.word[3],
                                   !(core.config.word[4] & CONFIG_PALETTE_NO_COPY));
        if (result == 0) {
            d.quad_buffer_size = core.config.word[6];
            d.quad_buffer = static_cast<u8*>(drawAllocate(d.quad_buffer_size));
            d.skin_buffer = static_cast<u8*>(drawAllocate(kSkinBufferSize));
            if (!d.quad_buffer || !d.skin_buffer) result = DRAW_ERR_NO_MEMORY;
        }
        if (result == 0) result = skinStreamCreate(d);
        if (result == 0) sharedBufferCreate(d, core.config.word[2]);
        // One block undoes the work wherever it stopped, so the release calls also run for steps
        // that were not reached. The display goes last because the others still need its device.
        if (result != 0) {  // a sub-manager that cannot start fails the whole
            if (d.quad_buffer) drawFree(d.quad_buffer);
            if (d.skin_buffer) drawFree(d.skin_buffer);
            d.quad_buffer = d.skin_buffer = nullptr;
            skinStreamRelease(d);
            sharedBufferRelease(d);
            surfaceAreaDestroy();
            shadersRelease(d);
            d.terminate();
        }
    }
    if (result != 0) {
        // Balances the wqMathInitialize call above, which ran before any step could fail.
        wqMathTerminate();
        return result;
    }
    // Needs the finished display: afterDevice has put the device into d.render and read the caps
    // that supply the constant count.
    drawCoreCreate(core, &d.render, d.getCaps().MaxVertexShaderConst);
    shadowVolumeReset();
    // Without its bone-matrix buffer the library still draws; skinned meshes take identities.
    if (modelStateCreate(&meshDeviceD3D8()) != 0) wqTrace("Draw: no memory for the bone matrices\n");
    // Depth testing follows the depth surface that was really obtained, so a mode with 0 depth
    // bits runs with it off.
    d.device->SetRenderState(D3DRS_ZENABLE, d.back_depth ? TRUE : FALSE);
    setFullViewport(d, core);
    // Set after all steps that can fail, since the flip, capture and reset exports use it as their
    // sign that the library is ready.
    core.initialised = 1;
    overlaySetUp();
    return 0;
}

// Changes the mode on the existing device: release resources, reset, make them again. The result
// can be nonzero although the new mode is in use, when restoreDeviceResources could not bring back
// the stream or the textures.
s32 resetLibrary(const ScreenMode& mode) {
    DrawCore& core = drawCore();
    Display& d = display();
    if (!core.initialised || !d.device) return DRAW_ERR_CANNOT_RUN;
    releaseDeviceResources(d);
    const s32 result = d.reset(mode);
    // Set even if the reset failed, in step with d.mode, which the display has already recorded
    // for a later attempt.
    d.vblank_mode = vblankWaitMode(mode.presentation);
    // The resources stay released here. A later flip whose present fails goes through
    // restoreLostDevice, which makes them again once the device accepts a reset.
    if (result != 0) return result;
    const s32 restored = restoreDeviceResources(d, core);
    d.device->SetRenderState(D3DRS_ZENABLE, d.back_depth ? TRUE : FALSE);
    setFullViewport(d, core);
    return restored;
}

// Lost device: once the device can be reset, reset it with the recorded presentation (or set
// the last mode up afresh) and bring the library's resources back; until then every flip
// tries anew.
void restoreLostDevice(Display& d) {
    // Tested before anything is released, so a device that cannot be reset yet keeps its resources
    // until a later flip.
    if (d.device->TestCooperativeLevel() != D3DERR_DEVICENOTRESET) return;
    DrawCore& core = drawCore();
    releaseDeviceResources(d);
    if (const s32 r = d.restore()) {
        // Nothing is drawn until a later flip restores the device: draws are refused meanwhile.
        wqTrace("Draw: the lost device could not be reset (%d)\n", r);
        return;
    }
    restoreDeviceResources(d, core);
    d.device->SetRenderState(D3DRS_ZENABLE, d.back_depth ? TRUE : FALSE);
    setFullViewport(d, core);
}

// Storage bits of a back-buffer format (0 for one the library has no pixel format for).
u32 formatBits(D3DFORMAT f) { return pixelFormatBits(pixelFormatOfD3DFormat(f)); }

// Copies lines [first, first + count) of the back buffer into buffer in the given pixel format,
// never past size bytes: byte for byte in the back buffer's own format, else converted.
s32 capture(void* buffer, u32 size, u32 first, u32 count, u32 format) {
    Display& d = display();
    if (!buffer || count == 0) return DRAW_ERR_BAD_ARGUMENT;
    if (!drawCore().initialised || !d.back_colour) return DRAW_ERR_CANNOT_RUN;
    D3DSURFACE_DESC desc;
    d.back_colour->GetDesc(&desc);
    // Bytes of pixels in one line, without padding: 640 pixels of 32 bits give 2560. A format the
    // library does not know has 0 bits and is refused next.
    const u32 line = desc.Width * formatBits(desc.Format) / 8;
    if (line == 0) return DRAW_ERR_CAPTURE;
    // Subtracting instead of adding first and count keeps large values from wrapping. With a
    // height of 480 and first at 470, a count of 10 passes and 11 is refused.
    if (first >= desc.Height || count > desc.Height - first) return DRAW_ERR_BAD_ARGUMENT;
    const u32 source_format = pixelFormatOfD3DFormat(desc.Format);
    const u32 out_bits = pixelFormatBits(format == PIXEL_B8G8R8A8_ALT ? PIXEL_B8G8R8A8 : format);
    if (source_format == 0 || out_bits < 16 || isDepthFormat(format)) return DRAW_ERR_NOT_SUPPORTED;
    // Worked out in 64 bits so that the product with count cannot wrap and pass the size test.
    const u64 out_line = u64(desc.Width) * out_bits / 8;
    if (out_line * count > size) return DRAW_ERR_BAD_ARGUMENT;
    IDirect3DSurface8* copy = nullptr;
    // The presentation does not ask for a lockable back buffer, so the pixels are copied to an
    // image surface, which can be locked.
    if (FAILED(d.device->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copy))) return DRAW_ERR_CAPTURE;
    s32 result = 0;
    D3DLOCKED_RECT locked;
    RECT rows{0, LONG(first), LONG(desc.Width), LONG(first + count)};
    if (FAILED(d.device->CopyRects(d.back_colour, nullptr, 0, copy, nullptr)) ||
        FAILED(copy->LockRect(&locked, &rows, D3DLOCK_READONLY))) {
        result = DRAW_ERR_CAPTURE;
    } else {
        // The last line counts without its padding, so the source size stays within the locked
        // rows. With a pitch of 2048, a line of 2000 and 3 lines it is 2 * 2048 + 2000 = 6096
        // bytes.
        const PixelSource src{locked.pBits, u64(locked.Pitch) * (count - 1) + line, source_format, u32(locked.Pitch)};
        result = convertPixels(PixelTarget{buffer, size, format, 0}, src, desc.Width, count);
        copy->UnlockRect();
    }
    copy->Release();
    return result;
}

}  // namespace

// Library, configuration and screen mode ------------------------------------------------
WQ_API void wqGetDrawLibraryVersion(u32* major, u32* minor, u32* build) {
    if (major) *major = 2;
    if (minor) *minor = 2;
    if (build) *build = 37;
}

WQ_API s32 wqGetDrawConfiguration(void* buffer, u32 size) {
    DrawCore& core = drawCoreBuilt();
    // A size below the full 32 bytes is accepted and copies just the leading words, so callers
    // with a shorter record still work.
    if (!buffer || size > sizeof(DrawConfiguration)) return DRAW_ERR_BAD_ARGUMENT;
    std::memcpy(buffer, &core.config, size);
    return 0;
}

WQ_API s32 wqSetDrawConfiguration(const void* buffer, u32 size) {
    DrawCore& core = drawCoreBuilt();
    if (!buffer || size > sizeof(DrawConfiguration)) return DRAW_ERR_BAD_ARGUMENT;
    // Words beyond size keep their values: a size of 4 replaces word 0 alone. The defaults are
    // then applied to the whole record. Words 3, 4 and 6 are read by initialiseLibrary, so
    // changing them does not alter a running library.
    std::memcpy(&core.config, buffer, size);
    configurationApplyDefaults(core.config);
    return 0;
}

WQ_API s32 wqDrawInitialize(u32 number) {
    wqOutputLibraryVersion("Draw", 37, 0, 2, 2);
    return initialiseLibrary(screenModeFromNumber(number));
}

WQ_API s32 wqDrawInitializeEx(u32 width, u32 height, u32 colour_bits, u32 flags, u32 depth_bits, u32 presentation) {
    wqOutputLibraryVersion("Draw", 37, 0, 2, 2);
    return initialiseLibrary(screenModeExplicit(width, height, colour_bits, flags, depth_bits, presentation));
}

WQ_API s32 wqDrawTerminate() {
    const s32 left = terminateLibrary();
    // terminateLibrary leaves built alone, so a repeated initialise keeps it set; an explicit
    // terminate clears it here.
    drawCore().built = false;
    return left;
}

WQ_API s32 wqDrawReset(u32 number) { return resetLibrary(screenModeFromNumber(number)); }
WQ_API s32 wqDrawResetEx(u32 w, u32 h, u32 bits, u32 flags, u32 depth, u32 presentation) {
    return resetLibrary(screenModeExplicit(w, h, bits, flags, depth, presentation));
}
WQ_API s32 wqChangeScreenMode(u32 w, u32 h, u32 bits, u32 flags, u32 depth, u32 presentation, u32) {
    return wqDrawResetEx(w, h, bits, flags, depth, presentation);
}

WQ_API void wqGetScreenSize(u32* width, u32* height) {
    const Display& d = display();
    // Both outputs are 0 without a running display, so a caller can tell that there is no screen.
    const bool live = drawCore().initialised && d.device;
    if (width) *width = live ? d.presentation.BackBufferWidth : 0;
    if (height) *height = live ? d.presentation.BackBufferHeight : 0;
}

WQ_API u32 wqQueryDrawInfo(int kind) {
    // The figure latched by the last flip made with statistics on, not the count still running in
    // this frame. Kinds other than 1, 2 and 3 return their own number.
    if (kind == 3) return drawCore().statistics_last;
    if (kind == 1 || kind == 2) return 0;
    return static_cast<u32>(kind);
}

WQ_API s32 wqDrawFlush(u32) { return 0; }

// Display services ----------------------------------------------------------------------
WQ_API void wqSetGammaRamp(const u16* ramp, u32 flags) {
    Display& d = display();
    if (!d.device) return;
    D3DGAMMARAMP g;
    for (u32 i = 0; i < 256; ++i) {
        // The ramp holds 256 red entries, then 256 green, then 256 blue. A null ramp gives a
        // straight line instead, where entry 128 becomes 32768.
        g.red[i] = ramp ? ramp[i] : u16(i * 256);
        g.green[i] = ramp ? ramp[256 + i] : u16(i * 256);
        g.blue[i] = ramp ? ramp[512 + i] : u16(i * 256);
    }
    d.device->SetGammaRamp((flags & 1) ? 1 : 0, &g);
}

WQ_API s32 wqGetCaptureInfo(WqCaptureInfo* info) {
    if (!info) return DRAW_ERR_BAD_ARGUMENT;
    Display& d = display();
    if (!drawCore().initialised || !d.back_colour) return DRAW_ERR_CANNOT_RUN;
    D3DSURFACE_DESC desc;
    d.back_colour->GetDesc(&desc);
    const u32 bits = formatBits(desc.Format);
    // The pitch describes the packed image a capture in this format writes, not the surface's own
    // row distance. For 640 by 480 at 32 bits it is 2560, and the size is 1228800.
    const u32 pitch = desc.Width * bits / 8;
    if (pitch == 0) return DRAW_ERR_CANNOT_RUN;
    *info = WqCaptureInfo{desc.Width, desc.Height, pitch, bits, pitch * desc.Height, pixelFormatOfD3DFormat(desc.Format), {0, 0}};
    return 0;
}

WQ_API s32 wqCaptureScreen(void* buffer, u32 size, u32 format) {
    const Display& d = display();
    if (!buffer) return DRAW_ERR_BAD_ARGUMENT;
    // Without a device the count is 1 rather than 0, so capture gets past its argument test and
    // answers DRAW_ERR_CANNOT_RUN.
    return capture(buffer, size, 0, d.device ? d.presentation.BackBufferHeight : 1, format);
}

WQ_API s32 wqCaptureScanLine(void* buffer, u32 size, u32 line, u32 format) {
    return capture(buffer, size, line, 1, format);
}

WQ_API s32 wqSetWindow(u32, u32, u32, u32) { return DRAW_ERR_NOT_SUPPORTED; }

// Frame ---------------------------------------------------------------------------------
WQ_API s32 wqBeginScene() {
    Display& d = display();
    return d.device && SUCCEEDED(d.device->BeginScene()) ? 0 : DRAW_ERR_BEGIN_SCENE;
}

WQ_API s32 wqEndScene() {
    Display& d = display();
    return d.device && SUCCEEDED(d.device->EndScene()) ? 0 : DRAW_ERR_END_SCENE;
}

WQ_API void wqSetClearColor(f32 r, f32 g, f32 b, f32 a) {
    f32* c = display().clear_colour;
    c[0] = r; c[1] = g; c[2] = b; c[3] = a;
}
WQ_API void wqSetClearDepth(f32 depth) { display().clear_depth = depth; }
WQ_API void wqSetClearStencil(u32 stencil) { display().clear_stencil = stencil; }

// Ends a frame in a fixed order: back to the back buffer, overlay, wait, present. A failed present
// leads to the lost-device path within the same call. Returns the frame's statistics, or 0 while
// they are off or the library is not running.
WQ_API u32 wqFlip() {
    DrawCore& core = drawCore();
    Display& d = display();
    if (!core.initialised || !d.device) return 0;
    targetBindBackBuffer(d);  // every frame starts on the back buffer with a full viewport
    setFullViewport(d, core);
    overlayFlipBeforePresent(d);  // meter timing, memory figures, the meter itself
    // Presents are set up without a wait of their own, so this is where the frame is held to the
    // vblank. A vblank_mode of 0 skips it.
    if (d.vblank_mode) wqWaitVblankEx(static_cast<int>(d.vblank_mode));
    const bool presented = d.present();
    if (!presented) restoreLostDevice(d);
    overlayFlipAfterPresent(presented);  // sprite priority back to 0, meter counters
    // The count is kept after a failed present and starts again once a frame has gone out.
    if (presented) modelState().objects_drawn = 0;
    if (!core.statistics_on) return 0;
    core.statistics_last = core.statistics_running;
    core.statistics_running = 0;
    return core.statistics_last;
}

WQ_API f32 wqProject(const f32* point, f32* out) {
    if (!point || !out) return 0.0f;
    const Display& d = display();
    const f32 inv = viewProjectPoint(drawCore().view, point, out);
    // Maps -1 to 1 onto the viewport in pixels, with y turned over because screen lines count
    // downwards. In a 640 by 480 viewport at 0, 0 the point (0.5, 0.5) lands at (480, 120). The
    // remaining result is viewProjectPoint's own value, passed through.
    out[0] = (out[0] + 1.0f) * d.viewport[2] * 0.5f + d.viewport[0];
    out[1] = (1.0f - out[1]) * d.viewport[3] * 0.5f + d.viewport[1];
    return inv;
}

WQ_API f32 wqProjectView(const f32* point, f32* out) {
    if (!point || !out) return 0.0f;
    const Display& d = display();
    const f32 inv = viewProjectViewPoint(drawCore().view, point, out);
    // The same mapping as in wqProject, applied to the result of viewProjectViewPoint. Both must
    // change together if the viewport's meaning does.
    out[0] = (out[0] + 1.0f) * d.viewport[2] * 0.5f + d.viewport[0];
    out[1] = (1.0f - out[1]) * d.viewport[3] * 0.5f + d.viewport[1];
    return inv;
}
