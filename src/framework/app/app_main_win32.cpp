// The program's entry: the kernel's main loop with the shell's three callbacks.
#include <windows.h>

#include "app_shell.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return app_win_main(); }
