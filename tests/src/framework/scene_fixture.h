// What the scene-control and stage-play tests share: the system pool the task heap needs, a
// recording of what reached the stand-ins of modules not built yet, a keyboard that types
// what the test says, and one game frame as the shell runs it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app_shell.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "save_data.h"
#include "task_tree.h"
#include "typing_records.h"
#include "wq_kernel.h"
#include "src/task_heap_environment.h"

namespace scene_test {

using HeapEnvironment = TaskHeapEnvironment;

inline u32 blocks_in_use() {
    MemoryPoolInfo info{};
    wqGetMemoryInfo(&info);
    return info.blocks_in_use;
}

inline bool tree_empty() {
    const task_header* root = task_get_root();
    return !root->first_pre && !root->first_child;
}

// One call that reached a stand-in.
struct call {
    std::string name;
    std::vector<f64> args;
};
inline std::vector<call> g_calls;
inline void record_call(const char* name, const f64* args, u32 count) {
    g_calls.push_back({ name, std::vector<f64>(args, args + count) });
}
inline u32 count_calls(const std::string& name, f64 first_arg) {
    u32 n = 0;
    for (const call& c : g_calls)
        if (c.name == name && !c.args.empty() && c.args[0] == first_arg) ++n;
    return n;
}
inline u32 count_calls(const std::string& name) {
    u32 n = 0;
    for (const call& c : g_calls)
        if (c.name == name) ++n;
    return n;
}

// The keyboard: each frame's drain takes the next batch of scan-code events.
inline std::deque<std::vector<key_input_record>> g_key_batches;
inline s32 typed_read(key_input_record* records, u32* count) {
    u32 n = 0;
    if (!g_key_batches.empty()) {
        const std::vector<key_input_record> batch = g_key_batches.front();
        g_key_batches.pop_front();
        for (; n < batch.size() && n < *count; ++n) records[n] = batch[n];
    }
    *count = n;
    return 0;
}
inline s32 typed_acquire() { return 0; }
inline const key_source typed_keyboard = { typed_read, typed_acquire };

constexpr u32 scan_enter = 0x1C, scan_escape = 0x01, scan_pause = 0xC5;
// A key pressed in one frame and released in the next.
inline void type_key(u32 scan) {
    g_key_batches.push_back({ { scan, 0x80, 0, 0 } });
    g_key_batches.push_back({ { scan, 0x00, 0, 0 } });
}

// One frame as the shell runs it: the game update, then the present step.
inline void frame() {
    game_update();
    frame_present();
}

// The game as the shell starts it, with the recording and the keyboard in place.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_key_batches.clear();
        g_standin_call_hook = record_call;
        key_set_source(&typed_keyboard);
        key_set_keyboard_player(0);
        input_reset_all();   // no key left held by an earlier test
        save_msg_set_state_for_test(0);
        g_app_active = 1;
        g_game_mode = 0;
        g_skip_flip = 0;
        game_init();
        // The tree, the resources and the queue as a fresh start leaves them.
        frame_present();
        g_calls.clear();
    }
    void TearDown() override {
        g_standin_call_hook = nullptr;
        key_set_source(nullptr);
        save_msg_set_state_for_test(0);
        task_free_all();
    }
};

} // namespace scene_test
