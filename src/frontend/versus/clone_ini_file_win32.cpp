/*
 * Hands the path to the kernel's wqOpenProfile and returns its result unchanged.
 */
#include "clone_ini_file.h"

IniProfile* clone_ini_open(const char* path) { return wqOpenProfile(path); }
