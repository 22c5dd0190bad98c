// Page turning and side panels: which page models the book draws at which angles, the arrows'
// fade, positions past the last page, and the side panels from the project's layout file;
// the layout file's checks.
#include <cmath>
#include <cstring>

#include "../../../tools/content/layout_content.h"
#include "game_state.h"
#include "layout_file.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "picture_fixture.h"
#include "ui_pages.h"

namespace {

using namespace picture_test;

// A model draw as the watch sees it: the model and its turn about y, in angle16 units.
struct PageDraw {
    u32 model;
    s32 angle;
    bool operator==(const PageDraw& o) const {
        const u32 apart = u32(angle - o.angle) & 0xFFFF;   // a half turn is both +32768 and -32768
        return model == o.model && (apart <= 2 || apart >= 0xFFFE);
    }
};
std::ostream& operator<<(std::ostream& os, const PageDraw& d) { return os << "{" << d.model << " at " << d.angle << "}"; }
std::vector<PageDraw> g_draws;
void watch(const char*, u32 model, f32) {
    const f32* m = matrix_top();
    g_draws.push_back({ model, s32(std::lround(std::atan2(-m[2], m[0]) * 32768.0 / 3.14159265358979)) });
}

struct Book : Pictures {
    const u8 codes[4] = { 1, 2, 3, 4 };   // page models 701..704 of the file below
    ui_page_list list{ codes, 2 };
    void SetUp() override {
        Pictures::SetUp();
        layout_register_clear();
        // The framework's layouts with a page-code table of one model per code, so that every
        // draw names the face it is.
        const std::vector<u8> file = wqcontent::writeLayoutFile(wqcontent::frameworkLayouts(), { 700, 701, 702, 703, 704 });
        ASSERT_EQ(layout_tables_load_from(file.data(), u32(file.size())), 1u);
        matrix_init_stack(32);
        model_bank_set_draw_watch_for_test(watch);
        g_draws.clear();
    }
    void TearDown() override {
        model_bank_set_draw_watch_for_test(nullptr);
        layout_tables_forget();
        layout_register_clear();
        Pictures::TearDown();
    }
    std::vector<PageDraw> flip(f32 p, u32 flags, f32* fade = nullptr) {
        g_draws.clear();
        const f32 f = render_draw_page_flip(&list, p, flags);
        if (fade) *fade = f;
        return g_draws;
    }
};

TEST_F(Book, PagesTurnThroughTheirAnglesAndCoversCloseAtTheEnds) {
    struct Case {
        f32 p;
        std::vector<PageDraw> draws;
        f32 fade;
    };
    const Case cases[] = {
        // Opening: the fan's five pages (2g = 0.86, 0.66, 0.46 past the threshold, 0.26 and
        // 0.06 not), then the first right face flat.
        { 0.55f, { { 683, -32768 }, { 684, 32768 }, { 701, -28180 }, { 701, -21627 }, { 701, -15073 },
                   { 702, 24248 }, { 702, 30802 }, { 702, 32768 } }, 0.0f },
        // Inside the book: the left face flat, the next right face flat, pair 0's right face turning.
        { 1.5f, { { 683, -32768 }, { 684, 32768 }, { 701, -32768 }, { 704, 32768 }, { 703, -16384 } }, 0.0f },
        { 1.05f, { { 683, -32768 }, { 684, 32768 }, { 701, -32768 }, { 702, 31130 } }, 1.0f - 0.05f / 0.15f },
    };
    for (const Case& c : cases) {
        f32 fade = -1;
        EXPECT_EQ(flip(c.p, 0, &fade), c.draws) << c.p;
        EXPECT_NEAR(fade, c.fade, 1e-4f) << c.p;
    }
    EXPECT_EQ(flip(2.0f + 5.0f, 0), flip(2.999f, 0)) << "a position past the book is its last moment";
    EXPECT_EQ(render_draw_page_flip(nullptr, 1.0f, 0), 0.0f);
}

TEST_F(Book, FramesAndSidePanelsComeFromTheLayoutFile) {
    open();
    load(picture_group_system);
    forget_draws();
    flip(1.5f, 0x1 | 0x100, nullptr);
    std::vector<Drawn> d = drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], (Drawn{ picture_page_frame, 64, 24, 0, 0 }));
    EXPECT_EQ(d[1], (Drawn{ picture_page_frame, 320, 424, 0, 0 }));
    forget_draws();
    ui_draw_side_panels(5, 0, 1.0f);
    ui_draw_side_panels(7, 4, 1.0f);   // no such position
    d = drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], (Drawn{ picture_side_panel, 12, 40, 0, 0 }));
    EXPECT_EQ(d[1], (Drawn{ picture_side_panel, 12, 320, 0, 0 }));
}

TEST(LayoutFile, EveryTableAndLinkIsCheckedBeforeAnyLayoutIsHandedOut) {
    using wqcontent::LayoutInput;
    const std::vector<u8> good = wqcontent::layoutFile();
    EXPECT_EQ(layout_file_check(good.data(), u32(good.size())), layout_file_ok);
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        s32 result;
    };
    std::vector<Case> cases;
    cases.push_back({ "cut inside the entries", std::vector<u8>(good.begin(), good.begin() + 40), layout_file_short });
    std::vector<u8> magic = good;
    magic[3] = 'X';
    cases.push_back({ "magic", magic, layout_file_bad_magic });
    std::vector<u8> parts = good;
    const u32 huge = 1000;
    std::memcpy(&parts[16], &huge, 4);
    cases.push_back({ "part count", parts, layout_file_bad_count });
    std::vector<u8> offset = good;
    const u32 past = u32(good.size()) - 8;
    std::memcpy(&offset[20], &past, 4);
    cases.push_back({ "parts past the end", offset, layout_file_bad_offset });
    std::vector<LayoutInput> layouts = wqcontent::frameworkLayouts();
    layouts[1].parts.push_back(wqcontent::linkedPart(0, 0, 4, 3));   // layout 4 has three parts
    cases.push_back({ "link to no part", wqcontent::writeLayoutFile(layouts, {}), layout_file_bad_link });
    layouts[1].parts.back() = wqcontent::linkedPart(0, 0, 9, 0);
    cases.push_back({ "link to no layout", wqcontent::writeLayoutFile(layouts, {}), layout_file_bad_link });
    for (const Case& c : cases) {
        EXPECT_EQ(layout_file_check(c.bytes.data(), u32(c.bytes.size())), c.result) << c.what;
        EXPECT_EQ(layout_tables_load_from(c.bytes.data(), u32(c.bytes.size())), 0u) << c.what;
        EXPECT_EQ(layout_table(0), nullptr) << c.what;
    }
    // A good link reaches its source through the register.
    layouts[1].parts.back() = wqcontent::linkedPart(0, 0, 4, 2);
    const std::vector<u8> linked = wqcontent::writeLayoutFile(layouts, {});
    ASSERT_EQ(layout_tables_load_from(linked.data(), u32(linked.size())), 1u);
    const sprite_layout* source = nullptr;
    s32 part = -1;
    ASSERT_EQ(layout_part_link(layout_table(1)->parts[1], &source, &part, nullptr), 1u);
    EXPECT_EQ(source, layout_table(4));
    EXPECT_EQ(part, 2);
    layout_tables_forget();
    layout_register_clear();
}

}  // namespace
