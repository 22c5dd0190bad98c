// The music's scores and the MIDI files made of them, and what each voice row says.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../../tools/content/midi_writer.h"
#include "../../../tools/content/music_scores.h"
#include "../../../tools/content/voice_lines.h"

namespace {

using namespace wqcontent;

struct MidiEvent {
    std::uint32_t tick;
    std::uint8_t status, a, b;
};

// Reads a format-0 file back: its ticks a beat and its track's events (meta events as status
// 0xFF with their type in a). Fails the test on anything malformed.
std::vector<MidiEvent> readMidi(const std::vector<std::uint8_t>& f, std::uint16_t* ticks_per_beat) {
    std::vector<MidiEvent> out;
    auto big = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | f.at(at + static_cast<std::size_t>(i));
        return v;
    };
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "MThd");
    EXPECT_EQ(big(4, 4), 6u);
    EXPECT_EQ(big(8, 2), 0u) << "format 0";
    EXPECT_EQ(big(10, 2), 1u) << "one track";
    *ticks_per_beat = static_cast<std::uint16_t>(big(12, 2));
    EXPECT_EQ(std::string(f.begin() + 14, f.begin() + 18), "MTrk");
    const std::size_t end = 22 + big(18, 4);
    EXPECT_EQ(end, f.size()) << "the track's length covers the rest of the file";
    std::size_t at = 22;
    std::uint32_t tick = 0;
    while (at < end) {
        std::uint32_t delta = 0;
        std::uint8_t byte = 0;
        do {
            byte = f.at(at++);
            delta = delta << 7 | (byte & 0x7F);
        } while (byte & 0x80);
        tick += delta;
        const std::uint8_t status = f.at(at++);
        if (status == 0xFF) {
            const std::uint8_t type = f.at(at++);
            const std::uint8_t length = f.at(at++);
            out.push_back({ tick, status, type, length });
            at += length;
        } else if ((status & 0xF0) == 0xC0) {
            out.push_back({ tick, status, f.at(at), 0 });
            at += 1;
        } else {
            out.push_back({ tick, status, f.at(at), f.at(at + 1) });
            at += 2;
        }
    }
    return out;
}

TEST(MidiWriter, NotesBecomeTimedEventsEndedAtTheScoresLength) {
    MidiScore s;
    s.ticks_per_beat = 96;
    s.micros_per_beat = 400000;
    s.programs[0] = 48;
    s.length = 20000;   // deltas that need two and three bytes
    s.notes = {
        { 200, 100, 0, 60, 90 },      // ends at 300 where the next note of its key starts
        { 300, 50, 0, 60, 200 },      // a velocity above 127 is held at 127
        { 0, 30000, 9, 36, 100 },     // past the end: cut there
        { 25000, 10, 0, 64, 90 },     // starts past the end: left out
    };
    std::uint16_t tpb = 0;
    const std::vector<MidiEvent> e = readMidi(midiFile(s), &tpb);
    EXPECT_EQ(tpb, 96);
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e[0].status, 0xFF);
    EXPECT_EQ(e[0].a, 0x51) << "the tempo first";
    std::vector<MidiEvent> notes;
    for (const MidiEvent& m : e)
        if ((m.status & 0xE0) == 0x80) notes.push_back(m);
    const std::vector<MidiEvent> expected = {
        { 0, 0x99, 36, 100 }, { 200, 0x90, 60, 90 }, { 300, 0x80, 60, 0 }, { 300, 0x90, 60, 127 },
        { 350, 0x80, 60, 0 }, { 20000, 0x89, 36, 0 },
    };
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(notes[i].tick, expected[i].tick) << i;
        EXPECT_EQ(notes[i].status, expected[i].status) << i;
        EXPECT_EQ(notes[i].a, expected[i].a) << i;
        EXPECT_EQ(notes[i].b, expected[i].b) << i;
    }
    EXPECT_EQ(e.back().status, 0xFF);
    EXPECT_EQ(e.back().a, 0x2F) << "the track ends";
    EXPECT_EQ(e.back().tick, 20000u) << "at the score's length, the loop's end";
    bool program = false;
    for (const MidiEvent& m : e) program = program || (m.status == 0xC0 && m.a == 48);
    EXPECT_TRUE(program);
}

TEST(MusicScores, EveryThemeFillsItsEightBarsAndEveryPieceStaysInsideItsLength) {
    for (int t = 0; t < music_theme_count; ++t) {
        std::uint32_t eighths = 0;
        for (const ThemeNote& n : themeNotes(music_themes[t])) eighths += n.eighths;
        EXPECT_EQ(eighths, 64u) << "theme " << t;
    }
    for (std::uint32_t track = 0; track < sound_music_count; ++track) {
        const MidiScore s = scoreOf(music_pieces[track]);
        EXPECT_EQ(s.length % (s.ticks_per_beat * 4u), 0u) << "whole bars, so the loop keeps the beat: " << track;
        for (const MidiNote& n : s.notes) {
            EXPECT_LE(n.start + n.length, s.length) << track;
            EXPECT_GE(n.key, 24) << track;
            EXPECT_LE(n.key, 108) << track;
        }
        // Pieces the game plays once are one pass; the others loop.
        EXPECT_EQ(musicTrackLoops(track), music_pieces[track].passes > 1) << track;
    }
}

TEST(VoiceLines, CaptionsSpeakTheirLineAndSharedOrUnknownRowsMurmur) {
    // A caption row speaks the line of its picture.
    const caption_record& r = caption_records[1];
    const VoiceLine caption = voiceLineOfRow(r.voice & 0xFFF);
    EXPECT_EQ(caption.kind, VoiceKind::speech);
    EXPECT_EQ(caption.reading, caption_line_readings[r.picture - caption_picture_first]);
    struct Case {
        std::uint32_t row;
        VoiceKind kind;
    };
    const Case cases[] = {
        { 0x190, VoiceKind::speech },   // the countdown's go, no caption there
        { 0x19A, VoiceKind::murmur },   // the wave's win shares its row with a caption
        { 0x186, VoiceKind::murmur },   // the title's voice, shared too
        { 0x0B, VoiceKind::cry },
        { 0x05, VoiceKind::murmur },    // nothing known
    };
    for (const Case& c : cases) EXPECT_EQ(voiceLineOfRow(c.row).kind, c.kind) << std::hex << c.row;
}

} // namespace
