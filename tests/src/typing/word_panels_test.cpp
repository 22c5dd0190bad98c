// Word panels: the width a word gets, the glyph slots it is handed, and what the drawers put
// where: the caption over the rows, one row per typist without what that typist has typed, the
// special panel's mirrored caption, the 64-slot bound of the glyph walks and the caption banner.
#include "panel_draw_recorder.h"

#include <string>

using namespace panel_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// Full-width captions of one to four characters.
const char* const captions[5] = { "", "\x94\x4c", "\x82\xcb\x82\xb1", "\x82\xa0\x82\xa2\x82\xa4",
                                  "\x82\xa0\x82\xa2\x82\xa4\x82\xa6" };

// A caption of n characters: the table's up to four, then a run of n "a" kana.
const char* caption_of(u32 chars) {
    if (chars < std::size(captions)) return captions[chars];
    static std::string longer[64];
    if (longer[chars].empty())
        for (u32 k = 0; k < chars; ++k) longer[chars] += "\x82\xa0";
    return longer[chars].c_str();
}

word_entry word_of(u32 caption_chars, std::vector<std::string> units) {
    word_entry w{};
    w.value = 50;
    w.text = caption_of(caption_chars);
    u32 i = 0;
    for (const std::string& u : units) w.reading[i++] = kana_unit_from_romaji(u.c_str(), u32(u.size()));
    w.reading[i] = 0;
    return w;
}

struct WidthCase {
    u32 caption_chars;
    std::vector<std::string> units;
    char mode;
    bool minigame;
    s32 width;
};

TEST(WordPanels, WidthFollowsTheLongerOfCaptionAndRow) {
    const WidthCase cases[] = {
        { 3, { "A", "I", "U" }, 'A', false, 5 },         // three and three
        { 4, { "A", "I", "U", "E" }, 'A', false, 8 },    // four and four: two more
        { 2, { "NE", "KO" }, 'A', false, 6 },            // NEKO is wider than its caption
        { 1, { "A" }, 'K', false, 3 },                   // kana, one key
        { 1, { "A" }, 'K', true, 7 },                    // ... unless a mini game owns it: 1 kana + 4
        { 1, { "NE", "KO" }, 'K', false, 8 },            // one kanji over two kana: 2 kana + 4
        { 4, { "A", "I", "U", "E" }, 'K', false, 10 },   // four kana + 4
        { 20, { "A", "I" }, 'A', false, 22 },            // a long caption over a short row
        { 20, { "A", "I" }, 'A', true, 27 },             // ... a mini game's phrase: 1.2 units a glyph, 3 more
        { 21, { "A", "I" }, 'K', true, 29 },
        { 2, { "NE", "KO" }, 'A', true, 6 },             // a mini game's short caption keeps its row's width
    };
    for (const WidthCase& c : cases) {
        PanelPlay play;
        typing_set_input_mode(c.mode);
        const word_entry w = word_of(c.caption_chars, c.units);
        actor* a = play.spawn();
        word_target* t = play.give_word(a, w);
        if (c.minigame) t->flags |= target_flag_minigame;
        target_prepare_glyphs(t);
        EXPECT_EQ(t->panel_width, c.width) << c.caption_chars << " " << c.mode << c.minigame;
        typing_set_input_mode('A');
    }
}

TEST(WordPanels, GlyphSlotsCycleSoThe128thReusesTheFirst) {
    PanelPlay play;
    target_set_glyph_slot_count(127);
    const word_entry w = word_of(4, { "A", "I", "U", "E" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    std::vector<s32> ids;
    for (u32 word = 0; word < 32; ++word) {
        target_prepare_glyphs(t);
        for (u32 k = 0; k < 4; ++k) ids.push_back(std::abs(t->caption_glyphs[k]));
        EXPECT_EQ(t->caption_glyphs[4], 0) << "slots past the caption stay empty";
    }
    ASSERT_EQ(ids.size(), 128u);
    EXPECT_EQ(ids[0], 7721);
    EXPECT_EQ(ids[126], 7847) << "127 slots: 7721..7847";
    EXPECT_EQ(ids[127], 7721) << "the 128th glyph reuses the first slot";

    // A word flagged for no caption glyphs takes none in romaji mode.
    t->word_flags = word_flag_no_caption_glyphs;
    target_prepare_glyphs(t);
    for (s32 id : t->caption_glyphs) EXPECT_EQ(id, 0);
}

// Both typists on the same romaji word, each having typed a different part of it.
TEST(WordPanels, TwoRowsEachLeaveOutTheirOwnTypistsKeys) {
    PanelPlay play;
    play.playing(0);
    play.playing(1);
    const word_entry w = word_of(2, { "NE", "KO" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    target_prepare_glyphs(t);
    typing_begin_word(&g_typing_contexts[0], &t->prompt);
    typing_begin_word(&g_typing_contexts[1], &t->prompt);
    for (char k : std::string("NE")) typing_input_key(&g_typing_contexts[0], k);
    typing_input_key(&g_typing_contexts[1], 'N');

    hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&p, t);
    EXPECT_EQ(g_panel_two_lines, 1);
    EXPECT_EQ(PanelPlay::letters_at(0.1f * -0.91f), "KO") << "player 0's row";
    EXPECT_EQ(PanelPlay::letters_at(0.1f * -1.82f), "EKO") << "player 1's row";
    EXPECT_EQ(PanelPlay::letters_at(0.1f * -1.3f), "") << "no single row";

    // Alone, the one row shows what the prompt as built last has left.
    g_drawn.clear();
    g_players[1].state = player_state_not_playing;
    typing_prompt_build(&t->prompt, &g_typing_contexts[0]);
    hud_placement q = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&q, t);
    EXPECT_EQ(g_panel_two_lines, 0);
    EXPECT_EQ(PanelPlay::letters_at(0.1f * -1.3f), "KO");
}

TEST(WordPanels, AOneKeyWordShowsOneLargerRowEvenForTwo) {
    PanelPlay play;
    play.playing(0);
    play.playing(1);
    const word_entry w = word_of(1, { "A" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    target_prepare_glyphs(t);
    hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&p, t);
    EXPECT_EQ(PanelPlay::letters_at(0.1f * -0.65f), "A");
    EXPECT_EQ(PanelPlay::letters_at(0.1f * -0.91f), "");
    const auto n = PanelPlay::of_model(panel_letter_model('A'));
    ASSERT_EQ(n.size(), 1u);
    EXPECT_NEAR(n[0].scale_x, 0.1f * 1.2f, 1e-5f) << "1.2 times the panel's scale";
}

// One kanji over a reading of several keys (a caption of one character, like 猫 for NEKO) is
// laid out as the same reading under a kana caption: the caption row at the same height, the
// romaji or kana row below it at the same height and size, one row per typist with two.
TEST(WordPanels, AKanjiCaptionIsLaidOutLikeAKanaCaption) {
    struct Layout {
        f32 caption_y = 99, row_y = 99, row_scale = 0, rows = 0;
    };
    for (const char mode : { 'A', 'K' }) {
        for (const u32 typists : { 1u, 2u }) {
            Layout seen[2];
            for (const u32 chars : { 1u, 2u }) {
                PanelPlay play;
                play.playing(0);
                if (typists == 2) play.playing(1);
                typing_set_input_mode(mode);
                const word_entry w = word_of(chars, { "NE", "KO" });
                word_target* t = play.give_word(play.spawn(), w);
                target_prepare_glyphs(t);
                for (u32 i = 0; i < chars; ++i) t->caption_glyphs[i] = s32(8000 + i);
                for (u32 i = 0; i < 2; ++i) t->kana_glyphs[i] = s32(8100 + i);
                hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
                target_draw_panel(&p, t);
                typing_set_input_mode('A');
                Layout& l = seen[chars - 1];
                const auto caption = PanelPlay::of_model(8000);
                ASSERT_EQ(caption.size(), 1u) << mode << typists << chars;
                l.caption_y = caption[0].y;
                const auto row = PanelPlay::of_model(mode == 'A' ? panel_letter_model('K') : 8101);
                ASSERT_FALSE(row.empty()) << mode << typists << chars;
                l.row_y = row[0].y;
                l.row_scale = row[0].scale_x;
                l.rows = f32(row.size());
            }
            const std::string what = std::string(1, mode) + ", typists " + std::to_string(typists);
            EXPECT_FLOAT_EQ(seen[0].caption_y, seen[1].caption_y) << what;
            EXPECT_FLOAT_EQ(seen[0].row_y, seen[1].row_y) << what;
            EXPECT_FLOAT_EQ(seen[0].row_scale, seen[1].row_scale) << what;
            EXPECT_EQ(seen[0].rows, seen[1].rows) << what;
            EXPECT_GT(seen[0].caption_y - seen[0].row_y, 0.1f * 0.5f) << what << ": the row stays under the caption";
        }
    }
}

// Twelve units of romaji make a panel 26 characters wide: wider than 25, it is centred, and the
// rows stand in the frame that the clamp moved, not where the panel was.
TEST(WordPanels, ATwentySixCharacterRomajiPanelIsCentredWithItsRows) {
    PanelPlay play;
    play.playing(0);
    std::vector<std::string> units(12, "KA");
    const word_entry w = word_of(4, units);
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    target_prepare_glyphs(t);
    ASSERT_EQ(t->panel_width, 26);
    hud_placement p = { 3, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&p, t);
    const auto centre = PanelPlay::of_model(panel_frame_models[1][1]);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_FLOAT_EQ(centre[0].x, 0.0f);
    f32 first = 1e9f, last = -1e9f;
    u32 letters = 0;
    for (const drawn& d : g_drawn) {
        if (d.model != panel_letter_model('K') && d.model != panel_letter_model('A')) continue;
        first = std::min(first, d.x);
        last = std::max(last, d.x);
        ++letters;
    }
    EXPECT_EQ(letters, 24u);
    EXPECT_NEAR(first + last, 0.0f, 1e-4f) << "the row is centred on the screen";

    // Twenty-five characters wide stays where it is (within the screen).
    hud_placement q = { 3, 0, -40, 1, 1, 1, 1, 1 };
    t->panel_width = 25;
    g_drawn.clear();
    target_draw_panel(&q, t);
    EXPECT_FLOAT_EQ(PanelPlay::of_model(panel_frame_models[1][1]).at(0).x, 0.3f);
}

TEST(WordPanels, GlyphWalksStopAtTheSixtyFourthSlot) {
    PanelPlay play;
    play.playing(0);
    static char caption[2 * word_glyph_slots + 1];
    for (u32 i = 0; i < word_glyph_slots; ++i) caption[2 * i] = '\x82', caption[2 * i + 1] = '\xa0';
    const word_entry w = word_of(1, { "A", "I" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    t->prompt.caption = caption;
    for (u32 i = 0; i < word_glyph_slots; ++i) {
        t->caption_glyphs[i] = s32(8000 + i);
        t->kana_glyphs[i] = s32(9000 + i);
    }
    t->panel_width = 200;   // a chain's width may pass the slots
    hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&p, t);
    u32 captions_drawn = 0, others = 0;
    for (const drawn& d : g_drawn) {
        if (d.model >= 8000 && d.model < 8000 + word_glyph_slots) ++captions_drawn;
        if (d.model >= 9000) ++others;
    }
    EXPECT_EQ(captions_drawn, word_glyph_slots);
    EXPECT_EQ(others, 0u) << "no slot past the caption's 64 is read";

    g_drawn.clear();
    hud_placement q = { 0, 0, -40, 1, 1, 1, 1, 1 };
    panel_caption_glyphs_draw(&q, t);
    EXPECT_EQ(g_drawn.size(), word_glyph_slots);
}

TEST(WordPanels, LettersWithoutAModelLeaveTheirPlace) {
    PanelPlay play;
    play.playing(0);
    const word_entry w = word_of(2, { "NE", "KO" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    std::strcpy(t->prompt.text, "A{B~");
    t->prompt.text_length = 4;
    t->prompt.typed_length = 0;
    hud_placement p = { 0, 0, -40, 2, 1, 0, 1, 1 };
    target_draw_romaji_rest(&p, t);
    ASSERT_EQ(g_drawn.size(), 2u);
    EXPECT_NEAR(g_drawn[1].x - g_drawn[0].x, 0.1f * 2 * 0.75f * 2, 1e-5f) << "B two places after A";
    EXPECT_FLOAT_EQ(p.x, 4 * 0.75f * 2) << "every character moves the row on";
    for (char c : std::string("{|}~\"#$*:;<=>`")) EXPECT_EQ(panel_letter_model(u8(c)), 0u) << c;
    EXPECT_EQ(panel_letter_model(200), 0u);

    // Descenders sit lower.
    g_drawn.clear();
    hud_placement q = { 0, 0, -40, 1, 1, 0, 1, 1 };
    target_draw_letter(&q, 'g');
    target_draw_letter(&q, 'j');
    target_draw_letter(&q, 'a');
    ASSERT_EQ(g_drawn.size(), 3u);
    EXPECT_NEAR(g_drawn[0].y, -0.02f, 1e-6f);
    EXPECT_NEAR(g_drawn[1].y, -0.01f, 1e-6f);
    EXPECT_NEAR(g_drawn[2].y, 0.0f, 1e-6f);
}

TEST(WordPanels, SpecialPanelHasNoFrameAndItsCaptionAcrossTheCentre) {
    PanelPlay play;
    play.playing(0);
    const word_entry w = word_of(2, { "NE", "KO" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    target_prepare_glyphs(t);
    t->caption_glyphs[0] = 8001;
    t->caption_glyphs[1] = 8002;
    t->flags |= target_flag_locked_p0;
    hud_placement p = { 50, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel_special(&p, t);
    EXPECT_TRUE(PanelPlay::of_model(panel_frame_models[1][1]).empty()) << "no frame";
    EXPECT_TRUE(PanelPlay::of_model(panel_lock_corner_model).empty()) << "no corners";
    for (const drawn& d : g_drawn) {
        if (d.model == 8001 || d.model == 8002) EXPECT_LT(d.x, 0.0f) << "caption on the other side";
        else EXPECT_GT(d.x, 0.0f) << "rows at the panel";
    }
    EXPECT_EQ(PanelPlay::letters_at(0.1f * -1.3f), "NEKO");
}

TEST(WordPanels, LockCornersWaitForTheLockEffect) {
    PanelPlay play;
    play.playing(0);
    const word_entry w = word_of(2, { "NE", "KO" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    target_prepare_glyphs(t);
    t->flags |= target_flag_locked_p0 | target_flag_lock_effect;
    hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&p, t);
    EXPECT_TRUE(PanelPlay::of_model(panel_lock_corner_model).empty());
    t->flags &= ~u32(target_flag_lock_effect);
    hud_placement q = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&q, t);
    EXPECT_EQ(PanelPlay::of_model(panel_lock_corner_model).size(), 4u);
}

TEST(WordPanels, ItemModelOnlyForItsWordClassAndKnownKinds) {
    PanelPlay play;
    play.playing(0);
    const word_entry w = word_of(2, { "NE", "KO" });
    actor* a = play.spawn(word_class_item_model);
    word_target* t = play.give_word(a, w);
    target_prepare_glyphs(t);
    const struct { s8 kind; u32 model; } cases[] = { { 1, 7141 }, { 21, 7127 }, { 13, 0 }, { 22, 0 }, { -1, 0 } };
    for (const auto& c : cases) {
        a->item_kind = c.kind;
        g_drawn.clear();
        hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
        target_draw_panel(&p, t);
        u32 items = 0;
        for (const drawn& d : g_drawn)
            if (d.model >= 7123 && d.model <= 7143) ++items;
        EXPECT_EQ(items, c.model ? 1u : 0u) << int(c.kind);
        if (c.model) {
            EXPECT_EQ(PanelPlay::of_model(c.model).size(), 1u) << int(c.kind);
        }
    }
}

TEST(WordPanels, BannerSlidesInForAHundredAndTwentyFramesOnceItsGlyphsAreBuilt) {
    PanelPlay play;
    const word_entry w = word_of(2, { "NE", "KO" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    target_prepare_glyphs(t);
    EXPECT_EQ(target_caption_banner_run(t, 1), 0u);
    // Without a font the glyphs stay pending: the banner waits where it is.
    ASSERT_LT(t->caption_glyphs[0], 0);
    for (u32 i = 0; i < 200; ++i) ASSERT_EQ(target_caption_banner_run(t, 0), 0u);
    t->caption_glyphs[0] = -t->caption_glyphs[0];
    t->caption_glyphs[1] = -t->caption_glyphs[1];
    u32 frames = 0;
    while (target_caption_banner_run(t, 0) == 0 && frames < 1000) ++frames;
    EXPECT_EQ(frames + 1, 120u);
    EXPECT_EQ(target_caption_banner_run(t, 0), 1u) << "and stays in place";
    EXPECT_EQ(target_caption_banner_run(nullptr, 0), 0u);
}

// A chain of three words, the first typed, the second current with N typed by its locked
// player, the third marked: only the rest of the current word has a row.
TEST(WordPanels, ChainShowsTheRestOfTheCurrentWordOnly) {
    PanelPlay play;
    play.playing(0);
    static word_sequence_block chain;
    chain = word_sequence_block{};
    const word_entry words[3] = { word_of(1, { "KA" }), word_of(2, { "NE", "KO" }), word_of(2, { "SO", "RA" }) };
    for (u32 k = 0; k < 3; ++k) {
        std::strcpy(chain.texts[k], words[k].text);
        std::memcpy(chain.readings[k], words[k].reading, sizeof words[k].reading);
        typing_prompt_set_word(&chain.prompts[k], chain.texts[k], chain.readings[k]);
    }
    chain.count = 3;
    chain.current = 1;
    chain.marks[2] = 1;
    actor* a = play.spawn();
    word_target* t = Play::target(a);
    t->sequence = &chain;
    t->prompt = chain.prompts[1];
    for (u32 i = 0; i < 5; ++i) t->caption_glyphs[i] = s32(8000 + i);   // KA's one, NEKO's two, SORA's two
    g_target_player_lock[0] = a->target_index;
    typing_begin_word(&g_typing_contexts[0], &t->prompt);
    typing_input_key(&g_typing_contexts[0], 'N');

    hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&p, t);
    const f32 row = 0.1f * (0 - 1.3f * 1.3f) * 15 / 14;
    EXPECT_EQ(PanelPlay::letters_at(row), "EKO");
    EXPECT_EQ(PanelPlay::of_model(8000).size(), 1u) << "every caption but the marked word's";
    EXPECT_EQ(PanelPlay::of_model(8001).size(), 1u);
    EXPECT_TRUE(PanelPlay::of_model(8003).empty()) << "the marked word shows its picture instead";
    EXPECT_GT(t->panel_width, 2);
    EXPECT_EQ(PanelPlay::of_model(panel_lock_corner_model).size(), 0u) << "nobody locked by the flags";

    // Counting down: shown only in frames with bit 3.
    chain.countdown = 100;
    g_frame_count = 0;
    g_drawn.clear();
    hud_placement q = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&q, t);
    EXPECT_EQ(PanelPlay::letters_at(row), "");
    t->sequence = nullptr;
}

// A shared word: each part in its typist's colour (player 0 red, player 1 blue).
TEST(WordPanels, SharedWordPartsInTheirTypistsColours) {
    PanelPlay play;
    play.playing(0);
    play.playing(1);
    const word_entry w = word_of(2, { "NE", "KO" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    shared_word_block& b = t->shared_storage;
    b = shared_word_block{};
    b.count = 2;
    b.players[0] = 1;
    b.players[1] = 0;
    const u16 first[2] = { w.reading[0], 0 }, second[2] = { w.reading[1], 0 };
    std::memcpy(b.parts[0].reading, first, sizeof first);
    std::memcpy(b.parts[1].reading, second, sizeof second);
    for (u32 k = 0; k < 2; ++k) {
        std::strcpy(b.parts[k].caption, w.text);
        typing_prompt_set_word(&b.part_prompts[k], b.parts[k].caption, b.parts[k].reading);
    }
    t->shared = &b;
    t->prompt = b.part_prompts[0];
    hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&p, t);
    const f32 row = 0.1f * -1.3f;
    EXPECT_EQ(PanelPlay::letters_at(row), "NEKO");
    for (const drawn& d : g_drawn) {
        if (std::fabs(d.y - row) > 0.001f) continue;
        const bool part0 = d.model == panel_letter_model('N') || d.model == panel_letter_model('E');
        EXPECT_FLOAT_EQ(d.tint[0], part0 ? 0.2f : 1.0f);
        EXPECT_FLOAT_EQ(d.tint[2], part0 ? 1.0f : 0.0f);
    }
    t->shared = nullptr;
}

// Kana rows: glyphs a typist has finished leave the row; with two typists each row its own.
TEST(WordPanels, KanaRowsLeaveOutEachTypistsFinishedGlyphs) {
    PanelPlay play;
    play.playing(0);
    typing_set_input_mode('K');
    const word_entry w = word_of(2, { "NE", "KO" });
    actor* a = play.spawn();
    word_target* t = play.give_word(a, w);
    target_prepare_glyphs(t);
    t->kana_glyphs[0] = 9000;
    t->kana_glyphs[1] = 9001;
    typing_begin_word(&g_typing_contexts[0], &t->prompt);
    typing_begin_word(&g_typing_contexts[1], &t->prompt);
    g_typing_contexts[0].kana_glyphs_done = 1;
    g_active_player = 0;
    hud_placement p = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&p, t);
    EXPECT_TRUE(PanelPlay::of_model(9000).empty());
    ASSERT_EQ(PanelPlay::of_model(9001).size(), 1u);
    EXPECT_NEAR(PanelPlay::of_model(9001)[0].y, 0.1f * -0.9f, 1e-5f);

    play.playing(1);
    g_drawn.clear();
    hud_placement q = { 0, 0, -40, 1, 1, 1, 1, 1 };
    target_draw_panel(&q, t);
    const auto first = PanelPlay::of_model(9000), second = PanelPlay::of_model(9001);
    ASSERT_EQ(first.size(), 1u) << "only player 1 still has the first glyph";
    EXPECT_NEAR(first[0].y, 0.1f * -1.68f, 1e-5f);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NEAR(second[0].y, 0.1f * -0.84f, 1e-5f);
    EXPECT_NEAR(second[1].y, 0.1f * -1.68f, 1e-5f);
    typing_set_input_mode('A');
}

TEST(WordPanels, UnlerpClampsToTheRange) {
    const struct { f32 high, low, x, expected; } cases[] = {
        { 10, 2, 1, 0 }, { 10, 2, 11, 1 }, { 10, 2, 6, 0.5f }, { 10, 2, 2, 0 }, { 10, 2, 10, 1 }, { 4, 4, 4, 1 },
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(hud_unlerp_clamped(c.high, c.low, c.x), c.expected) << c.x;
}

} // namespace
