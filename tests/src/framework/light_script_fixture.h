// Event-script commands of the lights as the stage loads them: a stage event file made by the
// project's archive writer, loaded into the stage buffer, with a table of floats at its start
// (the targets of float references) and the commands behind it. Tests run the commands one by
// one through the handler of their opcode, as the script interpreter does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "archive_loader.h"
#include "data_folder_fixture.h"
#include "event_script.h"
#include "event_tables.h"
#include "game_state.h"
#include "light_faders.h"
#include "point_lights.h"
#include "render_recorder.h"
#include "stage_services.h"
#include "task_tree.h"

namespace lights_test {

constexpr u32 kFloatSlots = 32;
constexpr u32 kScriptStart = event_stage_address + kFloatSlots * 4;

// The address of float slot i: what a float reference word holds.
constexpr u32 ref(u32 i) { return event_stage_address + i * 4; }

class LightScript : public wqtest::DataFolder {
protected:
    render_recorder::Install recorder;

    void SetUp() override {
        DataFolder::SetUp();
        event_tables_reset();
        saved_stage_ = g_stage;
        g_stage = 0;
        light_params_init(&g_light_state);
        light_params_init(&g_light_state_b);
    }
    void TearDown() override {
        task_free_all();
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_stage_;
        g_script_ptr = 0;
        DataFolder::TearDown();
    }

    // Loads the floats into their slots and the script words behind them, and points the
    // script at the first command.
    void load(const std::vector<f32>& floats, const std::vector<u32>& script) {
        ASSERT_LE(floats.size(), kFloatSlots);
        std::vector<u32> words(kFloatSlots, 0);
        if (!floats.empty()) std::memcpy(words.data(), floats.data(), floats.size() * 4);
        words.insert(words.end(), script.begin(), script.end());
        wqtest::Bytes bytes(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        addArchive("EVT.HAB", { { "st1evtbl.bin", bytes } });
        hab_open_archives();
        ASSERT_EQ(res_load_stage_events(), 1u);
        script_end_ = kScriptStart + u32(script.size()) * 4;
        g_script_ptr = kScriptStart;
        wqtest::TraceLog::take();
    }

    // Sizes the command at the script pointer as the interpreter does and runs it through the
    // handler of its opcode; returns its words (the pointer moves past them), or 0 when the
    // sizing refused it (why in refused_; the interpreter halts there, no handler runs).
    u32 step() {
        event_command c{};
        refused_ = event_command_at(g_script_ptr, &c);
        if (refused_) return 0;
        // The handler reads the command it is given, never the script pointer: it points away.
        const u32 at = g_script_ptr;
        g_script_ptr = 0;
        switch (c.w[0]) {
        case 20: light_event_point_lights(c); break;
        case 21: light_event_flag21(c); break;
        case 22: light_event_ambient(c); break;
        case 32: case 36: light_cmd_set(c); break;
        case 33: case 37: light_cmd_fade_step(c); break;
        case 34: case 38: light_cmd_stop(c); break;
        case 35: case 39: light_cmd_fade_frames(c); break;
        default: ADD_FAILURE() << "no light command at 0x" << std::hex << at; return 0;
        }
        g_script_ptr = at + 4 * c.length;
        return c.length;
    }
    void run_all() {
        while (g_script_ptr < script_end_) {
            if (step() == 0) return;
        }
    }

    const char* refused_ = nullptr;
    u32 script_end_ = 0;
    u32 saved_stage_ = 0;
};

inline u32 word_of(f32 v) {
    u32 w;
    std::memcpy(&w, &v, 4);
    return w;
}

}  // namespace lights_test
