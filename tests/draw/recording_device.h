// A device that records what the drawing state sends, for the native tests.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "render_device.h"

// Stands in for a render device by appending each call to a list, so a test can check what was
// sent, how often and in which order. Values are stored as given and never interpreted. A test
// typically calls clear between steps and then asks the query methods about the calls since.
struct RecordingDevice final : RenderDevice {
    struct Call { u32 state, value; };
    std::vector<Call> render_states;
    std::vector<std::pair<u32, Call>> stage_states;  // stage, (state, value)
    std::vector<u32> constant_registers;             // every register written, in order
    std::map<u32, std::vector<f32>> constants;       // last value of each register
    bool refuse_fog = false;

    void setRenderState(u32 state, u32 value) override { render_states.push_back({state, value}); }
    void setTextureStageState(u32 stage, u32 state, u32 value) override { stage_states.push_back({stage, {state, value}}); }
    void setVertexShaderConstant(u32 first, const f32* data, u32 count) override {
        for (u32 i = 0; i < count; ++i) {
            constant_registers.push_back(first + i);
            // A register is four floats, copied here, so the caller's array need not outlive the
            // call.
            constants[first + i].assign(data + 4 * i, data + 4 * i + 4);
        }
    }
    // The colour is logged as state 34 even when refuse_fog makes the call report failure.
    bool setFogColour(u32 argb) override {
        render_states.push_back({34, argb});
        return !refuse_fog;
    }
    // The constants map and refuse_fog are kept.
    void clear() {
        render_states.clear();
        stage_states.clear();
        constant_registers.clear();
    }
    int countOf(u32 state) const {
        int n = 0;
        for (const auto& c : render_states) n += c.state == state;
        return n;
    }
    u32 lastValue(u32 state) const {
        // Returned when the state was never sent.
        u32 v = 0xDEADBEEF;
        for (const auto& c : render_states)
            if (c.state == state) v = c.value;
        return v;
    }
    u32 lastStageValue(u32 stage, u32 state) const {
        u32 v = 0xDEADBEEF;
        for (const auto& c : stage_states)
            if (c.first == stage && c.second.state == state) v = c.second.value;
        return v;
    }
};
