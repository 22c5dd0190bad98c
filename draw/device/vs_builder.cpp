/*
 * Assembles vertex shader programs as a list of 32-bit tokens. The Reg helpers change a copy and
 * return it, so they can be nested inside an op call. Program starts with the version token, each
 * op appends its opcode, destination and sources in that order, and finish closes the list, so
 * every op must come before it.
 */
#include "vs_builder.h"

namespace vs {

namespace {
u32 component(char ch) {
    switch (ch) {
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return 0;
    }
}
}  // namespace

Reg mask(Reg reg, const char* components) {
    reg.mask = 0;
    for (const char* p = components; *p; ++p) reg.mask |= 1u << component(*p);
    return reg;
}

Reg swz(Reg reg, const char* components) {
    u32 sel[4];
    u32 n = 0;
    for (const char* p = components; *p && n < 4; ++p) sel[n++] = component(*p);
    // "xyz" becomes x, y, z, z (0xA4), while an empty string gives the identity 0xE4.
    for (u32 i = n; i < 4; ++i) sel[i] = n ? sel[n - 1] : i;  // the last letter repeats
    reg.swizzle = sel[0] | sel[1] << 2 | sel[2] << 4 | sel[3] << 6;
    return reg;
}

Reg neg(Reg reg) {
    reg.negate = !reg.negate;
    return reg;
}

Reg rel(Reg reg) {
    reg.relative = true;
    return reg;
}

Program::Program() { tokens_.push_back(kVersion11); }

void Program::dst(Reg reg) { tokens_.push_back(0x80000000u | reg.type << 28 | reg.mask << 16 | reg.index); }

// Plain c(5) encodes as 0xA0E40005; negating it sets bit 24 and gives 0xA1E40005.
void Program::src(Reg reg) {
    tokens_.push_back(0x80000000u | reg.type << 28 | (reg.negate ? 1u << 24 : 0u) | reg.swizzle << 16 |
                      (reg.relative ? 1u << 13 : 0u) | reg.index);
}

void Program::op(Op opcode, Reg d, Reg a) {
    tokens_.push_back(opcode);
    dst(d);
    src(a);
}

void Program::op(Op opcode, Reg d, Reg a, Reg b) {
    tokens_.push_back(opcode);
    dst(d);
    src(a);
    src(b);
}

void Program::op(Op opcode, Reg d, Reg a, Reg b, Reg c) {
    tokens_.push_back(opcode);
    dst(d);
    src(a);
    src(b);
    src(c);
}

const std::vector<u32>& Program::finish() {
    if (!finished_) tokens_.push_back(kEnd);
    finished_ = true;
    return tokens_;
}

}  // namespace vs
