// The faces of the people who stand on the VS Boss host's tree (vs_presenter_content.h): the
// versus modes' host (kind 57, also the guide of the menus and the tutorial's instructor), the
// VS Boss host (58) and the computer's typists 59, 60 and 63. Shared by the game and the
// data-pack writer (tools/content/figure_face_pack.h).
//
// On that tree bone 5 is the face: a plate of eyes and brows worn in front of the head, which the
// menus set to the calm face and the scripted humans' face command (op 9) swaps for one of the
// three expressions of the kind's face table row. The right hand is drawn with the forearm, and
// what the motions hold in it goes there (figure_hands.h).
// The head (bone 2) carries the mouth: while talking it is swapped for one of seven heads with
// the mouth open (lip_base + 0..6), and while blinking for one of seven with the lids coming
// down (blink_base + 0..6). Each kind's faces, open mouths and blinks live in the kind's own
// model group, which every scene that shows the kind loads.
#pragma once

#include "wq_types.h"

inline constexpr u32 figure_face_expressions = 3;   // a face table row: calm, startled, grim
inline constexpr u32 figure_face_lips = 7;          // the lip table's values 0..6
inline constexpr s16 figure_face_bone = 5;

struct figure_face_def {
    s16 kind;
    u32 group;                                // the kind's model group
    s16 face_row;                             // its row of the face table (op 9's a)
    u32 faces[figure_face_expressions];       // that row's models
    u32 lip_base;                             // talking heads: lip_base + 0..6
    u32 blink_base;                           // blinking heads: blink_base + 0..6; 0 for none
    f32 lip_scale;                            // the scale the talking head is drawn at
};

// A bead of sweat drawn on the face (bone 5) for the first frames of a nervous motion, fading:
// frames 1..3 of kind 59's flinch and kind 60's shrug, and three times in the sweating of the
// characters 57 to 64 (frames 38, 64 and 88). The motions are in the host's set 48.
inline constexpr u32 figure_drop_model = 3687;
enum : u16 { figure_motion_flinch = 854, figure_motion_shrug = 894, figure_motion_sweat = 902 };

inline constexpr u32 figure_face_count = 5;
inline constexpr figure_face_def figure_faces[figure_face_count] = {
    { 57, 196, 0, { 5690, 5692, 5693 }, 5456, 5464, 1.0f },
    { 58, 197, 1, { 5710, 5711, 5712 }, 5472, 5480, 1.0f },
    { 59, 198, 2, { 5728, 5729, 5730 }, 5495, 5488, 1.0f },
    { 60, 199, 3, { 5747, 5748, 5749 }, 5502, 0, 1.0f },
    { 63, 202, 6, { 4833, 4834, 4835 }, 4838, 0, 0.9f },
};

// The kind's row of figure_faces, or figure_face_count for a kind without one.
inline constexpr u32 figure_face_index(s16 kind) {
    for (u32 i = 0; i < figure_face_count; ++i)
        if (figure_faces[i].kind == kind) return i;
    return figure_face_count;
}
inline constexpr const figure_face_def* figure_face_of(s16 kind) {
    const u32 i = figure_face_index(kind);
    return i < figure_face_count ? &figure_faces[i] : nullptr;
}

// The models a kind's group holds for its face besides the calm one on bone 5: the other two
// expressions, the open mouths and the blinks.
inline constexpr u32 figure_face_extra_count(const figure_face_def& f) {
    return figure_face_expressions - 1 + figure_face_lips + (f.blink_base ? figure_face_lips : 0);
}
inline constexpr u32 figure_face_extra(const figure_face_def& f, u32 i) {
    if (i < figure_face_expressions - 1) return f.faces[i + 1];
    i -= figure_face_expressions - 1;
    if (i < figure_face_lips) return f.lip_base + i;
    return f.blink_base + (i - figure_face_lips);
}
