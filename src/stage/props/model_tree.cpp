#include "model_tree.h"

#include <cstring>

#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree_table.h"
#include "motion_bank.h"
#include "motion_set_format.h"
#include "motion_tracks.h"

static_assert(model_tree_key_stride(145) == motion_tree_key_size(144));

namespace {

constexpr u32 total_nodes() {
    u32 n = 0;
    for (const model_tree_shape& s : model_tree_shapes) n += u32(s.node_count);
    return n;
}
constexpr u32 node_total = total_nodes();
constexpr u32 wide_turn = 0x3000;   // mode 2 blends orientations when every axis turns further

// The node records and their child lists, built once from the table: a tree's nodes lie
// together, root first, then its channels in order.
struct tree_storage {
    model_tree_node nodes[node_total];
    const model_tree_node* children[node_total];
    model_tree_def defs[model_tree_count];
};

tree_storage build() {
    tree_storage st{};
    u32 first = 0, at = 0;   // the tree's first node; the next free child pointer
    for (u32 t = 0; t < model_tree_count; ++t) {
        const model_tree_shape& shape = model_tree_shapes[t];
        const s32 channels = shape.node_count - 1;
        // Children of node p are listed together: the root's first, then each channel's.
        for (s32 parent = 0; parent <= channels; ++parent) {
            model_tree_node& node = st.nodes[first + u32(parent)];
            node.model = parent == 0 ? 0 : s32(model_tree_channel_model(s32(t), parent));
            node.channel = s16(parent);
            node.children = &st.children[at];
            for (s32 c = 1; c <= channels; ++c) {
                if (model_tree_channel_parent(s32(t), c) != parent) continue;
                st.children[at++] = &st.nodes[first + u32(c)];
                ++node.child_count;
            }
        }
        st.defs[t] = model_tree_def{ &st.nodes[first], shape.node_count, shape.mode };
        first += u32(shape.node_count);
    }
    return st;
}

const tree_storage& storage() {
    static const tree_storage st = build();
    return st;
}

const model_tree_def* g_test_trees[model_tree_count];

// One draw call's parameters.
struct draw_params {
    model_tree_anim* record;
    s32 capture;            // a channel, or -1 for none
    bool alt_lights;
    s32 override_model;     // -1 for none
};
draw_params g_draw;

// The motion's header when it is a loaded tree motion whose channels are the tree's.
bool tree_motion(const model_tree_anim* a, motion_header* out) {
    const model_tree_def* def = a ? model_tree_get(a->tree) : nullptr;
    if (!def || a->motion < 0 || u32(a->motion) >= motion_slot_count) return false;
    const motion_slot& slot = g_motion_slots[a->motion];
    if (slot.state != 2 || !slot.data || slot.size < sizeof(motion_header)) return false;
    motion_header h;
    std::memcpy(&h, slot.data, sizeof h);
    if (h.kind != motion_kind_tree || s32(h.bone_count) != def->node_count - 1) return false;
    *out = h;
    return true;
}

// Key k's bytes, null when it lies outside the motion's keys or bytes.
const u8* key_bytes(const model_tree_anim* a, s32 key) {
    motion_header h;
    if (key < 0 || !tree_motion(a, &h) || u32(key) >= h.record_count) return nullptr;
    const u32 stride = motion_tree_key_size(h.bone_count);
    const u64 start = sizeof(motion_header) + u64(key) * stride;
    if (start + stride > g_motion_slots[a->motion].size) return nullptr;
    return g_motion_slots[a->motion].data + start;
}

struct key_pose {
    f32 position[3];
    s16 angle[3];
};

bool read_key(const model_tree_anim* a, s32 key, s32 channel, key_pose* out) {
    const f32* positions = model_tree_key_positions(a, key);
    const s16* angles = model_tree_key_angles(a, key);
    if (!positions || !angles || channel < 1) return false;
    const s32 channels = model_tree_get(a->tree)->node_count - 1;
    if (channel > channels) return false;
    std::memcpy(out->position, positions + 3 * (channel - 1), sizeof out->position);
    std::memcpy(out->angle, angles + 3 * (channel - 1), sizeof out->angle);
    return true;
}

void rotate_zyx(s32 x, s32 y, s32 z) {
    matrix_rotate_z(z);
    matrix_rotate_y(y);
    matrix_rotate_x(x);
}

// The halfway angle, the short way round: d / 2 truncated toward zero.
s32 half_turn_angle(s16 a, s16 b) {
    s32 d = s32(u16(u32(s32(b) - s32(a))));
    if (d > 0x8000) d -= 0x10000;
    return s32(a) + d / 2;
}

// Mode 2's wide turn: the orientation halfway between the two keys' rotations.
void blend_orientation(const key_pose& from, const key_pose& to) {
    if (!matrix_push(nullptr)) return;
    f32 a[16], b[16], c[16];
    matrix_identity();
    rotate_zyx(from.angle[0], from.angle[1], from.angle[2]);
    matrix_get(a);
    matrix_identity();
    rotate_zyx(to.angle[0], to.angle[1], to.angle[2]);
    matrix_get(b);
    math_blend_rotation(a, b, 0.5f);
    matrix_get(c);
    matrix_pop(1);
    matrix_multiply(c);
}

bool wide_turn_between(const key_pose& from, const key_pose& to) {
    for (u32 k = 0; k < 3; ++k) {
        const s32 d = s32(to.angle[k]) - s32(from.angle[k]);
        if (u32(d < 0 ? -d : d) <= wide_turn) return false;
    }
    return true;
}

// The node's transform for the record's frame onto the top; false (top unchanged) when its
// keys cannot be read.
bool apply_transform(const model_tree_anim* a, s32 channel) {
    const model_tree_def* def = model_tree_get(a ? a->tree : -1);
    if (!def || channel < 1) return false;
    const s32 frame = a->frame;
    if (def->mode == 0 || (frame & 1) == 0) {
        key_pose k;
        if (!read_key(a, def->mode == 0 ? frame : frame / 2, channel, &k)) return false;
        matrix_translate(k.position[0], k.position[1], k.position[2]);
        rotate_zyx(k.angle[0], k.angle[1], k.angle[2]);
        return true;
    }
    // An odd frame lies halfway between its key and the next; the last frame, reached going
    // forwards, blends into key 0 so that a looping motion closes.
    const s32 key = frame / 2;
    const s32 count = model_tree_frame_count(a);
    const s32 next = (frame == count - 1 && frame > a->previous_frame) ? 0 : key + 1;
    key_pose k0, k1;
    if (!read_key(a, key, channel, &k0) || !read_key(a, next, channel, &k1)) return false;
    matrix_translate(k0.position[0] + (k1.position[0] - k0.position[0]) * 0.5f,
                     k0.position[1] + (k1.position[1] - k0.position[1]) * 0.5f,
                     k0.position[2] + (k1.position[2] - k0.position[2]) * 0.5f);
    if (def->mode == 2 && frame > 1 && wide_turn_between(k0, k1)) {
        blend_orientation(k0, k1);
    } else {
        rotate_zyx(half_turn_angle(k0.angle[0], k1.angle[0]), half_turn_angle(k0.angle[1], k1.angle[1]),
                   half_turn_angle(k0.angle[2], k1.angle[2]));
    }
    return true;
}

void draw_node(const model_tree_node* node) {
    if (!matrix_push(nullptr)) return;
    bool shown = true;
    if (node->channel > 0) {
        shown = apply_transform(g_draw.record, node->channel);
        if (shown) {
            const s32 model = g_draw.override_model >= 0 ? g_draw.override_model : node->model;
            if (model > 0) {
                if (g_draw.alt_lights) model_draw_alt_lights(u32(model));
                else model_draw(u32(model));
            }
            if (g_draw.capture >= 0 && g_draw.capture == node->channel) matrix_get(g_draw.record->captured);
        }
    }
    // A node whose keys are missing takes its children with it: they would hang nowhere.
    if (shown)
        for (s16 i = 0; i < node->child_count; ++i) draw_node(node->children[i]);
    matrix_pop(1);
}

void draw(model_tree_anim* a, s32 capture, bool alt_lights, s32 override_model) {
    if (!a || !model_tree_ready(a)) return;
    const model_tree_def* def = model_tree_get(a->tree);
    const s32 count = model_tree_frame_count(a);
    if (a->frame >= count - 1) a->frame = 0;
    else if (a->frame < 0) a->frame = count > 2 ? count - 2 : 0;
    g_draw = draw_params{ a, capture, alt_lights, override_model < 0 ? -1 : override_model };
    const model_tree_node* root = def->root;
    for (s16 i = 0; i < root->child_count; ++i) draw_node(root->children[i]);
    a->previous_frame = a->frame;
    g_draw = draw_params{ nullptr, -1, false, -1 };
}

} // namespace

const model_tree_def* model_tree_get(s32 tree) {
    if (tree < 0 || u32(tree) >= model_tree_count) return nullptr;
    return g_test_trees[tree] ? g_test_trees[tree] : &storage().defs[tree];
}

void model_tree_define_for_test(s32 tree, const model_tree_def* def) {
    if (tree >= 0 && u32(tree) < model_tree_count) g_test_trees[tree] = def;
}

void model_tree_draw(model_tree_anim* a) { draw(a, -1, false, -1); }
void model_tree_draw_scaled(model_tree_anim* a, f32) { draw(a, -1, false, -1); }
void model_tree_draw_alt_lights(model_tree_anim* a) { draw(a, -1, true, -1); }
void model_tree_draw_capture(model_tree_anim* a, s8 channel, s32 override_model) { draw(a, channel, false, override_model); }
void model_tree_draw_override(model_tree_anim* a, s32 override_model) { draw(a, -1, false, override_model); }

const f32* model_tree_key_positions(const model_tree_anim* a, s32 key) {
    return reinterpret_cast<const f32*>(key_bytes(a, key));
}

const s16* model_tree_key_angles(const model_tree_anim* a, s32 key) {
    const u8* bytes = key_bytes(a, key);
    if (!bytes) return nullptr;
    return reinterpret_cast<const s16*>(bytes + 12u * u32(model_tree_get(a->tree)->node_count - 1));
}

void model_tree_node_transform(const model_tree_anim* a, const model_tree_node* node) {
    if (node) apply_transform(a, node->channel);
}

s32 model_tree_frame_count(const model_tree_anim* a) {
    if (!a || a->motion < 0 || u32(a->motion) >= motion_slot_count) return 0;
    const s32 n = g_motion_frame_counts[a->motion];
    return n > 0 ? n : 0;
}

bool model_tree_ready(const model_tree_anim* a) {
    motion_header h;
    return a && tree_motion(a, &h);
}
