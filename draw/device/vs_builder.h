// A small writer of vertex-shader 1.1 token streams and vertex declarations, in the token
// format of Direct3D 8: one instruction token (the opcode), then a destination and the source
// parameter tokens, each with bit 31 set.
#pragma once

#include <vector>

#include "wq_types.h"

namespace vs {

enum RegType : u32 { TEMP = 0, INPUT = 1, CONST = 2, ADDR = 3, RASTOUT = 4, ATTROUT = 5, TEXCOORD = 6 };
enum Op : u32 { MOV = 1, ADD = 2, MAD = 4, MUL = 5, RCP = 6, RSQ = 7, DP3 = 8, DP4 = 9, MAX = 11, LIT = 16 };

struct Reg {
    u32 type, index;
    u32 mask = 0xF;        // destination write mask, bit 0 x .. bit 3 w
    u32 swizzle = 0xE4;    // source swizzle, two bits per component (xyzw)
    bool negate = false;
    bool relative = false;  // source index + a0.x
};

inline Reg r(u32 i) { return {TEMP, i}; }
inline Reg v(u32 i) { return {INPUT, i}; }
inline Reg c(u32 i) { return {CONST, i}; }
inline Reg a0() { return {ADDR, 0}; }
inline Reg oPos() { return {RASTOUT, 0}; }
inline Reg oFog() { return {RASTOUT, 1, 1}; }
inline Reg oD(u32 i) { return {ATTROUT, i}; }
inline Reg oT(u32 i) { return {TEXCOORD, i}; }

Reg mask(Reg reg, const char* components);   // "xyz" -> write mask
Reg swz(Reg reg, const char* components);    // "zzzz", or one letter replicated
Reg neg(Reg reg);
Reg rel(Reg reg);                             // c[a0.x + index]

class Program {
public:
    Program();
    void op(Op opcode, Reg dst, Reg a);
    void op(Op opcode, Reg dst, Reg a, Reg b);
    void op(Op opcode, Reg dst, Reg a, Reg b, Reg c);
    const std::vector<u32>& finish();  // appends the end token once
    const std::vector<u32>& tokens() const { return tokens_; }

private:
    void dst(Reg reg);
    void src(Reg reg);
    std::vector<u32> tokens_;
    bool finished_ = false;
};

// Declaration tokens.
enum DataType : u32 { FLOAT2 = 1, FLOAT3 = 2, FLOAT4 = 3, COLOUR = 4 };
inline u32 declStream(u32 n) { return 1u << 29 | n; }
inline u32 declReg(u32 reg, DataType type) { return 2u << 29 | u32(type) << 16 | reg; }
inline u32 declSkip(u32 dwords) { return 2u << 29 | 1u << 28 | dwords << 16; }
inline constexpr u32 kDeclEnd = 0xFFFFFFFF;
inline constexpr u32 kVersion11 = 0xFFFE0101;
inline constexpr u32 kEnd = 0x0000FFFF;

}  // namespace vs
