// The 30 model trees by tree id: node counts, interpolation modes and the node lists (which
// bank model each key channel draws and under which channel it hangs), and the props' tree
// motions and model group contents. Shared by the game (model_tree.cpp builds the node
// records from it) and the data-pack writer (which authors the models and keys to match).
//
// Every tree is a root with one level of children, except trees 0 and 6, whose channels 14 and
// 16 each carry one attachment node (channels 15 and 17). Channels run 1..node_count - 1.
#pragma once

#include <array>

#include "prop_content.h"
#include "wq_types.h"

struct model_tree_shape {
    s16 node_count;        // root included
    u8 mode;               // 0, 1 or 2
    u32 first_model;       // the first channel's model; the others follow one a channel
    u8 attachments;        // the last channels that draw nothing (attachment points)
    bool nested;           // trees 0 and 6: channels 15 and 17 hang under 14 and 16
    bool same_model;       // every channel draws first_model
};

inline constexpr model_tree_shape model_tree_shapes[30] = {
    { 18, 1, 6847, 0, true, false },      // 0: the wall box in 15 pieces (debris set A)
    { 29, 2, 2165, 0, false, false },
    { 3, 1, 5221, 1, false, false },
    { 3, 1, 5222, 1, false, false },
    { 22, 1, 6862, 0, false, false },
    { 13, 2, 7578, 0, false, false },
    { 18, 1, 6886, 0, true, false },      // 6: the box's painted look (debris set B)
    { 39, 1, 4437, 0, false, false },     // 7: a wooden crate that bursts into its slats
    { 145, 1, 5523, 0, false, false },
    { 25, 1, 7695, 0, false, false },
    { 42, 2, 6802, 0, false, false },
    { 2, 1, 6339, 0, false, false },
    { 22, 1, 6317, 0, false, false },
    { 22, 1, 554, 0, false, false },
    { 15, 1, 575, 0, false, false },
    { 2, 1, 527, 0, false, false },
    { 73, 0, 3298, 0, false, false },
    { 18, 2, 3465, 0, false, false },
    { 3, 1, 2700, 0, false, false },
    { 11, 2, 4309, 0, false, false },
    { 11, 2, 7590, 0, false, false },
    { 19, 2, 2463, 0, false, false },
    { 11, 2, 4299, 0, false, false },
    { 13, 2, 531, 0, false, false },
    { 19, 2, 25, 0, false, false },
    { 29, 2, 5805, 3, false, false },
    { 39, 1, 4475, 0, false, false },
    { 39, 1, 4513, 0, false, false },
    { 7, 1, 206, 0, false, false },
    { 46, 1, 3420, 0, false, true },
};

// The nested trees' attachment channels and the channels they hang under.
inline constexpr s16 model_tree_nested_parent[2] = { 14, 16 };

constexpr bool model_tree_nested_attachment(const model_tree_shape& s, s32 channel) {
    return s.nested && (channel == model_tree_nested_parent[0] + 1 || channel == model_tree_nested_parent[1] + 1);
}

// The model channel c (1-based) of the tree draws; 0 for an attachment point or a bad channel.
constexpr u32 model_tree_channel_model(s32 tree, s32 channel) {
    if (tree < 0 || tree >= 30) return 0;
    const model_tree_shape& s = model_tree_shapes[tree];
    const s32 channels = s.node_count - 1;
    if (channel < 1 || channel > channels || channel > channels - s32(s.attachments)) return 0;
    if (s.same_model) return s.first_model;
    if (!s.nested) return s.first_model + u32(channel - 1);
    if (model_tree_nested_attachment(s, channel)) return 0;
    // Channels 1..14 draw the first fourteen models, channel 16 the fifteenth.
    return s.first_model + u32(channel <= model_tree_nested_parent[0] ? channel - 1 : channel - 2);
}

// The channel channel c hangs under, 0 for the root.
constexpr s32 model_tree_channel_parent(s32 tree, s32 channel) {
    if (tree < 0 || tree >= 30) return 0;
    return model_tree_nested_attachment(model_tree_shapes[tree], channel) ? channel - 1 : 0;
}

// The channel that draws a model of the tree, 0 for none.
constexpr s32 model_tree_model_channel(s32 tree, u32 model) {
    if (tree < 0 || tree >= 30 || model == 0) return 0;
    for (s32 c = 1; c < model_tree_shapes[tree].node_count; ++c)
        if (model_tree_channel_model(tree, c) == model) return c;
    return 0;
}

// The props' tree motions (motion set prop_tree_motion_set) and their frame counts.
inline constexpr u16 model_tree_motion_crate_burst = 508;   // tree 7: the crate bursts open
inline constexpr s16 model_tree_crate_burst_frames = 60;
// Trees 0 and 6: the box breaks and its pieces come to lie round it; long enough for the 72
// frames a wall box's break plays without starting over.
inline constexpr u16 model_tree_motion_barrel = 512;
inline constexpr s16 model_tree_barrel_frames = 76;
// Tree 18: the thrown crate (thrown-object kind 1) shot apart, its two halves flying off; the
// break plays the motion through once and then ends the object.
inline constexpr s32 model_tree_thrown_crate = 18;
inline constexpr u16 model_tree_motion_crate_halves = 502;
inline constexpr s16 model_tree_crate_halves_frames = 40;
// Tree 16: the collapsing structure (type 0x44 variant 8) leans to its break at key 34 and
// flies apart from key 35 on; its 72 channels draw the shards 3298.. of the lantern's group.
inline constexpr s32 model_tree_collapse = 16;
inline constexpr u16 model_tree_motion_collapse = 506;
inline constexpr s16 model_tree_collapse_frames = 40;
// Tree 4: the small box of thrown-object kind 0 shot apart into its 21 boards (motion 513); the
// box itself shows model 6846 whole and 6844 split.
inline constexpr s32 model_tree_thrown_box = 4;
inline constexpr u16 model_tree_motion_box_boards = 513;
inline constexpr s16 model_tree_box_boards_frames = 40;
inline constexpr u32 thrown_box_whole_model = 6846, thrown_box_split_model = 6844;
// Tree 19: the chest, the item box's look 4, in 10 pieces (models 4309..4318): closed at frame 0;
// shot, its lid swings up on its back hinge and then its four walls fall open (motion 507, which
// look 5's tree 22 shares).
inline constexpr s32 model_tree_item_chest = 19;
inline constexpr s32 item_box_look_chest = 4;
// Tree 22: the same chest painted (look 5, models 4299..4308), opening on the same motion.
inline constexpr s32 model_tree_item_chest_painted = 22;
inline constexpr s32 item_box_look_chest_painted = 5;
// Trees 26 and 27: the banded chest (look 8) and the gift (look 9) burst into planks on the
// crate's motion 508, as tree 7 does (the same 38 planks in their own colours).
inline constexpr s32 model_tree_banded_chest = 26, model_tree_gift = 27;
inline constexpr s32 item_box_look_banded_chest = 8, item_box_look_gift = 9;
// Tree 11 (type 0x44 variant 3, motion 509): one channel that every node draws as the prop's own
// model; ours is a barrier arm raised in jerks on its trigger, stopping on the frames its cue
// plays (65, 88, 100, 110). Tree 15 (variant 7, motion 497): one channel drawn as the data's
// model; ours is a sign knocked swinging on its hinge, dying away.
inline constexpr s32 model_tree_linked_arm = 11, model_tree_linked_sign = 15;
inline constexpr u16 model_tree_motion_arm_raise = 509, model_tree_motion_sign_swing = 497;
inline constexpr s16 model_tree_arm_raise_frames = 120, model_tree_sign_swing_frames = 90;
// Tree 2 (type 0x44 variant 0, motion 510, keys in world space): the roller shutter at the end of
// stage 5's burning street (channel 1 draws 5221; channel 2 marks its collision point), rolled up
// in jerks that stop on its cue's frames.
inline constexpr s32 model_tree_shutter = 2;
inline constexpr u16 model_tree_motion_shutter = 510;
inline constexpr s16 model_tree_shutter_frames = 184;
inline constexpr f32 model_tree_shutter_at[3] = { 0.0f, 0.0f, -255.0f };   // the foot of its middle, in the world
inline constexpr f32 model_tree_shutter_rise = 22.0f;
// Tree 3 (the same variant with any other model, on the same motion): a shop's shutter beside
// the first, channel 1 drawing 5222. The keys put channel 1 at the first shutter's foot, so model
// 5222 carries the step from there to its own foot, model_tree_second_shutter_at.
inline constexpr s32 model_tree_second_shutter = 3;
inline constexpr u32 model_tree_second_shutter_model = 5222;
inline constexpr f32 model_tree_second_shutter_at[3] = { -33.0f, 0.0f, -255.0f };
inline constexpr u16 model_tree_motion_chest_open = 507;
inline constexpr s16 model_tree_chest_open_frames = 60;
// Tree 20: the chest once more, black with iron bands (look 6, models 7590..7599), whose lid is
// blown off on its own motion 515.
inline constexpr s32 model_tree_item_chest_black = 20;
inline constexpr s32 item_box_look_chest_black = 6;
inline constexpr u16 model_tree_motion_chest_blow = 515;
inline constexpr s16 model_tree_chest_blow_frames = 60;
// Tree 17: the barrel, the item box's look 1: fourteen staves, its lid and bottom and a hoop
// (models 3465..3481); shot, its lid pops off and its staves fall open outward (motion 505).
inline constexpr s32 model_tree_item_barrel = 17;
inline constexpr s32 item_box_look_barrel = 1;
inline constexpr u16 model_tree_motion_barrel_open = 505;
inline constexpr s16 model_tree_barrel_open_frames = 60;
// Tree 5: the strongbox, the item box's look 0, in 12 pieces (models 7578..7589): shut at frame
// 0; shot, the two flaps of its top fly open to the sides and its walls fall open (motion 514,
// which look 10's tree 23 shares).
inline constexpr s32 model_tree_item_strongbox = 5;
inline constexpr s32 item_box_look_strongbox = 0;
// Tree 23: the same strongbox in army green (look 10, models 531..542), on the same motion.
inline constexpr s32 model_tree_item_strongbox_green = 23;
inline constexpr s32 item_box_look_strongbox_green = 10;
inline constexpr u16 model_tree_motion_strongbox_open = 514;
inline constexpr s16 model_tree_strongbox_open_frames = 60;
// Tree 1: stage 1's shed that falls in (prop kind 18, motion 511, which tree 25 shares) while the
// stage's flag is up; the prop ends at frame 108, so the motion runs past it. Its roof slabs,
// channels 5..7, are the fallers' roof tiles 2169..2171 (fall_swing_model_content.h), which that
// group owns and the fallers draw at a twentieth of the size: a stage that places the shed loads
// both groups.
inline constexpr s32 model_tree_shed = 1;
inline constexpr u16 model_tree_motion_shed_fall = 511;
inline constexpr s16 model_tree_shed_fall_frames = 110;
constexpr bool model_tree_shed_borrows(u32 model) { return model >= 2169 && model <= 2171; }
// Trees 8 and 9 (prop kind 9, motions 503 and 504, played together up to frame 78 on its flag):
// a barricade across the street, a brick wall of 144 bricks and the 24 boards nailed over its
// front, which the zombies burst through: the bricks and boards fly toward the eye and lie as
// rubble. Model 4780 is the barricade whole (the prop's frame 0), 4781 its footing and end posts
// that stay standing.
inline constexpr s32 model_tree_barricade_bricks = 8, model_tree_barricade_boards = 9;
inline constexpr u16 model_tree_motion_bricks_fall = 503, model_tree_motion_boards_fall = 504;
inline constexpr s16 model_tree_barricade_frames = 80;
inline constexpr u32 barricade_whole_model = 4780, barricade_footing_model = 4781;
// Tree 10 (prop kinds 25 and 28, motion 496): a zombie painted on a plywood cut-out, 40 tiles and
// the stake behind them, its foot 6.5 in front of its origin (kind 28 topples it about its foot).
// Shot, its tiles burst back off the stake and fall flat; the stake stays.
inline constexpr s32 model_tree_cutout = 10;
inline constexpr u16 model_tree_motion_cutout_burst = 496;
inline constexpr s16 model_tree_cutout_burst_frames = 60;
inline constexpr f32 model_tree_cutout_foot_z = 6.5f;
// Tree 25: the shack of the giant walker's field on stage 4 (prop kind 18 off stage 1), which
// falls in on the shed's motion 511 while the stage's flag 11 is up: the same posts, roof and
// beams as the shed, in its own models, with a gap of three boards in its back wall (channels
// 26..28 mark the gap and draw nothing).
inline constexpr s32 model_tree_shack = 25;
// Trees 12, 13 and 14: the set-piece doors of type 0x44. Variant 5's door frame stands whole as
// model 6316 until event flag 98 lets its door loose; then its 21 pieces (tree 12, motion 501)
// crack apart and fall. Variant 6's door, torn off its hinges on flag 99, cracks through models
// 374..378 while its boards (tree 13, motion 494) and its hinges and splinters (tree 14, motion
// 495, drawn on 494's frame) fly off; flag 100 leaves one board rocking on its foot (tree 15's
// model 527 on motion 497). The torn door's models and trees are modelled in its hinge's frame,
// where it draws them (the door spans x -21.75..0 there).
inline constexpr s32 model_tree_door_frame = 12, model_tree_torn_boards = 13, model_tree_torn_splinters = 14;
inline constexpr u16 model_tree_motion_frame_burst = 501, model_tree_motion_torn_boards = 494, model_tree_motion_torn_splinters = 495;
inline constexpr s16 model_tree_frame_burst_frames = 60, model_tree_torn_frames = 60;
inline constexpr u32 door_frame_whole_model = 6316;   // the frame with its door shut
inline constexpr u32 door_frame_leaf_model = 6347;    // the door it lets loose, hinged at its origin
inline constexpr u32 torn_door_model = 6348;          // the torn door before it is torn, about its middle
inline constexpr u32 torn_door_crack_first = 374, torn_door_crack_count = 5;
inline constexpr u32 torn_door_rocking_board = 527;   // tree 15's channel
inline constexpr f32 torn_door_width = 21.754f, set_piece_door_height = 30.0f;
// Tree 28: the onlookers of prop kind 62, eight figures in six parts each (head, body, arms and
// legs, models 206..211), waving on motion 493; each figure's counter runs 0..100, so the motion
// has 102 frames and never wraps under it.
inline constexpr s32 model_tree_onlooker = 28;
inline constexpr u16 model_tree_motion_onlooker_wave = 493;
inline constexpr s16 model_tree_onlooker_frames = 102;
inline constexpr u32 onlooker_roof_model = 6349;   // the flat roof they stand on (a kind-5 prop), its top at y = 0

// The flipbook effects' model runs: the spark's and the blast's frames live in the trees'
// group; the flash and the explosion draw the hit effects' models.
struct model_tree_run {
    u32 first;
    u32 count;
};
inline constexpr model_tree_run prop_spark_run = { 3688, 15 };    // drawn 3689..3702 (3688 the impacts')
inline constexpr model_tree_run prop_blast_run = { 5036, 30 };    // drawn 5037..5065 (5036 the impacts')

// Group prop_tree_model_group's models, in pack order: the trees our stages place (7, 0 and 6,
// whose models are also the debris pieces), the spark and blast frames, then the thrown box,
// the chests and the banded chest's and the gift's planks.
inline constexpr model_tree_run prop_tree_group_runs[] = {
    { 4437, 38 }, { 6847, 15 }, { 6886, 15 }, prop_spark_run, prop_blast_run,
    { thrown_box_split_model, 1 }, { thrown_box_whole_model, 1 }, { 6862, 21 },   // thrown kind 0 and tree 4
    { 4309, 10 }, { 4299, 10 },                                                   // trees 19 and 22, the chests
    { 4475, 38 }, { 4513, 38 },   // trees 26 and 27: the crate's planks as the banded chest's and the gift's (motion 508)
    { 7578, 12 }, { 531, 12 },    // trees 5 and 23, the strongboxes
    { 7590, 10 },                 // tree 20, the black chest
    { 3465, 17 },                 // tree 17, the barrel
    { 2165, 4 }, { 2172, 21 },    // tree 1, the shed, but for its roof slabs (the fallers' group)
    { barricade_whole_model, 2 }, { 5523, 144 }, { 7695, 24 },   // kind 9's barricade and trees 8 and 9
    { 6802, 41 },                 // tree 10, the cut-out
    { 5805, 25 },                 // tree 25, the stage-4 shack
    { door_frame_whole_model, 22 }, { door_frame_leaf_model, 2 },   // tree 12 and the door frame's doors
    { torn_door_crack_first, torn_door_crack_count }, { 554, 35 },   // the torn door, trees 13 and 14
    { torn_door_rocking_board, 1 },
    { 206, 6 }, { onlooker_roof_model, 1 },   // tree 28, the onlookers, and their roof
};
constexpr u32 prop_tree_count_models() {
    u32 n = 0;
    for (const model_tree_run& r : prop_tree_group_runs) n += r.count;
    return n;
}
inline constexpr u32 prop_tree_model_count = prop_tree_count_models();
inline constexpr std::array<u32, prop_tree_model_count> prop_tree_model_ids = [] {
    std::array<u32, prop_tree_model_count> ids{};
    u32 i = 0;
    for (const model_tree_run& r : prop_tree_group_runs)
        for (u32 k = 0; k < r.count; ++k) ids[i++] = r.first + k;
    return ids;
}();
inline constexpr const char* prop_tree_pack_name = "polproptree.bin";     // in "POL.HAB"
inline constexpr const char* prop_tree_motion_set_name = "mproptree.bin"; // in "MOT.HAB"

static_assert(model_tree_channel_model(0, 14) == 6860 && model_tree_channel_model(0, 15) == 0 &&
              model_tree_channel_model(0, 16) == 6861 && model_tree_channel_model(0, 17) == 0);
static_assert(model_tree_channel_model(25, 25) == 5829 && model_tree_channel_model(25, 26) == 0);
static_assert(model_tree_channel_model(8, 144) == 5666 && model_tree_channel_model(7, 38) == 4474);
static_assert(model_tree_channel_parent(6, 17) == 16 && model_tree_channel_parent(6, 16) == 0);
