// The pure format table names Direct3D formats by number; here those numbers are checked
// against the platform's own.
#include <windows.h>
#include <d3d8.h>

#include "pixel_formats.h"

static_assert(d3dfmt::R8G8B8 == u32(D3DFMT_R8G8B8) && d3dfmt::A8R8G8B8 == u32(D3DFMT_A8R8G8B8) &&
              d3dfmt::X8R8G8B8 == u32(D3DFMT_X8R8G8B8) && d3dfmt::R5G6B5 == u32(D3DFMT_R5G6B5) &&
              d3dfmt::X1R5G5B5 == u32(D3DFMT_X1R5G5B5) && d3dfmt::A1R5G5B5 == u32(D3DFMT_A1R5G5B5) &&
              d3dfmt::A4R4G4B4 == u32(D3DFMT_A4R4G4B4) && d3dfmt::P8 == u32(D3DFMT_P8));
static_assert(d3dfmt::D16_LOCKABLE == u32(D3DFMT_D16_LOCKABLE) && d3dfmt::D32 == u32(D3DFMT_D32) &&
              d3dfmt::D15S1 == u32(D3DFMT_D15S1) && d3dfmt::D24S8 == u32(D3DFMT_D24S8) &&
              d3dfmt::D24X8 == u32(D3DFMT_D24X8) && d3dfmt::D24X4S4 == u32(D3DFMT_D24X4S4) &&
              d3dfmt::D16 == u32(D3DFMT_D16));
