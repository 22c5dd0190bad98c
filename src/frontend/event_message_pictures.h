// The pictures of the timed event panel (event_message_panel.cpp): its numbered messages and
// the two captions drawn under them, and the penalty shown for a hit. Group 447, which event
// opcode 105 loads when it opens the panel and unloads when it closes it. Part of the project's
// picture table (picture_content.h); the data pack draws them in
// tools/content/event_message_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 event_message_picture_group = 447;
// Rows 1 to 10 and 17 of the tables are 4422..4431 and 4440, rows 11 to 16 and game mode 7's
// own two are 4412..4419 (4432..4439 are the duels' result pictures).
inline constexpr u32 event_message_picture_count = 19;
inline constexpr u16 event_message_penalty_picture = 3341;
// The countdown's digits 0..9 (4402..4411): the panel also plays where the HUD's digits are not
// loaded (the lessons), so it brings its own.
inline constexpr u16 event_countdown_digit0 = 4402;
// Rows 14 and 17 of the tables are captions, a line of text under a message; the rest are
// messages with a word in capitals over a line of Japanese.
inline constexpr u16 event_message_caption_pictures[] = { 4415, 4440 };

inline constexpr picture_def event_message_pictures[] = {
    { 4422, 512, 64, 0 }, { 4423, 512, 64, 0 }, { 4424, 512, 64, 0 }, { 4425, 512, 64, 0 }, { 4426, 512, 64, 0 },
    { 4427, 512, 64, 0 }, { 4428, 512, 64, 0 }, { 4429, 512, 64, 0 }, { 4430, 512, 64, 0 }, { 4431, 512, 64, 0 },
    { 4412, 512, 64, 0 }, { 4413, 512, 64, 0 }, { 4414, 512, 64, 0 }, { 4415, 512, 32, 0 }, { 4416, 512, 64, 0 },
    { 4417, 512, 64, 0 }, { 4418, 512, 64, 0 }, { 4419, 512, 64, 0 }, { 4440, 512, 32, 0 },
    { event_message_penalty_picture, 256, 64, 0 },
    { 4402, 32, 64, 0 }, { 4403, 32, 64, 0 }, { 4404, 32, 64, 0 }, { 4405, 32, 64, 0 }, { 4406, 32, 64, 0 },
    { 4407, 32, 64, 0 }, { 4408, 32, 64, 0 }, { 4409, 32, 64, 0 }, { 4410, 32, 64, 0 }, { 4411, 32, 64, 0 },
};
inline constexpr picture_group_def event_message_picture_group_def = {
    event_message_picture_group, "picevmsg.bin", event_message_pictures, std::size(event_message_pictures)
};
