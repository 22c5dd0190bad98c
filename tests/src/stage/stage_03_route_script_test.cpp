// Stage 3's street crossing as the data pack holds it: the area between the two fights loads
// the people's models and motions, sends a survivor on route 0 with two chasers and a figure
// down the street, and waits until the chasers and the survivor are gone. Every record it
// names, the chasers' records and their command list included, lies whole in the event data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_03_route.h"
#include "human_content.h"
#include "model_bank_tables.h"
#include "motion_bank.h"
#include "motion_figure.h"
#include "motion_tracks.h"
#include "packed_scripts_fixture.h"
#include "route_control.h"
#include "type_data_size.h"

namespace {

using namespace packed_scripts;

using StageThreeCrossing = PackedEventTables;

constexpr u32 kStage = 3, kCrossingArea = 1;

// The record at an address with all the type data its type reads, or null when any of it
// lies outside the event data.
const u8* whole_record(u32 address, u32 type) {
    const u32 words = event_words_available(address);
    const u32* w = words > spawn_record_words ? event_words_at(address, words) : nullptr;
    if (!w) return nullptr;
    const u8* data = reinterpret_cast<const u8*>(w) + spawn_type_data_offset;
    const u32 available = words * 4 - spawn_type_data_offset;
    const u32 needed = type_data_size(type, data, available);
    return needed <= available ? reinterpret_cast<const u8*>(w) : nullptr;
}

template <typename T> T read_at(const u8* record, u32 type_data_offset) {
    T v;
    std::memcpy(&v, record + spawn_type_data_offset + type_data_offset, sizeof v);
    return v;
}

TEST_F(StageThreeCrossing, TheSurvivorCrossesWithTwoChasersAndTheFigureWaves) {
    load_stage(kStage);
    const std::vector<Command> cs = commands_of(event_script_address(kStage, kCrossingArea, 1));
    ASSERT_FALSE(cs.empty());
    EXPECT_EQ(cs.front()[0], 77u);
    const size_t run = find(cs, 88);
    ASSERT_LT(run, cs.size());
    for (u32 group : { survivor_group, window_figure_group }) EXPECT_LT(find(cs, 82, 0, group), run) << group;
    for (u32 set : { survivor_motion_set, window_figure_motion_set }) EXPECT_LT(find(cs, 86, 0, set), run) << set;

    const size_t spawn = find(cs, 12, find(cs, 31, run));
    ASSERT_LT(spawn, cs.size()) << "the bars leave, then the compact spawn";
    // The chasers typed down, the path clock runs on to start the survivor's end countdown, and
    // the area waits for it to be gone, then for every enemy.
    const size_t typed = find(cs, 107, spawn, 0);
    const size_t clock = find(cs, 48, find(cs, 49, typed));
    ASSERT_LT(clock, cs.size());
    EXPECT_LT(find(cs, 70, clock, 0), find(cs, 67, clock, 0));
    EXPECT_LT(find(cs, 67, clock, 0), cs.size());

    u32 survivors = 0, figures = 0;
    for (size_t i = 1; i + 1 < cs[spawn].size(); ++i) {
        const u32 address = cs[spawn][i];
        const u32 type = record_at(address).type;
        const u8* r = whole_record(address, type);
        ASSERT_NE(r, nullptr) << "type 0x" << std::hex << type << ": its type data lies in the file";
        if (type == motion_figure_type) {
            ++figures;
            EXPECT_LT(u32(read_at<s16>(r, 0)), motion_figure_rows);
            EXPECT_EQ(read_at<s16>(r, 2), 0) << "a plain figure, not one gone at once";
            continue;
        }
        ASSERT_EQ(type, route_char_type);
        ++survivors;
        EXPECT_EQ(read_at<s8>(r, 0), survivor_model_type);
        EXPECT_EQ(read_at<s8>(r, 1), 0) << "route 0: the crossing";
        EXPECT_EQ(read_at<u32>(r, 8), 0u) << "no part list: the tree gives every bone its model";
        // Its end countdown starts at a frame the path clock reaches only after the spawn.
        EXPECT_EQ(u32(read_at<u16>(r, 2)), cs[clock][4]) << "the end path is the one the clock runs on";
        EXPECT_GT(read_at<s16>(r, 4), 0);
        EXPECT_LT(u32(read_at<s16>(r, 4)), cs[clock][3]);
        EXPECT_GT(read_at<s16>(r, 6), 0);
        const s32 n = read_at<s32>(r, 12);
        ASSERT_EQ(n, 2);
        for (s32 c = 0; c < n; ++c) {
            SCOPED_TRACE(c);
            const u32 at = read_at<u32>(r, 16 + 4 * u32(c));
            ASSERT_EQ(record_at(at).type, 0x30u);
            const u8* z = whole_record(at, 0x30);
            ASSERT_NE(z, nullptr);
            EXPECT_GE(record_at(at).hit_points, 1u) << "a chaser carries a word";
            EXPECT_NE(record_at(at).flags & 0x40000u, 0u) << "no head turn: its pitch word holds the motion it loops";
            EXPECT_EQ(read_at<u8>(z, 2), 34u) << "it follows its leader first";
            EXPECT_EQ(read_at<u8>(z, 3), 1u) << "then walks at the camera";
            EXPECT_EQ(read_at<s32>(z, 12), -1) << "no camera point to wait for";
            // Its command list: arrival distance, signal, walk, start frame, then rows that end
            // with a motion below 1, all inside the event data.
            const u32 list = read_at<u32>(z, 4);
            const u32 words = event_words_available(list);
            ASSERT_GE(words, 3u);
            const u8* l = reinterpret_cast<const u8*>(event_words_at(list, words));
            ASSERT_NE(l, nullptr);
            f32 reach;
            std::memcpy(&reach, l, 4);
            EXPECT_GT(reach, 2.0f);
            u16 walk;
            std::memcpy(&walk, l + 6, 2);
            EXPECT_EQ(motion_set_of(walk), motion_set_zombie) << walk;
            bool ended = false;
            for (u32 row = 10; row + 8 <= words * 4; row += 8) {
                s16 v[4];
                std::memcpy(v, l + row, sizeof v);
                if (v[0] < 1) {
                    ended = true;
                    break;
                }
                EXPECT_EQ(motion_set_of(u16(v[0])), motion_set_zombie) << v[0];
                EXPECT_LE(v[3], motion_frame_count(u16(v[0]))) << "the hit frame lies in the motion";
            }
            EXPECT_TRUE(ended) << "the list ends inside the event data";
        }
    }
    EXPECT_EQ(survivors, 1u);
    EXPECT_EQ(figures, 1u);
}

}  // namespace
