// Writer of the game's motion-set files (the layout of src/framework/models/motion_set_format.h) for
// "MOT.HAB". Used by the data-pack generator and the tests; not part of the game.
//
// A set's motions are written in the order of its list in model_bank_tables.h, and a frame
// motion must hold the data frames that its frame count there needs (motion_data_frames), at
// the bone count of the model type that plays it: motionFrames() builds such a plan.
#pragma once
#include "content_linkage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "model_bank_tables.h"
#include "motion_set_format.h"

namespace wqcontent {

struct MotionFrame {
    float root[3] = { 0, 0, 0 };
    std::vector<std::array<std::int16_t, 3>> angles;   // angle16 x, y, z per bone, bone 0 first
};

struct MotionEntry {
    float position[3] = { 0, 0, 0 };
    std::int16_t angles[3] = { 0, 0, 0 };
};

// A model tree's key: a position and an angle triple per channel, channel 1 first.
struct MotionTreeKey {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<std::int16_t, 3>> angles;
};

struct MotionPlan {
    std::uint8_t kind = motion_kind_frames;
    std::uint32_t bones = 0;                 // frames: angle triples per frame (missing ones are 0); tree: channels
    std::vector<MotionFrame> frames;         // kind frames: data frames 0, 1, ...
    std::vector<MotionEntry> entries;        // kind entries
    std::vector<MotionTreeKey> keys;         // kind tree (missing channels are 0)
};

WQ_CONTENT void motionPutLe16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

WQ_CONTENT void motionPutF32(std::vector<std::uint8_t>& b, std::size_t at, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    wqfix::putLe32(b, at, bits);
}

// The motion's bytes: its header, then its records.
WQ_CONTENT std::vector<std::uint8_t> writeMotion(const MotionPlan& plan) {
    const bool entries = plan.kind == motion_kind_entries, tree = plan.kind == motion_kind_tree;
    const std::uint32_t bones = entries ? 0 : plan.bones;
    const std::size_t count = entries ? plan.entries.size() : tree ? plan.keys.size() : plan.frames.size();
    const std::size_t record = motion_record_size(plan.kind, bones);
    std::vector<std::uint8_t> out(sizeof(motion_header) + count * record, 0);
    motionPutLe16(out, 0, static_cast<std::uint16_t>(count));
    out[2] = static_cast<std::uint8_t>(bones);
    out[3] = plan.kind;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = sizeof(motion_header) + i * record;
        if (entries) {
            const MotionEntry& e = plan.entries[i];
            for (int k = 0; k < 3; ++k) motionPutF32(out, at + 4 * k, e.position[k]);
            for (int k = 0; k < 3; ++k) motionPutLe16(out, at + 12 + 2 * k, static_cast<std::uint16_t>(e.angles[k]));
            continue;
        }
        if (tree) {
            const MotionTreeKey& k = plan.keys[i];
            for (std::size_t c = 0; c < k.positions.size() && c < bones; ++c)
                for (int a = 0; a < 3; ++a) motionPutF32(out, at + 12 * c + 4 * a, k.positions[c][a]);
            for (std::size_t c = 0; c < k.angles.size() && c < bones; ++c)
                for (int a = 0; a < 3; ++a)
                    motionPutLe16(out, at + 12 * bones + 6 * c + 2 * a, static_cast<std::uint16_t>(k.angles[c][a]));
            continue;
        }
        const MotionFrame& f = plan.frames[i];
        for (int k = 0; k < 3; ++k) motionPutF32(out, at + 4 * k, f.root[k]);
        for (std::size_t b = 0; b < f.angles.size() && b < bones; ++b)
            for (int k = 0; k < 3; ++k)
                motionPutLe16(out, at + motion_frame_angles_offset + 6 * b + 2 * k, static_cast<std::uint16_t>(f.angles[b][k]));
    }
    return out;
}

// A set file: one u32 offset per motion, then the motions in that order, each on a 4-byte
// boundary (every motion's size is a multiple of 4 already).
WQ_CONTENT std::vector<std::uint8_t> writeMotionSet(const std::vector<std::vector<std::uint8_t>>& motions) {
    std::vector<std::uint8_t> out(motions.size() * 4, 0);
    for (std::size_t i = 0; i < motions.size(); ++i) {
        wqfix::putLe32(out, i * 4, static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), motions[i].begin(), motions[i].end());
        out.resize((out.size() + 3) & ~std::size_t(3), 0);
    }
    return out;
}

// From the tables: a motion's frame count N, a model type's bone count, a set's item name and
// its motions in list order.
WQ_CONTENT std::int16_t motionTableFrameCount(std::uint16_t motion) {
    for (const motion_def& d : motion_defs)
        if (d.motion == motion) return d.frame_count;
    return 0;
}
WQ_CONTENT std::uint32_t motionTableBones(std::uint16_t model_type) {
    for (const model_type_def& d : model_type_defs)
        if (d.type == model_type) return d.bones > 0 ? std::uint32_t(d.bones) : 0u;
    return 0;
}
WQ_CONTENT std::string motionSetItemName(std::uint16_t set) {
    for (const motion_set_def& d : motion_set_defs)
        if (d.set == set) return d.item_name;
    return {};
}
WQ_CONTENT std::vector<std::uint16_t> motionSetList(std::uint16_t set) {
    std::vector<std::uint16_t> ids;
    for (const motion_def& d : motion_defs)
        if (d.set == set) ids.push_back(d.motion);
    return ids;
}

// A frame motion for `model_type` holding every data frame the motion's table frame count
// needs, each made by `frame(data_frame, bones)`.
WQ_CONTENT MotionPlan motionFrames(std::uint16_t motion, std::uint16_t model_type,
                               const std::function<MotionFrame(std::uint32_t data_frame, std::uint32_t bones)>& frame) {
    MotionPlan plan;
    plan.bones = motionTableBones(model_type);
    const std::uint32_t frames = motion_data_frames(motionTableFrameCount(motion));
    for (std::uint32_t f = 0; f < frames; ++f) {
        MotionFrame m = frame(f, plan.bones);
        m.angles.resize(plan.bones);
        plan.frames.push_back(m);
    }
    return plan;
}

// The set's archive item: its motions written in list order from `motions` (motion id ->
// bytes of writeMotion); a motion of the list that is missing there is written empty-handed as
// a header of no records, which the game refuses, so a test sees it at once.
WQ_CONTENT wqfix::HabItemInput motionSetItem(std::uint16_t set, const std::map<std::uint16_t, std::vector<std::uint8_t>>& motions) {
    std::vector<std::vector<std::uint8_t>> ordered;
    for (std::uint16_t id : motionSetList(set)) {
        const auto found = motions.find(id);
        ordered.push_back(found != motions.end() ? found->second : writeMotion(MotionPlan{}));
    }
    return { motionSetItemName(set), writeMotionSet(ordered) };
}

}  // namespace wqcontent
