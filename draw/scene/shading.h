// Lights, fog, material and the vertex-shader constant block that carries them, with the
// transforms, to the shaders. Each group has its own changed flag and is sent once, just
// before the next draw.
#pragma once

#include "render_device.h"
#include "state_cache.h"
#include "view.h"
#include "wq_types.h"

struct ChannelSet;

struct Light {
    u32 type;
    f32 direction[4];
    f32 colour[4];
    f32 position[4];
    u32 on;
    u32 colour_dirty, direction_dirty;
    Light* link;  // next free record while free
};

struct LightInit {
    u32 type;
    f32 position[3], direction[3], colour[3];
};
static_assert(sizeof(LightInit) == 40);

inline constexpr u32 kLightCount = 8;
inline constexpr u32 kPaletteEntries = 128;

struct MatrixPalette {
    f32 entry[kPaletteEntries][12];
    u32 count;
    u32 maximum;
};

struct ShaderConstants {
    u32 material_changed = 1;
    f32 material[4] = {1, 1, 1, 1};
    u32 c3_changed = 1;
    f32 light_colour[3][4] = {};
    f32 light_direction[3][4] = {};  // negated
    f32 half_vector[3][4] = {};
    f32 c3[4] = {0, 64.0f, 765.01f, 1.0f};
    u32 colours_changed = 1, directions_changed = 1, mode_changed = 1;
    s32 single_index = 0;
    MatrixPalette palette[2] = {};
    u32 resident_palette = 0;
    f32 texture_matrix[2][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
    u32 texture_changed = 1;
    f32 reflection_matrix[2][4] = {{0.5f, 0, 0, 0.5f}, {0, -0.5f, 0, 0.5f}};
    u32 reflection_changed = 1;
};

struct LightSystem {
    Light pool[kLightCount] = {};
    Light* free_head = nullptr;
    u32 count = 0;
    Light* slot[3] = {};
    Light* default_light = nullptr;
    f32 light_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    u32 light_matrix_changed = 1;
    f32 ambient[4] = {};
    u32 ambient_changed = 1;
};

struct Fog {
    f32 constant[4] = {};
    u32 changed = 1;
    u32 mode = 3;
    f32 start = 0.0f, end = 10000.0f, density = 1.0f;
    u32 colour = 0;
};

struct Material {
    u32 colour = 0xFFFFFFFF;
    f32 rgba[4] = {1, 1, 1, 1};
    u32 colour_changed = 1;
    u32 from_floats = 0;  // rgba was set directly: colour no longer describes it
    f32 shininess = 16.0f;
    u32 shininess_changed = 1;
};

// Everything the pre-draw update reads and writes.
struct Shading {
    RenderDevice* device = nullptr;
    RenderStateCache* states = nullptr;
    MatrixStack* stack = nullptr;
    View* view = nullptr;
    ShaderConstants constants;
    LightSystem lights;
    Fog fog;
    Material material;
};

void shadingCreate(Shading& s, RenderDevice* device, RenderStateCache* states, MatrixStack* stack, View* view,
                   u32 max_constant_registers);
void shadingRestore(Shading& s);     // after a device creation or reset: everything is sent again
void shadingPrepareDraw(Shading& s); // the pre-draw update

Light* lightCreate(LightSystem& l, const LightInit* init);  // null when all 8 exist
s32 lightRelease(Shading& s, Light* light);                  // switches a lit light off first
s32 lightSetSwitch(Shading& s, Light* light, u32 on);
bool lightIsLive(const LightSystem& l, const Light* light);  // a record of the pool in use
u32 lightAll(const LightSystem& l, Light** out, u32 max);
// Position (only for a light of type other than 0), direction and colour from a motion's
// tracks at time; a null channel set animates nothing.
void lightSetMotion(Light& light, const ChannelSet* channels, f32 time);

void fogSetMode(Fog& f, u32 mode);
s32 fogSetRange(Fog& f, f32 start, f32 end);
void fogSetDensity(Fog& f, f32 density);
s32 fogSetColour(Shading& s, f32 r, f32 g, f32 b, f32 a);
void fogApplyDevice(Shading& s);  // render states of fog, at creation and after a reset

void materialSet(Material& m, u32 argb);
// A colour that is not a packed ARGB value (the mesh renderer's appearance modifier can give
// channels above 1): stored as it is and marked changed.
void materialSetRgba(Material& m, const f32 rgba[4]);
void materialSetShininess(Material& m, f32 shininess);

s32 paletteSet(ShaderConstants& c, u32 index, const f32* m);  // palette 2; -1005 when index >= 128
// Sends palette `which` (0 the first, 1 the second) to c32 onward and makes it the resident one:
// true; false, with nothing sent and no palette resident, when its count exceeds what the
// device holds.
bool shadingUploadPalette(Shading& s, u32 which);
void constantsSetTextureMatrix(ShaderConstants& c, const f32* m);
void constantsSetReflectionMatrix(ShaderConstants& c, const f32* m);
void adjugate3(const f32* m, f32 out[3][4]);  // rows of the adjugate of m's upper-left 3x3
