// WQL-Draw-2.2: drawing on Direct3D 8 in the kernel's main window.
//
// Results: 0 or a positive value on success, a negative code on failure (below). Before the
// first initialise only the configuration, version and initialise exports do anything; the
// others find no device and fail or do nothing as their lines say. Matrices are 16 f32 in
// rows, points are row vectors (p x M), row 3 holds the translation; angles are radians.
#pragma once

#include "wq_types.h"

enum : s32 {
    WQ_DRAW_CANNOT_RUN = -1001,      // lost device, no main window, no capture source, bad data
    WQ_DRAW_TARGET_REFUSED = -1003,  // the device refused a target or a state
    WQ_DRAW_BAD_ARGUMENT = -1005,    // null pointer, size, index or kind out of range
    WQ_DRAW_NO_MEMORY = -1007,
    WQ_DRAW_NO_PRESENTATION = -1010, // no mode fits; device creation or reset failed
    WQ_DRAW_NO_DIRECT3D = -1013,     // Direct3D 8 could not be created
    WQ_DRAW_BEGIN_SCENE = -1014,
    WQ_DRAW_END_SCENE = -1015,
    WQ_DRAW_CAPTURE = -1022,
    WQ_DRAW_LIGHT = -1031,           // no free light slot or a bad switch value
    WQ_DRAW_NOT_SUPPORTED = -1032,   // also: a pixel format the operation cannot convert
    WQ_DRAW_BAD_SURFACE = -1002,     // not a created surface of the pool
    WQ_DRAW_NOT_LOCKED = -1006,
    WQ_DRAW_WRONG_SURFACE = -1008,   // wrong surface type or pixel format for the operation
    WQ_DRAW_TEXTURE_STATE = -1011,   // texture not in the state the operation needs
    WQ_DRAW_TEXTURE_LOCK = -1016,
    WQ_DRAW_FORMAT_REFUSED = -1023,  // pixel format not allowed for this texture use
    WQ_DRAW_BAD_PALETTE = -1033,
    WQ_DRAW_FILE_MISSING = -1035,    // a file is missing or shorter than its size
    WQ_DRAW_NO_FILE_NAME = -1034,    // a scene bundle names no file for an entry
    WQ_DRAW_FILE_NOT_LOADED = -1036, // a file a scene bundle names did not load
};

struct WqDrawLight;                       // a light record; the handle is its address
struct WqMotion;                          // a loaded camera, light or model motion
struct WqHierarchy;                       // a loaded model
struct WqObject;                          // an object of a model (the root object stands for the model)
struct WqHierarchyInstance;               // a private copy of a model's objects
struct WqDataBlock;                       // a loaded MDB, CDB, CMB, LDB, LMB or MTB file
struct WqShapeBuffer;                     // a private copy of an object's mesh that shapes move
struct WqSceneBundle;                     // a loaded SCB file
struct WqScene;                           // the playable scene made from a bundle
struct WqLightInit { u32 type; f32 position[3], direction[3], colour[3]; };
struct WqCameraSetup { f32 position[3], target[3], roll, fov, near_z, far_z; };
struct WqCaptureInfo { u32 width, height, pitch, bits, total, format, reserved[2]; };
struct WqViewportRect { s32 x, y; u32 width, height; };
struct WqAppearanceModifier { u32 mask, word, mode; f32 colour[4]; };  // mode 0 multiply, 1 add, 2 replace

// Images. Every handle is the address of its record in the library's pools and is checked
// against the pool before use.
struct WqSurface;
struct WqPalette;
struct WqBmrChip;
struct WqBmrImage;
struct WqTextureList;
// flags: bit 0 keep a staging copy (evict and reload), bit 1 create the device texture at the
// first load, bit 2 (render-target textures) draw with the display's depth buffer. type: 1 system
// image, 2 texture, 3 depth buffer, 4 render-target texture. mip_levels: extra levels (low 16 bits).
struct WqSurfaceDesc { u32 flags, type, width, height, format, mip_levels; };
struct WqSurfaceLock { u32 width, height; s32 pitch; void* address; u32 format, mip_levels; };
struct WqSurfaceInfo { u32 width, height, reserved0[2], format, mip_levels, reserved1[2]; };
struct WqRect { s32 left, top, right, bottom; };  // right and bottom exclusive
struct WqPoint { s32 x, y; };

// ---------------------------------------------------------------------------------------
// Library, configuration and screen mode
WQ_API void wqGetDrawLibraryVersion(u32* major, u32* minor, u32* build);  // 2, 2, 37; null outputs skipped
// The configuration is eight u32 words, read at the next initialise: 1 a size kept for the
// caller (rounded up to 64), 2 bytes of the shared dynamic vertex buffer (0: none), 3 capacity
// of the surface, texture and palette pools (512), 4 bit 0 palettes without system copies and
// bit 1 frame statistics, 5 matrix-stack depth (60), 6 bytes of the quad-list buffer (0x80000).
WQ_API s32 wqGetDrawConfiguration(void* buffer, u32 size);        // 0; -1005 null buffer or size > 32
WQ_API s32 wqSetDrawConfiguration(const void* buffer, u32 size);  // 0; -1005 likewise; next initialise uses it
WQ_API s32 wqDrawInitialize(u32 mode_number);                     // 0, or -1013, -1001, -1010
WQ_API s32 wqDrawInitializeEx(u32 width, u32 height, u32 colour_bits, u32 flags, u32 depth_bits,
                              u32 presentation);                  // 0, or -1013, -1001, -1010
WQ_API s32 wqDrawTerminate();                                     // mathematics references left; 0 when not initialised
WQ_API s32 wqDrawReset(u32 mode_number);                          // 0, or -1010 (then reset again); -1001 not initialised
WQ_API s32 wqDrawResetEx(u32 width, u32 height, u32 colour_bits, u32 flags, u32 depth_bits, u32 presentation);
WQ_API s32 wqChangeScreenMode(u32 width, u32 height, u32 colour_bits, u32 flags, u32 depth_bits,
                              u32 presentation, u32 unused);      // as wqDrawResetEx
WQ_API void wqGetScreenSize(u32* width, u32* height);             // back buffer; 0 x 0 without a device
WQ_API u32 wqQueryDrawInfo(int kind);                             // 3: last frame's count; 1, 2: 0; else kind
WQ_API s32 wqDrawFlush(u32 unused);                               // 0

// Display services
WQ_API void wqSetGammaRamp(const u16* ramp, u32 flags);           // ramp[3][256] or null for identity
WQ_API s32 wqGetCaptureInfo(WqCaptureInfo* info);                 // 0; -1005 null; -1001 no back buffer
WQ_API s32 wqCaptureScreen(void* buffer, u32 size, u32 format);   // 0; -1005 null or buffer too small, -1001, -1022
WQ_API s32 wqCaptureScanLine(void* buffer, u32 size, u32 line, u32 format);  // as above, one line
WQ_API s32 wqSetWindow(u32 a, u32 b, u32 c, u32 d);               // -1032

// Frame, clear, viewport
WQ_API s32 wqBeginScene();                                        // 0, or -1014
WQ_API s32 wqEndScene();                                          // 0, or -1015
WQ_API void wqClear(u32 flags);                                   // bit 0 colour, 1 depth, 2 stencil
WQ_API void wqClearScreen();                                      // the back buffer, all three
WQ_API void wqSetClearColor(f32 r, f32 g, f32 b, f32 a);
WQ_API void wqSetClearDepth(f32 depth);
WQ_API void wqSetClearStencil(u32 stencil);
WQ_API u32 wqFlip();                                              // last frame's statistics count, or 0
WQ_API s32 wqSetViewport(const WqViewportRect* rect);             // 0 (also when clipped away); -1001 refused
WQ_API s32 wqSetRenderTarget(WqBmrChip* chip);                    // chip's surface, viewport its region; null: back buffer; -1002
WQ_API s32 wqSetSurfaceAsRenderTarget(WqSurface* surface);        // whole surface; null: back buffer; -1002 no texture
WQ_API f32 wqProject(const f32* point, f32* out);                 // 1/w; pixels in x, y; 0 for null
WQ_API f32 wqProjectView(const f32* point, f32* out);             // as wqProject from view space
WQ_API void wqInvertTransformMatrix(const f32* src, f32* dst);    // identity when the 3x3 is singular

// Render states (capabilities 0..22; the others return 0)
WQ_API u32 wqEnable(int cap);                                     // previous value
WQ_API u32 wqDisable(int cap);
WQ_API u32 wqSetCapState(int cap, u32 value);
WQ_API u32 wqGetCapState(int cap);
WQ_API void wqSetBlendMode(u32 mode);
WQ_API void wqSetBlendFactor(int source, int destination);        // both 1..15, else nothing
WQ_API void wqSetBlendEquation(int op);                           // 1..5, else nothing
WQ_API void wqSetAlphaTest(int function, f32 reference);
WQ_API void wqSetStencilTest(int function, u32 reference, u32 mask);
WQ_API void wqSetStencilOperation(int fail, int depth_fail, int pass);
WQ_API void wqSetColorMask(u32 r, u32 g, u32 b, u32 a);
WQ_API void wqSetDepthMask(u32 on);
WQ_API void wqSetStencilMask(u32 mask);
WQ_API void wqSetFrontFace(u32 face);
WQ_API void wqSetCullFace(u32 face);
WQ_API s32 wqSetDitherMatrix(const void* matrix);                 // -1032
WQ_API void wqSetMaterial(int face, u32 argb);                    // face 0 only
WQ_API void wqSetMaterialShininess(f32 shininess);
WQ_API s32 wqSetTextureStageState(u32 stage, int state, u32 value);  // 0; -1005 unknown state or stage
WQ_API s32 wqSetTextureParameter(int state, u32 value);           // stage 0
WQ_API s32 wqGetTextureStageState(u32 stage, int state, u32* value);  // states 0, 1, 10, 11; else -1005
WQ_API s32 wqGetTextureParameter(int state, u32* value);
WQ_API s32 wqSetTextureFunction(u32 stage, u32 function);         // 0; -1005 above 10
WQ_API void wqSetTextureCombiner(u32 stage, int which, int combiner);
WQ_API void wqSetTextureOperand(u32 stage, int which, u32 argument, int source, int modifier);
WQ_API void wqSetTextureFactor(f32 r, f32 g, f32 b, f32 a);
WQ_API void wqSetMipmapLODBias(u32 stage, u32 bias_bits);        // sent directly, not cached
WQ_API s32 wqSetReflectionParameter(int kind, u32 value);         // 0 both address modes, 1 u, 2 v; else -1005
WQ_API void wqSetReflectionStrength(f32 strength);
WQ_API f32 wqGetReflectionStrength();
WQ_API s32 wqSetSurfaceAsReflectionMap(WqSurface* surface);       // 0; bound when a reflective part is drawn; null clears
WQ_API s32 wqSetBmrChipReflection(WqBmrChip* chip);               // 0; the chip's surface as the map; null clears
WQ_API void wqEnableAppearanceModifier();
WQ_API void wqDisableAppearanceModifier();
WQ_API s32 wqSetAppearanceModifier(const WqAppearanceModifier* modifier);  // 0; -1005 null

// Primitives (types 1 points .. 6 fans, 7 quad list; kinds as the library's vertex table)
// 0 when drawn (also for a type outside 1..7, which draws nothing); -1005 null vertices, count 0,
// a kind without vertices, or a quad list of a kind wider than 32 bytes; -1001 for the
// two-stream kinds (28-35, 56, 57: their second texture set needs a device stream) and for a
// kind whose vertex shader the device refused. Kind 20 vertices are 48 bytes (format 0x3C4).
WQ_API s32 wqDrawPrimitive(u32 type, u32 kind, const void* vertices, u32 count, u32 unused);
WQ_API s32 wqDrawIndexedPrimitive(u32 type, u32 kind, const void* vertices, u32 vertex_count,
                                  const u16* indices, u32 index_count, u32 unused);  // as above; -1005 null indices

// Matrix stack (the pointer arguments must hold 16 floats)
WQ_API void wqInitMatrix();
WQ_API s32 wqPushMatrix();                                        // 0; -1005 when full (nothing changes)
WQ_API void wqPopMatrix();                                        // nothing at the base
WQ_API void wqLoadIdentity();
WQ_API void wqLoadUnitMatrix();
WQ_API void wqLoadMatrix(const f32* m);
WQ_API void wqMultiMatrix(const f32* m);                          // top := m x top
WQ_API void wqGlobalMultiMatrix(const f32* m);                    // top := top x m
WQ_API void wqTranslate(f32 x, f32 y, f32 z);
WQ_API void wqScale(f32 x, f32 y, f32 z);
WQ_API void wqRotX(f32 angle);
WQ_API void wqRotY(f32 angle);
WQ_API void wqRotZ(f32 angle);
WQ_API void wqRotXSC(f32 s, f32 c);
WQ_API void wqRotYSC(f32 s, f32 c);
WQ_API void wqRotZSC(f32 s, f32 c);
WQ_API void wqGetCurrentMatrix(f32* out);
WQ_API f32* wqGetCurrentMatrixPointer();                          // valid until the next push, pop or init
WQ_API void wqGlobalTranslate(f32 x, f32 y, f32 z);
WQ_API void wqGlobalRotX(f32 angle);
WQ_API void wqGlobalRotY(f32 angle);
WQ_API void wqGlobalRotZ(f32 angle);
WQ_API void wqGlobalRotXSC(f32 s, f32 c);
WQ_API void wqGlobalRotYSC(f32 s, f32 c);
WQ_API void wqGlobalRotZSC(f32 s, f32 c);

// View, projection, camera and visibility
WQ_API void wqSetProjection(f32 near_z, f32 far_z, f32 fov);      // fov clamped to [1, 160] degrees
WQ_API void wqSetProjectionToOrthographic(f32 l, f32 r, f32 b, f32 t, f32 n, f32 f);
WQ_API void wqGetProjectionMatrix(f32* out);
WQ_API void wqSetViewMatrix(const f32* m);                        // null: nothing
WQ_API void wqTransform(const f32* in, f32* out);                 // (in, 1) x top
WQ_API void wqTransformVector(const f32* in, f32* out);           // in x top's 3x3
WQ_API void wqSetAspectRatio(f32 aspect);
WQ_API f32 wqGetAspectRatio();
WQ_API void wqLookAt(const f32* position, const f32* target, f32 roll);
WQ_API f32* wqGetCameraPosition(f32* out);
WQ_API f32* wqGetCameraTarget(f32* out);
WQ_API f32 wqGetCameraRoll();
WQ_API void wqSetCameraFOV(f32 fov);
WQ_API f32 wqGetCameraFOV();
WQ_API void wqSetCameraDepth(f32 near_z, f32 far_z);
WQ_API void wqGetCameraDepth(f32* near_z, f32* far_z);
WQ_API void wqSetCamera(const WqCameraSetup* setup);
WQ_API void wqSetCameraMotion(const WqCameraSetup* base, const WqMotion* motion, f32 time);  // null motion: nothing; unanimated from base or kept
WQ_API s32 wqSetSymmetricCamera(u32 flags);                       // 0
WQ_API int wqIsBoxVisible(const f32* box);                        // (x0, x1, y0, y1, z0, z1); 1 visible; null 1
WQ_API int wqIsSphereVisible(const f32* sphere);                  // (x, y, z, radius); 1 visible; null 1
WQ_API int wqIsHierarchyVisible(const WqHierarchy* hierarchy);    // its bounding box; null 0; no box 1

// Lights (eight records; three can be lit at once)
WQ_API WqDrawLight* wqCreateLight(const WqLightInit* init);       // null when all 8 exist or init is null
WQ_API s32 wqReleaseLight(WqDrawLight* light);                    // 0; a lit light is switched off first; -1005 bad
WQ_API WqDrawLight* wqGetDefaultLight();
WQ_API u32 wqGetAllLights(WqDrawLight** out, u32 max);            // how many were stored
WQ_API u32 wqGetLightCount();
WQ_API s32 wqSetLightSwitch(WqDrawLight* light, u32 on);          // 0; -1005 bad light; -1031 no slot or bad value
WQ_API s32 wqGetLightSwitch(WqDrawLight* light, u32* out);        // 0; -1005 bad light
WQ_API s32 wqSetLightColor(WqDrawLight* light, f32 r, f32 g, f32 b);       // 0; -1005 bad light
WQ_API s32 wqGetLightColor(WqDrawLight* light, f32* r, f32* g, f32* b);
WQ_API s32 wqSetLightDirection(WqDrawLight* light, f32 x, f32 y, f32 z);
WQ_API s32 wqGetLightDirection(WqDrawLight* light, f32* x, f32* y, f32* z);
WQ_API s32 wqSetLightPosition(WqDrawLight* light, f32 x, f32 y, f32 z);
WQ_API s32 wqGetLightPosition(WqDrawLight* light, f32* x, f32* y, f32* z);
WQ_API void wqSetLightMotion(WqDrawLight* light, const WqMotion* motion, f32 time);  // null or bad light, null motion: nothing
WQ_API void wqUpdateLight();                                      // light matrix := matrix-stack top
WQ_API s32 wqSetAmbientLight(f32 r, f32 g, f32 b);                // 0
WQ_API s32 wqGetAmbientLight(f32* r, f32* g, f32* b);             // 0

// Fog (mode 3 linear in depth, 4 constant from the density)
WQ_API s32 wqSetFogMode(u32 mode);                                // 0
WQ_API u32 wqGetFogMode();
WQ_API s32 wqSetFogRange(f32 start, f32 end);                     // 0; -1005 when start >= end
WQ_API void wqGetFogRange(f32* start, f32* end);
WQ_API s32 wqSetFogDensity(f32 density);                          // 0
WQ_API f32 wqGetFogDensity();
WQ_API s32 wqSetFogColor(f32 r, f32 g, f32 b, f32 a);             // 0; -1003 refused by the device
WQ_API void wqGetFogColor(f32* out);                              // r, g, b, a

// Shadow volumes. Capability 12 must be on and the current target must have a stencil
// buffer (ask for 24 depth bits: a 32-bit depth buffer has none); otherwise, and in the wrong
// phase, these give -1031 and change nothing. Draws made inside a pass mark the stencil and
// draw no colour: mode 1 front faces increment, 2 also back faces decrement, 3 both without and
// then with the depth test (any other mode draws nothing).
WQ_API s32 wqSetShadowColor(f32 r, f32 g, f32 b, f32 a);          // 0; each x 255 clamped; (0, 0, 0, 0.5) at initialise
WQ_API s32 wqBeginShadowVolume(int mode);                         // 0; -1031 a pass is active
WQ_API s32 wqEndShadowVolume();                                   // 0; -1031 no pass is active
WQ_API s32 wqDrawShadow(u32 flags);                               // darkens the viewport where stencil >= 1 by the shadow
                                                                  // colour; flags bit 0 clears those stencil values; 0; -1031
WQ_API s32 wqResetShadowRegion();                                 // clears the stencil to 0; 0; -1031

// Shader constants
WQ_API s32 wqSetMatrixPalette(u32 index, const f32* m);           // 0; -1005 index >= 128 or null
WQ_API void wqSetTextureMatrix(const f32* m);
WQ_API void wqSetReflectionMatrix(const f32* m);

// Surfaces
// A surface handle is checked against the pool first: -1002 (null, 0 or -1) for a bad one.
WQ_API WqSurface* wqCreateSurface(const WqSurfaceDesc* desc);     // null: pool empty, bad size, format or type, no memory
WQ_API WqSurface* wqCreateDepthBufferForSurface(u32 bits, WqSurface* surface);  // bits 16, 24, 32; null on any failure
WQ_API void wqReleaseSurface(WqSurface* surface);                 // one reference; bad handles ignored
WQ_API s32 wqCopySurface(WqSurface* source, const WqPoint* point, WqSurface* destination,
                         const WqRect* rect);                     // 0; -1002; -1005 rect or point outside (negative too); -1008 formats differ
WQ_API u32 wqGetSurfaceCount();                                   // surfaces in use
WQ_API u32 wqGetAllSurfaces(WqSurface** out, u32 capacity);       // how many were stored (at most capacity)
WQ_API s32 wqIsValidSurface(WqSurface* surface);                  // 1 for a created surface, else 0
WQ_API s32 wqLockSurface(WqSurface* surface, WqSurfaceLock* lock, u32 flags);  // bit 0 read-only; 0; -1002; -1005 null or locked; -1008 depth
                                                                  // or no system copy left (below); -1016
WQ_API s32 wqLockMipmapSurface(WqSurface* surface, u32 level, WqSurfaceLock* lock, u32 flags);  // as above; -1005 level above the mip count
WQ_API s32 wqUnlockSurface(WqSurface* surface);                   // 0 (uploads unless read-only); -1002; -1006 not locked
WQ_API s32 wqGetSurfaceInfo(WqSurface* surface, WqSurfaceInfo* info);  // 0; -1002; -1005 null info
WQ_API s32 wqGetSurfaceType(WqSurface* surface);                  // 1 system, 2 texture, 3 depth, 4 render target; -1 bad
WQ_API s32 wqGetSurfaceRect(WqSurface* surface, WqRect* rect);    // 0 with {0, 0, w, h}; -1002; -1005 null rect
WQ_API s32 wqIsSurfaceLoaded(WqSurface* surface);                 // 1 when a texture (type 2) is on the device
WQ_API s32 wqSetSurfaceAsTexture(WqSurface* surface);             // stage 0, as below
WQ_API s32 wqAssignSurfaceToTextureStage(u32 stage, WqSurface* surface);  // loads it first; null unbinds; -1002; -1005 stage; -1008 not a texture
WQ_API s32 wqLoadSurfaceToTexture(WqSurface* surface, u32 flags); // bit 0 frees the system copy; 0; -1002; -1008; -1007
                                                                  // A texture the device samples in another format (converted,
                                                                  // or indexed expanded through its palette) cannot be locked
                                                                  // once its copy is freed: its locks give -1008.
WQ_API s32 wqUnloadSurfaceFromTexture(WqSurface* surface);        // evicts textures with a staging copy; 0; -1002
WQ_API u32 wqGetSurfaceTextureAddress(WqSurface* surface);        // 0
WQ_API s32 wqDrawSymmetricSurface(WqSurface* surface);            // -1032: not supported by this library

// Palettes
// Palettes: size 0 = 16 entries, 1 = 256; entry formats 9, 10, 12, 14 (16 as 10). -1033 bad handle.
WQ_API WqPalette* wqCreatePalette(u32 flags, u32 size, u32 format, const void* entries);  // flags bit 1: not loaded; null on failure
WQ_API s32 wqIsValidPalette(WqPalette* palette);                  // 1 for a created palette, else 0
WQ_API void wqReleasePalette(WqPalette* palette);                 // one reference; bad handles ignored
WQ_API s32 wqLoadPalette(WqPalette* palette);                     // 0; -1007 no device palette; -1033
WQ_API s32 wqUnloadPalette(WqPalette* palette);                   // 0; -1033
WQ_API u32 wqGetPalettePixelFormat(WqPalette* palette);           // entry format; 0 bad handle
WQ_API u32 wqGetPaletteIndexFormat(WqPalette* palette);           // 0 or 1; 2 bad handle
WQ_API s32 wqGetPaletteEntries(WqPalette* palette, u32 first, u32 count, void* out);  // 0; -1033; -1005 range or null; -1001 no copy kept
WQ_API s32 wqSetPaletteEntries(WqPalette* palette, u32 first, u32 count, u32 format,
                               const void* entries);              // 0; -1033; -1001; -1005; -1023 other format
WQ_API s32 wqSetPaletteToSurface(WqSurface* surface, WqPalette* palette);  // 0; -1002; -1008 not indexed; -1033 (nothing changes)
WQ_API WqPalette* wqGetPalette(WqSurface* surface);               // attached palette or null

// Texture memory
WQ_API u32 wqGetAvailableTextureMemorySize();                    // bytes reported at start-up less those in use, never below 0
WQ_API s32 wqSetDrawBufferAsTexture();                            // back buffer into a texture on stage 0; 0; -1001; -1003; -1007
WQ_API u32 wqPutAllTextures(u32 first, u32 sized);                // debug tiles; index to continue from, or 0 when all fitted

// Chips
// A chip is a rectangle of a surface with a centre point. Chip handles are pool chips, chips of
// loaded BMR images or the frame-buffer chip; anything else counts as null. uv: v top, v bottom,
// u left, u right; region right and bottom exclusive.
WQ_API WqBmrChip* wqCreateBmrChip(const WqSurfaceDesc* desc, const WqPoint* centre);  // surface and pool chip over all of it; null when either fails
WQ_API WqBmrChip* wqCreateBmrChipFromSurface(WqSurface* surface, const WqPoint* centre,
                                             const WqRect* region);  // adds a surface reference; null: bad surface or pool full
WQ_API void wqReleaseBmrChip(WqBmrChip* chip);                    // pool chips only (others ignored); drops its surface reference
WQ_API s32 wqGetBmrChipCenter(WqBmrChip* chip, WqPoint* out);     // 0; -1005 null chip or output
WQ_API s32 wqGetBmrChipRegion(WqBmrChip* chip, WqRect* out);      // 0; -1005
WQ_API s32 wqGetBmrChipUV(WqBmrChip* chip, f32* out);             // 0 with four floats; -1005
WQ_API void wqSetBmrChipCenter(WqBmrChip* chip, const WqPoint* centre);  // nulls ignored
WQ_API void wqSetBmrChipRegion(WqBmrChip* chip, const WqRect* region);   // recomputes uv, keeps the centre; nulls ignored
WQ_API s32 wqSetBmrChipTexture(WqBmrChip* chip);                  // binds to stage 0; null unbinds it
WQ_API s32 wqAssignBmrChipToTextureStage(u32 stage, WqBmrChip* chip);  // null unbinds; 0; -1002 surface gone; -1005 bad chip
WQ_API s32 wqUnloadBmrChip(WqBmrChip* chip);                      // 0; -1005 bad chip; -1002 surface not a created surface
WQ_API s32 wqIsBmrChipLoaded(WqBmrChip* chip);                    // 1 when its surface is a texture on the device
WQ_API u32 wqGetBmrChipTextureMemorySize(WqBmrChip* chip, u32 with_palette);  // device texture bytes (+0x40000 with a palette); 0 bad
WQ_API u32 wqGetBmrChipUserData(WqBmrChip* chip);                 // 0 for a bad chip
WQ_API void wqSetBmrChipUserData(WqBmrChip* chip, u32 value);
WQ_API WqSurface* wqGetBmrChipSurface(WqBmrChip* chip);           // null for a bad chip or a chip without surface
WQ_API s32 wqAttachDepthBufferToBmrChip(WqSurface* depth, WqBmrChip* chip);  // 0; -1005 bad chip; -1008 no surface or not a depth buffer
WQ_API WqBmrChip* wqGetFrameBufferBmrChip(u32 index);             // the back-buffer copy chip for 0, null otherwise
WQ_API void wqSetBmrChipList(u32 count, WqBmrChip** chips);       // the caller's array becomes the current texture list
WQ_API u32 wqGetBmrChipCount();                                   // chips in use in the pool

// BMR images
// residency: 0 plain textures, 1 staging copy and device texture at the first load, 2 staging copy.
WQ_API s32 wqInitializeBmr(u32 images, u32 chips);                // new pools (loaded images and chips released); 0; -1007
WQ_API s32 wqTerminateBmr();                                      // releases every chip and image, frees the pools; 0
WQ_API WqBmrImage* wqLoadBmr(const char* name, u32 surface_type, u32 residency);  // null: no slot, no file, bad or damaged file
WQ_API WqBmrImage* wqLoadBmrFromMemory(const void* address, u32 size, u32 surface_type, u32 residency);  // likewise
WQ_API s32 wqReleaseBmr(WqBmrImage* image);                       // its palettes, surfaces and slot; 0; -1005 not a loaded image
WQ_API u32 wqGetBmrSurfaceCount(WqBmrImage* image);               // 0 for a bad image
WQ_API WqBmrChip* wqGetBmrChip(WqBmrImage* image, u32 index);     // null when index >= chip count or a bad image
WQ_API s32 wqSetBmrChipTextureByIndex(WqBmrImage* image, u32 index);  // binds to stage 0; -1005 bad image or index
WQ_API void wqSetBmr(WqBmrImage* image);                          // its chips become the current texture list (null: none)
WQ_API u32 wqGetAllBmr(WqBmrImage** out, u32 capacity);           // loaded images in slot order; how many were stored
WQ_API u32 wqGetBmrCount();                                       // images loaded

// Texture lists
// A list holds chip handles; flags bit 0 copies the array into the list (zeroed without one).
WQ_API WqTextureList* wqCreateTextureList(u32 count, WqBmrChip** chips, u32 flags);  // null: no memory
WQ_API WqTextureList* wqCreateTextureListFromBmr(WqBmrImage* image);  // copy of its chips; null for a bad image
WQ_API void wqReleaseTextureList(WqTextureList* list);            // null ignored; no longer current
WQ_API s32 wqSetBmrChipToTextureList(WqTextureList* list, u32 index, WqBmrChip* chip);  // 0; -1005 null list, no array, index >= count
WQ_API s32 wqSetTextureList(WqTextureList* list);                 // the current list (null: none); 0
WQ_API s32 wqSetTextureFromList(u32 index);                       // binds entry index to stage 0; none there unbinds it
WQ_API s32 wqUnloadTextureList(WqTextureList* list);              // unloads every chip; 0; -1005 null list

// Fade and sprites. Sprites are drawn at once with pre-transformed vertices; they set the blend
// mode their flags ask for and leave it and the stage-0 texture changed.
// flags: 0x40 opaque, else 0x10 alpha, else 0x20 additive blending (none: the mode is kept);
// 0x100 mirror (u swapped), 0x200 flip (v swapped); depth: 0x400 the depth value is a view
// distance, 0x800 it is z, else z = 1 - priority / 65535 (0x8: the depth value, truncated,
// in place of the priority).
struct WqSpriteRecord {
    u32 flags;
    f32 x, y;                          // screen position of the centre point
    f32 depth;
    u32 width, height;                 // pixels
    s32 centre_x, centre_y;            // from the top-left corner
    f32 scale_x, scale_y, rotation;    // rotation in radians
    WqSurface* surface;                // null: untextured
    f32 v_top, v_bottom, u_left, u_right;
    f32 colour[4];                     // r, g, b, a; each x 255 truncated to 8 bits
};
struct WqChipSpriteRecord {            // size, centre and texture rectangle from the chip
    u32 flags;
    f32 x, y, depth, scale_x, scale_y, rotation;
    WqBmrChip* chip;
    f32 colour[4];
};
WQ_API void wqSetFadeColor(const f32* rgb);                        // r, g, b x 255 clamped; null: nothing
WQ_API void wqSetFadeTexture(WqBmrChip* chip);                     // null: untextured
WQ_API void wqFadeExecute(f32 strength);                           // nothing unless strength > 0 and a device
WQ_API s32 wqPutSprite(const WqSpriteRecord* sprite);              // 0; null or no device draws nothing; a bad surface: untextured
WQ_API s32 wqPutBmrSprite(const WqChipSpriteRecord* sprite);       // 0; null, no chip or a bad chip draws nothing
WQ_API u32 wqGetSpritePriority();                                  // 0 after each present
WQ_API u32 wqSetSpritePriority(u32 priority);                      // the value; higher lies nearer

// Debug console and meters. They draw on the back buffer; the meter is drawn by wqFlip while
// it is visible, inside its own scene.
WQ_API s32 wqInitializeDebugConsole();                             // 0; -1001 no device, -1007 no font texture
WQ_API void wqOutputDebugString(int column, int row, const char* format, ...);  // at (column x 8, row x 16);
                                                                   // nothing before initialise or past 256 characters
WQ_API u32 wqSetPerformanceMeterVisibility(u32 visible);           // the value; 0 hides
WQ_API void wqSetPerformanceMeterProperty(f32 x, f32 y, f32 width, f32 height, f32 frames_per_second);
WQ_API void wqGetPerformanceInfo(f32* info);                       // [5]: busy ms, meter ms, texture bytes in use,
                                                                   // peak, uploaded; null: nothing
WQ_API void wqPutMemoryStatusBar(f32 x, f32 y, f32 width, f32 height, u32 used_argb, u32 background_argb);
WQ_API void wqPutCategorizedMemoryStatusBar(f32 x, f32 y, f32 width, f32 height);  // blocks coloured by category

// ---------------------------------------------------------------------------------------
// Models, motions, shapes, data files and scenes. Object, hierarchy and motion handles are the
// addresses the library gave out (only null is checked); data blocks, instances, shape
// buffers, bundles and scenes are looked up among the live ones first.

// Hierarchies and objects. A model is drawn from its root object. Draw modes: 1 opaque objects
// only, 2 translucent only, 3 opaque now and translucent after the walk; 5, 6, 7 the same after
// a frustum test of each object's box; any other mode draws every object.
WQ_API void wqDrawObject(WqObject* root, u32 mode);
WQ_API void wqPutObject(WqObject* root);                          // mode 3
WQ_API void wqPutTranslucentObject(WqObject* root, u32 translucent);  // mode 2 when translucent, else 1
WQ_API u32 wqGetTranslucentObjectCount();                         // objects the last mode-3 walk put aside
WQ_API WqObject* wqGetRootObject(WqHierarchy* hierarchy);         // null for null
WQ_API u32 wqGetObjectCount(WqHierarchy* hierarchy);              // 0 for null
WQ_API u32 wqGetMaxObjectId(WqHierarchy* hierarchy);              // highest id; 0 for null
WQ_API WqObject* wqGetObject(WqHierarchy* hierarchy, u32 id);     // depth first; null when none
WQ_API u32 wqGetObjectId(WqObject* object);                       // 0 for null
WQ_API WqObject* wqGetObjectFirstChild(WqObject* object);         // null for null or a leaf
WQ_API WqObject* wqGetObjectSibling(WqObject* object);            // the next sibling, or null
WQ_API const f32* wqGetObjectBoundingBox(WqObject* object);       // 8 f32 (x0, x1, y0, y1, z0, z1, ..) or null
WQ_API u32 wqGetObjectDisplay(WqObject* object);                  // 0 shown, 0x10000 not drawn, 0x20000 hidden with its subtree
WQ_API void wqSetObjectDisplay(WqObject* object, u32 display);
WQ_API void wqSetDisplayFlagsForObject(WqObject* object, const u32* flags);  // object, following siblings and all
                                                                  // their descendants: display := flags[id]
WQ_API void wqGetObjectPosition(WqObject* object, f32* out);      // 3 f32; null: nothing
WQ_API void wqSetObjectPosition(WqObject* object, const f32* v);
WQ_API void wqGetObjectRotation(WqObject* object, f32* out);      // x, y, z radians
WQ_API void wqSetObjectRotation(WqObject* object, const f32* v);
WQ_API void wqGetObjectScaling(WqObject* object, f32* out);
WQ_API void wqSetObjectScaling(WqObject* object, const f32* v);
WQ_API void wqGetObjects(WqObject* object, u32 count, const u32* ids, WqObject** out);  // out[k] := the object of ids[k]
                                                                  // in the tree, or null
WQ_API u32 wqGetObjectTextureId(WqObject* object, u32* out, u32 max);  // distinct texture ids of its mesh
WQ_API int wqIsObjectTranslucent(WqObject* object);               // 1 or 0
WQ_API int wqIsObjectBone(WqObject* object);                      // 1 or 0
WQ_API u32 wqGetObjectBoneCount(WqObject* object);                // bones of its skinned mesh
WQ_API u32 wqGetObjectBoneId(WqObject* object, u32* out, u32 max);  // object ids of those bones; how many
WQ_API u32 wqGetObjectEnvelopeType(WqObject* object);             // 2, 1 or 0
WQ_API u32 wqGetObjectPathLength(WqObject* object, u32 id);       // objects from object to id, both included; 0 none
WQ_API u32 wqGetObjectPath(WqObject* object, u32 id, u32 capacity, WqObject** out);  // its length; 0 when not
                                                                  // found or longer than capacity
WQ_API WqHierarchyInstance* wqInstanciateHierarchy(WqHierarchy* hierarchy);  // null: null or empty, no memory
WQ_API WqHierarchy* wqGetInstanceHierarchy(WqHierarchyInstance* instance);   // the copy; null for a bad instance
WQ_API void wqReleaseHierarchyInstance(WqHierarchyInstance* instance);       // bad or null: nothing
WQ_API WqObject* wqGetFirstRootObject(WqDataBlock* mdb);          // the root of item 0; null for none

// Motions. Frames are fractional; a null motion draws the static hierarchy. Matrix outputs are
// (highest id + 1) Matrix4, indexed by object id (wqGetMotionMatrixSize bytes).
struct WqBlendParams {
    u32 reserved;
    const WqMotion* motion_a;
    f32 frame_a;                          // each frame is held to its motion's frames
    const WqMotion* motion_b;
    f32 frame_b;
    f32 weight;                           // the share of motion B
};
WQ_API u32 wqGetMotionFrameCount(const WqMotion* motion);         // 0 for null
WQ_API void wqDrawMotion(WqObject* root, const WqMotion* motion, f32 frame, u32 mode);
WQ_API void wqPutMotion(WqObject* root, const WqMotion* motion, f32 frame);       // mode 3
WQ_API void wqPutMotionByMatrix(WqObject* root, const f32* matrices);             // mode 3, matrices[id] as each top
WQ_API void wqBlendMotion(WqObject* root, const WqBlendParams* params);          // mode 3
WQ_API void wqGetMotionMatrix(WqObject* root, const WqMotion* motion, f32 frame, f32* out);
WQ_API void wqGetBlendMatrix(WqObject* root, const WqBlendParams* params, f32* out);
WQ_API u32 wqGetMotionMatrixSize(WqHierarchy* hierarchy);         // bytes; 0 for null
WQ_API s32 wqGetMotionDataAsMatrix(const WqMotion* motion, f32 frame, u32 id, f32* out);  // 0; -1005 null
WQ_API s32 wqGetMotionMatrixForObjectPath(u32 count, WqObject** path, const WqMotion* motion, f32 frame,
                                          f32* out);               // 0; -1005 null path or out
WQ_API s32 wqGetObjectMotion(WqObject* object, const WqMotion* motion, f32 frame, f32* position,
                             f32* quaternion, f32* scaling);       // 0; -1005 null object or motion
WQ_API s32 wqGetMotionTranslation(const WqMotion* motion, f32 frame, u32 id, f32* out);  // 0 ((0, 0, 0) without
                                                                  // a track); -1005 null motion or out

// Shapes. A shape buffer copies the base mesh of a motion's shape channel; it lives until it is
// released or its motion's MTB is.
WQ_API WqShapeBuffer* wqCreateShapeBuffer(const WqMotion* motion, u32 id);  // null: no shape channel, no memory
WQ_API void wqReleaseShapeBuffer(WqShapeBuffer* buffer);           // objects drawing it go back to their own mesh
WQ_API s32 wqSetObjectShape(WqObject* object, WqShapeBuffer* buffer);  // 0 (null buffer: its own mesh); -1005
WQ_API s32 wqResetShape(WqShapeBuffer* buffer);                   // base positions again; 0; -1005
WQ_API s32 wqBlendShape(WqShapeBuffer* buffer, u32 target, f32 weight);  // adds weight x the target's deltas; 0; -1005
WQ_API u32 wqGetTargetShapeCount(WqShapeBuffer* buffer);          // 0 for null
WQ_API s32 wqCompileShapeBuffer(WqShapeBuffer* buffer);           // -1032
WQ_API void wqCleanupCompiledShapeBuffer();
WQ_API u32 wqGetCompiledShapeBufferSize();                        // 0

// Data files: a 32-byte header and an LZSS-packed body. Loads give null on any failure (a
// damaged file is refused whole); a released block's items are gone with it.
WQ_API WqDataBlock* wqLoadMdb(const char* name, u32 unused);
WQ_API WqDataBlock* wqLoadMdbFromMemory(const void* address, u32 size, u32 unused);
WQ_API void wqReleaseMdb(WqDataBlock* mdb);                       // null or another format: nothing
WQ_API WqDataBlock* wqLoadCdb(const char* name);
WQ_API WqDataBlock* wqLoadCdbFromMemory(const void* address, u32 size);
WQ_API void wqReleaseCdb(WqDataBlock* cdb);
WQ_API WqDataBlock* wqLoadCmb(const char* name);
WQ_API WqDataBlock* wqLoadCmbFromMemory(const void* address, u32 size);
WQ_API void wqReleaseCmb(WqDataBlock* cmb);
WQ_API WqDataBlock* wqLoadLdb(const char* name);
WQ_API WqDataBlock* wqLoadLdbFromMemory(const void* address, u32 size);
WQ_API void wqReleaseLdb(WqDataBlock* ldb);
WQ_API WqDataBlock* wqLoadLmb(const char* name);
WQ_API WqDataBlock* wqLoadLmbFromMemory(const void* address, u32 size);
WQ_API void wqReleaseLmb(WqDataBlock* lmb);
WQ_API WqDataBlock* wqLoadMtb(const char* name);
WQ_API WqDataBlock* wqLoadMtbFromMemory(const void* address, u32 size);
WQ_API void wqReleaseMtb(WqDataBlock* mtb);
WQ_API u32 wqGetDataCount(WqDataBlock* block);                    // items; 0 for null
WQ_API const char* wqGetDataName(WqDataBlock* block, u32 index);  // null past the count or unnamed
WQ_API WqHierarchy* wqGetHierarchyInfo(WqDataBlock* mdb, u32 index);  // each getter: null past the count
WQ_API const WqMotion* wqGetMotion(WqDataBlock* mtb, u32 index);  // or for a block of another format
WQ_API const WqCameraSetup* wqGetCamera(WqDataBlock* cdb, u32 index);
WQ_API const WqMotion* wqGetCameraMotion(WqDataBlock* cmb, u32 index);
WQ_API const WqLightInit* wqGetLight(WqDataBlock* ldb, u32 index);
WQ_API const WqMotion* wqGetLightMotion(WqDataBlock* lmb, u32 index);

// Scenes. A bundle names a model, a motion table, cameras, lights and their motions and a BMR
// image, found in the bundle's folder (names that would leave it are refused). File mask bits:
// 1 MDB, 2 MTB, 4 CDB, 8 CMB, 0x10 LDB, 0x20 LMB, 0x40 BMR; bit 16 unloads entry textures after
// drawing. Play flags: 1 draw, 2 draw with motions, 4 camera, 8 camera motion, 0x10 lights on,
// 0x20 light motions, 0x40 bind entry texture lists, bit 16 unload them after drawing.
using WqSceneCallback = void (*)(f32 frame, void* argument);
WQ_API WqSceneBundle* wqLoadScb(const char* name);                // SCB1 or SCB0; null on any failure
WQ_API WqSceneBundle* wqLoadScbFromMemory(const void* address, u32 size);  // names resolve without a folder
WQ_API void wqReleaseScb(WqSceneBundle* bundle);
WQ_API u32 wqScbGetHierarchyCount(WqSceneBundle* bundle);         // 0 for null
WQ_API u32 wqScbGetCameraCount(WqSceneBundle* bundle);
WQ_API u32 wqScbGetLightCount(WqSceneBundle* bundle);
WQ_API WqScene* wqCreateScene(WqSceneBundle* bundle, u32 entry_count, u32 first_entry, u32 file_mask);  // entry
                                                                  // count 0: the bundle's; null on failure
WQ_API void wqReleaseScene(WqScene* scene);                       // its lights, lists and every file it loaded
WQ_API void wqPlayScene(WqScene* scene, f32 frame, u32 flags);
WQ_API u32 wqSceneGetFrameCount(WqScene* scene);                  // 0 for null
WQ_API s32 wqSceneSetHierarchy(WqScene* scene, u32 index, WqHierarchy* hierarchy);  // 0; -1005 bad scene or index
WQ_API s32 wqSceneSetMotion(WqScene* scene, u32 index, const WqMotion* motion);     // 0; -1005
WQ_API WqHierarchy* wqSceneGetHierarchy(WqScene* scene, u32 index);  // null out of range
WQ_API const WqMotion* wqSceneGetMotion(WqScene* scene, u32 index);
WQ_API s32 wqSceneSetTextureList(WqScene* scene, u32 index, WqTextureList* list);  // 0; -1005
WQ_API s32 wqSceneSetBmrChipList(WqScene* scene, u32 index, u32 count, WqBmrChip** chips);  // a list over the
                                                                  // caller's array (not copied); 0; -1005
WQ_API s32 wqSceneSetLight(WqScene* scene, u32 index, const WqLightInit* light);  // 0; -1005; -1031 no light free
WQ_API s32 wqSceneSetLightMotion(WqScene* scene, u32 index, const WqMotion* motion);  // 0; -1005
WQ_API s32 wqSceneSetCamera(WqScene* scene, const WqCameraSetup* camera);  // 0; -1005 null scene
WQ_API s32 wqSceneSetCameraMotion(WqScene* scene, const WqMotion* motion);  // 0; -1005 null scene
WQ_API void wqSetPreSceneCallback(WqScene* scene, WqSceneCallback callback, void* argument);
WQ_API void wqSetPostSceneCallback(WqScene* scene, WqSceneCallback callback, void* argument);
