// Motions as they lie in memory once the data-file loaders have built them from CMB, LMB and
// MTB files. A motion handle (WqMotion) is the address of one of these records.
#pragma once

#include <bit>

#include "key_tracks.h"
#include "wq_types.h"

// The animated channels of a motion: one descriptor per set mask bit, in bit order.
struct ChannelSet {
    u32 mask;
    const ChannelDescriptor* descriptors;
};

// A motion: its frame count, and its channel sets. A camera or light motion animates through
// its first set (camera: bit 0 position, 1 target as vector tracks, 2 roll, 3 field of view,
// 4 near, 5 far as scalar tracks; light: bit 0 position, 1 direction, 2 colour as vector
// tracks); a model motion has one set per object id (see the motion code).
//
// A loaded motion's key data were checked for the use its file gives it (a camera target is a
// vector track where a model's rotation is a quaternion track), so each export takes only
// motions of its own kind; a record made in memory (kind 0) is taken by all.
enum : u32 { MOTION_UNCHECKED = 0, MOTION_CAMERA = 1, MOTION_LIGHT = 2, MOTION_MODEL = 3 };

struct Motion {
    u32 frame_count;
    u32 entry_count;
    const ChannelSet* channels;
    u32 kind;
};
using CameraMotion = Motion;
using LightMotion = Motion;

// The motion when it may be used as `kind`, else null.
inline const Motion* motionOfKind(const void* handle, u32 kind) {
    const auto* m = static_cast<const Motion*>(handle);
    return m && (m->kind == MOTION_UNCHECKED || m->kind == kind) ? m : nullptr;
}

// The channel set of an object id, or null when the motion is null or has no entry for it.
inline const ChannelSet* motionEntry(const Motion* motion, u32 id) {
    return motion && motion->channels && id < motion->entry_count ? &motion->channels[id] : nullptr;
}

enum : u32 {
    CAMERA_CHANNEL_POSITION = 0, CAMERA_CHANNEL_TARGET, CAMERA_CHANNEL_ROLL, CAMERA_CHANNEL_FOV,
    CAMERA_CHANNEL_NEAR, CAMERA_CHANNEL_FAR,
};
enum : u32 { LIGHT_CHANNEL_POSITION = 0, LIGHT_CHANNEL_DIRECTION, LIGHT_CHANNEL_COLOUR };

// The descriptor of channel `bit`, found by counting the set bits below it; null when the bit
// is clear or the set has no descriptors.
inline const ChannelDescriptor* channelFor(const ChannelSet* set, u32 bit) {
    if (!set || !set->descriptors || bit >= 32 || !((set->mask >> bit) & 1)) return nullptr;
    return set->descriptors + std::popcount(set->mask & ((1u << bit) - 1));
}
