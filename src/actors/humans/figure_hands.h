// Where a figure holds what its motions put in the right hand. On most trees that hand is bone
// 5; the people whose bone 5 is their face (the VS Boss host's tree, figure_faces_content.h, and
// the people who change faces, face_people_content.h) have no right-hand bone: the hand is
// drawn at the end of the right forearm, bone 4, and a held card goes there, moved down the
// forearm to the hand's place. A drop shed "on bone 5" stays at their face.
#pragma once

#include "face_people_content.h"
#include "versus_figure_content.h"
#include "vs_presenter_content.h"
#include "wq_types.h"

struct figure_hand {
    s16 bone;   // the bone the hand is drawn with
    f32 drop;   // how far down that bone (along -y) the hand's own origin lies
};

inline constexpr s16 figure_hand_bone_default = 5;
inline constexpr s16 figure_hand_forearm_bone = 4;
// The hand's place on the forearm: where the left hand's bone hangs from the left forearm.
inline constexpr f32 figure_hand_drop_vs_tree = 3.0f * vs_presenter_scale;
inline constexpr f32 figure_hand_drop_face_people = 3.0f;

inline constexpr bool figure_on_vs_tree(s16 kind) {
    if (kind == vs_presenter_kind || kind == vs_presenter_mode7_kind || kind == versus_host_mode7_kind) return true;
    for (const versus_figure_def& f : versus_figures)
        if (f.kind == kind) return true;
    return false;
}

inline constexpr figure_hand figure_right_hand(s16 kind) {
    if (figure_on_vs_tree(kind)) return { figure_hand_forearm_bone, figure_hand_drop_vs_tree };
    for (const face_person_def& p : face_people)
        if (p.model_type == kind) return { figure_hand_forearm_bone, figure_hand_drop_face_people };
    return { figure_hand_bone_default, 0.0f };
}
