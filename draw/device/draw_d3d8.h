// The Direct3D 8 side of the context: the display (Direct3D object, device, window,
// presentation) and the device interface the pure state talks to.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include "configuration.h"
#include "render_device.h"
#include "shader_table.h"
#include "wq_draw.h"
#include "wq_kernel.h"

class D3D8RenderDevice final : public RenderDevice {
public:
    IDirect3DDevice8* device = nullptr;
    void setRenderState(u32 state, u32 value) override {
        if (device) device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
    }
    void setTextureStageState(u32 stage, u32 state, u32 value) override {
        if (device) device->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(state), value);
    }
    void setVertexShaderConstant(u32 first, const f32* data, u32 count) override {
        if (device) device->SetVertexShaderConstant(first, data, count);
    }
    bool setFogColour(u32 argb) override {
        return device && SUCCEEDED(device->SetRenderState(D3DRS_FOGCOLOR, argb));
    }
};

inline constexpr u32 kSkinBufferSize = 0x20000;

struct Display {
    // The display's operations (display_d3d8.cpp).
    // 0, or -1013 (no Direct3D), -1001 (no main window), -1010 (no presentation or device);
    // a failure leaves nothing made.
    s32 initialise(const ScreenMode& mode);
    void terminate();                      // releases everything initialise made
    s32 reset(const ScreenMode& mode);     // a new mode on the device
    // After a lost device: -1001 while it cannot be reset yet; else resets with the recorded
    // presentation, falling back to a full set-up of the recorded mode.
    s32 restore();
    bool present();                        // the whole back buffer to the window; true when it went
    // The device caps read after the last creation or reset; the behaviour flags and the
    // presentation parameters in use, each when asked for.
    const D3DCAPS8& getCaps(DWORD* behaviour_out = nullptr, D3DPRESENT_PARAMETERS* present_out = nullptr) const;

    HMODULE d3d8_module = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    KernelWindow* window = nullptr;
    HWND hwnd = nullptr;
    bool windowed_style = true;
    LONG saved_style = 0;
    WINDOWPLACEMENT saved_placement{};
    u32 adapter = 0;
    D3DPRESENT_PARAMETERS presentation{};
    DWORD behaviour = 0;
    D3DCAPS8 caps{};
    D3DGAMMARAMP gamma{};  // the device's ramp as it was at initialise
    ScreenMode mode{};
    IDirect3DSurface8* back_colour = nullptr;
    IDirect3DSurface8* back_depth = nullptr;
    // The current render target: a surface, or null for the back buffer, and what the device
    // has bound for it.
    WqSurface* target_surface = nullptr;
    u32 target_width = 0, target_height = 0;
    bool target_depth = false, target_stencil = false;
    f32 clear_colour[4] = {0, 0, 0, 1};
    f32 clear_depth = 1.0f;
    u32 clear_stencil = 0;
    u32 viewport[4] = {};
    u32 vblank_mode = 0;
    bool hook_added = false;
    ShaderHandles shaders;
    D3D8RenderDevice render;
    u8* quad_buffer = nullptr;
    u8* skin_buffer = nullptr;  // software skinning output, kSkinBufferSize bytes
    u32 quad_buffer_size = 0;
};

Display& display();

// The usage every vertex buffer and shader of a device made for software vertex processing
// needs, from the device's behaviour flags.
inline DWORD softwareProcessingUsage(const Display& d) {
    DWORD behaviour = 0;
    d.getCaps(&behaviour);
    return (behaviour & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? D3DUSAGE_SOFTWAREPROCESSING : 0;
}
// Makes every vertex shader on the device; a refused one leaves only its own entry at 0 (its
// kinds' draws are refused) and is traced. Returns how many were refused.
u32 shadersCreate(Display& d);
void shadersRelease(Display& d);

// Vertex shaders on the display's device, with the usage its vertex processing needs.
class DisplayShaderDevice final : public ShaderDevice {
public:
    explicit DisplayShaderDevice(const Display& d);
    bool createShader(const u32* declaration, const u32* program, u32& handle) override;
    void deleteShader(u32 handle) override;

private:
    IDirect3DDevice8* device_;
    DWORD usage_;
};

// The surface area's device over the display (texture_device_d3d8.cpp), and whether the device
// samples a Direct3D format as a texture on the current display format.
class TextureDevice;
TextureDevice* displayTextureDevice(Display& d);
bool displayCanTexture(Display& d, u32 d3d_format);

// Render targets (frame_targets_d3d8.cpp): targetRead takes the bound colour and depth
// surfaces' size and depth/stencil; targetBindBackBuffer makes the back buffer current again
// (nothing to do when it is).
void targetRead(Display& d);
s32 targetBindBackBuffer(Display& d);
