// Opening the settings INI file for the clone mode's hidden sections: through the kernel's
// profiles in the game, from the host's file natively.
#pragma once

#include "wq_kernel.h"

IniProfile* clone_ini_open(const char* path);   // null when the file cannot be had; close with wqCloseProfile
