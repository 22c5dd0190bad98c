/*
 * Keeps a recorded copy of the Direct3D render and texture stage states and forwards changes to
 * the device. Most setters compare the new value with the record, store it and send it only on a
 * difference, translating engine numbers to device values through the tables at the top.
 * stateCacheReset builds the starting record and ends in stateCacheReapply, which sends the record
 * without comparing and so also suits a device that has lost its states. Blend modes and texture
 * functions are built from the smaller setters, so they share the same record and skip the same
 * repeats. A state changed on the device behind the record makes later comparisons wrong.
 */
#include "state_cache.h"

#include <algorithm>
#include <iterator>

#include "d3d_values.h"

using namespace d3d;

namespace {

// Indexed by engine comparison 1 to 8; entry 0 is a filler that gives the same result as 1.
const u32 kCompare[9] = {CMP_NEVER, CMP_NEVER, CMP_ALWAYS, CMP_LESS, CMP_LESSEQUAL, CMP_EQUAL,
                         CMP_GREATEREQUAL, CMP_GREATER, CMP_NOTEQUAL};
const u32 kStencilOp[9] = {STENCIL_KEEP, STENCIL_KEEP, STENCIL_ZERO, STENCIL_REPLACE,
                           STENCIL_INCRSAT, STENCIL_INCR, STENCIL_DECRSAT, STENCIL_DECR,
                           STENCIL_INVERT};
// Engine factors 1 to 10 and 15 have a device factor of their own. The range checks in the setters
// let 11 to 14 through, and those act as zero.
const u32 kBlendFactor[16] = {BLEND_ZERO, BLEND_ZERO, BLEND_ONE, BLEND_SRCCOLOR,
                              BLEND_INVSRCCOLOR, BLEND_DESTCOLOR, BLEND_INVDESTCOLOR,
                              BLEND_SRCALPHA, BLEND_INVSRCALPHA, BLEND_DESTALPHA,
                              BLEND_INVDESTALPHA, BLEND_ZERO, BLEND_ZERO, BLEND_ZERO,
                              BLEND_ZERO, BLEND_SRCALPHASAT};
const u32 kBlendOp[6] = {1, 1, 2, 3, 4, 5};

// Nibble of a blend mode -> engine blend factor.
const u32 kModeNibble[16] = {1, 2, 3, 4, 7, 8, 9, 10, 5, 6, 15, 2, 2, 2, 2, 2};

// An engine value past the table falls back to a comparison that passes, so an unknown function
// does not hide geometry. A negative int converted to u32 is huge and takes the same path.
u32 compareValue(u32 engine) { return engine < std::size(kCompare) ? kCompare[engine] : CMP_ALWAYS; }
u32 stencilValue(u32 engine) { return engine < std::size(kStencilOp) ? kStencilOp[engine] : STENCIL_KEEP; }

// With no device the callers still update the record, so the values can go out later through
// stateCacheReapply.
void send(RenderStateCache& c, u32 state, u32 value) {
    if (c.device) c.device->setRenderState(state, value);
}
void sendStage(RenderStateCache& c, u32 stage, u32 state, u32 value) {
    if (c.device) c.device->setTextureStageState(stage, state, value);
}

// Derives the device cull mode from three recorded fields. It names the winding to be dropped:
// front face 1 with cull face 1 gives CW, with cull face 2 gives CCW, and another front face swaps
// the two. A cull face other than 1 or 2 culls nothing, even when culling is enabled.
u32 cullMode(const RenderStateCache& c) {
    if (!c.cull_enabled) return CULL_NONE;
    const u32 first = c.front_face == 1 ? CULL_CW : CULL_CCW;
    const u32 second = c.front_face == 1 ? CULL_CCW : CULL_CW;
    if (c.cull_face == 1) return first;
    if (c.cull_face == 2) return second;
    return CULL_NONE;
}

// The 0 to 1 reference is scaled to a byte and truncated, so 0.5 becomes 127. Both states are sent
// together, even if only one of them changed.
void sendAlphaTest(RenderStateCache& c) {
    send(c, RS_ALPHAFUNC, compareValue(c.alpha_function));
    send(c, RS_ALPHAREF, static_cast<u32>(c.alpha_reference * 255.0f) & 0xFF);
}

// The slot must be the field of c.stages[stage] that mirrors this state, since it is both the
// value compared and the one updated. A wrong pairing would suppress sends that are needed.
void setStageValue(RenderStateCache& c, u32 stage, u32& slot, u32 state, u32 value) {
    if (slot == value) return;
    slot = value;
    sendStage(c, stage, state, value);
}

// Sets both operations and arguments 1 and 2 of a stage; argument 0 is left to the caller. Passing
// a recorded colour argument back in leaves that state alone, which is how stateSetTextureFunction
// skips arguments its operation does not read. Alpha arguments lose the replicate flag in the
// record as well as on the device, because replicating alpha means nothing in the alpha channel.
void setStageOps(RenderStateCache& c, u32 stage, u32 colour_op, u32 c1, u32 c2, u32 alpha_op, u32 a1,
                 u32 a2) {
    StageRecord& s = c.stages[stage];
    setStageValue(c, stage, s.colour_op, TSS_COLOROP, colour_op);
    setStageValue(c, stage, s.colour_arg[1], TSS_COLORARG1, c1);
    setStageValue(c, stage, s.colour_arg[2], TSS_COLORARG2, c2);
    setStageValue(c, stage, s.alpha_op, TSS_ALPHAOP, alpha_op);
    setStageValue(c, stage, s.alpha_arg[1], TSS_ALPHAARG1, a1 & ~TA_ALPHAREPLICATE);
    setStageValue(c, stage, s.alpha_arg[2], TSS_ALPHAARG2, a2 & ~TA_ALPHAREPLICATE);
}

// Sends a whole stage from its record without comparing, for stateCacheReapply. Filter and address
// values are stored as engine numbers and translated here, while operations and arguments are
// already device values. Minification value 3, for example, gives a linear filter with point mip
// selection.
void sendStage(RenderStateCache& c, u32 i) {
    const StageRecord& s = c.stages[i];
    static const u32 kMin[6] = {TEXF_POINT, TEXF_LINEAR, TEXF_POINT, TEXF_LINEAR, TEXF_POINT, TEXF_LINEAR};
    static const u32 kMip[6] = {TEXF_NONE, TEXF_NONE, TEXF_POINT, TEXF_POINT, TEXF_LINEAR, TEXF_LINEAR};
    static const u32 kAddress[4] = {TADDRESS_WRAP, TADDRESS_CLAMP, TADDRESS_MIRROR, TADDRESS_BORDER};
    // Values outside the tables can be in the record, because stateSetTextureStageState stores
    // them; these checks keep them from indexing past the end.
    if (s.min_value < 6) {
        sendStage(c, i, TSS_MINFILTER, kMin[s.min_value]);
        sendStage(c, i, TSS_MIPFILTER, kMip[s.min_value]);
    }
    if (s.mag_value < 2) sendStage(c, i, TSS_MAGFILTER, s.mag_value ? TEXF_LINEAR : TEXF_POINT);
    if (s.address_u < 4) sendStage(c, i, TSS_ADDRESSU, kAddress[s.address_u]);
    if (s.address_v < 4) sendStage(c, i, TSS_ADDRESSV, kAddress[s.address_v]);
    sendStage(c, i, TSS_COLOROP, s.colour_op);
    sendStage(c, i, TSS_ALPHAOP, s.alpha_op);
    const u32 kColourArg[3] = {TSS_COLORARG0, TSS_COLORARG1, TSS_COLORARG2};
    const u32 kAlphaArg[3] = {TSS_ALPHAARG0, TSS_ALPHAARG1, TSS_ALPHAARG2};
    for (u32 a = 0; a < 3; ++a) {
        sendStage(c, i, kColourArg[a], s.colour_arg[a]);
        sendStage(c, i, kAlphaArg[a], s.alpha_arg[a] & ~TA_ALPHAREPLICATE);
    }
}

}  // namespace

u32 packColour(f32 r, f32 g, f32 b, f32 a) {
    auto channel = [](f32 v) -> u32 {
        const f32 scaled = v * 255.0f;
        // Written as a negated test so that NaN also gives 0 instead of reaching the integer
        // conversion.
        if (!(scaled > 0.0f)) return 0;
        return scaled >= 255.0f ? 255u : static_cast<u32>(scaled);
    };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// The assignment replaces the whole record, the device pointer included, so the device has to be
// stored after it and before anything is sent. Capabilities 2, 6, 19 and 20 (depth writes, depth
// test, culling and blending) start on.
void stateCacheReset(RenderStateCache& c, RenderDevice* device) {
    c = RenderStateCache{};
    c.device = device;
    c.caps[2] = 1;
    c.caps[6] = 1;
    c.caps[19] = 1;
    c.caps[20] = 1;
    for (u32 i = 0; i < kStageCount; ++i) {
        // The ones select linear filtering without mips and clamped addressing. Both operations
        // start disabled, with the texture as argument 1 and the current colour as arguments 0 and
        // 2.
        c.stages[i] = StageRecord{1, 1, 1, 1, TOP_DISABLE, TOP_DISABLE,
                                  {TA_CURRENT, TA_TEXTURE, TA_CURRENT}, {TA_CURRENT, TA_TEXTURE, TA_CURRENT}};
    }
    stateCacheReapply(c);
    send(c, RS_LIGHTING, 0);  // every vertex goes through the library's shaders
}

// Sends the recorded states unconditionally and leaves the record unchanged. The setters cannot do
// this job: they would find their value already recorded and send nothing.
void stateCacheReapply(RenderStateCache& c) {
    send(c, RS_COLORWRITEENABLE, c.colour_write);
    send(c, RS_ZWRITEENABLE, c.depth_write);
    send(c, RS_STENCILWRITEMASK, c.stencil_write_mask);
    send(c, RS_SPECULARENABLE, c.caps[3]);
    send(c, RS_DITHERENABLE, c.caps[15]);
    send(c, RS_ALPHATESTENABLE, c.caps[21]);
    send(c, RS_STENCILENABLE, c.caps[22]);
    // A disabled depth test is expressed as a comparison that passes, not by turning the depth
    // buffer off, so depth writes still follow their own mask. depth_function is sent
    // untranslated, unlike the alpha and stencil functions.
    send(c, RS_ZFUNC, c.depth_test ? c.depth_function : CMP_ALWAYS);
    send(c, RS_ALPHABLENDENABLE, c.caps[20]);
    send(c, RS_CULLMODE, cullMode(c));
    sendAlphaTest(c);
    send(c, RS_STENCILFUNC, compareValue(c.stencil_function));
    send(c, RS_STENCILREF, c.stencil_reference);
    send(c, RS_STENCILMASK, c.stencil_mask);
    send(c, RS_STENCILFAIL, stencilValue(c.stencil_op[0]));
    send(c, RS_STENCILZFAIL, stencilValue(c.stencil_op[1]));
    send(c, RS_STENCILPASS, stencilValue(c.stencil_op[2]));
    send(c, RS_FOGENABLE, c.caps[0]);
    // kBlendFactor has 16 entries and 0 is not an engine factor, so a recorded value outside 1 to
    // 15 sends neither factor.
    if (c.blend_source >= 1 && c.blend_source <= 15 && c.blend_destination >= 1 && c.blend_destination <= 15) {
        send(c, RS_SRCBLEND, kBlendFactor[c.blend_source]);
        send(c, RS_DESTBLEND, kBlendFactor[c.blend_destination]);
    }
    if (c.blend_op >= 1 && c.blend_op <= 5) send(c, RS_BLENDOP, kBlendOp[c.blend_op]);
    send(c, RS_TEXTUREFACTOR, c.texture_factor);
    for (u32 i = 0; i < kStageCount; ++i) sendStage(c, i);
}

u32 stateGetCap(const RenderStateCache& c, int cap) {
    if (cap < 0 || cap >= static_cast<int>(kCapCount)) return 0;
    return c.caps[cap];
}

// Returns the value held before the call, so a caller can put it back later. An index out of range
// or not handled by the switch changes nothing and returns 0, which looks the same as a capability
// that was off.
u32 stateSetCap(RenderStateCache& c, int cap, u32 value) {
    if (cap < 0 || cap >= static_cast<int>(kCapCount)) return 0;
    const u32 previous = c.caps[cap];
    // Capabilities 3, 8 and 16 set or clear a bit in c.variant. For 8 and 16 that bit and the
    // stored value are the whole effect; nothing goes to the device.
    auto changeVariant = [&](u32 bit) { c.variant = value ? (c.variant | bit) : (c.variant & ~bit); };
    switch (cap) {
    case 0: if (value != previous) send(c, RS_FOGENABLE, value); break;
    // stateSetDepthMask writes caps[2] itself, so this case returns without reaching the store at
    // the end.
    case 2: stateSetDepthMask(c, value); return previous;
    case 3: if (value != previous) send(c, RS_SPECULARENABLE, value); changeVariant(VARIANT_SPECULAR); break;
    case 4:
    case 19: {
        // Capabilities 4 and 19 are opposite views of one culling switch. Setting 4 to 1 gives
        // enabled 0, sends CULL_NONE and leaves caps[4] at 1 and caps[19] at 0. Both are rewritten
        // on each call so that they cannot disagree.
        const u32 enabled = cap == 4 ? !value : value != 0;
        c.caps[cap] = value;
        if (enabled != c.cull_enabled) {
            c.cull_enabled = enabled;
            send(c, RS_CULLMODE, cullMode(c));
        }
        c.caps[4] = !enabled;
        c.caps[19] = enabled;
        return previous;
    }
    case 6:
        if (value != previous) {
            c.depth_test = value != 0;
            send(c, RS_ZFUNC, c.depth_test ? c.depth_function : CMP_ALWAYS);
        }
        break;
    case 8: changeVariant(VARIANT_REFLECTION); break;
    case 12: break;
    case 15: if (value != previous) send(c, RS_DITHERENABLE, value); break;
    case 16: changeVariant(VARIANT_TEXTURE_MATRIX); break;
    case 20: if (value != previous) send(c, RS_ALPHABLENDENABLE, value); break;
    case 21: if (value != previous) send(c, RS_ALPHATESTENABLE, value); break;
    case 22: if (value != previous) send(c, RS_STENCILENABLE, value); break;
    default: return 0;  // not a stored capability
    }
    c.caps[cap] = value;
    return previous;
}

// Both factors are checked before either is stored, so one bad argument leaves the pair as it was.
// Blending itself is switched by capability 20, not here.
void stateSetBlendFactor(RenderStateCache& c, int source, int destination) {
    if (source < 1 || source > 15 || destination < 1 || destination > 15) return;
    if (static_cast<u32>(source) != c.blend_source) {
        c.blend_source = source;
        send(c, RS_SRCBLEND, kBlendFactor[source]);
    }
    if (static_cast<u32>(destination) != c.blend_destination) {
        c.blend_destination = destination;
        send(c, RS_DESTBLEND, kBlendFactor[destination]);
    }
}

void stateSetBlendEquation(RenderStateCache& c, int op) {
    if (op < 1 || op > 5 || static_cast<u32>(op) == c.blend_op) return;
    c.blend_op = op;
    send(c, RS_BLENDOP, kBlendOp[op]);
}

// The test compares the unscaled reference, so a tiny change is sent even if it truncates to the
// same byte.
void stateSetAlphaTest(RenderStateCache& c, int function, f32 reference) {
    if (static_cast<u32>(function) == c.alpha_function && reference == c.alpha_reference) return;
    c.alpha_function = function;
    c.alpha_reference = reference;
    sendAlphaTest(c);
}

// Unpacks a mode word: bits 16 to 19 choose the texture function of stage 0, bits 20 to 23 the
// source factor and bits 24 to 27 the destination factor. For 0x05410000, source nibble 4 becomes
// factor 7 (source alpha), destination nibble 5 becomes 8 (inverse source alpha) and function
// nibble 1 becomes 7, with the alpha test on.
void stateSetBlendMode(RenderStateCache& c, u32 mode) {
    mode &= 0x8FFF0000u;
    // The top bit means cut-out drawing: source one and destination zero replace the pixel, and
    // the alpha test (7 is "greater") drops texels at or below the current reference. The factor
    // nibbles are then ignored, but the function nibble still applies.
    if (mode & 0x80000000u) {
        stateSetBlendFactor(c, 2, 1);
        stateSetCap(c, 21, 1);
        stateSetAlphaTest(c, 7, c.alpha_reference);
    } else {
        const u32 source = kModeNibble[(mode >> 20) & 0xF];
        const u32 destination = kModeNibble[(mode >> 24) & 0xF];
        stateSetBlendFactor(c, source, destination);
        // One and zero is plain opaque drawing, as in mode 0x00100000, so no alpha test is needed.
        // Other pairs keep the test on and reuse the recorded reference.
        if (source == 2 && destination == 1) {
            stateSetCap(c, 21, 0);
        } else {
            stateSetCap(c, 21, 1);
            stateSetAlphaTest(c, 7, c.alpha_reference);
        }
    }
    u32 function = 0;
    switch ((mode >> 16) & 0xF) {
    case 0: function = 2; break;
    case 1: function = 7; break;
    case 3: function = 4; break;
    case 8: function = 8; break;
    case 9: function = 9; break;
    default: function = 0; break;
    }
    stateSetTextureFunction(c, 0, function);
}

// The three values are compared separately, so changing just the reference costs one device call.
// The function is recorded as the engine number and translated when sent.
void stateSetStencilTest(RenderStateCache& c, int function, u32 reference, u32 mask) {
    if (static_cast<u32>(function) != c.stencil_function) {
        c.stencil_function = function;
        send(c, RS_STENCILFUNC, compareValue(function));
    }
    if (reference != c.stencil_reference) {
        c.stencil_reference = reference;
        send(c, RS_STENCILREF, reference);
    }
    if (mask != c.stencil_mask) {
        c.stencil_mask = mask;
        send(c, RS_STENCILMASK, mask);
    }
}

// The order fail, depth fail, pass is also the index order of c.stencil_op, which
// stateCacheReapply relies on.
void stateSetStencilOperation(RenderStateCache& c, int fail, int depth_fail, int pass) {
    const int ops[3] = {fail, depth_fail, pass};
    const u32 states[3] = {RS_STENCILFAIL, RS_STENCILZFAIL, RS_STENCILPASS};
    for (int i = 0; i < 3; ++i) {
        if (static_cast<u32>(ops[i]) == c.stencil_op[i]) continue;
        c.stencil_op[i] = ops[i];
        send(c, states[i], stencilValue(ops[i]));
    }
}

void stateSetColourMask(RenderStateCache& c, u32 r, u32 g, u32 b, u32 a) {
    // Bit order is the one Direct3D expects: red 1, green 2, blue 4, alpha 8. Red and alpha alone
    // give 9.
    const u32 mask = (r ? 1u : 0u) | (g ? 2u : 0u) | (b ? 4u : 0u) | (a ? 8u : 0u);
    if (mask == c.colour_write) return;
    c.colour_write = mask;
    send(c, RS_COLORWRITEENABLE, mask);
}

void stateSetDepthMask(RenderStateCache& c, u32 on) {
    // Stored before the early return so that stateGetCap agrees with the mask whichever function
    // set it.
    c.caps[2] = on;
    if (on == c.depth_write) return;
    c.depth_write = on;
    send(c, RS_ZWRITEENABLE, on);
}

void stateSetStencilMask(RenderStateCache& c, u32 mask) {
    if (mask == c.stencil_write_mask) return;
    c.stencil_write_mask = mask;
    send(c, RS_STENCILWRITEMASK, mask);
}

// Sends the cull mode even when the face is unchanged, unlike stateSetCullFace.
void stateSetFrontFace(RenderStateCache& c, u32 face) {
    c.front_face = face;
    send(c, RS_CULLMODE, cullMode(c));
}

void stateSetCullFace(RenderStateCache& c, u32 face) {
    if (face == c.cull_face) return;
    c.cull_face = face;
    // While culling is off the mode is CULL_NONE whatever the face, so nothing is sent; the
    // recorded face takes effect when capability 4 or 19 turns culling on.
    if (c.cull_enabled) send(c, RS_CULLMODE, cullMode(c));
}

// Bypasses the record: depth_test and capability 6 keep their values, and a repeated call is sent
// again.
void stateSetDepthTestRaw(RenderStateCache& c, u32 on) { send(c, RS_ZENABLE, on); }

// Sets a stage to one of eleven fixed combinations, 0 to 10, and returns -1005 for a bad stage or
// function. Where an operation selects a single argument, the other one is passed back from the
// record to avoid a needless send. On stage 0, TA_CURRENT means the diffuse colour.
s32 stateSetTextureFunction(RenderStateCache& c, u32 stage, u32 function) {
    if (function > 10 || stage >= kStageCount) return -1005;
    const u32 T = TA_TEXTURE, C = TA_CURRENT;
    StageRecord& s = c.stages[stage];
    switch (function) {
    case 0: setStageOps(c, stage, TOP_DISABLE, s.colour_arg[1], s.colour_arg[2], TOP_DISABLE, s.alpha_arg[1], s.alpha_arg[2]); break;
    case 1: setStageOps(c, stage, TOP_SELECTARG2, s.colour_arg[1], C, TOP_SELECTARG2, s.alpha_arg[1], C); break;
    case 2: setStageOps(c, stage, TOP_SELECTARG1, T, s.colour_arg[2], TOP_SELECTARG1, T, s.alpha_arg[2]); break;
    case 3: setStageOps(c, stage, TOP_BLENDTEXTUREALPHA, T, C, TOP_SELECTARG2, s.alpha_arg[1], C); break;
    case 4: setStageOps(c, stage, TOP_MODULATE, T, C, TOP_MODULATE, T, C); break;
    case 5: setStageOps(c, stage, TOP_ADD, T, C, TOP_MODULATE, T, C); break;
    case 6: setStageOps(c, stage, TOP_ADDSMOOTH, T, C, TOP_MODULATE, T, C); break;
    case 7: setStageOps(c, stage, TOP_MODULATE, T, C, TOP_SELECTARG1, T, s.alpha_arg[2]); break;
    // The current colour must be argument 1 here, because this operation multiplies the two
    // colours and then adds the alpha of argument 1. Swapping them would add the texture's alpha
    // instead.
    case 8: setStageOps(c, stage, TOP_MODULATECOLOR_ADDALPHA, C, T, TOP_ADD, T, C); break;
    case 9: setStageOps(c, stage, TOP_MODULATECOLOR_ADDALPHA, C, T, TOP_SELECTARG1, T, s.alpha_arg[2]); break;
    case 10:
        // Multiply-add computes argument 0 + argument 1 * argument 2, here current + texture *
        // texture factor. setStageOps does not touch argument 0, so it is set separately.
        setStageValue(c, stage, s.colour_arg[0], TSS_COLORARG0, C);
        setStageOps(c, stage, TOP_MULTIPLYADD, T, TA_TFACTOR, TOP_SELECTARG2, s.alpha_arg[1], C);
        break;
    }
    return 0;
}

// State 0 is the minification filter together with the mip filter, 1 the magnification filter, 10
// and 11 the u and v addressing, and 2 both addressings at once. An unknown state or stage returns
// -1005, but an unlisted value for a known state is recorded and returns 0.
s32 stateSetTextureStageState(RenderStateCache& c, u32 stage, int state, u32 value) {
    if (stage >= kStageCount) return -1005;
    StageRecord& s = c.stages[stage];
    static const u32 kMin[6] = {TEXF_POINT, TEXF_LINEAR, TEXF_POINT, TEXF_LINEAR, TEXF_POINT, TEXF_LINEAR};
    static const u32 kMip[6] = {TEXF_NONE, TEXF_NONE, TEXF_POINT, TEXF_POINT, TEXF_LINEAR, TEXF_LINEAR};
    static const u32 kAddress[4] = {TADDRESS_WRAP, TADDRESS_CLAMP, TADDRESS_MIRROR, TADDRESS_BORDER};
    auto address = [&](u32& slot, u32 d3d_state) {
        if (slot == value) return;
        slot = value;  // a value outside the list is stored but sends nothing
        if (value < 4) sendStage(c, stage, d3d_state, kAddress[value]);
    };
    switch (state) {
    case 0:
        if (s.min_value == value) return 0;
        s.min_value = value;
        if (value < 6) {
            sendStage(c, stage, TSS_MINFILTER, kMin[value]);
            sendStage(c, stage, TSS_MIPFILTER, kMip[value]);
        }
        return 0;
    case 1:
        if (s.mag_value == value) return 0;
        s.mag_value = value;
        if (value < 2) sendStage(c, stage, TSS_MAGFILTER, value ? TEXF_LINEAR : TEXF_POINT);
        return 0;
    case 2: address(s.address_u, TSS_ADDRESSU); address(s.address_v, TSS_ADDRESSV); return 0;
    case 10: address(s.address_u, TSS_ADDRESSU); return 0;
    case 11: address(s.address_v, TSS_ADDRESSV); return 0;
    default: return -1005;
    }
}

// Reports the engine number from the record, not the device value. State 2 cannot be read, since u
// and v may differ. On an error *value is left untouched.
s32 stateGetTextureStageState(const RenderStateCache& c, u32 stage, int state, u32* value) {
    if (!value || stage >= kStageCount) return -1005;
    const StageRecord& s = c.stages[stage];
    switch (state) {
    case 0: *value = s.min_value; return 0;
    case 1: *value = s.mag_value; return 0;
    case 10: *value = s.address_u; return 0;
    case 11: *value = s.address_v; return 0;
    default: return -1005;
    }
}

// Selects an operation for colour (which 0) or alpha (which 1); another which does nothing. The
// arguments come from stateSetTextureOperand.
void stateSetTextureCombiner(RenderStateCache& c, u32 stage, int which, int combiner) {
    static const u32 kOps[7] = {TOP_DISABLE, TOP_SELECTARG1, TOP_MODULATE, TOP_ADD, TOP_ADDSIGNED,
                                TOP_SUBTRACT, TOP_LERP};
    if (stage >= kStageCount || combiner < 0 || combiner > 6) return;
    StageRecord& s = c.stages[stage];
    if (which == 0) setStageValue(c, stage, s.colour_op, TSS_COLOROP, kOps[combiner]);
    else if (which == 1) setStageValue(c, stage, s.alpha_op, TSS_ALPHAOP, kOps[combiner]);
}

void stateSetTextureOperand(RenderStateCache& c, u32 stage, int which, u32 argument, int source,
                            int modifier) {
    static const u32 kSources[6] = {TA_CURRENT, TA_TEXTURE, TA_DIFFUSE, TA_SPECULAR, TA_TEXTURE, TA_TFACTOR};
    static const u32 kModifiers[4] = {0, TA_COMPLEMENT, TA_ALPHAREPLICATE, TA_COMPLEMENT | TA_ALPHAREPLICATE};
    // The caller's arguments 0, 1 and 2 go to device arguments 1, 2 and 0. The third therefore
    // lands in argument 0, which the lerp operation uses as its blend weight.
    static const u32 kSlot[3] = {1, 2, 0};
    if (stage >= kStageCount || argument > 2 || source < 0 || source > 5 || modifier < 0 || modifier > 3) return;
    StageRecord& s = c.stages[stage];
    const u32 value = kSources[source] | kModifiers[modifier];
    const u32 slot = kSlot[argument];
    static const u32 kColourState[3] = {TSS_COLORARG0, TSS_COLORARG1, TSS_COLORARG2};
    static const u32 kAlphaState[3] = {TSS_ALPHAARG0, TSS_ALPHAARG1, TSS_ALPHAARG2};
    if (which == 0) setStageValue(c, stage, s.colour_arg[slot], kColourState[slot], value);
    else if (which == 1) {
        // The record keeps the replicate flag while the device gets the value without it. The
        // comparison has to use the unstripped value to match what is stored.
        if (s.alpha_arg[slot] == value) return;
        s.alpha_arg[slot] = value;
        sendStage(c, stage, kAlphaState[slot], value & ~TA_ALPHAREPLICATE);
    }
}

// Compared after packing, so changes too small to alter a byte are not sent.
void stateSetTextureFactor(RenderStateCache& c, f32 r, f32 g, f32 b, f32 a) {
    const u32 value = packColour(r, g, b, a);
    if (value == c.texture_factor) return;
    c.texture_factor = value;
    send(c, RS_TEXTUREFACTOR, value);
}

// Both capability values are saved along with the three fields, so stateRestoreCull also brings
// back what stateGetCap reports.
CullState stateSaveCull(const RenderStateCache& c) {
    return {c.front_face, c.cull_face, c.cull_enabled, c.caps[4], c.caps[19]};
}

u32 stateCullMode(const RenderStateCache& c) { return cullMode(c); }

// Fields are restored directly and the derived mode compared before and after, giving at most one
// device call where separate setters could send intermediate modes.
void stateRestoreCull(RenderStateCache& c, const CullState& saved) {
    const u32 before = cullMode(c);
    c.front_face = saved.front_face;
    c.cull_face = saved.cull_face;
    c.cull_enabled = saved.cull_enabled;
    c.caps[4] = saved.cap4;
    c.caps[19] = saved.cap19;
    if (cullMode(c) != before) send(c, RS_CULLMODE, cullMode(c));
}

// Works backwards from a device cull mode to fields that make cullMode return it. A mode other
// than CULL_NONE or CULL_CW is taken as counter-clockwise. Enabling overwrites the front face, so
// a caller that needs the old one should use stateSaveCull first; CULL_NONE keeps both faces.
void stateSetCullMode(RenderStateCache& c, u32 mode) {
    const u32 before = cullMode(c);
    c.cull_enabled = mode == CULL_NONE ? 0 : 1;
    c.caps[4] = c.cull_enabled ? 0 : 1;
    c.caps[19] = c.cull_enabled;
    if (c.cull_enabled) {
        // Front face 1 makes cull face 1 clockwise and cull face 2 counter-clockwise.
        c.front_face = 1;
        c.cull_face = mode == CULL_CW ? 1 : 2;
    }
    if (cullMode(c) != before) send(c, RS_CULLMODE, cullMode(c));
}

// Takes device operations, not engine numbers, and leaves the arguments as they are.
void stateSetStageOperations(RenderStateCache& c, u32 stage, u32 colour_op, u32 alpha_op) {
    if (stage >= kStageCount) return;
    setStageValue(c, stage, c.stages[stage].colour_op, TSS_COLOROP, colour_op);
    setStageValue(c, stage, c.stages[stage].alpha_op, TSS_ALPHAOP, alpha_op);
}
