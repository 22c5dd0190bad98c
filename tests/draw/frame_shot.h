// Saves a captured frame as a 24-bit BMP file into the folder named by WQ_SHOT_DIR (nothing
// when it is unset), so that a run can keep what a pixel test saw for a person to look at.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "wine_frame.h"

namespace wine_frame {

// name: the file's name without extension; ".bmp" is added.
inline void saveShot(const Frame& f, const char* name) {
    const char* folder = std::getenv("WQ_SHOT_DIR");
    if (!folder || !*folder) return;
    const u32 row = (kWidth * 3 + 3) & ~3u;
    const u32 image = row * kHeight;
    std::vector<u8> b;
    auto put16 = [&b](u32 v) { b.push_back(u8(v)), b.push_back(u8(v >> 8)); };
    auto put32 = [&](u32 v) { put16(v & 0xFFFF), put16(v >> 16); };
    b.push_back('B'), b.push_back('M');
    put32(14 + 40 + image), put32(0), put32(14 + 40);
    put32(40), put32(kWidth), put32(kHeight), put16(1), put16(24), put32(0), put32(image);
    put32(2835), put32(2835), put32(0), put32(0);
    for (u32 y = kHeight; y-- > 0;) {   // bottom row first
        for (u32 x = 0; x < kWidth; ++x) {
            const Rgb c = f.at(x, y);
            b.push_back(u8(c.b)), b.push_back(u8(c.g)), b.push_back(u8(c.r));
        }
        b.resize(b.size() + (row - kWidth * 3), 0);
    }
    std::ofstream out(std::string(folder) + "\\" + name + ".bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace wine_frame
