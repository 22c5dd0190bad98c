/*
 * Turns a vertex kind and a 4-bit variant into the vertex shader handle the device is given. The
 * kind's row and the variant select an entry number, and that entry's feature row drives both the
 * register declaration and the instruction list, so the two must agree on the registers they use.
 * shaderTableCreate builds the entries once and keeps their handles in a ShaderHandles, which
 * shaderHandleFor then reads at draw time; after shaderTableRelease the lookups fail until the
 * table is created again. Entries 0 and 69 have no program: their handle is a fixed-function
 * format code.
 */
#include "shader_table.h"

#include <iterator>

#include "vs_builder.h"
#include "wq_kernel.h"

using namespace vs;

namespace {

struct KindRow {
    // For kinds with a second stream the stride is the sum of both streams: kind 28 has 32 bytes
    // in stream 0 and 8 in stream 1, which gives 40.
    u32 kind, stride;
    u8 entry[8];  // variants 0-7; 8-15 repeat them unless listed below
};

// Variants: bit 0 specular, bit 1 reflection, bit 2 three lights, bit 3 texture matrix.
// Kind 20 is drawn through the fixed-function format 0x3C4, whose vertices are 48 bytes
// (position and rhw, two colours, three texture sets): its stride is the format's, so that
// the device reads each vertex where it starts.
const KindRow kKinds[] = {
    {1, 32, {2, 3, 21, 29, 4, 5, 22, 30}},      {2, 32, {1, 1, 1, 1, 1, 1, 1, 1}},
    {3, 32, {0, 0, 0, 0, 0, 0, 0, 0}},          {7, 36, {7, 8, 23, 31, 9, 10, 24, 32}},
    {8, 36, {6, 6, 6, 6, 6, 6, 6, 6}},          {13, 52, {17, 18, 25, 33, 19, 20, 26, 34}},
    {14, 48, {16, 16, 16, 16, 16, 16, 16, 16}}, {16, 52, {12, 13, 27, 35, 14, 15, 28, 36}},
    {17, 48, {11, 11, 11, 11, 11, 11, 11, 11}}, {18, 12, {68, 68, 68, 68, 68, 68, 68, 68}},
    {20, 48, {69, 69, 69, 69, 69, 69, 69, 69}}, {21, 36, {70, 70, 70, 70, 70, 70, 70, 70}},
    {22, 40, {71, 72, 71, 72, 73, 74, 73, 74}}, {27, 32, {0, 0, 0, 0, 0, 0, 0, 0}},
    {28, 40, {37, 37, 37, 37, 37, 37, 37, 37}}, {29, 40, {38, 39, 38, 39, 40, 41, 40, 41}},
    {30, 44, {43, 44, 43, 44, 45, 46, 45, 46}}, {31, 44, {42, 42, 42, 42, 42, 42, 42, 42}},
    {32, 60, {48, 49, 48, 49, 50, 51, 50, 51}}, {33, 56, {47, 47, 47, 47, 47, 47, 47, 47}},
    {34, 60, {53, 54, 53, 54, 55, 56, 55, 56}}, {35, 56, {52, 52, 52, 52, 52, 52, 52, 52}},
    {54, 32, {57, 57, 57, 57, 58, 58, 58, 58}}, {55, 32, {59, 59, 59, 59, 59, 59, 59, 59}},
    {56, 40, {60, 60, 60, 60, 61, 61, 61, 61}}, {57, 40, {62, 62, 62, 62, 62, 62, 62, 62}},
};

// Kinds 1 and 2 differ in variants 8-15 (the texture matrix).
const u8 kKind1High[8] = {64, 66, 21, 29, 65, 67, 22, 30};
// In both tables a variant that also has the reflection bit falls back to the entry of variant -
// 8: variant 10 gives 21 for kind 1 and 1 for kind 2. Texture matrix and reflection both read c26
// and c27, so no feature row combines them.
const u8 kKind2High[8] = {63, 63, 1, 1, 63, 63, 1, 1};

// Null for a number without a row, such as 4. The callers turn that into stride 0, entry 0 or
// handle 0.
const KindRow* findKind(u32 kind) {
    for (const auto& row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

// Decides where the colours come from: lit vertices bring a normal and are lit in the program,
// prelit ones bring two finished colours, and position-only ones come out black and without
// texture coordinates.
enum Input : u8 { LIT_INPUT, PRELIT_INPUT, POSITION_INPUT };

// The flags must match what declarationFor binds for the kind: bones need v12, four bones also
// v13, second_texture needs v9, and reflection needs LIT_INPUT because only lighting() fills the
// world normal.
struct Features {
    u8 kind;      // whose layout the declaration binds
    Input input;
    u8 bones;     // 0, 1 or 4
    u8 lights;    // 1 or 3
    bool specular, reflection, texture_matrix, second_texture;
};

// One row per shader entry 1..74 (entry 69 is the fixed-function format, row unused).
const Features kEntries[kShaderEntries] = {
    {},
    {2, PRELIT_INPUT, 0, 1, false, false, false, false},   // 1
    {1, LIT_INPUT, 0, 1, false, false, false, false},      // 2
    {1, LIT_INPUT, 0, 1, true, false, false, false},       // 3
    {1, LIT_INPUT, 0, 3, false, false, false, false},      // 4
    {1, LIT_INPUT, 0, 3, true, false, false, false},       // 5
    {8, PRELIT_INPUT, 1, 1, false, false, false, false},   // 6
    {7, LIT_INPUT, 1, 1, false, false, false, false},      // 7
    {7, LIT_INPUT, 1, 1, true, false, false, false},       // 8
    {7, LIT_INPUT, 1, 3, false, false, false, false},      // 9
    {7, LIT_INPUT, 1, 3, true, false, false, false},       // 10
    {17, PRELIT_INPUT, 4, 1, false, false, false, false},  // 11
    {16, LIT_INPUT, 4, 1, false, false, false, false},     // 12
    {16, LIT_INPUT, 4, 1, true, false, false, false},      // 13
    {16, LIT_INPUT, 4, 3, false, false, false, false},     // 14
    {16, LIT_INPUT, 4, 3, true, false, false, false},      // 15
    {14, PRELIT_INPUT, 4, 1, false, false, false, false},  // 16
    {13, LIT_INPUT, 4, 1, false, false, false, false},     // 17
    {13, LIT_INPUT, 4, 1, true, false, false, false},      // 18
    {13, LIT_INPUT, 4, 3, false, false, false, false},     // 19
    {13, LIT_INPUT, 4, 3, true, false, false, false},      // 20
    {1, LIT_INPUT, 0, 1, false, true, false, false},       // 21
    {1, LIT_INPUT, 0, 3, false, true, false, false},       // 22
    {7, LIT_INPUT, 1, 1, false, true, false, false},       // 23
    {7, LIT_INPUT, 1, 3, false, true, false, false},       // 24
    {13, LIT_INPUT, 4, 1, false, true, false, false},      // 25
    {13, LIT_INPUT, 4, 3, false, true, false, false},      // 26
    {16, LIT_INPUT, 4, 1, false, true, false, false},      // 27
    {16, LIT_INPUT, 4, 3, false, true, false, false},      // 28
    {1, LIT_INPUT, 0, 1, true, true, false, false},        // 29
    {1, LIT_INPUT, 0, 3, true, true, false, false},        // 30
    {7, LIT_INPUT, 1, 1, true, true, false, false},        // 31
    {7, LIT_INPUT, 1, 3, true, true, false, false},        // 32
    {13, LIT_INPUT, 4, 1, true, true, false, false},       // 33
    {13, LIT_INPUT, 4, 3, true, true, false, false},       // 34
    {16, LIT_INPUT, 4, 1, true, true, false, false},       // 35
    {16, LIT_INPUT, 4, 3, true, true, false, false},       // 36
    {28, PRELIT_INPUT, 0, 1, false, false, false, true},   // 37
    {29, LIT_INPUT, 0, 1, false, false, false, true},      // 38
    {29, LIT_INPUT, 0, 1, true, false, false, true},       // 39
    {29, LIT_INPUT, 0, 3, false, false, false, true},      // 40
    {29, LIT_INPUT, 0, 3, true, false, false, true},       // 41
    {31, PRELIT_INPUT, 1, 1, false, false, false, true},   // 42
    {30, LIT_INPUT, 1, 1, false, false, false, true},      // 43
    {30, LIT_INPUT, 1, 1, true, false, false, true},       // 44
    {30, LIT_INPUT, 1, 3, false, false, false, true},      // 45
    {30, LIT_INPUT, 1, 3, true, false, false, true},       // 46
    {33, PRELIT_INPUT, 4, 1, false, false, false, true},   // 47
    {32, LIT_INPUT, 4, 1, false, false, false, true},      // 48
    {32, LIT_INPUT, 4, 1, true, false, false, true},       // 49
    {32, LIT_INPUT, 4, 3, false, false, false, true},      // 50
    {32, LIT_INPUT, 4, 3, true, false, false, true},       // 51
    {35, PRELIT_INPUT, 4, 1, false, false, false, true},   // 52
    {34, LIT_INPUT, 4, 1, false, false, false, true},      // 53
    {34, LIT_INPUT, 4, 1, true, false, false, true},       // 54
    {34, LIT_INPUT, 4, 3, false, false, false, true},      // 55
    {34, LIT_INPUT, 4, 3, true, false, false, true},       // 56
    {54, LIT_INPUT, 0, 1, false, false, false, false},     // 57
    {54, LIT_INPUT, 0, 3, false, false, false, false},     // 58
    {55, PRELIT_INPUT, 0, 1, false, false, false, false},  // 59
    {56, LIT_INPUT, 0, 1, false, false, false, true},      // 60
    {56, LIT_INPUT, 0, 3, false, false, false, true},      // 61
    {57, PRELIT_INPUT, 0, 1, false, false, false, true},   // 62
    {2, PRELIT_INPUT, 0, 1, false, false, true, false},    // 63
    {1, LIT_INPUT, 0, 1, false, false, true, false},       // 64
    {1, LIT_INPUT, 0, 3, false, false, true, false},       // 65
    {1, LIT_INPUT, 0, 1, true, false, true, false},        // 66
    {1, LIT_INPUT, 0, 3, true, false, true, false},        // 67
    {18, POSITION_INPUT, 0, 1, false, false, false, false},  // 68
    {},                                              // 69: fixed-function format 0x3C4
    {21, PRELIT_INPUT, 0, 1, false, false, false, true},   // 70
    {22, LIT_INPUT, 0, 1, false, false, false, true},      // 71
    {22, LIT_INPUT, 0, 1, true, false, false, true},       // 72
    {22, LIT_INPUT, 0, 3, false, false, false, true},      // 73
    {22, LIT_INPUT, 0, 3, true, false, false, true},       // 74
};

// ---------------------------------------------------------------------------------------
// Declarations: the register layout of each kind.

void lit(std::vector<u32>& d) {
    // Position, normal and one texture set: 12 + 12 + 8 = 32 bytes, the whole vertex of kind 1.
    d.push_back(declReg(0, FLOAT3));
    d.push_back(declReg(2, FLOAT3));
    d.push_back(declReg(8, FLOAT2));
}
// The skip steps over four bytes between position and colours. With it the layout is 12 + 4 + 4 +
// 4 + 8 = 32 bytes (kind 2); without it 28, to which kind 14 adds 4 bytes of bone indices and 16
// of weights to reach 48.
void prelit(std::vector<u32>& d, bool skip) {
    d.push_back(declReg(0, FLOAT3));
    if (skip) d.push_back(declSkip(1));
    d.push_back(declReg(3, COLOUR));
    d.push_back(declReg(4, COLOUR));
    d.push_back(declReg(8, FLOAT2));
}
// Elements declared after the stream switch are read from stream 1, so this must come after the
// last stream 0 element. The two floats are the 8-byte stride with which the mesh device binds
// that stream.
void secondStream(std::vector<u32>& d) {
    d.push_back(declStream(1));
    d.push_back(declReg(9, FLOAT2));
}

// Elements are read in the order they are pushed, so the order here is the byte layout of the
// vertex. A new kind that has a program needs a case here, or its declaration would bind no
// registers.
std::vector<u32> declarationFor(u32 kind) {
    std::vector<u32> d{declStream(0)};
    switch (kind) {
    case 1: case 54: lit(d); break;
    case 2: case 55: prelit(d, true); break;
    case 7: lit(d); d.push_back(declReg(12, COLOUR)); break;
    case 8: prelit(d, true); d.push_back(declReg(12, COLOUR)); break;
    case 13: case 16: lit(d); d.push_back(declReg(12, COLOUR)); d.push_back(declReg(13, FLOAT4)); break;
    case 14: case 17: prelit(d, false); d.push_back(declReg(12, COLOUR)); d.push_back(declReg(13, FLOAT4)); break;
    case 18: d.push_back(declReg(0, FLOAT3)); break;
    case 21: prelit(d, false); d.push_back(declReg(9, FLOAT2)); break;
    case 22: lit(d); d.push_back(declReg(9, FLOAT2)); break;
    case 28: case 57: prelit(d, true); secondStream(d); break;
    case 29: case 56: lit(d); secondStream(d); break;
    case 30: lit(d); d.push_back(declReg(12, COLOUR)); secondStream(d); break;
    case 31: prelit(d, true); d.push_back(declReg(12, COLOUR)); secondStream(d); break;
    case 32: case 34: lit(d); d.push_back(declReg(12, COLOUR)); d.push_back(declReg(13, FLOAT4)); secondStream(d); break;
    case 33: case 35: prelit(d, false); d.push_back(declReg(12, COLOUR)); d.push_back(declReg(13, FLOAT4)); secondStream(d); break;
    }
    // The device gets only a pointer to the tokens, without a length, so this token is what ends
    // the declaration.
    d.push_back(kDeclEnd);
    return d;
}

// ---------------------------------------------------------------------------------------
// Programs. Registers: r0 world position, r1 world normal, r2 lighting scratch, r3 diffuse
// sum, r4 skinned position, r5 skinned normal, r6 specular sum, r7 reflection, r8 view
// position, r9 bone address scratch.

// Object-space position (r4) and normal (r5) blended from palette bones at c32 + 3 x index.
// The index is the colour byte x 765.01 (255 x 3, a little over so the address never rounds
// down a whole bone).
void skin(Program& p, const Features& f) {
    // A colour element arrives with red in x and blue, its lowest byte, in z, so this order makes
    // the first bone index the lowest byte. Example: byte 2 gives 2 / 255 x 765.01, just over 6,
    // the address keeps 6, and the bone's rows are c38 to c40.
    static const char* kByte[4] = {"z", "y", "x", "w"};   // colour bytes, lowest first
    static const char* kWeight[4] = {"x", "y", "z", "w"};
    const int bones = f.bones == 1 ? 1 : 4;
    for (int i = 0; i < bones; ++i) {
        p.op(MUL, mask(r(9), "x"), swz(v(12), kByte[i]), swz(c(3), "z"));
        p.op(MOV, mask(a0(), "x"), swz(r(9), "x"));
        // A single bone writes its result straight to r4 and r5. Four bones go through r10 and r11
        // first, because each result still has to be weighted.
        const Reg pos = bones == 1 ? r(4) : r(10);
        p.op(DP4, mask(pos, "x"), v(0), rel(c(32)));
        p.op(DP4, mask(pos, "y"), v(0), rel(c(33)));
        p.op(DP4, mask(pos, "z"), v(0), rel(c(34)));
        // Prelit layouts do not bind v2, so the normal is left out for them. DP3 uses only the
        // rotation part of the bone rows, so a bone's translation does not move the normal.
        if (f.input == LIT_INPUT) {
            const Reg nrm = bones == 1 ? r(5) : r(11);
            p.op(DP3, mask(nrm, "x"), v(2), rel(c(32)));
            p.op(DP3, mask(nrm, "y"), v(2), rel(c(33)));
            p.op(DP3, mask(nrm, "z"), v(2), rel(c(34)));
        }
        if (bones == 4) {
            const Reg w = swz(v(13), kWeight[i]);
            // The first bone sets the sums with MUL, since r4 and r5 hold nothing yet; the others
            // add to them with MAD. The weights are used as given, so they must add up to 1 or the
            // position is scaled.
            if (i == 0) {
                p.op(MUL, mask(r(4), "xyz"), r(10), w);
                if (f.input == LIT_INPUT) p.op(MUL, mask(r(5), "xyz"), r(11), w);
            } else {
                p.op(MAD, mask(r(4), "xyz"), r(10), w, r(4));
                if (f.input == LIT_INPUT) p.op(MAD, mask(r(5), "xyz"), r(11), w, r(5));
            }
        }
    }
    // The blend writes only xyz. The world transform needs w = 1 here, or its DP4 would drop or
    // scale the translation.
    p.op(MOV, mask(r(4), "w"), swz(c(3), "w"));
}

// Leaves the normalised world normal in r1, which the reflection code in programFor reads later,
// so this must run before it.
void lighting(Program& p, const Features& f, Reg normal) {
    p.op(DP3, mask(r(1), "x"), normal, c(29));
    p.op(DP3, mask(r(1), "y"), normal, c(30));
    p.op(DP3, mask(r(1), "z"), normal, c(31));
    // The squared length goes to w, which the DP3s that follow ignore. A normal of length 2 gives
    // 4 here, RSQ makes it 0.5, and the multiplication brings the length back to 1.
    p.op(DP3, mask(r(1), "w"), r(1), r(1));
    p.op(RSQ, mask(r(1), "w"), swz(r(1), "w"));
    p.op(MUL, mask(r(1), "xyz"), r(1), swz(r(1), "w"));
    // Light i takes its vectors from c8 + i and c18 + i and its colours from c11 + i and c21 + i,
    // so three lights reach up to c10, c20, c13 and c23.
    for (u32 i = 0; i < f.lights; ++i) {
        p.op(DP3, mask(r(2), "x"), r(1), c(8 + i));
        p.op(DP3, mask(r(2), "y"), r(1), c(18 + i));
        // LIT reads the two dot products from x and y and the specular power from w. A light
        // behind the surface, say x = -0.3, gives 0 for both the diffuse and the specular term.
        p.op(MOV, mask(r(2), "w"), swz(c(3), "y"));
        p.op(vs::LIT, r(2), r(2));  // y the diffuse term, z the specular term
        if (i == 0) {
            p.op(MUL, mask(r(3), "xyz"), swz(r(2), "y"), c(11));
            if (f.specular) p.op(MUL, mask(r(6), "xyz"), swz(r(2), "z"), c(21));
        } else {
            p.op(MAD, mask(r(3), "xyz"), swz(r(2), "y"), c(11 + i), r(3));
            if (f.specular) p.op(MAD, mask(r(6), "xyz"), swz(r(2), "z"), c(21 + i), r(6));
        }
    }
    // c14 is added once, after the loop, so it does not grow with the number of lights. Alpha is
    // not lit: it is taken from w of the first light's diffuse register.
    p.op(ADD, mask(oD(0), "xyz"), r(3), c(14));
    p.op(MOV, mask(oD(0), "w"), swz(c(11), "w"));
    if (f.specular) {
        p.op(MOV, mask(oD(1), "xyz"), r(6));
        p.op(MOV, mask(oD(1), "w"), swz(c(3), "x"));
    } else {
        // The second colour is written as zero even without specular, so that the output is not
        // left undefined.
        p.op(MOV, oD(1), swz(c(3), "x"));
    }
}

// The order matters: skinning replaces the position and normal inputs, the world position in r0
// feeds both the clip position and the fog, and the reflection needs the normal that lighting
// leaves in r1.
std::vector<u32> programFor(const Features& f) {
    Program p;
    Reg position = v(0), normal = v(2);
    if (f.bones) {
        skin(p, f);
        position = r(4);
        normal = r(5);
    }
    // A three-float input is read with w = 1, so an unskinned v0 takes the translation in these
    // rows just as r4 does after skinning.
    p.op(DP4, mask(r(0), "x"), position, c(0));
    p.op(DP4, mask(r(0), "y"), position, c(1));
    p.op(DP4, mask(r(0), "z"), position, c(2));
    p.op(MOV, mask(r(0), "w"), swz(c(3), "w"));
    for (u32 i = 0; i < 4; ++i) p.op(DP4, mask(oPos(), i == 0 ? "x" : i == 1 ? "y" : i == 2 ? "z" : "w"), r(0), c(4 + i));

    if (f.input == LIT_INPUT) {
        lighting(p, f, normal);
    } else if (f.input == PRELIT_INPUT) {
        p.op(MOV, oD(0), v(3));
        p.op(MOV, oD(1), v(4));
    } else {
        p.op(MOV, oD(0), swz(c(3), "xxxw"));  // black, opaque
        p.op(MOV, oD(1), swz(c(3), "x"));
    }

    if (f.input != POSITION_INPUT) {
        if (f.texture_matrix) {
            // v8 has two floats and is read as (x, y, 0, 1), so the fourth component of c26 and
            // c27 acts as the texture offset.
            p.op(DP4, mask(oT(0), "x"), v(8), c(26));
            p.op(DP4, mask(oT(0), "y"), v(8), c(27));
        } else {
            p.op(MOV, oT(0), v(8));
        }
    }
    if (f.reflection) {
        // Reflection coordinates from the view-space normal through the reflection matrix.
        p.op(DP3, mask(r(7), "x"), r(1), c(15));
        // DP3 takes only the rotation from c15 to c17; the fog code below uses the same rows with
        // DP4, where the position needs the translation too.
        p.op(DP3, mask(r(7), "y"), r(1), c(16));
        p.op(DP3, mask(r(7), "z"), r(1), c(17));
        p.op(MOV, mask(r(7), "w"), swz(c(3), "w"));
        p.op(DP4, mask(oT(1), "x"), r(7), c(26));
        p.op(DP4, mask(oT(1), "y"), r(7), c(27));
    } else if (f.second_texture) {
        // Reflection and the second texture set share the output oT1, so a feature row can use
        // only one of them.
        p.op(MOV, oT(1), v(9));
    }

    // Fog from view-space depth, or from view-space distance where a second texture set or
    // reflection is in use.
    if (f.reflection || f.second_texture) {
        p.op(DP4, mask(r(8), "x"), r(0), c(15));
        p.op(DP4, mask(r(8), "y"), r(0), c(16));
        p.op(DP4, mask(r(8), "z"), r(0), c(17));
        // The length is found as the reciprocal of RSQ, there being no square root instruction. A
        // view position of (3, 0, 4) gives 25, then 0.2, then a distance of 5.
        p.op(DP3, mask(r(8), "w"), r(8), r(8));
        p.op(RSQ, mask(r(8), "w"), swz(r(8), "w"));
        p.op(RCP, mask(r(8), "w"), swz(r(8), "w"));
        p.op(MAD, oFog(), swz(r(8), "w"), swz(c(28), "x"), swz(c(28), "y"));
    } else {
        // Plain depth needs only the z row of the view transform, which saves the other
        // instructions.
        p.op(DP4, mask(r(8), "z"), r(0), c(17));
        p.op(MAD, oFog(), swz(r(8), "z"), swz(c(28), "x"), swz(c(28), "y"));
    }
    return p.finish();
}

}  // namespace

// 0 means that the kind has no row; selectShader relies on this to refuse unknown kinds.
u32 kindStride(u32 kind) {
    const KindRow* row = findKind(kind);
    return row ? row->stride : 0;
}

u32 kindFixedFormat(u32 kind) {
    return kind == 3 ? kFormatKind3 : kind == 20 ? kFormatKind20 : 0;
}

// Result 0 is ambiguous: it stands for an unknown kind or a variant above 15, but it is also the
// real entry of kinds 3 and 27. Examples: kind 1 with variant 5 (specular, three lights) gives
// entry 5, with variant 9 entry 66; kind 7 with variant 13 ignores bit 3 and gives entry 10.
u32 shaderEntryFor(u32 kind, u32 variant) {
    const KindRow* row = findKind(kind);
    if (!row || variant > 15) return 0;
    if (variant >= 8 && kind == 1) return kKind1High[variant - 8];
    if (variant >= 8 && kind == 2) return kKind2High[variant - 8];
    return row->entry[variant & 7];
}

// These entries hold format codes and not created shaders, so they must be neither built nor
// deleted.
bool shaderEntryIsFixed(u32 entry) { return entry == 0 || entry == 69; }

// Both vectors are empty for an entry out of range or a fixed one, so callers must not hand those
// to the device.
ShaderSource shaderSource(u32 entry) {
    if (entry >= kShaderEntries || shaderEntryIsFixed(entry)) return {};
    const Features& f = kEntries[entry];
    return {declarationFor(f.kind), programFor(f)};
}

// Returns how many shaders the device refused; one refusal does not stop the rest. The handles in
// h are overwritten without being deleted, so a filled table has to be released first.
u32 shaderTableCreate(ShaderHandles& h, ShaderDevice& device) {
    u32 refused = 0;
    for (u32 entry = 0; entry < kShaderEntries; ++entry) {
        if (shaderEntryIsFixed(entry)) {
            // Direct3D 8 accepts a format code wherever SetVertexShader takes a shader handle, so
            // selectShader can bind these entries like the others.
            h.handle[entry] = entry == 0 ? kFormatKind3 : kFormatKind20;
            continue;
        }
        const ShaderSource source = shaderSource(entry);
        u32 handle = 0;
        // A zero handle counts as a failure even if the device reports success, because zero is
        // how the table marks an entry that cannot be drawn.
        if (!device.createShader(source.declaration.data(), source.program.data(), handle) || handle == 0) {
            wqTrace("Draw: vertex shader %u could not be created; its kinds are not drawn\n", entry);
            h.handle[entry] = 0;
            ++refused;
            continue;
        }
        h.handle[entry] = handle;
    }
    return refused;
}

// With a null device the handles are only forgotten, not deleted. The fixed entries are cleared
// too, so their kinds also stop resolving; a second call finds only zeros and deletes nothing.
void shaderTableRelease(ShaderHandles& h, ShaderDevice* device) {
    for (u32 entry = 0; entry < kShaderEntries; ++entry) {
        if (!shaderEntryIsFixed(entry) && h.handle[entry] && device) device->deleteShader(h.handle[entry]);
        h.handle[entry] = 0;
    }
}

// The kind is checked first because shaderEntryFor gives 0 for an unknown one, which would
// otherwise pick up the format of kind 3. On false, handle is 0: the kind is unknown, its shader
// was refused or the table has been released.
bool shaderHandleFor(const ShaderHandles& h, u32 kind, u32 variant, u32& handle) {
    handle = findKind(kind) ? h.handle[shaderEntryFor(kind, variant)] : 0;
    return handle != 0;
}
