// The name-entry panel on a real Direct3D 8 device: its picture group from the "TEX.HAB" the
// data-pack writer put beside this program (drawn with the font's glyphs), loaded as the
// panel opens, then the typing form and the question with either choice marked, drawn by the
// panel's own code and read back from the back buffer: the screen dimmed round the panel, the
// panel's face, the headings' strokes and the marker at the marked choice. With WQ_SHOT_DIR
// set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <windows.h>

#include "../../../tools/content/picture_canvas.h"
#include "../../draw/wine_frame.h"
#include "src/framework/pack_pictures_on_device.h"
#include "name_entry.h"
#include "name_entry_pictures.h"
#include "picture_groups.h"
#include "render_queue.h"
#include "resource_queue.h"

namespace {

using namespace wine_frame;
using namespace pack_pictures;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);


// The scene behind the panel: a mid grey, so that the dimming shows.
constexpr f32 kScene = 0.8f;
const Rgb kDimmedScene = { 102, 102, 102 };

class NameEntryPictures : public OnDevice {
protected:
    // One frame of the panel in the given form; no name, so only the pictures show.
    static Frame draw(u32 flags, u32 variant, const char* shot) {
        beginFrame(kScene, kScene, kScene);
        render_frame_reset();
        g_name_entry_flags = flags;
        text_draw_name_entry(nullptr, variant, 1.0f);
        g_name_entry_flags = 0;
        return finishFrame(shot);
    }
};

TEST_F(NameEntryPictures, TheTypingFormAndTheQuestionShowOnTheDimmedScreen) {
    text_open_name_entry();
    ASSERT_EQ(picture_group_state(picture_name_entry_group_number), picture_group_loaded);
    const Rgb face = rgb_of(wqcontent::kPicturePanel);

    // Typing, as the tally asks: the scene dimmed to half outside the panel (which spans
    // 120..520 x 156..324), the face where the name's glyphs go, the heading's strokes and
    // the gold prompt at the right under the name.
    const Frame typing = draw(0x01, name_entry_variant_tally, "name_entry_typing");
    expectColour(typing, 40, 40, kDimmedScene);
    expectColour(typing, 600, 440, kDimmedScene);
    expectColour(typing, 110, 240, kDimmedScene);
    expectColour(typing, 320, 240, face);
    expectColour(typing, 150, 300, face);
    EXPECT_GT(count_in(typing, 192, 178, 420, 210, white), 100u) << "the heading's strokes";
    EXPECT_GT(count_in(typing, 357, 261, 510, 295, gold), 70u) << "the prompt";
    EXPECT_GT(count_in(typing, 192, 277, 320, 311, white), 70u) << "the key hint";

    // The best-players list's prompt is the key hint itself: it shows once, at the hint's place,
    // not a second time as the prompt ("ENTER OK" twice).
    const Frame best = draw(0x01, name_entry_variant_best_players, "name_entry_typing_best_players");
    EXPECT_EQ(count_in(best, 357, 261, 510, 295, gold), 0u) << "no tally prompt";
    EXPECT_EQ(count_in(best, 357, 261, 480, 295, white), 0u) << "no second hint as the prompt";
    EXPECT_GT(count_in(best, 192, 277, 320, 311, white), 70u) << "the hint";

    // The question with "no" marked, then with "yes": its own heading, both words, and the
    // marker's gold only at the marked one.
    for (u32 yes = 0; yes < 2; ++yes) {
        const Frame q = draw(0x20, yes, yes ? "name_entry_question_yes" : "name_entry_question_no");
        expectColour(q, 40, 40, kDimmedScene);
        expectColour(q, 320, 240, face);
        EXPECT_GT(count_in(q, 192, 187, 510, 213, white), 120u) << "the question's strokes";
        EXPECT_EQ(count_in(q, 192, 178, 510, 186, white), 0u) << "not the typing heading";
        EXPECT_GT(count_in(q, 410, 242, 500, 294, white), 50u) << "yes and no";
        const u32 at_yes = count_in(q, 380, 243, 416, 266, gold), at_no = count_in(q, 380, 270, 416, 293, gold);
        EXPECT_GT(yes ? at_yes : at_no, 30u) << "the marker at the marked choice";
        EXPECT_EQ(yes ? at_no : at_yes, 0u) << "and not at the other";
    }
    text_close_name_entry();
    EXPECT_EQ(picture_group_state(picture_name_entry_group_number), picture_group_unloaded);
}

}  // namespace
