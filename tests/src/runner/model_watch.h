// Every model a headless run draws, checked at the moment it is drawn: it is loaded. A model of
// a group nobody asked for, or of no group at all, draws nothing and says nothing, so only a
// watch like this sees it. The models' counterpart of picture_watch.h.
//
//     Runner r;  ...started...
//     model_watch::Watch models;        // from now until it goes out of scope
//     ...play...
//     EXPECT_EQ(models.faults(), "");
//     EXPECT_TRUE(models.drawn(5690));
#pragma once

#include <map>
#include <set>
#include <string>

#include "model_bank.h"

namespace model_watch {

class Watch;
inline Watch* g_watch = nullptr;

class Watch {
public:
    // One watch at a time: the draw seam takes a single function.
    Watch() {
        g_watch = this;
        model_bank_set_draw_watch_for_test(&Watch::sink);
    }
    ~Watch() {
        model_bank_set_draw_watch_for_test(nullptr);
        g_watch = nullptr;
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Called with each model as it is drawn (the matrix stack's top is where it goes), for a
    // test that follows one model's place.
    void (*on_draw)(u32 model) = nullptr;

    bool drawn(u32 model) const { return drawn_.count(model) != 0; }
    const std::set<u32>& all_drawn() const { return drawn_; }
    // One line per model drawn while not loaded ("" when none), with its group as the tables say.
    std::string faults() const {
        std::string out;
        for (const auto& f : faults_) out += f.second + "\n";
        return out;
    }

private:
    static void sink(const char*, u32 id, f32) {
        if (!g_watch) return;
        g_watch->check(id);
        if (g_watch->on_draw) g_watch->on_draw(id);
    }
    void check(u32 id) {
        drawn_.insert(id);
        if (faults_.count(id) || model_slot_loaded(id)) return;
        const u32 group = model_group_of(id);
        faults_[id] = "model " + std::to_string(id) +
                      (group == model_group_none ? std::string(" is in no group")
                                                 : " of group " + std::to_string(group) + " is drawn while not loaded");
    }

    std::set<u32> drawn_;
    std::map<u32, std::string> faults_;
};

} // namespace model_watch
