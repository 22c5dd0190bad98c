// A three-bone skeletal model type and motions of its own, put straight into the motion bank's
// slots, with an actor that owns the model. Bone 0 is the root; bone 1 hangs 1 unit above it
// and bone 2 hangs 2 units in front of bone 1.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "actor_record.h"
#include "actor_services.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_set_format.h"
#include "motion_tracks.h"
#include "skeletal_model.h"

namespace skeleton {

constexpr s32 kType = 120;
constexpr s32 kBones = 3;

inline const bone_tree_node kBone2 = { 12, { 0, 0, 2 }, 2, 0, nullptr };
inline const bone_tree_node* const kBone1Children[] = { &kBone2 };
inline const bone_tree_node kBone1 = { 11, { 0, 1, 0 }, 1, 1, kBone1Children };
inline const bone_tree_node* const kRootChildren[] = { &kBone1 };
inline const bone_tree_node kRoot = { 0, { 0, 0, 0 }, 0, 1, kRootChildren };

struct Frame {
    f32 root[3];
    s16 angles[kBones][3];
};

// Motion ids of the fixture, outside the project's own tables.
enum : s32 {
    kStill = 1001,      // N 4: everything at 0
    kTarget = 1002,     // N 4: root x 90, bone 1 turned 9000 about z
    kLong = 1003,       // N 69: root x 10 per data frame, bone 1's x angle 100 per data frame
    kShort = 1004,      // N 16: the same over 9 data frames
    kWalk = 1005,       // N 16: root z 10 per data frame
    kArm = 1006,        // N 4: every bone turned 5000 about z
    kMissing = 1007,    // N 8, never loaded
};

class Skeleton : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        saved_bones_ = g_model_bone_counts[kType];
        saved_tree_ = g_bone_tree_table[kType];
        g_model_bone_counts[kType] = kBones;
        g_bone_tree_table[kType] = &kRoot;
        add(kStill, 4, [](s32) { return Frame{}; });
        add(kTarget, 4, [](s32) { Frame f{}; f.root[0] = 90; f.angles[1][2] = 9000; return f; });
        add(kLong, 69, [](s32 d) { Frame f{}; f.root[0] = 10.0f * f32(d); f.angles[1][0] = s16(100 * d); return f; });
        add(kShort, 16, [](s32 d) { Frame f{}; f.root[0] = 10.0f * f32(d); f.angles[1][0] = s16(100 * d); return f; });
        add(kWalk, 16, [](s32 d) { Frame f{}; f.root[2] = 10.0f * f32(d); return f; });
        add(kArm, 4, [](s32) { Frame f{}; for (auto& a : f.angles) a[2] = 5000; return f; });
        saved_[kMissing] = { g_motion_slots[kMissing], g_motion_frame_counts[kMissing] };
        g_motion_frame_counts[kMissing] = 8;
        g_motion_slots[kMissing] = {};
        owner_.reset(new actor{});
        owner_->model.model_type = kType;
        owner_->scale = 1.0f;
        g_current_actor = owner_.get();
    }
    void TearDown() override {
        for (auto& [id, s] : saved_) {
            g_motion_slots[id] = s.slot;
            g_motion_frame_counts[id] = s.count;
        }
        g_model_bone_counts[kType] = saved_bones_;
        g_bone_tree_table[kType] = saved_tree_;
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        g_model_current = nullptr;
        g_model_bones = nullptr;
        matrix_init_stack(32);
    }

    // A motion of frame count n holding data frames 0..(n + 1) / 2.
    void add(s32 id, s16 n, const std::function<Frame(s32)>& make) {
        saved_[id] = { g_motion_slots[id], g_motion_frame_counts[id] };
        const u32 frames = u32(n + 1) / 2 + 1;
        const u32 size = motion_frame_size(kBones);
        std::vector<u32>& words = data_[id];
        words.assign((4 + frames * size) / 4, 0);
        u8* bytes = reinterpret_cast<u8*>(words.data());
        const motion_header h = { u16(frames), u8(kBones), motion_kind_frames };
        std::memcpy(bytes, &h, sizeof h);
        for (u32 d = 0; d < frames; ++d) {
            const Frame f = make(s32(d));
            std::memcpy(bytes + 4 + d * size, f.root, 12);
            std::memcpy(bytes + 4 + d * size + 12, f.angles, sizeof f.angles);
        }
        g_motion_frame_counts[id] = n;
        g_motion_slots[id] = { bytes, u32(words.size() * 4), 2 };
    }

    // The model set up as an actor does: type, first motion, then model_init.
    void init(s32 motion, u32 flags = model_flag_draw_bones) {
        model().motion_id = motion;
        model_init(model(), owner_->pos, owner_->parts);
        model().model_flags = flags;
        model().draw_bone = nullptr;
    }
    // One drawn frame: the update, then the owner's counter step.
    void frame() {
        model_update_draw(model(), owner_->pos, owner_->parts);
        ++model().frame_counter;
    }

    model_state& model() { return owner_->model; }
    actor_part& bone(s32 id) { return owner_->parts[id]; }
    actor& owner() { return *owner_; }

private:
    struct Saved {
        motion_slot slot;
        s16 count;
    };
    std::map<s32, Saved> saved_;
    std::map<s32, std::vector<u32>> data_;
    s16 saved_bones_ = 0;
    const bone_tree_node* saved_tree_ = nullptr;
    std::unique_ptr<actor> owner_;
};

} // namespace skeleton
