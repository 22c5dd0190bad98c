/*
 * Builds, fills, draws and releases the parts of mesh renderers. meshBuildPart sets up a part's
 * material and vertex storage; a draw then prepares the skinning palette if the renderer has one,
 * and sets a part's material in the shared draw core before handing its vertices to the device. A
 * blended draw first restores the base vertices and then adds the weighted shapes, because shapes
 * add to whatever the storage holds. An instance renderer passes draws, release and the texture
 * and translucency queries on to its copy, but reports no bones.
 */
#include "meshes.h"

#include <cstring>

#include "d3d_values.h"
#include "data_format.h"
#include "draw_codes.h"
#include "draw_context.h"
#include "model_draw_state.h"
#include "skinning.h"
#include "texture_lists.h"
#include "wq_draw.h"

namespace {

// createStorage takes a 32-bit byte count, so a larger size has to be refused before the cast
// would cut it short.
constexpr u64 kStorageLimit = 0xFFFFFFFFu;

// A bone-matrix buffer entry in the palette's layout: the first three columns, each as one
// register (m0, m4, m8, m12), (m1, m5, m9, m13), (m2, m6, m10, m14).
void paletteLayout(const f32* m, f32 out[12]) {
    // The fourth column is dropped, and the translation in m12, m13 and m14 ends up as the last
    // component of the three registers: m[12] goes to out[3], m[13] to out[7].
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 4; ++r) out[4 * col + r] = m[4 * r + col];
}

const f32 kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// An id past the buffer, or a state without a buffer, gives the identity, so a palette entry is
// filled in any case.
const f32* boneMatrix(const ModelState& state, u32 id) {
    return state.bones && id < kBoneMatrixCapacity ? state.bones[id].m : kIdentity;
}

// Null data clears the storage instead, which gives a two-stream part without second data zero
// texture coordinates. False means that the lock failed and nothing was written.
bool fill(MeshDevice& device, VertexStorage* storage, const u8* data, u64 bytes) {
    u8* out = device.lock(storage);
    if (!out) return false;
    if (data) std::memcpy(out, data, size_t(bytes));
    else std::memset(out, 0, size_t(bytes));
    device.unlock(storage);
    return true;
}

s32 drawPart(ModelState& state, const MeshPart& part) {
    // A part without vertices counts as drawn, not as an error, so it does not spoil the result of
    // the whole mesh.
    if (!part.main || part.count == 0 || !state.device) return 0;
    return state.device->draw({part.primitive, part.kind, part.stride, part.main, part.second, part.start, part.count});
}

// The target list of shape s for part k: shape 0 is the base and adds nothing.
const DeltaList* shapeList(const ShapeSequence* seq, u32 s, u32 k) {
    if (!seq || s == 0 || s - 1 >= seq->target_count || !seq->targets) return nullptr;
    // Targets are stored without the base, so shape 3 is targets[2].
    const ShapeTarget& t = seq->targets[s - 1];
    return k < t.part_count && t.parts ? &t.parts[k] : nullptr;
}

void addDeltas(u8* vertices, u32 count, u32 stride, const DeltaList* list, f32 weight) {
    if (!list || !list->deltas || weight == 0.0f) return;
    // Deltas are fixed-point numbers with exponent fraction bits: with exponent 8 and weight 0.5,
    // a stored 256 moves the coordinate by 0.5.
    const f32 factor = weight / f32(1u << list->exponent);
    for (u32 i = 0; i < list->count; ++i) {
        const u8* d = list->deltas + u64(i) * sizeof(dataformat::DeltaRecord);
        u16 vertex;
        s16 delta[3];
        // The record starts with a 16-bit vertex index followed by three signed 16-bit deltas;
        // memcpy reads them without asking for any alignment of the list.
        std::memcpy(&vertex, d, 2);
        std::memcpy(delta, d + 2, 6);
        if (vertex >= count) continue;
        f32 position[3];
        u8* at = vertices + u64(vertex) * stride;
        std::memcpy(position, at, sizeof position);
        // The position is read back from the storage and added to, so several deltas for one
        // vertex, or from two lists, sum up.
        for (int c = 0; c < 3; ++c) position[c] += f32(delta[c]) * factor;
        std::memcpy(at, position, sizeof position);
    }
}

// Prepares palette 1 for a skinned renderer and sends it: false when it cannot be sent, in which
// case the draw is refused rather than made with whatever the registers held before.
bool preparePalette(ModelState& state, const MeshRenderer* mesh, bool& used) {
    ShaderConstants& c = drawCore().shading.constants;
    used = meshFillPalette(state, mesh, c.palette[0]) != 0;
    // A renderer without a palette has nothing to upload, and used tells the caller whether there
    // is a count to clear after the draw.
    if (!used) return true;
    if (shadingUploadPalette(drawCore().shading, 0)) return true;
    c.palette[0].count = 0;
    return false;
}

// The third stage of a two-texture part has no texture of its own: it applies the part's
// single-texture function to the two textures' result as the first stage of a one-texture part
// applies it to its texture, so where that function reads the texture it reads the stages'
// result (current) and where it reads the result so far it reads the vertex colour.
void combineOperands(RenderStateCache& c) {
    const auto source = [](u32 d3d) {  // the engine operand source standing in for a value
        // The mask keeps the argument's source and drops the Direct3D modifier bits for complement
        // and alpha replication.
        switch (d3d & 0xF) {
        case d3d::TA_TEXTURE: return 0;   // current
        case d3d::TA_CURRENT: return 2;   // diffuse
        case d3d::TA_DIFFUSE: return 2;
        case d3d::TA_SPECULAR: return 3;
        case d3d::TA_TFACTOR: return 5;
        default: return 0;
        }
    };
    // A copy, so that both operands are derived from the arguments stage 2 held on entry, whatever
    // the operand calls write to the cache.
    const StageRecord stage = c.stages[2];
    for (u32 a = 0; a < 2; ++a) {  // operands 0 and 1: the stage's arguments 1 and 2
        stateSetTextureOperand(c, 2, 0, a, source(stage.colour_arg[a + 1]), 0);
        stateSetTextureOperand(c, 2, 1, a, source(stage.alpha_arg[a + 1]), 0);
    }
}

}  // namespace

// The part is overwritten without releasing what it held, so one that still has storage must go
// through meshReleasePart first. The texture pairs must outlive the part, which keeps a pointer to
// them.
void meshBuildPart(MeshDevice* device, MeshPart& part, const PartData& data) {
    part = MeshPart{};
    part.colour = data.colour;
    part.shininess = data.shininess;
    part.material_flags = data.material_flags;
    part.texture_count = data.texture_count;
    part.textures = data.texture_count ? data.textures : nullptr;
    part.single_function = singleTextureFunction(part.texture_count, part.textures);
    part.primitive = data.primitive;
    part.state_bits = ((data.flags & dataformat::kPartStateBit) ? 1u : 0u) | (data.texture_count == 0 ? 2u : 0u);
    part.kind = data.kind;
    part.stride = kindMainStride(data.kind);
    part.device_buffers = data.flags & dataformat::kPartDeviceBuffers;
    // Leaving here keeps count at 0 and main null, which drawPart takes as nothing to draw; the
    // material is already complete.
    if (!device || part.stride == 0 || data.count == 0 || !data.main) return;
    // Computed in 64 bits: 0x08000000 vertices of 32 bytes would wrap to 0 in 32 bits and pass the
    // limit.
    const u64 bytes = u64(data.count) * part.stride;
    const bool two = isTwoStreamKind(data.kind);
    if (bytes > kStorageLimit) return;
    part.main = device->createStorage(u32(bytes), part.device_buffers);
    // The second stream holds 8 bytes per vertex, the second texture-coordinate set.
    if (part.main && two) part.second = device->createStorage(data.count * 8, part.device_buffers);
    const bool filled = part.main && (!two || part.second) && fill(*device, part.main, data.main, bytes) &&
                        (!two || fill(*device, part.second, data.second, u64(data.count) * 8));
    if (!filled) {  // no storage: the part is left without vertices and draws nothing
        meshReleasePart(*device, part);
        return;
    }
    // Set last, so a part just built has a count above 0 only once its storage is filled.
    part.count = data.count;
}

void meshRebuildPart(MeshDevice& device, MeshPart& part, const PartData& data) {
    // The storage was sized for the kind and count at build time, so data of another size must not
    // be copied into it.
    if (!part.main || data.kind != part.kind || data.count != part.count || !data.main) return;
    fill(device, part.main, data.main, u64(part.count) * part.stride);
    if (part.second) fill(device, part.second, data.second, u64(part.count) * 8);
}

// Adds to the current vertices, so calling it twice moves them twice; meshRebuildPart restores the
// base first. One lock serves both lists.
void meshApplyShapes(MeshDevice& device, MeshPart& part, const DeltaList* a, f32 weight_a, const DeltaList* b,
                     f32 weight_b) {
    // Only the 32-byte kinds with the position first take shapes.
    if (!part.main || (part.kind != 1 && part.kind != 2)) return;
    u8* vertices = device.lock(part.main);
    if (!vertices) return;
    addDeltas(vertices, part.count, part.stride, a, weight_a);
    addDeltas(vertices, part.count, part.stride, b, weight_b);
    device.unlock(part.main);
}

// Can be called again on the same part, since the pointers are cleared. Material and kind stay, so
// the part can still be asked for its textures.
void meshReleasePart(MeshDevice& device, MeshPart& part) {
    if (part.main) device.releaseStorage(part.main);
    if (part.second) device.releaseStorage(part.second);
    part.main = part.second = nullptr;
    part.count = 0;
}

u32 meshFillPalette(const ModelState& state, const MeshRenderer* mesh, MatrixPalette& palette) {
    if (!mesh || (mesh->type != MeshType::skinned && mesh->type != MeshType::bone_palette)) return 0;
    // Goes from an index in the renderer's bone list to an object id and from there to its matrix;
    // an index outside the list gives the identity.
    const auto bone = [&](s32 list_index) {
        return list_index >= 0 && u32(list_index) < mesh->bone_count ? boneMatrix(state, mesh->bone_ids[list_index]) : kIdentity;
    };
    if (mesh->type == MeshType::bone_palette) {
        const u32 n = mesh->bone_count < kPaletteEntries ? mesh->bone_count : kPaletteEntries;
        for (u32 k = 0; k < n; ++k) paletteLayout(bone(s32(k)), palette.entry[k]);
        palette.count = n;
        return 1;
    }
    // Envelope type 1: one entry per weight record, the weighted sum of up to four bones. The
    // palette holds 128 entries whatever the count of records.
    const u32 n = mesh->weight_count < kPaletteEntries ? mesh->weight_count : kPaletteEntries;
    for (u32 k = 0; k < n; ++k) {
        const WeightEntry& w = mesh->weights[k];
        f32 sum[12];
        // The first index is used even when negative, and then stands for the identity.
        paletteLayout(bone(w.index[0]), sum);
        for (f32& v : sum) v *= w.weight[0];
        // Indices {4, 7, -1, 2} with weights {0.6, 0.4, 0, 0} give 0.6 x bone 4 + 0.4 x bone 7;
        // the 2 is not reached. The weights are used as stored, without being normalised.
        for (int j = 1; j < 4 && w.index[j] >= 0; ++j) {
            f32 p[12];
            paletteLayout(bone(w.index[j]), p);
            for (int e = 0; e < 12; ++e) sum[e] += w.weight[j] * p[e];
        }
        std::memcpy(palette.entry[k], sum, sizeof sum);
    }
    palette.count = n;
    return 1;
}

void meshApplyMaterial(const MeshPart& part) {
    DrawCore& core = drawCore();
    RenderStateCache& states = core.states;
    const AppearanceModifier& modifier = core.appearance;
    u32 flags = part.material_flags;
    if (modifier.enabled) {
        // The mask chooses which of the part's bits survive and the word adds its own. This
        // changes a local copy, so the part keeps its flags for the next draw.
        flags = (flags & modifier.mask) | modifier.word;
        const u32 c = part.colour;
        // The file colour is A8R8G8B8, while the modifier and the material take red, green, blue,
        // alpha.
        f32 rgba[4] = {f32((c >> 16) & 0xFF) / 255.0f, f32((c >> 8) & 0xFF) / 255.0f, f32(c & 0xFF) / 255.0f,
                       f32(c >> 24) / 255.0f};
        for (int i = 0; i < 4; ++i) {
            switch (modifier.mode) {
            case 0: rgba[i] *= modifier.colour[i]; break;
            case 1: rgba[i] += modifier.colour[i]; break;
            case 2: rgba[i] = modifier.colour[i]; break;
            default: break;
            }
            // Only the lower end is clamped; the adding mode can leave a component above 1.
            if (rgba[i] < 0.0f) rgba[i] = 0.0f;
        }
        materialSetRgba(core.shading.material, rgba);
    } else {
        materialSet(core.shading.material, part.colour);
    }
    const u32 textures = part.texture_count;
    // Picks the stage setup below: 0, 1 and 2 follow the number of textures, while 5 and 6 stand
    // for flag 0x10 with no texture and with one.
    const u32 blend = textures == 0 ? ((flags & 0x10) ? 5u : 0u) : textures == 1 ? ((flags & 0x10) ? 6u : 1u) : 2u;
    materialSetShininess(core.shading.material, part.shininess);
    stateSetBlendMode(states, flags);
    // Caps 19 and 6 are turned off by their flag, caps 3 and 8 are turned on by theirs.
    stateSetCap(states, 19, (flags & 0x1) ? 0 : 1);
    stateSetCap(states, 3, (flags & 0x20) ? 1 : 0);
    stateSetCap(states, 8, (flags & 0x10) ? 1 : 0);
    stateSetCap(states, 6, (flags & 0x1000) ? 0 : 1);
    // Flags 0x400 and 0x100 together give 4, 0x400 alone 5, 0x100 alone 0 and neither 1; 0x800 and
    // 0x200 do the same for state 11.
    const auto address = [](bool outer, bool inner) -> u32 { return outer && inner ? 4 : outer ? 5 : inner ? 0 : 1; };
    stateSetTextureStageState(states, 0, 10, address(flags & 0x400, flags & 0x100));
    stateSetTextureStageState(states, 0, 11, address(flags & 0x800, flags & 0x200));
    if (textures == 0) {
        // Clears the stage so that the texture of an earlier part is not left bound.
        wqAssignSurfaceToTextureStage(0, nullptr);
    } else if (flags & 0x10) {
        textureListBindCurrent(part.textures[0].id, 0);
    } else {
        for (u32 i = 0; i < textures && i < kStageCount; ++i) textureListBindCurrent(part.textures[i].id, i);
    }
    // Each case also gives function 0 to the stage after the last one it uses, so a part drawn
    // earlier with more stages leaves nothing active there.
    switch (blend) {
    case 0: stateSetTextureFunction(states, 0, 0); break;
    case 1:
        stateSetTextureFunction(states, 0, part.single_function);
        stateSetTextureFunction(states, 1, 0);
        break;
    case 2:
        stateSetTextureFunction(states, 0, 2);
        stateSetTextureFunction(states, 1, 3);
        stateSetTextureFunction(states, 2, part.single_function);
        // Reads stage 2's arguments back from the cache, so it has to follow the call that sets
        // that stage's function.
        combineOperands(states);
        stateSetTextureFunction(states, 3, 0);
        break;
    case 5:
    case 6:
        stateSetTextureFunction(states, 0, blend == 5 ? 1 : part.single_function);
        stateSetTextureFunction(states, 1, 10);
        stateSetTextureFunction(states, 2, 0);
        reflectionApply(core);
        break;
    }
}

// A part that fails does not stop the others; the result is the last error met, or 0.
s32 meshDraw(ModelState& state, MeshRenderer* mesh) {
    if (!mesh) return 0;
    if (mesh->type == MeshType::instance) return meshDraw(state, mesh->copy);
    bool palette = false;
    if (!preparePalette(state, mesh, palette)) return DRAW_ERR_CANNOT_RUN;
    s32 result = 0;
    for (u32 i = 0; i < mesh->part_count; ++i) {
        meshApplyMaterial(mesh->parts[i]);
        if (const s32 r = drawPart(state, mesh->parts[i])) result = r;
    }
    // The palette lives in the shared constants, so its count is cleared before another renderer
    // draws.
    if (palette) drawCore().shading.constants.palette[0].count = 0;
    return result;
}

s32 meshDrawBlended(ModelState& state, MeshRenderer* mesh, const ShapeSequence* seq, u32 i0, u32 i1, f32 w) {
    if (!mesh) return 0;
    if (mesh->type == MeshType::instance || !seq || !seq->base || !state.device) return meshDraw(state, mesh);
    bool palette = false;
    if (!preparePalette(state, mesh, palette)) return DRAW_ERR_CANNOT_RUN;
    s32 result = 0;
    for (u32 k = 0; k < mesh->part_count; ++k) {
        MeshPart& part = mesh->parts[k];
        // Parts beyond the base's count are drawn with the vertices they already have.
        if (k < seq->base->part_count) {
            meshRebuildPart(*state.device, part, seq->base->parts[k]);
            // With i0 = 0, i1 = 2 and w = 0.25 the part becomes the base plus 0.25 x targets[1],
            // as shape 0 adds nothing.
            meshApplyShapes(*state.device, part, shapeList(seq, i0, k), 1.0f - w, shapeList(seq, i1, k), w);
        }
        meshApplyMaterial(part);
        if (const s32 r = drawPart(state, part)) result = r;
    }
    if (palette) drawCore().shading.constants.palette[0].count = 0;
    return result;
}

// Gives back vertex storage only; the renderer and its part array are not freed here.
void meshRelease(MeshDevice& device, MeshRenderer* mesh) {
    if (!mesh) return;
    if (mesh->type == MeshType::instance) {
        meshRelease(device, mesh->copy);
        return;
    }
    for (u32 i = 0; i < mesh->part_count; ++i) meshReleasePart(device, mesh->parts[i]);
}

u32 meshBoneCount(const MeshRenderer* mesh) {
    if (!mesh || (mesh->type != MeshType::skinned && mesh->type != MeshType::bone_palette)) return 0;
    return mesh->bone_count;
}

// Returns the number of ids written, which max may cut; meshBoneCount gives the full number.
u32 meshBoneIds(const MeshRenderer* mesh, u32* out, u32 max) {
    const u32 count = meshBoneCount(mesh);
    if (!out || count == 0) return 0;
    const u32 n = count < max ? count : max;
    std::memcpy(out, mesh->bone_ids, n * sizeof(u32));
    return n;
}

// Ids come out once, in the order first met: parts using 5, 7 and then 7, 9 give 5, 7, 9.
u32 meshTextureIds(const MeshRenderer* mesh, u32* out, u32 max) {
    if (!mesh || !out || max == 0) return 0;
    if (mesh->type == MeshType::instance) return meshTextureIds(mesh->copy, out, max);
    u32 n = 0;
    for (u32 i = 0; i < mesh->part_count; ++i) {
        const MeshPart& p = mesh->parts[i];
        for (u32 t = 0; t < p.texture_count && n < max; ++t) {
            bool seen = false;
            for (u32 k = 0; k < n && !seen; ++k) seen = out[k] == p.textures[t].id;
            if (!seen) out[n++] = p.textures[t].id;
        }
    }
    return n;
}

bool meshIsTranslucent(const MeshRenderer* mesh) {
    if (!mesh) return false;
    if (mesh->type == MeshType::instance) return meshIsTranslucent(mesh->copy);
    for (u32 i = 0; i < mesh->part_count; ++i) {
        const u32 f = mesh->parts[i].material_flags;
        // Bits 20 to 27 hold the blend class, where 1 is opaque: 0x00100000 is opaque, 0x80100000
        // is translucent through its top bit, and flag 0x2 exempts a part from the test.
        if (!(f & 0x2) && ((f & 0x80000000u) || ((f >> 20) & 0xFF) != 1)) return true;
    }
    return false;
}
