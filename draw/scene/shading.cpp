/*
 * Holds lights, fog, material and matrix palettes, and turns them into vertex shader constants.
 * Setters store values and raise changed flags; shadingPrepareDraw then sends what is flagged and
 * clears the flags. Light data takes two steps: lightUpdate moves dirty lights into the
 * ShaderConstants copy, and constantBlockUpload sends that copy, so they must run in that order.
 * Because the copies stay here, shadingRestore can fill the device registers again from them.
 * Lights come from a fixed pool with a free list, and up to three are lit at once through the
 * slots.
 */
#include "shading.h"

#include <cmath>
#include <cstring>

#include "d3d_values.h"
#include "motion_data.h"
#include "wq_math.h"

namespace {

void sendConstant(Shading& s, u32 reg, const f32* data, u32 count) {
    // Without a device this does nothing, yet callers still clear their flags; shadingRestore is
    // the way to send everything afterwards.
    if (s.device) s.device->setVertexShaderConstant(reg, data, count);
}

// Rows r of the transpose of m are m's columns.
void sendTransposed(Shading& s, u32 reg, const f32* m, u32 rows) {
    f32 t[16];
    for (u32 r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c) t[4 * r + c] = m[4 * c + r];
    sendConstant(s, reg, t, rows);
}

void recomputeFog(Fog& f) {
    if (f.mode == 3) {
        // Chosen so that depth * constant[0] + constant[1] is 1 at start and 0 at end. Start 10
        // and end 110 give -0.01 and 1.1: depth 10 yields 1, depth 110 yields 0. The two must
        // differ, which fogSetRange ensures for the values it stores.
        f.constant[0] = -1.0f / (f.end - f.start);
        f.constant[1] = f.end / (f.end - f.start);
    } else if (f.mode == 4) {
        f.constant[0] = 0.0f;
        f.constant[1] = 1.0f - f.density;
    } else {
        return;
    }
    f.changed = 1;
}

void setLightColour(ShaderConstants& c, u32 slot, const f32* colour) {
    std::memcpy(c.light_colour[slot], colour, 16);
    c.colours_changed = 1;
}

void setLightDirection(ShaderConstants& c, u32 slot, const f32* d) {
    f32* neg = c.light_direction[slot];
    neg[0] = -d[0]; neg[1] = -d[1]; neg[2] = -d[2];
    // The half vector lies midway between the direction towards the light, -d, and (0, 0, -1). For
    // d = (0, 0, 1) the sum is (0, 0, -2), which normalises to (0, 0, -1).
    Vector3 h{-d[0], -d[1], -d[2] - 1.0f};
    wqNormalizeVector3(&h, &h);
    const f32 half[4] = {h.x, h.y, h.z, 1.0f};
    std::memcpy(c.half_vector[slot], half, 16);
    c.directions_changed = 1;
}

void transformUpload(Shading& s, bool force) {
    MatrixStack& stack = *s.stack;
    View& v = *s.view;
    const bool stack_changed = force || stack.changed;
    const bool view_changed = force || v.view_changed;
    const bool projection_changed = force || v.projection.changed;
    if (stack_changed && stack.top) {
        sendTransposed(s, 0, stack.top->m, 3);
        // The adjugate is the inverse times the determinant, so it carries normals correctly under
        // uneven scaling without a division. Its results are not unit length: a uniform scale of 2
        // gives 4 on the diagonal.
        f32 adj[3][4];
        adjugate3(stack.top->m, adj);
        sendConstant(s, 29, adj[0], 3);
    }
    if (view_changed) sendTransposed(s, 15, v.view, 3);
    // The combined matrix depends on both parts, so a change in either one sends it again.
    if (view_changed || projection_changed) {
        f32 vp[16];
        multiply4(vp, v.view, v.projection.m);
        sendTransposed(s, 4, vp, 4);
    }
    // The flags are shared with the stack and the view, and are cleared once all the uploads that
    // test them are done.
    stack.changed = 0;
    v.view_changed = 0;
    v.projection.changed = 0;
}

void lightUpdate(Shading& s) {
    LightSystem& l = s.lights;
    ShaderConstants& c = s.constants;
    u32 lit = 0, last = 0;
    for (u32 i = 0; i < 3; ++i) {
        Light* light = l.slot[i];
        if (!light) continue;
        ++lit;
        last = i;
        if (light->colour_dirty) {
            setLightColour(c, i, light->colour);
            light->colour_dirty = 0;
        }
        // Stored directions are sent after passing through light_matrix, so a new matrix makes all
        // lit lights stale, not just the dirty ones. An unlit light catches up later, as
        // lightSetSwitch marks it dirty when it goes on.
        if (light->direction_dirty || l.light_matrix_changed) {
            const f32* m = l.light_matrix;
            const f32* d = light->direction;
            Vector3 v{d[0] * m[0] + d[1] * m[4] + d[2] * m[8], d[0] * m[1] + d[1] * m[5] + d[2] * m[9],
                      d[0] * m[2] + d[1] * m[6] + d[2] * m[10]};
            wqNormalizeVector3(&v, &v);
            const f32 dv[3] = {v.x, v.y, v.z};
            setLightDirection(c, i, dv);
            light->direction_dirty = 0;
        }
    }
    // With at most one light lit, single_index names its slot; from two lights up it is -1 and all
    // three slots are used. mode_changed is raised on crossing between these cases. A move from
    // one single slot to another relies on the colour and direction flags raised by the switching.
    // With no light lit, last stays 0.
    if (lit < 2) {
        c.mode_changed = c.single_index == -1 ? 1 : c.mode_changed;
        c.single_index = static_cast<s32>(last);
    } else {
        c.mode_changed = c.single_index != -1 ? 1 : c.mode_changed;
        c.single_index = -1;
    }
    if (l.ambient_changed) {
        sendConstant(s, 14, l.ambient, 1);
        l.ambient_changed = 0;
    }
    // Cleared after the loop, because every lit light has to see it.
    l.light_matrix_changed = 0;
}

void constantBlockUpload(Shading& s) {
    ShaderConstants& c = s.constants;
    const bool three = c.single_index == -1;
    const u32 first = three ? 0 : static_cast<u32>(c.single_index);
    const u32 count = three ? 3 : 1;
    // A mode change forces a resend because the slots land in different registers. With
    // single_index 2, slot 2 goes to registers 11 and 21; in three-light mode those hold slot 0
    // and slot 2 goes to 13 and 23.
    if (c.mode_changed || c.material_changed || c.colours_changed) {
        for (u32 i = 0; i < count; ++i) {
            const f32* col = c.light_colour[first + i];
            // Light colour times material is worked out here, so a change in either needs a new
            // upload. Alpha is taken from the material alone.
            const f32 lm[4] = {col[0] * c.material[0], col[1] * c.material[1], col[2] * c.material[2],
                               c.material[3]};
            sendConstant(s, 11 + i, lm, 1);
            sendConstant(s, 21 + i, col, 1);
        }
        c.colours_changed = c.material_changed = 0;
    }
    if (c.mode_changed || c.directions_changed) {
        for (u32 i = 0; i < count; ++i) {
            sendConstant(s, 8 + i, c.light_direction[first + i], 1);
            sendConstant(s, 18 + i, c.half_vector[first + i], 1);
        }
        c.directions_changed = 0;
    }
    if (c.mode_changed) {
        if (s.states) {
            if (three) s.states->variant |= VARIANT_THREE_LIGHTS;
            else s.states->variant &= ~VARIANT_THREE_LIGHTS;
        }
        // Cleared last, since the colour and direction blocks above both test it.
        c.mode_changed = 0;
    }
    if (c.c3_changed) {
        sendConstant(s, 3, c.c3, 1);
        c.c3_changed = 0;
    }
    const u32 variant = s.states ? s.states->variant : 0;
    // The reflection and texture matrices share registers 26 and 27. Sending one marks the other
    // as changed, so that it is sent again when the variant switches back. Reflection wins if both
    // bits are set.
    if (variant & VARIANT_REFLECTION) {
        if (c.reflection_changed) {
            sendConstant(s, 26, c.reflection_matrix[0], 2);
            c.reflection_changed = 0;
            c.texture_changed = 1;
        }
    } else if ((variant & VARIANT_TEXTURE_MATRIX) && c.texture_changed) {
        sendConstant(s, 26, c.texture_matrix[0], 2);
        c.texture_changed = 0;
        c.reflection_changed = 1;
    }
}

bool paletteUpload(Shading& s, const MatrixPalette& p) {
    // An oversized palette is refused as a whole, before any register is written.
    if (p.count > p.maximum) return false;
    for (u32 i = 0; i < p.count; ++i) sendConstant(s, 32 + 3 * i, p.entry[i], 3);
    return true;
}

}  // namespace

void adjugate3(const f32* m, f32 out[3][4]) {
    auto a = [&](int r, int c) { return m[4 * r + c]; };
    // adj = transpose of the cofactor matrix: adj[i][j] = cofactor(j, i).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the indices cyclically builds the cofactor signs in. For row 0, column 1 it
            // gives a(1,2) * a(2,0) - a(1,0) * a(2,2), already negated.
            const int r0 = (i + 1) % 3, r1 = (i + 2) % 3, c0 = (j + 1) % 3, c1 = (j + 2) % 3;
            out[j][i] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    out[0][3] = out[1][3] = out[2][3] = 0.0f;
}

// Sets up s around borrowed pointers and lights one default white light shining along +z. The free
// list and the light slots point into s itself, so s must stay at its address from here on. No
// constants are sent; shadingRestore does that.
void shadingCreate(Shading& s, RenderDevice* device, RenderStateCache* states, MatrixStack* stack, View* view,
                   u32 max_constant_registers) {
    s = Shading{};
    s.device = device;
    s.states = states;
    s.stack = stack;
    s.view = view;
    // A palette entry takes three registers from 32 up: 96 registers leave room for 64 / 3 = 21
    // entries, and 32 or fewer leave none.
    const u32 maximum = max_constant_registers > 32 ? (max_constant_registers - 32) / 3 : 0;
    s.constants.palette[0].maximum = s.constants.palette[1].maximum = maximum;
    LightSystem& l = s.lights;
    l.free_head = &l.pool[0];
    // The last entry keeps a null link and ends the list. lightCreate below needs the list ready.
    for (u32 i = 0; i + 1 < kLightCount; ++i) l.pool[i].link = &l.pool[i + 1];
    const LightInit init{0, {0, 0, 0}, {0, 0, 1}, {1, 1, 1}};
    l.default_light = lightCreate(l, &init);
    lightSetSwitch(s, l.default_light, 1);
    recomputeFog(s.fog);
}

// Sends the whole state again from the copies kept here, for a device whose registers no longer
// hold it. The fog constant is just flagged and goes out with the next shadingPrepareDraw.
void shadingRestore(Shading& s) {
    ShaderConstants& c = s.constants;
    const f32 ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    sendConstant(s, 24, ones, 2);
    c.material_changed = c.c3_changed = c.colours_changed = c.mode_changed = 1;
    c.texture_changed = c.reflection_changed = 1;
    c.directions_changed = 1;
    s.lights.ambient_changed = 1;
    s.fog.changed = 1;
    fogApplyDevice(s);
    transformUpload(s, true);
    lightUpdate(s);
    constantBlockUpload(s);
    // resident_palette is the palette index plus one, with 0 meaning that none is loaded.
    if (c.resident_palette) paletteUpload(s, c.palette[c.resident_palette - 1]);
}

void shadingPrepareDraw(Shading& s) {
    transformUpload(s, false);
    lightUpdate(s);
    ShaderConstants& c = s.constants;
    // The material is copied before constantBlockUpload runs, so that its new colour and shininess
    // go out with this draw.
    if (s.material.colour_changed) {
        std::memcpy(c.material, s.material.rgba, 16);
        c.material_changed = 1;
        s.material.colour_changed = 0;
    }
    if (s.material.shininess_changed) {
        c.c3[1] = s.material.shininess;
        c.c3_changed = 1;
        s.material.shininess_changed = 0;
    }
    if (s.fog.changed) {
        sendConstant(s, 28, s.fog.constant, 1);
        s.fog.changed = 0;
    }
    constantBlockUpload(s);
    // The library's own drawing uses palette 2; it is sent when it is not the resident one.
    if (c.palette[1].count && c.resident_palette != 2)
        c.resident_palette = paletteUpload(s, c.palette[1]) ? 2 : 0;
}

bool lightIsLive(const LightSystem& l, const Light* light) {
    // The range is tested before light is read, so a foreign pointer is rejected without being
    // followed.
    if (!light || light < l.pool || light >= l.pool + kLightCount) return false;
    const auto offset = reinterpret_cast<const char*>(light) - reinterpret_cast<const char*>(l.pool);
    if (offset % sizeof(Light) != 0) return false;
    if (light->link) return false;
    // A non-null link already marks a free entry, but the tail of the free list has a null link
    // just like a live light. The walk tells the two apart.
    for (const Light* f = l.free_head; f; f = f->link)
        if (f == light) return false;
    return true;
}

Light* lightCreate(LightSystem& l, const LightInit* init) {
    if (!l.free_head || !init) return nullptr;
    Light* light = l.free_head;
    // The list head must move on before the entry is reset, because the reset wipes the link. The
    // new light is in no slot until lightSetSwitch puts it there.
    l.free_head = light->link;
    *light = Light{};
    light->type = init->type;
    const f32 pos[4] = {init->position[0], init->position[1], init->position[2], 1.0f};
    const f32 dir[4] = {init->direction[0], init->direction[1], init->direction[2], 0.0f};
    const f32 col[4] = {init->colour[0], init->colour[1], init->colour[2], 1.0f};
    std::memcpy(light->position, pos, 16);
    std::memcpy(light->direction, dir, 16);
    std::memcpy(light->colour, col, 16);
    light->colour_dirty = light->direction_dirty = 1;
    ++l.count;
    return light;
}

// Puts a light into the first empty slot or takes it out. Asking for the state it already has
// succeeds without change; a fourth light gets -1031, as does a value of on above 1.
s32 lightSetSwitch(Shading& s, Light* light, u32 on) {
    if (!lightIsLive(s.lights, light)) return -1005;
    if (on > 1) return -1031;
    LightSystem& l = s.lights;
    if (on == 1) {
        if (light->on) return 0;
        for (auto& slot : l.slot) {
            if (slot) continue;
            slot = light;
            light->on = 1;
            light->colour_dirty = light->direction_dirty = 1;
            return 0;
        }
        return -1031;
    }
    if (!light->on) return 0;
    for (u32 i = 0; i < 3; ++i) {
        if (l.slot[i] != light) continue;
        l.slot[i] = nullptr;
        light->on = 0;
        const f32 zero[4] = {};
        // The slot's stored colour goes to black because three-light mode still sends empty slots,
        // and the old light would go on shining.
        setLightColour(s.constants, i, zero);
        return 0;
    }
    return -1031;
}

s32 lightRelease(Shading& s, Light* light) {
    if (!light) return 0;
    if (!lightIsLive(s.lights, light)) return -1005;
    // A lit light would leave a dangling slot behind; it goes dark first.
    if (light->on) lightSetSwitch(s, light, 0);
    if (s.lights.default_light == light) s.lights.default_light = nullptr;
    light->type = 0;
    light->link = s.lights.free_head;
    s.lights.free_head = light;
    --s.lights.count;
    return 0;
}

void lightSetMotion(Light& light, const ChannelSet* channels, f32 time) {
    f32 v[3];
    // A directional light keeps its position; channelFor still counts that channel for the rest.
    const ChannelDescriptor* d = channelFor(channels, LIGHT_CHANNEL_POSITION);
    // When a track has no keys, trackVector returns false and the light keeps its old value and
    // flags. With mask 5, position is descriptor 0 and colour is descriptor 1, since the direction
    // bit is clear.
    if (d && light.type != 0 && trackVector(*d, time, v)) {
        const f32 position[4] = {v[0], v[1], v[2], 1.0f};
        std::memcpy(light.position, position, sizeof position);
    }
    d = channelFor(channels, LIGHT_CHANNEL_DIRECTION);
    if (d && trackVector(*d, time, v)) {
        const f32 direction[4] = {v[0], v[1], v[2], 0.0f};
        std::memcpy(light.direction, direction, sizeof direction);
        light.direction_dirty = 1;
    }
    d = channelFor(channels, LIGHT_CHANNEL_COLOUR);
    if (d && trackVector(*d, time, v)) {
        const f32 colour[4] = {v[0], v[1], v[2], 1.0f};
        std::memcpy(light.colour, colour, sizeof colour);
        light.colour_dirty = 1;
    }
}

// Lists live lights, lit or not, in pool order. The result is the number written, so it stops at
// max even if more are live.
u32 lightAll(const LightSystem& l, Light** out, u32 max) {
    if (!out || max == 0) return 0;
    u32 n = 0;
    for (u32 i = 0; i < kLightCount && n < max; ++i)
        if (lightIsLive(l, &l.pool[i])) out[n++] = const_cast<Light*>(&l.pool[i]);
    return n;
}

void fogSetMode(Fog& f, u32 mode) {
    f.mode = mode;
    recomputeFog(f);
}

// Equal or reversed limits are refused, which keeps the divisor in recomputeFog above zero. In
// other modes the range is just stored, and fogSetMode applies it on a switch to mode 3.
s32 fogSetRange(Fog& f, f32 start, f32 end) {
    if (start >= end) return -1005;
    if (start == f.start && end == f.end) return 0;
    f.start = start;
    f.end = end;
    if (f.mode == 3) recomputeFog(f);
    return 0;
}

void fogSetDensity(Fog& f, f32 density) {
    if (density == f.density) return;
    f.density = density;
    if (f.mode == 4) recomputeFog(f);
}

s32 fogSetColour(Shading& s, f32 r, f32 g, f32 b, f32 a) {
    // Comparing packed values skips the device call when two float colours pack to the same
    // number. Without a device the colour is kept for fogApplyDevice.
    const u32 colour = packColour(r, g, b, a);
    if (colour == s.fog.colour) return 0;
    s.fog.colour = colour;
    if (s.device && !s.device->setFogColour(colour)) return -1003;
    return 0;
}

void fogApplyDevice(Shading& s) {
    if (!s.device) return;
    s.device->setRenderState(d3d::RS_FOGENABLE, s.states ? s.states->caps[0] : 0);
    // With vertex and table fog both set to 0, none, Direct3D takes the fog amount from the vertex
    // shader.
    s.device->setRenderState(d3d::RS_FOGVERTEXMODE, 0);
    s.device->setRenderState(d3d::RS_FOGTABLEMODE, 0);
    s.device->setFogColour(s.fog.colour);
}

void materialSet(Material& m, u32 argb) {
    // After materialSetRgba, colour still holds the earlier packed value while rgba does not match
    // it. The from_floats test makes setting that same packed value take effect.
    if (argb == m.colour && !m.from_floats) return;
    m.from_floats = 0;
    m.colour = argb;
    // Bytes map to 0 through 1, with alpha in the top byte: 0x80FF0000 becomes red 1, green 0,
    // blue 0, alpha 0.502.
    m.rgba[0] = ((argb >> 16) & 0xFF) / 255.0f;
    m.rgba[1] = ((argb >> 8) & 0xFF) / 255.0f;
    m.rgba[2] = (argb & 0xFF) / 255.0f;
    m.rgba[3] = (argb >> 24) / 255.0f;
    m.colour_changed = 1;
}

void materialSetRgba(Material& m, const f32 rgba[4]) {
    std::memcpy(m.rgba, rgba, sizeof m.rgba);
    m.from_floats = 1;
    m.colour_changed = 1;
}

bool shadingUploadPalette(Shading& s, u32 which) {
    ShaderConstants& c = s.constants;
    if (which > 1) return false;
    const bool sent = paletteUpload(s, c.palette[which]);
    // A refused upload records that no palette is resident. After palette 0 is sent,
    // shadingPrepareDraw replaces it if palette 1 has entries.
    c.resident_palette = sent ? which + 1 : 0;
    return sent;
}

void materialSetShininess(Material& m, f32 shininess) {
    if (shininess == m.shininess) return;
    m.shininess = shininess;
    m.shininess_changed = 1;
}

s32 paletteSet(ShaderConstants& c, u32 index, const f32* m) {
    if (index >= kPaletteEntries || !m) return -1005;
    MatrixPalette& p = c.palette[1];
    // Stores the first three columns of m as rows of four, the layout paletteUpload sends
    // directly.
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 4; ++r) p.entry[index][4 * col + r] = m[4 * r + col];
    // The count covers the highest index set and does not shrink here. Setting index 5 first makes
    // it 6, so entries 0 to 4 are sent as they stand.
    if (index + 1 > p.count) p.count = index + 1;
    if (c.resident_palette == 2) c.resident_palette = 0;  // changed: send again before the next draw
    return 0;
}

void constantsSetTextureMatrix(ShaderConstants& c, const f32* m) {
    if (!m) return;
    // Two columns are enough for two output coordinates; each row is one column of m, ready for a
    // dot product with a row vector.
    const f32 rows[2][4] = {{m[0], m[4], m[8], m[12]}, {m[1], m[5], m[9], m[13]}};
    std::memcpy(c.texture_matrix, rows, sizeof rows);
    c.texture_changed = 1;
}

void constantsSetReflectionMatrix(ShaderConstants& c, const f32* m) {
    if (!m) return;
    const f32 rows[2][4] = {{m[0], m[4], m[8], m[12]}, {m[1], m[5], m[9], m[13]}};
    std::memcpy(c.reflection_matrix, rows, sizeof rows);
    // Raises its own flag, so the upload waits until the reflection variant is in use.
    c.reflection_changed = 1;
}
