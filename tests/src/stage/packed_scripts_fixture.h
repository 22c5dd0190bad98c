// The event scripts of the data pack the build wrote, read back through the game's own event
// tables: a fixture that loads the archive, and helpers that list a script's commands and
// find commands and records in them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../../tools/content/corridor_content.h"
#include "../framework/data_folder_fixture.h"
#include "event_commands.h"
#include "event_records.h"
#include "event_script.h"
#include "event_tables.h"
#include "event_validator.h"
#include "game_state.h"
#include "spawn_actor.h"

#ifndef WQ_GAME_FOLDER
#error "the test reads the data pack the build wrote: WQ_GAME_FOLDER is set by the build"
#endif

namespace packed_scripts {

using Command = std::vector<u32>;

// A script's commands up to the first that leaves it or loops back (halt, next section, the
// return to the mark).
inline std::vector<Command> commands_of(u32 address) {
    std::vector<Command> out;
    for (u32 n = 0; n < 200; ++n) {
        const u32 available = event_words_available(address);
        const u32* w = available ? event_words_at(address, available) : nullptr;
        u32 length = 0;
        if (!w || event_command_length(w, available, &length) != event_measure::ok) {
            ADD_FAILURE() << "no command at 0x" << std::hex << address;
            return out;
        }
        out.emplace_back(w, w + length);
        if (w[0] == 78 || w[0] == 79 || w[0] == 113) return out;
        address += 4 * length;
    }
    ADD_FAILURE() << "a script that never leaves";
    return out;
}

// Index of the first command with this opcode (and first operand, when given) at or after `from`.
inline size_t find(const std::vector<Command>& cs, u32 opcode, size_t from = 0, s64 operand = -1) {
    for (size_t i = from; i < cs.size(); ++i)
        if (cs[i][0] == opcode && (operand < 0 || (cs[i].size() > 1 && cs[i][1] == u32(operand)))) return i;
    return cs.size();
}

inline const spawn_record& record_at(u32 address) {
    const u32* w = event_words_at(address, spawn_record_words + 1);
    EXPECT_NE(w, nullptr) << "a record with its type data lies in the file";
    static const spawn_record none{};
    return w ? *reinterpret_cast<const spawn_record*>(w) : none;
}

// The eye's z at a frame of the corridor's flight, between the keys of its z channel (straight
// segments: each key leaves at the slope that reaches the next).
inline f32 flight_eye_z(f32 frame) {
    const wqcontent::PathChannelKeys keys = wqcontent::corridorFlightPath().channel[2];
    for (size_t k = 0; k + 1 < keys.size(); ++k)
        if (frame <= keys[k + 1].time)
            return keys[k].value + (keys[k + 1].value - keys[k].value) * (frame - keys[k].time) / (keys[k + 1].time - keys[k].time);
    return keys.back().value;
}

// The pack's "EVT.HAB" opened with the common table loaded; load_stage loads a stage's file
// and validates it.
class PackedEventTables : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        std::ifstream in(std::filesystem::path(WQ_GAME_FOLDER) / "EVT.HAB", std::ios::binary);
        ASSERT_TRUE(in) << "build the data_pack target";
        wqfix::MemoryFiles::instance().add("/data/EVT.HAB", wqtest::Bytes((std::istreambuf_iterator<char>(in)),
                                                                         std::istreambuf_iterator<char>()));
        event_tables_reset();
        saved_stage_ = g_stage;
        hab_open_archives();
        ASSERT_EQ(res_load_common_events(), 1u);
    }
    void TearDown() override {
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    void load_stage(u32 stage) {
        g_stage = stage;
        ASSERT_EQ(res_load_stage_events(), 1u) << stage;
        const event_validation v = event_validate_stage(stage);
        EXPECT_EQ(v.errors, 0u) << "stage " << stage << ": " << v.first_error;
    }
    u32 saved_stage_ = 0;
};

}  // namespace packed_scripts
