// The people of the versus modes as the data pack holds them and the game draws them, shared by
// the game and the data-pack writer (tools/content/versus_figure_pack.h).
//
// Kind 57 (group 196) is the typist host the three selection screens draw beside the cards;
// kinds 52, 59, 60 and 63 (groups 191, 198, 199, 202) are the computer's typists, put into the
// computer player's avatar by g_opponent_ids. All of them stand on the VS Boss host's bone tree
// at its size, so that they play the host's motions of set 48 (835, 837, 841, 842); bone 5 is
// their face, and the kinds of figure_faces_content.h keep their faces, open mouths and blinks
// in their groups, bone 5 showing the calm face.
//
// Kind 32 is the survivor's type: its tree and limbs are the survivor's, and the champion's
// group 171 holds only what the versus modes put on it (a body, a head and a medal). The extra
// ids of the roster are heads (the chosen model replaces bone 2's), each kept in the group of
// the kind that wears it; the heads of kind 58 and kind 7's body in the versus modes have a
// small group of their own, since the VS Boss host's and the title's packs are complete.
#pragma once

#include <array>

#include "actor_services.h"
#include "figure_faces_content.h"
#include "vs_presenter_content.h"
#include "wq_types.h"

inline constexpr u32 versus_figure_bones = vs_presenter_bones;   // the common zombie's tree
inline constexpr u32 versus_figure_part_count = versus_figure_bones - 1;   // bones 1..15

struct versus_figure_def {
    s16 kind;
    u32 group;
    const char* pack_name;   // in "POL.HAB"; no texture file
    u32 first_model;         // bones 1..15 show first_model .. first_model + 14
};

enum : u32 {
    versus_host = 0,          // kind 57: the selection screens' host
    versus_pip_kind = 1,      // kind 52: the first character; the third typist wears it
    versus_bruno_kind = 2,    // kind 59: the second character; the fourth and ninth typists
    versus_dex_kind = 3,      // kind 60: the fourth character; the second typist
    versus_viola_kind = 4,    // kind 63: the fifth character; the seventh and eighth typists
    versus_figure_count = 5,
};
// The ids keep clear of the models the bank adjusts at load (the car's 5670..5675 among them,
// which the set pieces' group holds), of 5723, a hips model the skeleton never draws, of the
// face table's rows, of the glyph models (7721..8720) and of the model trees' fixed runs (tree
// 8's 5523..5666); kind 63's are our own numbers, clear of the stage-4 shack's 5805..5829.
inline constexpr versus_figure_def versus_figures[versus_figure_count] = {
    { 57, 196, "polvstyp.bin", 9960 },
    { 52, 191, "polvs52.bin", 10185 },
    { 59, 198, "polvs59.bin", 10200 },
    { 60, 199, "polvs60.bin", 5754 },
    { 63, 202, "polvs63.bin", 9885 },
};
// In game mode 7 model_init turns kind 57 into 86: the character screen's host wears kind 57's body.
inline constexpr s16 versus_host_mode7_kind = 86;

// The models the versus modes add to a figure: a body (bone 1) or a head (bone 2) worn in place
// of the kind's own, or a piece drawn on a part.
struct versus_extra_model {
    u32 model;
    u32 group;
    u8 bone;                 // the bone it is worn on
};
inline constexpr u32 versus_champion_group = 171;
inline constexpr const char* versus_champion_pack_name = "polvs32.bin";
inline constexpr u32 versus_variant_group = 203;
inline constexpr const char* versus_variant_pack_name = "polvsvar.bin";
inline constexpr u32 versus_avatar_piece_63 = 4816;   // drawn on kind 63's body by the avatar
// The host's calm face, worn on its bone 5 by the screens where it presents (the extras board,
// the goal menu); it is in the host's own group with the rest of its faces.
inline constexpr u32 versus_host_calm_face = figure_faces[figure_face_index(57)].faces[0];

inline constexpr versus_extra_model versus_extra_models[] = {
    { 7116, versus_champion_group, 1 },   // ACE's jacket on kind 32
    { 7101, versus_champion_group, 2 },   // ACE's head (the first typist, and today's clone)
    { 4674, versus_champion_group, 1 },   // the champion's medal
    { 7118, 191, 1 },                     // CINDER's jacket on kind 52
    { 7448, 191, 2 },                     // CINDER's head
    { 7445, 198, 2 },                     // DOC's head on kind 59
    { 44, 198, 2 },                       // IRIS's head
    { 7106, 199, 2 },                     // BLADE's head on kind 60
    { 7450, 202, 2 },                     // GRIT's head on kind 63
    { 43, 202, 2 },                       // HAVOC's head
    { versus_avatar_piece_63, 202, 1 },  // VIOLA's scarf
    { 7484, versus_variant_group, 2 },   // ECHO's head on the VS Boss host (kind 58)
    { 7145, versus_variant_group, 2 },   // FLINT's head
    { 7534, versus_variant_group, 1 },   // CLARA's coat on kind 7
    // Not the versus modes' own: a bead of sweat the people on the host's tree shed from the face
    // in their nervous motions (scripted_human_draw.cpp). Kind 57's group is loaded wherever the
    // host's motion set is, and beside the other kinds' groups where they play.
    { figure_drop_model, 196, figure_face_bone },
};
inline constexpr u32 versus_extra_count = u32(sizeof versus_extra_models / sizeof versus_extra_models[0]);

inline constexpr u32 versus_extra_count_in(u32 group) {
    u32 n = 0;
    for (const versus_extra_model& e : versus_extra_models) n += e.group == group ? 1u : 0u;
    return n;
}

// Bone `bone`'s model of a figure whose bones start at `first`: bone 5 shows the kind's calm face
// when it has a face table row.
inline constexpr u32 versus_figure_model_of(s16 kind, u32 first, s16 bone) {
    if (bone <= 0 || u32(bone) >= versus_figure_bones) return 0;
    const u32 face = figure_face_index(kind);
    return bone == figure_face_bone && face < figure_face_count ? figure_faces[face].faces[0] : first + u32(bone) - 1;
}
inline constexpr u32 versus_face_extra_count(s16 kind) {
    const u32 face = figure_face_index(kind);
    return face < figure_face_count ? figure_face_extra_count(figure_faces[face]) : 0;
}

// A group's models in pack order: the figure's bones, its face's other models, then its extras
// in table order.
template <u32 group, s16 kind, u32 first, u32 bones> struct versus_group_ids {
    static constexpr u32 count = bones + (bones ? versus_face_extra_count(kind) : 0) + versus_extra_count_in(group);
    std::array<u32, count> id{};
    constexpr versus_group_ids() {
        u32 n = 0;
        for (u32 i = 0; i < bones; ++i) id[n++] = versus_figure_model_of(kind, first, s16(i + 1));
        if (bones && figure_face_index(kind) < figure_face_count)
            for (u32 i = 0; i < versus_face_extra_count(kind); ++i) id[n++] = figure_face_extra(figure_faces[figure_face_index(kind)], i);
        for (const versus_extra_model& e : versus_extra_models)
            if (e.group == group) id[n++] = e.model;
    }
};
template <u32 f> using versus_figure_ids =
    versus_group_ids<versus_figures[f].group, versus_figures[f].kind, versus_figures[f].first_model, versus_figure_part_count>;
inline constexpr versus_figure_ids<versus_host> versus_host_ids{};
inline constexpr versus_figure_ids<versus_pip_kind> versus_kind52_ids{};
inline constexpr versus_figure_ids<versus_bruno_kind> versus_kind59_ids{};
inline constexpr versus_figure_ids<versus_dex_kind> versus_kind60_ids{};
inline constexpr versus_figure_ids<versus_viola_kind> versus_kind63_ids{};
inline constexpr versus_group_ids<versus_champion_group, 0, 0, 0> versus_champion_ids{};
inline constexpr versus_group_ids<versus_variant_group, 0, 0, 0> versus_variant_ids{};

// The VS Boss host's tree with another figure's models on its bones.
struct versus_figure_tree {
    bone_tree_node nodes[versus_figure_bones] = {};
    const bone_tree_node* children[versus_figure_bones][3] = {};
    versus_figure_tree(s16 kind, u32 first_model) : kind_(kind) { copy(&vs_presenter_tree::root, first_model, 0); }

private:
    s16 kind_;
    void copy(const bone_tree_node* from, u32 first_model, u32 depth) {
        const s16 bone = from->bone_id;
        if (depth > versus_figure_bones || bone < 0 || u32(bone) >= versus_figure_bones || from->child_count > 3) return;
        bone_tree_node& n = nodes[bone];
        n = *from;
        n.model_id = versus_figure_model_of(kind_, first_model, bone);
        for (s16 i = 0; i < from->child_count; ++i) {
            copy(from->children[i], first_model, depth + 1);
            children[bone][i] = &nodes[from->children[i]->bone_id];
        }
        n.children = from->child_count > 0 ? children[bone] : nullptr;
    }
};
inline const versus_figure_tree versus_figure_trees[versus_figure_count] = {
    versus_figure_tree{ versus_figures[0].kind, versus_figures[0].first_model },
    versus_figure_tree{ versus_figures[1].kind, versus_figures[1].first_model },
    versus_figure_tree{ versus_figures[2].kind, versus_figures[2].first_model },
    versus_figure_tree{ versus_figures[3].kind, versus_figures[3].first_model },
    versus_figure_tree{ versus_figures[4].kind, versus_figures[4].first_model },
};
