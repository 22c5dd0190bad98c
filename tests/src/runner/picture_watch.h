// Every picture a headless run draws, checked at the moment it is drawn: it names a picture of
// the pack, its group is loaded and its texture is made. A picture of a group nobody asked for
// draws nothing and says nothing, so only a watch like this sees it (one of no group at all the
// session itself refuses, watched or not).
//
//     Runner r;  ...started...
//     picture_watch::Watch pictures;      // from now until it goes out of scope
//     ...play...
//     EXPECT_EQ(pictures.faults(), "");
//     EXPECT_TRUE(pictures.drawn(1800));
#pragma once

#include <map>
#include <set>
#include <string>

#include "framework_services.h"
#include "picture_groups.h"
#include "texture_table.h"

namespace picture_watch {

class Watch;
inline Watch* g_watch = nullptr;

class Watch {
public:
    // Call with the runner started: its call sink is the hook forwarded to. Watches nest: an
    // inner one sees what is drawn while it lives, the outer ones keep seeing everything.
    Watch() : outer_(g_watch), forward_(g_watch ? g_watch->forward_ : g_standin_call_hook) {
        g_watch = this;
        g_standin_call_hook = &Watch::sink;
    }
    ~Watch() {
        g_watch = outer_;
        if (!outer_) g_standin_call_hook = forward_;
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool drawn(u32 picture) const { return drawn_.count(picture) != 0; }
    const std::set<u32>& all_drawn() const { return drawn_; }
    // One line per faulty picture ("" when none): why it cannot show, the first time it was drawn.
    std::string faults() const {
        std::string out;
        for (const auto& f : faults_) out += f.second + "\n";
        return out;
    }

private:
    static void sink(const char* name, const f64* args, u32 count) {
        Watch* w = g_watch;
        if (!w) return;
        const std::string call = name;
        if ((call == "sprite_draw_params" || call == "sprite_draw_uv") && count > 0)
            for (Watch* each = w; each; each = each->outer_) each->check(u32(s32(args[0])));
        if (w->forward_) w->forward_(name, args, count);
    }
    void check(u32 picture) {
        drawn_.insert(picture);
        if (faults_.count(picture)) return;
        u32 group = 0, entry = 0;
        std::string why;
        if (!picture_lookup_id(s32(picture), &group, &entry)) why = "is in no group";
        else if (picture_group_state(group) != picture_group_loaded) why = "of group " + std::to_string(group) + " is drawn while its group is not loaded";
        else if (!tex_get_handle(entry)) why = "of group " + std::to_string(group) + " has no texture";
        if (!why.empty()) faults_[picture] = "picture " + std::to_string(picture) + " " + why;
    }

    Watch* outer_;
    standin_call_hook forward_;
    std::set<u32> drawn_;
    std::map<u32, std::string> faults_;
};

} // namespace picture_watch
