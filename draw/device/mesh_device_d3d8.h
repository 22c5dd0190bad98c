// The Direct3D 8 mesh device (mesh_device_d3d8.cpp).
#pragma once

#include "mesh_device.h"

MeshDevice& meshDeviceD3D8();
// The device goes away (terminate): every device buffer of the meshes is released. Parts in
// device buffers draw nothing afterwards; system-memory parts keep their vertices.
void meshDeviceReleaseDeviceBuffers();
