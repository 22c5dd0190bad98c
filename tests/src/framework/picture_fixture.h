// What the picture, sprite, layout and credit tests share: the data folder with the data pack's
// "TEX.HAB" (or one of the test's items), the texture table and renderer
// over a recording of the draw library, and a reading of the recording as (picture, x, y)
// draws.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../../../tools/content/picture_pack.h"
#include "archive_loader.h"
#include "data_folder_fixture.h"
#include "frame_present.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sprites.h"
#include "task_tree.h"
#include "texture_table.h"

namespace picture_test {

namespace rr = render_recorder;

constexpr u32 kEntries = 12000;
alignas(16) inline u8 g_table[tex_table_block_size(kEntries)];
alignas(16) inline u8 g_queue[render_queue_block_size];

// One sprite that reached the draw library: the picture whose texture it bound and the
// quad's top-left corner.
struct Drawn {
    u32 picture;
    f32 x, y;
    f32 width, height;   // on screen
    f32 alpha = 1.0f;    // of its corners' colour
    bool operator==(const Drawn& o) const { return picture == o.picture && x == o.x && y == o.y; }
};
inline std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << "{" << d.picture << " at " << d.x << "," << d.y << "}";
}

class Pictures : public wqtest::DataFolder {
protected:
    rr::Install recorder_;

    void SetUp() override {
        DataFolder::SetUp();
        task_free_all();
        picture_groups_reset_for_test();
        ASSERT_EQ(tex_table_init(g_table, sizeof g_table, kEntries), 1u);
        tex_set_keep(0);
        tex_set_draw_options(nullptr, 0);
        g_frame_drawn = 1;
        render_init(render_queue_capacity, g_queue, sizeof g_queue);
        sprite_queue_reset();
    }
    void TearDown() override {
        res_queue_reset();
        hab_close_archives();
        picture_groups_reset_for_test();
        tex_table_init(nullptr, 0, 0);
        task_free_all();
        DataFolder::TearDown();
    }
    // "TEX.HAB" as the build wrote it (or of the given items), and the loader started.
    void open() {
        addBuiltArchive("TEX.HAB");
        start_loader();
    }
    void open(const std::vector<wqfix::HabItemInput>& items) {
        addArchive("TEX.HAB", items);
        start_loader();
    }
    static void start_loader() {
        hab_open_archives();
        wqtest::TraceLog::take();
    }
    void load(u32 group) {
        res_request_picture_group(group);
        res_wait_all();
    }

    // The picture of every entry made so far, for reading the recording.
    static u32 picture_of_chip(const std::string& chip) {
        for (u32 d = 0; d < picture_groups_defined_count; ++d)
            for (u32 k = 0; k < picture_groups_defined[d].count; ++k) {
                const u32 entry = picture_records_defined[d][k].entry;
                if (rr::chip_name(tex_get_handle(entry)) == chip) return picture_groups_defined[d].pictures[k].id;
            }
        return ~0u;
    }
    // Flushes the translucent queue, then reads every sprite drawn since the recording began.
    static std::vector<Drawn> drawn() {
        render_flush_queue();
        std::vector<Drawn> out;
        std::string chip;
        u32 primitive = 0;
        for (const std::string& c : rr::g.calls) {
            if (c.rfind("texture(0,", 0) == 0) chip = c.substr(10, c.size() - 11);
            if (c.rfind("draw(", 0) != 0) continue;
            render_screen_vertex v[4];
            std::memcpy(v, rr::g.primitives[primitive++].data(), sizeof v);
            out.push_back({ picture_of_chip(chip), v[2].x, v[2].y, v[1].x - v[2].x, v[1].y - v[2].y,
                            f32(v[0].colour >> 24) / 255.0f });
        }
        return out;
    }
    static void forget_draws() {
        render_flush_queue();
        rr::g.calls.clear();
        rr::g.primitives.clear();
    }
};

}  // namespace picture_test
