// Captures of the game window's client area read from the X server (xwd through the rig's Unix
// side), as 640 x 480 pixels, and the small pixel tests the whole-program tests make on them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../draw/frame_shot.h"
#include "game_process_win32.h"

namespace wincap {

using wine_frame::Rgb;

// A capture of the window's client area, 640 x 480, as 0xRRGGBB words.
struct Shot {
    std::vector<uint32_t> pixels;
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= 640 || y >= 480 || pixels.size() != 640 * 480) return { -1, -1, -1 };
        return wine_frame::fromPixel(pixels[size_t(y) * 640 + size_t(x)]);
    }
    void save(const char* name) const {
        if (pixels.size() != 640 * 480) return;
        wine_frame::Frame f;
        f.pixels = pixels;
        f.pitch_words = 640;
        wine_frame::saveShot(f, name);
    }
};

inline bool close_to(Rgb c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Pixels of [x0, x1) x [y0, y1) that pass the test.
template <class Test>
inline int count(const Shot& s, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(s.at(x, y)) ? 1 : 0;
    return n;
}

// The window read from the X server through xwd, cut to the client area.
inline bool capture(HWND window, const std::string& name, Shot& out) {
    const std::string bytes = gamerun::capture_xwd(window, name);
    if (bytes.empty()) return false;
    auto be32 = [&bytes](size_t at) { return gamerun::xwd_field(bytes, at); };
    const uint64_t header = be32(0), width = be32(16), height = be32(20), byte_order = be32(28), bits = be32(44),
                   line = be32(48), red_mask = be32(56), colours = be32(76);
    const uint64_t data = header + colours * 12;
    if (bits != 32 || data + line * height > bytes.size() || width * 4 > line) return false;
    // Where the client area lies in the X window that was read: the X window is the client
    // area alone, or the whole window with the frame Wine draws.
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT origin{ 0, 0 };
    ClientToScreen(window, &origin);
    int64_t dx = origin.x - outer.left, dy = origin.y - outer.top;
    if (width == 640 && height == 480) dx = dy = 0;
    if (dx < 0 || dy < 0 || uint64_t(dx) + 640 > width || uint64_t(dy) + 480 > height) return false;
    out.pixels.assign(640 * 480, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data() + data + uint64_t(y + dy) * line + uint64_t(x + dx) * 4);
            uint32_t v = byte_order == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                         : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
            if (red_mask == 0xFF) v = (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
            out.pixels[size_t(y) * 640 + size_t(x)] = v & 0xFFFFFF;
        }
    return true;
}

// Captures the window again, about 150 ms apart, until `enough` holds for the shot or the
// attempts run out (the last capture stays in `out`): a page fading in over frames that a
// loaded machine draws slower than any fixed wait.
template <class Enough>
inline bool capture_until(HWND window, const std::string& name, Shot& out, Enough enough, int attempts = 40) {
    for (int attempt = 1;; ++attempt) {
        if (capture(window, name, out) && enough(out)) return true;
        if (attempt >= attempts) return false;
        Sleep(150);
    }
}

// The rest of the trace line that starts with `prefix`, or "" when there is none.
inline std::string line_after(const std::string& trace, const std::string& prefix) {
    const auto at = trace.find(prefix);
    if (at == std::string::npos) return "";
    const auto end = trace.find('\n', at);
    return trace.substr(at + prefix.size(), end == std::string::npos ? std::string::npos : end - at - prefix.size());
}

} // namespace wincap
