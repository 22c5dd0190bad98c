// Picture groups loaded from the data pack's own "TEX.HAB" through the resource jobs: one
// picture a step, records checked against the group's bytes, damaged and oversized files
// refused, resident groups kept, a group unloaded while it loads, the permanent start-up groups.
#include "picture_fixture.h"

#include <iterator>

#include "picture_content.h"

namespace {

using namespace picture_test;
using wqtest::TraceLog;

TEST_F(Pictures, AGroupLoadsOnePictureAStepAndEveryPictureGetsItsTexture) {
    open();
    res_request_picture_group(picture_group_hud);
    u32 count = 0;
    const picture_record* records = picture_group_records(picture_group_hud, &count);
    ASSERT_EQ(count, u32(std::size(picture_hud_pictures)));   // every picture of the table reaches the pack
    EXPECT_EQ(res_queue_step(), 1u);
    EXPECT_EQ(picture_group_state(picture_group_hud), picture_group_loading);
    // The copy step polls the loader thread; from then on every step makes one picture.
    u32 steps_making = 0;
    for (u32 more = 1; more;) {
        const size_t before = rr::count("make_chip");
        more = res_queue_step();
        const size_t made = rr::count("make_chip") - before;
        EXPECT_LE(made, 1u);
        steps_making += u32(made);
        if (more) {
            EXPECT_EQ(picture_group_state(picture_group_hud), picture_group_loading);
        }
    }
    EXPECT_EQ(steps_making, count);
    EXPECT_EQ(picture_group_state(picture_group_hud), picture_group_loaded);
    EXPECT_EQ(rr::count("make_chip"), count);
    for (u32 k = 0; k < count; ++k) {
        EXPECT_NE(tex_get_handle(records[k].entry), nullptr) << k;
        EXPECT_EQ(tex_get_width(records[k].entry), u32(records[k].width)) << k;
    }
    rr::g.calls.clear();
    load(picture_group_hud);
    EXPECT_EQ(rr::count("make_chip"), 0u) << "an already loaded group ends at once";
    EXPECT_EQ(TraceLog::take(), "");
}

TEST_F(Pictures, ResidentGroupsStayAndOthersGiveBackEveryTexture) {
    open();
    load(picture_group_hud);
    load(picture_group_title);
    res_request_picture_group_unload(picture_group_hud);
    res_request_picture_group_unload(picture_group_title);
    res_wait_all();
    EXPECT_EQ(picture_group_state(picture_group_hud), picture_group_loaded);
    EXPECT_EQ(picture_group_state(picture_group_title), picture_group_unloaded);
    EXPECT_EQ(rr::count("release_chip"), 6u) << "the title's six pictures";
    res_unload_picture_group_now(picture_group_title);
    EXPECT_EQ(rr::count("release_chip"), 6u) << "unloading an unloaded group does nothing";
}

// A scene change drops every counted texture: a group whose pictures went with them is
// unloaded, so that the next scene asking for it gets its pictures made again; the permanent
// start-up groups keep theirs and stay loaded.
TEST_F(Pictures, DroppingAllResourcesUnloadsTheGroupsWhoseTexturesWent) {
    open();
    picture_load_resident_groups();
    load(picture_group_title);
    u32 count = 0;
    const picture_record* records = picture_group_records(picture_group_title, &count);
    ASSERT_NE(tex_get_handle(records[0].entry), nullptr);
    res_release_all();
    EXPECT_EQ(tex_get_handle(records[0].entry), nullptr);
    EXPECT_EQ(picture_group_state(picture_group_title), picture_group_unloaded);
    EXPECT_EQ(picture_group_state(picture_group_system), picture_group_loaded);
    rr::g.calls.clear();
    load(picture_group_title);
    EXPECT_EQ(rr::count("make_chip"), count) << "asked for again, the group is made again";
    for (u32 k = 0; k < count; ++k) EXPECT_NE(tex_get_handle(records[k].entry), nullptr) << k;
}

TEST_F(Pictures, AGroupUnloadedWhileItLoadsReleasesOnlyWhatItMade) {
    open();
    res_request_picture_group(picture_group_title);
    while (rr::count("make_chip") < 2) ASSERT_EQ(res_queue_step(), 1u);
    res_unload_picture_group_now(picture_group_title);
    EXPECT_EQ(rr::count("release_chip"), 2u);
    res_wait_all();
    EXPECT_EQ(rr::count("make_chip"), 2u) << "the job stops making pictures";
    EXPECT_EQ(picture_group_state(picture_group_title), picture_group_unloaded);
    load(picture_group_title);
    EXPECT_EQ(picture_group_state(picture_group_title), picture_group_loaded) << "and the group can load again";
}

// A stage start drops the task heap before it waits for the queue, so a group being made one
// picture a step loses its unpacked bytes: the job makes nothing more from them, gives back
// what it made, and the group loads whole when asked again.
TEST_F(Pictures, AGroupWhoseBytesWentWithTheTaskHeapStopsAndLoadsAgainWhenAsked) {
    open();
    res_request_picture_group(picture_group_title);
    while (rr::count("make_chip") < 2) ASSERT_EQ(res_queue_step(), 1u);
    task_free_all();
    res_wait_all();
    EXPECT_EQ(rr::count("make_chip"), 2u) << "nothing made from the freed block";
    EXPECT_EQ(rr::count("release_chip"), 2u);
    EXPECT_EQ(picture_group_state(picture_group_title), picture_group_unloaded);
    u32 count = 0;
    const picture_record* records = picture_group_records(picture_group_title, &count);
    load(picture_group_title);
    EXPECT_EQ(picture_group_state(picture_group_title), picture_group_loaded);
    for (u32 k = 0; k < count; ++k) EXPECT_NE(tex_get_handle(records[k].entry), nullptr) << k;
}

// Files whose bytes do not hold what the records say: damaged streams, files that stop short
// of their pictures, files too large for the work buffer.
TEST_F(Pictures, DamagedFilesAndPicturesOutsideTheirDataAreRefused) {
    std::vector<u8> title = wqcontent::pictureGroupPixels(1);
    u32 count = 0;
    const picture_record* records = picture_group_records(picture_group_title, &count);
    // The title file cut one byte into its last picture: only that picture is refused.
    title.resize(records[count - 1].data_offset + 1);
    std::vector<u8> damaged = wqcontent::lzPackItem(std::vector<u8>(64, 7));
    damaged[4] = 0;                    // the first flag byte: a match before any output
    std::vector<u8> huge(picture_work_buffer_size + 1, 0);
    open({ { "pictitle.bin", wqcontent::lzPackItem(title) }, { "pichud.bin", damaged },
           { "picpause.bin", huge } });

    load(picture_group_title);
    EXPECT_EQ(rr::count("make_chip"), count - 1);
    EXPECT_EQ(tex_get_handle(records[count - 1].entry), nullptr);
    EXPECT_NE(TraceLog::take().find("picture group 428: picture 5 does not fit its data"), std::string::npos);

    load(picture_group_hud);
    EXPECT_EQ(picture_group_state(picture_group_hud), picture_group_unloaded);
    EXPECT_NE(TraceLog::take().find("picture group 454 (pichud.bin) is damaged"), std::string::npos);

    load(picture_group_pause);
    EXPECT_EQ(picture_group_state(picture_group_pause), picture_group_unloaded);
    EXPECT_NE(TraceLog::take().find("do not fit the work buffer"), std::string::npos);
}

TEST(PictureRecords, EveryOffsetAndSizeIsCheckedAgainstTheGroupsBytes) {
    struct Case {
        picture_record record;
        u32 data_size;
        bool fits;
    };
    const Case cases[] = {
        { { 16, 16, 0x0900, 10, 0 }, 512, true },
        { { 16, 16, 0x0900, 10, 32 }, 512, false },            // runs one row past the end
        { { 16, 16, 0x0900, 10, 0xFFFFFFF0u }, 512, false },   // an offset that would wrap
        { { 0, 16, 0x0900, 10, 0 }, 512, false },
        { { -4, 16, 0x0900, 10, 0 }, 512, false },
        { { 16, 16, 0x0900, 64, 0 }, 512, false },             // entry past the table
        { { 16, 16, 0x0903, 10, 0 }, 512, false },             // a pixel format with no texture
        { { 16, 16, 0x0100, 10, 0 }, 511, false },             // twiddled, one byte short
        { { 8, 8, 0x0300, 10, 0 }, 2048 + 16, true },          // codebook and 16 indexes
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture_record_fits(c.record, c.data_size, 64), c.fits)
            << c.record.width << "x" << c.record.height << " @" << c.record.data_offset << " in " << c.data_size;
}

TEST_F(Pictures, StartUpGroupsArePermanentAndAMissingOneIsSkipped) {
    open();
    picture_load_resident_groups();   // 557 is not part of this data
    EXPECT_EQ(picture_group_state(picture_group_system), picture_group_loaded);
    EXPECT_EQ(tex_get_count(picture_entry_frame), -1) << "made under the keep flag";
    tex_release_counted();
    EXPECT_NE(tex_get_handle(picture_entry_frame), nullptr);
    u32 group = 0, entry = 0;
    ASSERT_EQ(picture_lookup_id(picture_credit_panel, &group, &entry), 1u);
    EXPECT_EQ(group, picture_group_system);
    EXPECT_EQ(picture_lookup_id(4446, nullptr, nullptr), 0u);
    EXPECT_EQ(picture_lookup_id(-1, nullptr, nullptr), 0u);
    EXPECT_EQ(picture_lookup_id(4444, nullptr, nullptr), 0u) << "an id no group holds";
}

}  // namespace
