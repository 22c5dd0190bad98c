// A model of one white, untextured part: enough for a bank slot to count as loaded and for
// the colours a drawer gives it to show. For tests that draw through the bank without the
// data pack.
#pragma once

#include "model_bank.h"
#include "model_data.h"

inline void load_plain_model(u32 id) {
    struct plain {
        model_header header;
        model_part_header part;
        u32 end;
    } m{};
    m.header.size = sizeof m;
    m.part.pass[0] = model_part_marker;
    m.part.texture = model_texture_none;
    m.part.second_colour = 0xFFFFFFFFu;
    for (f32& c : m.part.colour) c = 1.0f;
    model_load_now(id, reinterpret_cast<const u8*>(&m), sizeof m, nullptr);
}
