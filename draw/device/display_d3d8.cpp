// The display: Direct3D object, device, presentation choice, window shape and reset.
#include "draw_d3d8.h"

#include <cstring>
#include <iterator>

#include "draw_codes.h"

namespace {

using CreateProc = IDirect3D8*(WINAPI*)(UINT);

bool checkPair(Display& d, D3DFORMAT display, D3DFORMAT back, BOOL windowed) {
    return SUCCEEDED(d.d3d->CheckDeviceType(d.adapter, D3DDEVTYPE_HAL, display, back, windowed));
}

// Back-buffer and depth formats for the colour and depth bits; false when none fits.
bool chooseFormats(Display& d, u32 colour_bits, u32 depth_bits, D3DPRESENT_PARAMETERS& p, D3DFORMAT& display) {
    struct Pair { D3DFORMAT display, back; };
    // Each table runs from the most to the least wanted pair, because the search below stops at
    // the first one the adapter accepts. For 32 bits a back buffer with alpha is tried before one
    // without.
    static const Pair k16[] = {{D3DFMT_R5G6B5, D3DFMT_R5G6B5}, {D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5},
                               {D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5}, {D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4},
                               {D3DFMT_X4R4G4B4, D3DFMT_X4R4G4B4}};
    static const Pair k24[] = {{D3DFMT_R8G8B8, D3DFMT_R8G8B8}, {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}};
    static const Pair k32[] = {{D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}, {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}};
    const Pair* pairs = nullptr;
    size_t count = 0;
    // Any other colour depth leaves count at 0, so the loop does not run and the mode is refused.
    if (colour_bits == 16) { pairs = k16; count = std::size(k16); }
    else if (colour_bits == 24) { pairs = k24; count = std::size(k24); }
    else if (colour_bits == 32) { pairs = k32; count = std::size(k32); }
    bool found = false;
    for (size_t i = 0; i < count && !found; ++i) {
        if (!checkPair(d, pairs[i].display, pairs[i].back, p.Windowed)) continue;
        display = pairs[i].display;
        p.BackBufferFormat = pairs[i].back;
        found = true;
    }
    if (!found) return false;
    // No depth buffer was asked for. GetDepthStencilSurface then fails later, which leaves
    // back_depth null and depth testing off.
    if (depth_bits == 0) {
        p.EnableAutoDepthStencil = FALSE;
        return true;
    }
    static const D3DFORMAT kD16[] = {D3DFMT_D16, D3DFMT_D16_LOCKABLE, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X8,
                                     D3DFMT_D24X4S4, D3DFMT_D32};
    static const D3DFORMAT kD24[] = {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D16, D3DFMT_D16_LOCKABLE,
                                     D3DFMT_D15S1, D3DFMT_D32};
    static const D3DFORMAT kD32[] = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D16, D3DFMT_D16_LOCKABLE,
                                     D3DFMT_D15S1};
    const D3DFORMAT* depth = nullptr;
    size_t depth_count = 0;
    if (depth_bits == 16) { depth = kD16; depth_count = std::size(kD16); }
    else if (depth_bits == 24) { depth = kD24; depth_count = std::size(kD24); }
    else if (depth_bits == 32) { depth = kD32; depth_count = std::size(kD32); }
    // A depth format must pass two tests: the adapter can make it under this display format, and
    // it can be paired with the chosen back buffer. The list goes beyond the requested size, so a
    // request for 24 bits can end with D3DFMT_D16 when no 24-bit format passes.
    for (size_t i = 0; i < depth_count; ++i) {
        if (FAILED(d.d3d->CheckDeviceFormat(d.adapter, D3DDEVTYPE_HAL, display, D3DUSAGE_DEPTHSTENCIL,
                                            D3DRTYPE_SURFACE, depth[i])))
            continue;
        if (FAILED(d.d3d->CheckDepthStencilMatch(d.adapter, D3DDEVTYPE_HAL, display, p.BackBufferFormat, depth[i])))
            continue;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = depth[i];
        return true;
    }
    // Also reached for a depth size other than 0, 16, 24 or 32, since depth_count is then 0.
    return false;
}

// Works in two passes over the adapter's modes: the first settles the size, the second finds a
// mode of that size with a fitting refresh rate and pixel format. Returns false when either pass
// finds nothing, and choosePresentation then tries a window.
bool tryFullScreen(Display& d, const ScreenMode& m, D3DPRESENT_PARAMETERS& p) {
    const UINT count = d.d3d->GetAdapterModeCount(d.adapter);
    u32 best_w = 0, best_h = 0;
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE dm;
        if (FAILED(d.d3d->EnumAdapterModes(d.adapter, i, &dm))) break;
        if (dm.Width == m.width && dm.Height == m.height) { best_w = dm.Width; best_h = dm.Height; break; }
        // Without an exact match, keeps a mode that covers the request and is no larger on either
        // side than the best so far. For 640 by 448, 800 by 600 is taken first and then gives way
        // to 640 by 480.
        if (dm.Width >= m.width && dm.Height >= m.height && (best_w == 0 || (dm.Width <= best_w && dm.Height <= best_h))) {
            best_w = dm.Width;
            best_h = dm.Height;
        }
    }
    if (best_w == 0) return false;
    u32 refresh = 0;
    bool accepted = false;
    for (UINT i = 0; i < count && !accepted; ++i) {
        D3DDISPLAYMODE dm;
        if (FAILED(d.d3d->EnumAdapterModes(d.adapter, i, &dm))) break;
        if (dm.Width != best_w || dm.Height != best_h) continue;
        // A zero on either side matches anything. Both ScreenMode builders leave refresh at 0, so
        // the first mode with a fitting format decides the rate.
        if (m.refresh && dm.RefreshRate && dm.RefreshRate != m.refresh) continue;
        const D3DFORMAT f = dm.Format;
        if (m.colour_bits == 16) accepted = f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 || f == D3DFMT_X4R4G4B4;
        else if (m.colour_bits == 24) accepted = f == D3DFMT_R8G8B8 || f == D3DFMT_X8R8G8B8;
        else if (m.colour_bits == 32) accepted = f == D3DFMT_X8R8G8B8;
        if (accepted) refresh = dm.RefreshRate;
    }
    if (!accepted) return false;
    p.Windowed = FALSE;
    p.BackBufferWidth = best_w;
    p.BackBufferHeight = best_h;
    p.FullScreen_RefreshRateInHz = refresh;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;  // the library waits for the vblank itself
    D3DFORMAT display;
    return chooseFormats(d, m.colour_bits, m.depth_bits, p, display);
}

// Fills the parameters for a window of the requested size. Direct3D 8 requires the refresh rate
// and presentation interval to be 0 here, as they apply to full screen alone.
bool tryWindowed(Display& d, const ScreenMode& m, D3DPRESENT_PARAMETERS& p) {
    p.Windowed = TRUE;
    p.BackBufferWidth = m.width;
    p.BackBufferHeight = m.height;
    p.FullScreen_RefreshRateInHz = 0;
    p.FullScreen_PresentationInterval = 0;
    // A window takes the desktop's colour depth, whatever was asked.
    D3DDISPLAYMODE current;
    if (FAILED(d.d3d->GetAdapterDisplayMode(d.adapter, &current))) return false;
    // A desktop format outside the three named ones counts as 32 bits. On a 16-bit desktop a
    // request for 32 bits therefore searches the 16-bit pairs.
    const u32 bits = current.Format == D3DFMT_R5G6B5 || current.Format == D3DFMT_X1R5G5B5 ? 16
                     : current.Format == D3DFMT_R8G8B8                                     ? 24
                                                                                           : 32;
    D3DFORMAT display;
    return chooseFormats(d, bits, m.depth_bits, p, display);
}

// Builds the presentation parameters and vertex processing flags without touching the device, so
// initialise and reset can share it. A full-screen request that cannot be met becomes a window, so
// callers must read p.Windowed rather than rely on the mode's flags.
bool choosePresentation(Display& d, const ScreenMode& m, D3DPRESENT_PARAMETERS& p, DWORD& behaviour) {
    std::memset(&p, 0, sizeof p);
    p.BackBufferCount = 1;
    // Catches SCREEN_SECOND_ADAPTER on a machine with one adapter: index 1 is not below a count of
    // 1.
    if (d.adapter >= d.d3d->GetAdapterCount()) return false;
    p.SwapEffect = (m.flags & SCREEN_COPY_SWAP) ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_DISCARD;
    const bool full = !(m.flags & SCREEN_WINDOWED) && tryFullScreen(d, m, p);
    if (!full) {
        D3DSWAPEFFECT swap = p.SwapEffect;
        // A failed full-screen attempt may already have written the size, rate and formats, so the
        // record is cleared and just the swap effect is carried over.
        std::memset(&p, 0, sizeof p);
        p.BackBufferCount = 1;
        p.SwapEffect = swap;
        if (!tryWindowed(d, m, p)) return false;
    }
    D3DCAPS8 caps;
    behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // The low 16 bits of a shader version hold major and minor, so 0x101 means 1.1. Hardware
    // vertex processing needs both vertex and pixel shaders at 1.1 or above; if the caps cannot be
    // read, software processing stays.
    if (SUCCEEDED(d.d3d->GetDeviceCaps(d.adapter, D3DDEVTYPE_HAL, &caps)) &&
        (caps.VertexShaderVersion & 0xFFFF) >= 0x101 && (caps.PixelShaderVersion & 0xFFFF) >= 0x101)
        behaviour = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    return true;
}

// Makes the window fit the presentation in use, so it must run after d.presentation is filled. It
// moves between two shapes, and windowed_style records which one the window has now.
void shapeWindow(Display& d) {
    const bool show = !(d.mode.flags & SCREEN_HIDDEN);
    const u32 w = d.presentation.BackBufferWidth, h = d.presentation.BackBufferHeight;
    if (!d.presentation.Windowed) {
        SetWindowLongA(d.hwnd, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
        // Windows caches the frame, so a style change takes effect on it after a SetWindowPos with
        // SWP_FRAMECHANGED.
        SetWindowPos(d.hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        SetWindowPos(d.hwnd, HWND_TOPMOST, 0, 0, w, h, 0);
        d.windowed_style = false;
        wqSetWindowVisibility(d.window, 1);
        return;
    }
    // Coming back from full screen: the style and placement kept by saveWindow return first, so
    // that the frame measured below is the real one. The window is hidden meanwhile so the steps
    // do not show.
    if (!d.windowed_style) {
        ShowWindow(d.hwnd, SW_HIDE);
        SetWindowLongA(d.hwnd, GWL_STYLE, d.saved_style);
        SetWindowPos(d.hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        SetWindowPlacement(d.hwnd, &d.saved_placement);
    }
    RECT outer, client;
    GetWindowRect(d.hwnd, &outer);
    GetClientRect(d.hwnd, &client);
    // Outer size minus client size is the frame, and the wanted client size is added to it. With
    // an outer width of 656 and a client width of 640, a back buffer of 800 gives a window 816
    // wide.
    const int width = (outer.right - outer.left) - (client.right - client.left) + int(w);
    const int height = (outer.bottom - outer.top) - (client.bottom - client.top) + int(h);
    int x = outer.left, y = outer.top;
    MONITORINFO info{};
    info.cbSize = sizeof(MONITORINFO);
    if (GetMonitorInfoA(MonitorFromWindow(d.hwnd, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        // Right and bottom are handled before left and top, so a window larger than the work area
        // keeps its top left corner visible. With a work area from 0 to 1024 and a width of 1200,
        // x becomes -176 and then 0.
        if (x + width > work.right) x = work.right - width;
        if (y + height > work.bottom) y = work.bottom - height;
        if (x < work.left) x = work.left;
        if (y < work.top) y = work.top;
    }
    SetWindowPos(d.hwnd, HWND_NOTOPMOST, x, y, width, height, 0);
    d.windowed_style = true;
    wqSetWindowVisibility(d.window, show ? 1 : 0);
}

// Records the window's shape for the return from full screen. It does nothing while the window has
// the full-screen style, since that would overwrite the saved style with WS_POPUP.
void saveWindow(Display& d) {
    if (!d.windowed_style) return;
    d.saved_style = GetWindowLongA(d.hwnd, GWL_STYLE);
    // GetWindowPlacement requires the length to be set beforehand.
    d.saved_placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(d.hwnd, &d.saved_placement);
}

// Takes references to the back buffer and its depth surface, relying on them being the bound
// targets just after creation or reset. Returning early when back_colour is set avoids taking a
// second reference that releaseTargets would not drop.
void bindBackBuffer(Display& d) {
    if (d.back_colour || !d.device) return;
    d.device->GetRenderTarget(&d.back_colour);
    // Fails when the device has no depth buffer. The null is then the sign by which the library's
    // set-up code turns depth testing off.
    if (FAILED(d.device->GetDepthStencilSurface(&d.back_depth))) d.back_depth = nullptr;
}

// Must run before a device Reset, which Direct3D 8 refuses while references to the back buffer are
// held. Clearing the pointers lets bindBackBuffer fetch the new surfaces and makes a second call
// harmless.
void releaseTargets(Display& d) {
    if (d.back_colour) d.back_colour->Release();
    if (d.back_depth) d.back_depth->Release();
    d.back_colour = nullptr;
    d.back_depth = nullptr;
}

// The common last step of initialise, reset and restore. The presentation must already be
// recorded, because the viewport and the window shape are both taken from it.
void afterDevice(Display& d) {
    d.device->GetDeviceCaps(&d.caps);
    d.render.device = d.device;
    D3DVIEWPORT8 vp{0, 0, d.presentation.BackBufferWidth, d.presentation.BackBufferHeight, 0.0f, 1.0f};
    d.device->SetViewport(&vp);
    shapeWindow(d);
    bindBackBuffer(d);
}

// Handles two messages while a device exists. A return of 1 goes with a filled record->result; 0
// leaves the record untouched.
int displayWindowHook(WqNativeWindow, u32 message, uintptr_t, intptr_t, WindowMessage* record, void* argument) {
    Display& d = *static_cast<Display*>(argument);
    if (!d.device) return 0;
    if (message == WM_ERASEBKGND) {
        // A nonzero result tells Windows that the background is already erased, so the window is
        // not filled with the class brush between frames.
        record->result = 1;
        return 1;
    }
    // The copy swap effect keeps the back buffer's contents after a present, so the last frame can
    // be shown again to repair the window. With the discard effect those contents are undefined,
    // and the message is passed on.
    if (message == WM_PAINT && d.presentation.SwapEffect == D3DSWAPEFFECT_COPY) {
        RECT dirty;
        if (GetUpdateRect(d.hwnd, &dirty, FALSE)) {
            PAINTSTRUCT ps;
            BeginPaint(d.hwnd, &ps);
            if (d.presentation.Windowed) {
                d.device->Present(nullptr, nullptr, nullptr, nullptr);
            } else {
                d.device->Present(&ps.rcPaint, &ps.rcPaint, nullptr, nullptr);
            }
            ValidateRect(d.hwnd, &ps.rcPaint);
            EndPaint(d.hwnd, &ps);
            // Full screen: windows above ours were painted over by the present.
            if (!d.presentation.Windowed)
                for (HWND above = GetWindow(d.hwnd, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
                    RedrawWindow(above, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        }
        record->result = 0;
        return 1;
    }
    return 0;
}

}  // namespace

Display& display() {
    static Display d;
    return d;
}

// Goes from the Direct3D object to the window, the presentation and the device, in that order
// because each needs the ones before it. A failing step calls terminate, which tests every pointer
// and so copes with a half-built display.
s32 Display::initialise(const ScreenMode& mode) {
    Display& d = *this;
    d.d3d8_module = LoadLibraryA("d3d8.dll");
    // Through void (*)(), the type that stands for any function, so the compiler takes the cast.
    const FARPROC found = d.d3d8_module ? GetProcAddress(d.d3d8_module, "Direct3DCreate8") : nullptr;
    auto create = reinterpret_cast<CreateProc>(reinterpret_cast<void (*)()>(found));
    d.d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d.d3d) {
        terminate();
        return DRAW_ERR_NO_DIRECT3D;
    }
    d.window = wqCreateMainWindow();
    HWND hwnd = nullptr;
    if (d.window) wqGetWindowNativeHandle(d.window, reinterpret_cast<WqNativeWindow*>(&hwnd));
    d.hwnd = hwnd;
    if (!d.hwnd) {
        terminate();
        return DRAW_ERR_CANNOT_RUN;
    }
    // Must be set before saveWindow, which records nothing unless the window counts as windowed.
    d.windowed_style = true;
    saveWindow(d);
    d.adapter = (mode.flags & SCREEN_SECOND_ADAPTER) ? 1 : 0;
    d.mode = mode;
    if (!choosePresentation(d, mode, d.presentation, d.behaviour)) {
        terminate();
        return DRAW_ERR_NO_PRESENTATION;
    }
    d.presentation.hDeviceWindow = d.hwnd;
    if (FAILED(d.d3d->CreateDevice(d.adapter, D3DDEVTYPE_HAL, d.hwnd, d.behaviour, &d.presentation, &d.device))) {
        d.device = nullptr;
        terminate();
        return DRAW_ERR_NO_PRESENTATION;
    }
    afterDevice(d);
    d.device->GetGammaRamp(&d.gamma);
    d.vblank_mode = vblankWaitMode(mode.presentation);
    const f32 black[4] = {0, 0, 0, 1};
    std::memcpy(d.clear_colour, black, sizeof black);
    d.clear_depth = 1.0f;
    d.clear_stencil = 0;
    d.viewport[0] = d.viewport[1] = 0;
    d.viewport[2] = d.presentation.BackBufferWidth;
    d.viewport[3] = d.presentation.BackBufferHeight;
    // The hook is added once and stays across terminate, which leaves hook_added set. Between
    // displays it ignores messages because device is null.
    if (!d.hook_added) d.hook_added = wqAddWindowHook(displayWindowHook, &d) == 0;
    return 0;
}

// Releases in the reverse of the order of creation. The library is freed last because the code of
// the device and Direct3D object lives in it.
void Display::terminate() {
    Display& d = *this;
    if (d.device) {
        // A null colour surface keeps the current target, while a null depth surface detaches the
        // depth buffer, so depth testing is turned off with it.
        d.device->SetRenderTarget(nullptr, nullptr);
        d.device->SetRenderState(D3DRS_ZENABLE, FALSE);
    }
    releaseTargets(d);
    d.render.device = nullptr;
    if (d.device) d.device->Release();
    d.device = nullptr;
    if (d.d3d) d.d3d->Release();
    d.d3d = nullptr;
    // Gives the window its ordinary style back before it is released, in case the display ends in
    // full screen.
    if (d.hwnd && !d.windowed_style) {
        SetWindowLongA(d.hwnd, GWL_STYLE, d.saved_style);
        SetWindowPos(d.hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        d.windowed_style = true;
    }
    if (d.window) wqReleaseWindow(d.window);
    d.window = nullptr;
    d.hwnd = nullptr;
    if (d.d3d8_module) FreeLibrary(d.d3d8_module);
    d.d3d8_module = nullptr;
}

// The caller must have released its own default-pool resources first, or the device refuses the
// Reset. After a failure the device remains but both back-buffer pointers are null, so captures
// are refused until a later reset or restore succeeds.
s32 Display::reset(const ScreenMode& mode) {
    Display& d = *this;
    if (!d.device) return DRAW_ERR_CANNOT_RUN;
    releaseTargets(d);
    saveWindow(d);
    D3DPRESENT_PARAMETERS p;
    DWORD behaviour;
    // Recorded before anything can fail, so restore retries the newest requested mode. The
    // presentation, by contrast, is replaced only after the Reset has succeeded.
    d.mode = mode;
    // The vertex processing flags are fixed when a device is created, so the value found here is
    // dropped and d.behaviour stays.
    if (!choosePresentation(d, mode, p, behaviour)) return DRAW_ERR_NO_PRESENTATION;
    p.hDeviceWindow = d.hwnd;
    if (FAILED(d.device->Reset(&p))) return DRAW_ERR_NO_PRESENTATION;
    d.presentation = p;
    afterDevice(d);
    return 0;
}

s32 Display::restore() {
    Display& d = *this;
    if (!d.device) return DRAW_ERR_CANNOT_RUN;
    // D3DERR_DEVICENOTRESET is the one state in which a lost device accepts a Reset. A device
    // still lost, or one that is working, gets DRAW_ERR_CANNOT_RUN with nothing changed.
    if (d.device->TestCooperativeLevel() != D3DERR_DEVICENOTRESET) return DRAW_ERR_CANNOT_RUN;
    d.device->SetRenderTarget(nullptr, nullptr);
    d.device->SetRenderState(D3DRS_ZENABLE, FALSE);
    releaseTargets(d);
    // Reset may write into the structure it is given, so it gets a copy and the recorded
    // presentation stays intact.
    D3DPRESENT_PARAMETERS recorded = d.presentation;
    if (SUCCEEDED(d.device->Reset(&recorded))) {
        afterDevice(d);
        return 0;
    }
    // Passes the member mode by reference, so the assignment inside reset copies it onto itself.
    // This path chooses formats and size again, for example after the desktop's colour depth has
    // changed.
    return reset(mode);
}

bool Display::present() { return device && SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr)); }

// The reference is to the member itself, so a later reset changes what a caller sees through it.
const D3DCAPS8& Display::getCaps(DWORD* behaviour_out, D3DPRESENT_PARAMETERS* present_out) const {
    if (behaviour_out) *behaviour_out = behaviour;
    if (present_out) *present_out = presentation;
    return caps;
}

// Copies the device pointer and usage as they are now, so an instance must not outlive the device.
// shadersCreate and shadersRelease each build a fresh one on the stack.
DisplayShaderDevice::DisplayShaderDevice(const Display& d)
    : device_(d.device),
      usage_(softwareProcessingUsage(d)) {}

// On failure, including a null device, handle keeps its previous value.
bool DisplayShaderDevice::createShader(const u32* declaration, const u32* program, u32& handle) {
    DWORD created = 0;
    if (!device_ || FAILED(device_->CreateVertexShader(reinterpret_cast<const DWORD*>(declaration),
                                                       reinterpret_cast<const DWORD*>(program), &created, usage_)))
        return false;
    handle = created;
    return true;
}

void DisplayShaderDevice::deleteShader(u32 handle) {
    if (device_) device_->DeleteVertexShader(handle);
}

u32 shadersCreate(Display& d) {
    // Releasing first means a repeated call does not leave the earlier shaders behind on the
    // device.
    shadersRelease(d);
    DisplayShaderDevice device(d);
    return shaderTableCreate(d.shaders, device);
}

void shadersRelease(Display& d) {
    if (d.device) d.device->SetVertexShader(kFormatKind3);
    DisplayShaderDevice device(d);
    shaderTableRelease(d.shaders, d.device ? &device : nullptr);
}
