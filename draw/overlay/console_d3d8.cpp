// The debug console on the device: its font texture (managed pool, so it outlives resets)
// and the text drawn cell by cell with the fixed-function vertex format.
#include <cstdarg>
#include <vector>

#include "console_bitmap.h"
#include "console_font.h"
#include "debug_console.h"
#include "draw_codes.h"
#include "draw_context.h"
#include "overlay_d3d8.h"
#include "wq_draw.h"

namespace {

// Screen position with w, two colours and one texture coordinate pair. ScreenVertex has to match
// this layout, since the quads are passed to the device as raw memory.
constexpr DWORD kConsoleFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;  // 0x1C4
static_assert(kConsoleFvf == 0x1C4);

// The device pointer doubles as the initialised flag: wqOutputDebugString does nothing while it is
// null. The console takes no reference on the device; the font texture is the one object it owns.
struct Console {
    IDirect3DDevice8* device = nullptr;  // null until initialised
    IDirect3DTexture8* font = nullptr;
    ConsoleText text;
};
Console g_console;

// The font image as a managed A1R5G5B5 texture, black keyed out.
IDirect3DTexture8* createFontTexture(IDirect3DDevice8* device, u32* width, u32* height) {
    std::vector<u8> bitmap(kConsoleFontBitmapBytes);
    consoleFontBitmap(bitmap.data());
    // Room for 128 x 128 pixels; the decoder refuses an image that needs more.
    std::vector<u16> pixels(kConsoleFontSize * kConsoleFontSize);
    if (!consoleBitmapDecode(bitmap.data(), u32(bitmap.size()), pixels.data(), u32(pixels.size()), width, height))
        return nullptr;
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(device->CreateTexture(*width, *height, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &texture)))
        return nullptr;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        texture->Release();
        return nullptr;
    }
    // The pitch of a locked texture may be larger than width * 2 bytes, so each row is located by
    // it instead of copying the image as one block.
    for (u32 y = 0; y < *height; ++y) {
        u16* row = reinterpret_cast<u16*>(static_cast<u8*>(locked.pBits) + u64(y) * locked.Pitch);
        for (u32 x = 0; x < *width; ++x) row[x] = pixels[u64(y) * *width + x];
    }
    texture->UnlockRect(0);
    return texture;
}

// Device states the console changes, saved before the text and put back after it. Each is
// written only when the console's value differs, so the state cache stays true.
struct RenderSetting { D3DRENDERSTATETYPE state; DWORD value; };
struct StageSetting { DWORD stage; D3DTEXTURESTAGESTATETYPE state; DWORD value; };
const RenderSetting kRenderSettings[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_CULLMODE, D3DCULL_NONE}};
// Stage 0 multiplies the texture by the vertex colour, which is white for console cells, so the
// font's own colours and alpha come through. Disabling stage 1 ends the blending there.
const StageSetting kStageSettings[] = {
    {0, D3DTSS_MINFILTER, D3DTEXF_POINT}, {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE}, {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
constexpr u32 kRenderCount = sizeof kRenderSettings / sizeof kRenderSettings[0];
constexpr u32 kStageCount = sizeof kStageSettings / sizeof kStageSettings[0];

// Entry i of each array belongs to entry i of the matching settings table. The arrays start
// without values, so saveAndSet has to fill them before restore reads them.
struct SavedStates {
    DWORD render[kRenderCount];
    DWORD stage[kStageCount];
    IDirect3DBaseTexture8* texture = nullptr;
    DWORD shader = 0;
};

void saveAndSet(IDirect3DDevice8* device, IDirect3DTexture8* font, SavedStates& s) {
    for (u32 i = 0; i < kRenderCount; ++i) {
        device->GetRenderState(kRenderSettings[i].state, &s.render[i]);
        if (s.render[i] != kRenderSettings[i].value) device->SetRenderState(kRenderSettings[i].state, kRenderSettings[i].value);
    }
    for (u32 i = 0; i < kStageCount; ++i) {
        const StageSetting& t = kStageSettings[i];
        device->GetTextureStageState(t.stage, t.state, &s.stage[i]);
        if (s.stage[i] != t.value) device->SetTextureStageState(t.stage, t.state, t.value);
    }
    device->GetTexture(0, &s.texture);  // holds a reference until the restore
    if (s.texture != font) device->SetTexture(0, font);
    device->GetVertexShader(&s.shader);
    // Set without a comparison, and put back the same way in restore. In Direct3D 8 this one slot
    // takes either a vertex format code or a shader handle, so the saved DWORD covers both.
    device->SetVertexShader(kConsoleFvf);
}

// Repeats the comparisons of saveAndSet: a saved value equal to the console's was not changed and
// needs no write. If culling was already D3DCULL_NONE, neither side sets it. The font must be the
// one given to saveAndSet, or the texture test would decide differently.
void restore(IDirect3DDevice8* device, IDirect3DTexture8* font, SavedStates& s) {
    for (u32 i = 0; i < kRenderCount; ++i)
        if (s.render[i] != kRenderSettings[i].value) device->SetRenderState(kRenderSettings[i].state, s.render[i]);
    for (u32 i = 0; i < kStageCount; ++i) {
        const StageSetting& t = kStageSettings[i];
        if (s.stage[i] != t.value) device->SetTextureStageState(t.stage, t.state, s.stage[i]);
    }
    if (s.texture != font) device->SetTexture(0, s.texture);
    // Dropped only after SetTexture, because once the font had replaced it on the stage this could
    // be the last reference to the caller's texture.
    if (s.texture) s.texture->Release();
    device->SetVertexShader(s.shader);
}

}  // namespace

// Resetting the whole struct also clears the device, which turns text output off until the next
// initialisation. A second call finds no font and releases nothing.
void consoleRelease() {
    if (g_console.font) g_console.font->Release();
    g_console = Console{};
}

WQ_API s32 wqInitializeDebugConsole() {
    Display& d = display();
    // Done before the checks, so a call that fails leaves no console, even if one existed before.
    consoleRelease();
    if (!drawCore().initialised || !d.device) return DRAW_ERR_CANNOT_RUN;
    u32 width = 0, height = 0;
    IDirect3DTexture8* font = createFontTexture(d.device, &width, &height);
    // Any failure to decode, create or lock the font ends up here and is reported as lack of
    // memory.
    if (!font) return DRAW_ERR_NO_MEMORY;
    g_console.device = d.device;
    g_console.font = font;
    g_console.text = ConsoleText{};
    consoleSetRects(g_console.text, width, height);
    return 0;
}

WQ_API void wqOutputDebugString(int column, int row, const char* format, ...) {
    if (!g_console.device || !format) return;
    char text[kConsoleTextMax + 1];
    va_list arguments;
    va_start(arguments, format);
    const u32 length = consoleFormat(text, format, arguments);
    va_end(arguments);
    // Text that is empty or longer than 256 characters leaves before any device state is touched.
    if (length == 0) return;
    ConsoleText& t = g_console.text;
    // Column and row count cells, not pixels: with 8 x 16 cells, column 2 and row 3 start at (16,
    // 48).
    t.cursor_x = static_cast<f32>(column) * t.cell_width;
    t.cursor_y = static_cast<f32>(row) * t.cell_height;
    ConsoleCell cells[kConsoleTextMax];
    const u32 count = consoleLayout(t, text, length, cells);
    IDirect3DDevice8* device = g_console.device;
    SavedStates saved;
    saveAndSet(device, g_console.font, saved);
    // Each cell is its own strip of two triangles; the states are saved and restored once around
    // the whole text.
    for (u32 i = 0; i < count; ++i) {
        ScreenVertex v[4];
        consoleCellQuad(t, cells[i], v);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
    }
    restore(device, g_console.font, saved);
}
