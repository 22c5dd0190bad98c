// The models the falling and swinging props draw (prop_falling.h, prop_swinging.h,
// prop_swing_part.h, prop_scenery_sets.h), one model group: shared by the game and the
// data-pack writer (tools/content/fall_swing_model_pack.h). The rocking drum's shadow is the
// effects' (4405).
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 fall_swing_model_group = 256;
inline constexpr const char* fall_swing_model_pack_name = "polfallswing.bin";   // in "POL.HAB"

inline constexpr std::array<u32, 25> fall_swing_model_ids = {
    509,  510,  511,  512,  518,  528,               // flier (two frames), tumbler, drum, popper, fan
    2169, 2170, 2171,                                // the fallers' roof tiles
    2407,                                            // a plank
    2701,                                            // the water post's top that flies (the post
                                                     // and its stump are the floating crate's
                                                     // 2695 and lid 2700: crate_content.h)
    3172, 7536,                                      // the swinging sign's board and post
    3461, 3462,                                      // the shaking pair
    4374, 4417, 4418, 4419, 4420, 4421,              // the scenery set
    4775, 4776,                                      // the tyre knocked and standing
    6155,                                            // the pendulum
    7651,                                            // a part hanging from the swinging prop
};
