#include "skinning.h"

#include <cstring>

namespace {

struct Layout { u32 stride, colour_words, bone_offset, weights_offset, output; bool lit; };

// Byte offsets of the bone word and the weights in each skinned kind.
bool layoutFor(u32 kind, Layout& l) {
    switch (kind) {
    case 7: l = {36, 0, 32, 0, 54, true}; return true;
    case 8: l = {36, 3, 32, 0, 55, false}; return true;
    case 13: case 16: l = {52, 0, 32, 36, 54, true}; return true;
    case 14: case 17: l = {48, 2, 28, 32, 55, false}; return true;
    // Two-stream kinds: stream 0 is converted as its one-stream kind, stream 1 (the second
    // texture set) is left where it is.
    case 30: l = {36, 0, 32, 0, 56, true}; return true;
    case 31: l = {36, 3, 32, 0, 57, false}; return true;
    case 34: l = {52, 0, 32, 36, 56, true}; return true;
    case 35: l = {48, 2, 28, 32, 57, false}; return true;
    default: return false;
    }
}

const f32 kIdentityBone[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

const f32* bone(const MatrixPalette& p, u32 index) {
    return index < p.count && index < kPaletteEntries ? p.entry[index] : kIdentityBone;
}

// Columns of a bone: entry[4c .. 4c+3] is column c (rows 0-3).
void addTransformed(const f32* b, f32 w, const f32* pos, const f32* nrm, f32* out_pos, f32* out_nrm) {
    for (int c = 0; c < 3; ++c) {
        const f32* col = b + 4 * c;
        out_pos[c] += w * (pos[0] * col[0] + pos[1] * col[1] + pos[2] * col[2] + col[3]);
        if (nrm) out_nrm[c] += w * (nrm[0] * col[0] + nrm[1] * col[1] + nrm[2] * col[2]);
    }
}

}  // namespace

u32 skinnedOutputKind(u32 kind) {
    Layout l;
    return layoutFor(kind, l) ? l.output : 0;
}

bool isTwoStreamKind(u32 kind) { return (kind >= 28 && kind <= 35) || kind == 56 || kind == 57; }

u32 skinnedPalette(u32 kind) { return kind == 16 || kind == 17 || kind == 34 || kind == 35 ? 1 : 0; }

u32 skinVertices(u32 kind, const MatrixPalette& palette, const void* in, u32 count, void* out) {
    Layout l;
    if (!layoutFor(kind, l)) return 0;
    const u8* src = static_cast<const u8*>(in);
    u8* dst = static_cast<u8*>(out);
    for (u32 i = 0; i < count; ++i, src += l.stride, dst += 32) {
        f32 pos[3], nrm[3] = {};
        std::memcpy(pos, src, 12);
        if (l.lit) std::memcpy(nrm, src + 12, 12);
        u32 bones;
        std::memcpy(&bones, src + l.bone_offset, 4);
        f32 out_pos[3] = {}, out_nrm[3] = {};
        if (l.weights_offset == 0) {
            addTransformed(bone(palette, bones), 1.0f, pos, l.lit ? nrm : nullptr, out_pos, out_nrm);
        } else {
            f32 weights[4];
            std::memcpy(weights, src + l.weights_offset, 16);
            for (int b = 0; b < 4; ++b) {
                const u32 index = bones >> (8 * b) & 0xFF;
                if (b > 0 && index == 255) break;  // the list ends at the first 255 after the first
                addTransformed(bone(palette, index), weights[b], pos, l.lit ? nrm : nullptr, out_pos, out_nrm);
            }
        }
        std::memcpy(dst, out_pos, 12);
        if (l.lit) {
            std::memcpy(dst + 12, out_nrm, 12);
            std::memcpy(dst + 24, src + 24, 8);  // texture
        } else {
            std::memset(dst + 12, 0, 4);
            // Diffuse, specular and texture follow the position (after a skip in kind 8).
            std::memcpy(dst + 16, src + 12 + 4 * (l.colour_words == 3 ? 1 : 0), 16);
        }
    }
    return l.output;
}
