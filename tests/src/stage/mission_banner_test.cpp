// The mission banner frame by frame: its wait, its letters one every ten frames with their
// ticks and the last one's fanfare, the caption pair fading in, held and fading out with the
// letters; a set outside the table makes no banner and a hold of 0 does not keep it up.
#include "mission_fixture.h"

#include "mission_banner.h"
#include "mission_pictures.h"

using namespace mission_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct BannerFrame {
    std::vector<sprite> letters;
    std::vector<sprite> pictures;
    std::vector<u32> cues;
    bool alive;
};

// Frames of the fade: 1.0 down by 0.1 (in f32, as the banner steps it) until 0 or less.
u32 fade_frames() {
    f32 fade = 1.0f;
    u32 n = 0;
    while (fade > 0.0f) fade -= 0.1f, ++n;
    return n;
}

class Banner : public Mission {
protected:
    std::vector<BannerFrame> run(u32 limit = 400) {
        std::vector<BannerFrame> out;
        for (u32 k = 0; k < limit && tasks_with(mission_banner_update); ++k) {
            const std::vector<recorded_call> calls = frame();
            BannerFrame f;
            for (const sprite& s : sprites_of(calls))
                (s.y == mission_banner_y ? f.letters : f.pictures).push_back(s);
            f.cues = cues_of(calls);
            f.alive = tasks_with(mission_banner_update) != 0;
            out.push_back(f);
        }
        return out;
    }
};

TEST_F(Banner, SpellsMissionLetterByLetterThenShowsHoldsAndFadesTheCaption) {
    g_wave_counter_shown = -5;
    ASSERT_NE(mission_banner_start(4, 30), nullptr);
    const std::vector<BannerFrame> f = run();

    // 20 frames of wait, 60 of letters, then the caption: 30 frames of hold (its alpha rising by
    // 0.1 a frame meanwhile), and the fade: 1.0 down by 0.1 a frame until it is 0 or less.
    ASSERT_EQ(f.size(), 20u + 60u + 30u + fade_frames());
    EXPECT_FALSE(f.back().alive);

    // The word: M I S S I O N from the letter pictures at their places, depth 0.1, centred.
    const u32 word[7] = { picture_mission_letter_m, picture_mission_letter_i, picture_mission_letter_s,
                          picture_mission_letter_s, picture_mission_letter_i, picture_mission_letter_o,
                          picture_mission_letter_n };
    const f32 x[7] = { 209, 251, 283, 320, 350, 388, 434 };
    std::vector<u32> tick_frames, done_frames;
    for (u32 t = 0; t < f.size(); ++t) {
        for (u32 cue : f[t].cues) (cue == mission_banner_tick_cue ? tick_frames : done_frames).push_back(t);
        // Frame t (from 0) shows no letter while waiting, then one more every ten frames.
        const u32 shown = t < 20 ? 0u : std::min(7u, (t - 20) / 10 + 1);
        ASSERT_EQ(f[t].letters.size(), shown) << t;
        for (u32 i = 0; i < shown; ++i) {
            EXPECT_EQ(f[t].letters[i].picture, word[i]) << t;
            EXPECT_EQ(f[t].letters[i].x, x[i]);
            EXPECT_EQ(f[t].letters[i].depth, 0.1f);
            EXPECT_EQ(f[t].letters[i].flags, 10u);
        }
        // The pair every frame, its alpha 0 until the seventh letter is up.
        ASSERT_EQ(f[t].pictures.size(), 2u) << t;
        EXPECT_EQ(f[t].pictures[0].picture, 3336u);
        EXPECT_EQ(f[t].pictures[1].picture, 3337u);
        EXPECT_EQ(f[t].pictures[0].x, 192.0f);
        EXPECT_EQ(f[t].pictures[1].x, 448.0f);
        EXPECT_EQ(f[t].pictures[0].y, 250.0f);
    }
    EXPECT_EQ(tick_frames, (std::vector<u32>{ 20, 30, 40, 50, 60, 70 }));
    EXPECT_EQ(done_frames, (std::vector<u32>{ 79 }));
    EXPECT_EQ(g_wave_counter_shown, 8) << "set 4's counter";

    // Alphas: the caption 0 through the letters, up by 0.1 from frame 80, 1.0 when the hold is
    // over; the letters 1.0 until the fade takes both down together.
    EXPECT_EQ(f[79].pictures[0].alpha, 0.0f);
    EXPECT_NEAR(f[80].pictures[0].alpha, 0.1f, 1e-6);
    EXPECT_NEAR(f[84].pictures[0].alpha, 0.5f, 1e-6);
    EXPECT_EQ(f[95].pictures[0].alpha, 1.0f) << "held at 1.0";
    EXPECT_EQ(f[109].pictures[0].alpha, 1.0f);
    EXPECT_NEAR(f[110].pictures[0].alpha, 0.9f, 1e-6);
    EXPECT_EQ(f[110].letters[0].alpha, 1.0f) << "letters drawn before the frame's step";
    EXPECT_NEAR(f[111].letters[0].alpha, 0.9f, 1e-6);
    EXPECT_LE(f.back().pictures[0].alpha, 0.0f);
}

TEST_F(Banner, ASetOutsideTheTableMakesNoBannerAndAHoldOfNothingEndsIt) {
    EXPECT_EQ(mission_banner_start(7, 30), nullptr);
    EXPECT_EQ(mission_banner_start(0xFFFFFFFFu, 30), nullptr);
    EXPECT_EQ(tasks_with(mission_banner_update), 0u);
    EXPECT_NE(g_trace.find("picture set 7 is outside"), std::string::npos) << g_trace;

    // A hold of 0 goes straight on to the fade once the letters are up.
    ASSERT_NE(mission_banner_start(0, 0), nullptr);
    const std::vector<BannerFrame> f = run(1000);
    ASSERT_FALSE(f.empty());
    EXPECT_FALSE(f.back().alive);
    EXPECT_LT(f.size(), 100u);
    EXPECT_EQ(f[85].pictures[0].picture, 3330u);
}

TEST_F(Banner, TheOpcodeReadsItsSetAndHoldFromTheScript) {
    EventAssembler a;
    const Label at = a.here();
    a.missionBanner(6, 5);
    a.halt();
    place(a);
    event_cmd_mission_banner(sized(a.addressOf(at)));
    ASSERT_EQ(tasks_with(mission_banner_update), 1u);
    const std::vector<BannerFrame> f = run();
    ASSERT_EQ(f.size(), 20u + 60u + 5u + fade_frames());
    EXPECT_NEAR(f[83].pictures[0].alpha, 0.4f, 1e-6);
    EXPECT_EQ(f[84].pictures[0].alpha, 1.0f) << "the hold's end shows the caption whole";
    EXPECT_EQ(f[0].pictures[0].picture, 4016u);
    EXPECT_EQ(g_wave_counter_shown, 3);
}

}  // namespace
