// Natively the kernel's file layer is not there: the text is read here and parsed by the
// kernel's own INI parser, so the sections read as they do in the game.
#include "clone_ini_file.h"
#include "ini_profile.h"

#include <cstdio>
#include <string>

IniProfile* clone_ini_open(const char* path) {
    if (!path) return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    std::string text;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? nullptr : iniOpenText(text.c_str());
}
