// The display-mode survey at start-up: the game draws through Direct3D 8, but asks Direct3D 9
// which of its five sizes the adapter offers, in which formats, and what the desktop runs in.
#include <windows.h>

#include <d3d9.h>

#include "app_shell.h"

void display_mode_survey() {
    display_survey_clear();
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) {
        wqTrace("display survey: no Direct3D 9\n");
        return;
    }
    D3DDISPLAYMODE desktop{};
    if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
        wqTrace("display survey: the desktop mode cannot be read\n");
        d3d->Release();
        return;
    }
    g_desktop_mode = display_desktop_mode{ desktop.Width, desktop.Height, desktop.RefreshRate,
                                           static_cast<u32>(desktop.Format) };
    for (u32 row = 0; row < display_survey_rows; ++row) {
        const D3DFORMAT format = static_cast<D3DFORMAT>(display_survey_formats[row]);
        const UINT count = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode{};
            if (SUCCEEDED(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &mode)))
                display_survey_note_mode(row, mode.Width, mode.Height);
        }
    }
    d3d->Release();
    g_display_survey_ok = 1;
}
