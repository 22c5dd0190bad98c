// The display-mode change of the native build, which has no screen: a mode whose indexes lie
// inside their tables is taken as set, as the Windows build does once the draw library took it.
#include "app_shell.h"

bool display_change_mode(u32 size, u32 colour, u32 fullscreen, u32 extra) {
    display_mode_values wanted{};
    if (!display_mode_values_for(size, colour, fullscreen, extra, &wanted)) return false;
    g_window_size = size;
    g_bpp_index = colour;
    g_fullscreen = fullscreen;
    g_display_extra = extra;
    return true;
}
