// The game's music as note data: eight themes of our own (a melody in scale steps and a
// chord a bar) and the 34 pieces made from them, each with its key, mode, tempo, instruments
// and beat. scoreOf turns a piece into a MIDI score (midi_writer.h) that the build renders
// through a General MIDI synthesiser.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "midi_writer.h"
#include "sound_cue_tables.h"
#include "sound_files.h"

namespace wqcontent {

// A melody: "step.eighths" tokens, the step in the piece's scale from its key note (negative
// below it), "r" a rest; eight bars of 4/4 (64 eighths). Chords: the scale step of each bar's
// chord root.
struct MusicTheme {
    const char* melody;
    int chords[8];
};

inline constexpr MusicTheme music_themes[] = {
    // 0: a dark march
    { "0.2 0.1 0.1 2.2 0.2 4.3 3.1 2.2 1.2 0.2 -1.2 0.4 r.2 -3.2 -2.2 -1.2 "
      "0.2 0.1 0.1 2.2 4.2 5.3 4.1 3.2 2.2 1.2 2.2 3.2 1.2 0.8",
      { 0, 0, 5, 4, 0, 3, 4, 0 } },
    // 1: a running chase
    { "4.1 3.1 4.1 5.1 4.1 3.1 2.1 1.1 0.2 2.2 4.2 7.2 6.1 5.1 4.1 3.1 2.2 4.2 1.4 r.4 "
      "4.1 3.1 4.1 5.1 7.1 6.1 5.1 4.1 3.2 5.2 4.2 2.2 1.1 2.1 3.1 1.1 -1.2 0.8 r.2",
      { 0, 5, 3, 4, 0, 5, 1, 4 } },
    // 2: a slow, uneasy waltz-like line
    { "0.4 1.2 2.2 1.6 r.2 -1.4 0.2 1.2 0.8 "
      "2.4 3.2 4.2 3.6 2.2 1.4 -1.2 0.2 0.8",
      { 0, 0, 3, 4, 5, 3, 4, 0 } },
    // 3: a bright, bouncing tune
    { "0.1 2.1 4.1 7.1 4.2 2.2 3.1 5.1 7.1 8.1 7.4 4.1 4.1 5.2 4.2 2.2 0.2 1.2 2.2 4.4 "
      "0.1 2.1 4.1 7.1 9.2 8.2 7.2 5.2 4.2 3.2 1.2 2.1 1.1 0.6 r.4",
      { 0, 3, 4, 0, 0, 3, 4, 0 } },
    // 4: a heroic call
    { "0.3 4.1 7.4 6.2 5.2 4.2 2.2 3.3 4.1 5.4 4.2 2.2 0.4 "
      "0.3 4.1 7.4 9.2 8.2 7.4 5.2 4.2 3.3 2.1 1.2 2.2 1.2 0.2",
      { 0, 0, 5, 3, 0, 5, 3, 4 } },
    // 5: a creeping line of half steps
    { "0.2 r.1 0.1 1.2 r.2 0.2 r.1 0.1 -1.2 r.2 0.1 1.1 2.1 3.1 4.4 3.2 2.2 1.4 "
      "0.2 r.1 0.1 1.2 r.2 4.2 r.1 4.1 3.2 r.2 2.1 1.1 0.1 -1.1 0.4 -2.2 -1.2 0.4",
      { 0, 0, 5, 5, 3, 3, 4, 4 } },
    // 6: a calm, open song
    { "4.4 2.2 0.2 1.4 2.4 4.2 5.2 4.2 2.2 1.8 "
      "4.4 5.2 7.2 8.4 7.4 5.2 4.2 2.2 1.2 0.8",
      { 0, 5, 3, 4, 0, 5, 3, 0 } },
    // 7: a driving riff
    { "0.1 0.1 7.1 0.1 6.1 0.1 5.1 4.1 0.1 0.1 7.1 0.1 6.1 5.1 4.1 2.1 "
      "0.1 0.1 7.1 0.1 6.1 0.1 5.1 4.1 3.2 4.2 5.2 6.2 "
      "0.1 0.1 7.1 0.1 6.1 0.1 5.1 4.1 0.1 0.1 7.1 0.1 6.1 5.1 4.1 2.1 "
      "3.1 4.1 5.1 6.1 7.2 6.2 4.4 0.4",
      { 0, 0, 0, 3, 0, 0, 5, 4 } },
};
constexpr int music_theme_count = sizeof music_themes / sizeof music_themes[0];

enum MusicBeat : std::uint8_t { beat_none, beat_rock, beat_half, beat_march, beat_dance };

struct MusicPiece {
    std::uint8_t theme;
    std::uint8_t key;     // MIDI key of the scale's first step
    bool minor;
    std::uint8_t tempo;   // beats a minute
    std::uint8_t lead, pad, bass;   // General MIDI programs
    MusicBeat beat;
    std::uint8_t passes;  // times through the theme (the second a variation)
};

// One piece a track of the music table (sound_files.h: BGM_00..BGM_33).
inline constexpr MusicPiece music_pieces[sound_music_count] = {
    { 4, 55, false, 112, 61, 48, 33, beat_march, 2 },   // 0
    { 1, 57, true, 150, 81, 89, 38, beat_rock, 2 },
    { 3, 60, false, 132, 11, 48, 33, beat_none, 1 },   // played once
    { 6, 53, false, 84, 73, 89, 32, beat_half, 2 },
    { 7, 52, true, 140, 30, 48, 34, beat_rock, 2 },
    { 0, 50, true, 100, 56, 49, 33, beat_march, 2 },   // 5
    { 5, 48, true, 76, 19, 91, 38, beat_none, 2 },
    { 1, 55, true, 160, 80, 89, 38, beat_dance, 2 },
    { 2, 57, true, 72, 71, 49, 32, beat_half, 2 },
    { 7, 50, true, 150, 29, 48, 34, beat_rock, 2 },
    { 4, 58, false, 120, 56, 48, 33, beat_march, 2 },   // 10
    { 3, 62, false, 140, 80, 88, 38, beat_dance, 2 },
    { 6, 60, false, 96, 0, 48, 32, beat_none, 1 },    // played once
    { 5, 53, true, 90, 52, 95, 38, beat_half, 2 },
    { 0, 55, true, 108, 61, 49, 33, beat_march, 2 },
    { 1, 52, true, 156, 81, 48, 38, beat_rock, 2 },   // 15
    { 2, 50, true, 80, 46, 89, 32, beat_none, 2 },
    { 7, 57, true, 146, 30, 89, 34, beat_dance, 2 },
    { 4, 60, false, 126, 56, 48, 33, beat_march, 1 },   // played once
    { 6, 55, false, 88, 73, 88, 32, beat_half, 2 },
    { 3, 57, false, 138, 13, 48, 33, beat_rock, 2 },   // 20
    { 5, 50, true, 84, 19, 91, 38, beat_half, 2 },
    { 0, 57, true, 96, 52, 49, 33, beat_none, 1 },    // played once
    { 1, 53, true, 152, 80, 89, 38, beat_dance, 2 },
    { 2, 55, true, 76, 48, 91, 32, beat_none, 2 },
    { 7, 55, true, 144, 29, 48, 34, beat_rock, 2 },   // 25
    { 4, 53, false, 116, 61, 48, 33, beat_march, 2 },
    { 6, 58, false, 92, 4, 89, 32, beat_half, 2 },
    { 3, 55, false, 144, 11, 88, 38, beat_dance, 2 },
    { 5, 57, true, 80, 71, 95, 38, beat_half, 2 },
    { 0, 52, true, 104, 56, 49, 33, beat_march, 2 },  // 30
    { 1, 50, true, 148, 30, 48, 34, beat_rock, 2 },
    { 2, 60, false, 84, 73, 49, 32, beat_none, 2 },
    { 6, 62, false, 100, 46, 88, 33, beat_half, 2 },
};

// The MIDI key of a scale step from the piece's key note.
WQ_CONTENT int musicStepKey(const MusicPiece& p, int step) {
    static const int major[7] = { 0, 2, 4, 5, 7, 9, 11 };
    static const int minor[7] = { 0, 2, 3, 5, 7, 8, 10 };
    const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    const int degree = step - octave * 7;
    return p.key + 12 * octave + (p.minor ? minor : major)[degree];
}

// A theme's melody read from its text: each note's place and length in eighths.
struct ThemeNote {
    std::uint32_t at, eighths;
    int step;
    bool rest;
};
WQ_CONTENT std::vector<ThemeNote> themeNotes(const MusicTheme& theme) {
    std::vector<ThemeNote> notes;
    std::uint32_t at = 0;
    for (const char* c = theme.melody; *c;) {
        if (*c == ' ') {
            ++c;
            continue;
        }
        const bool rest = *c == 'r';
        char* end = nullptr;
        const long step = rest ? 0 : std::strtol(c, &end, 10);
        if (!rest && end == c) {   // not a note: skipped (the scores' test finds it)
            ++c;
            continue;
        }
        c = rest ? c + 1 : end;
        long eighths = 1;
        if (*c == '.') {
            eighths = std::strtol(c + 1, &end, 10);
            c = end;
        }
        if (eighths < 1) eighths = 1;
        notes.push_back({ at, static_cast<std::uint32_t>(eighths), static_cast<int>(step), rest });
        at += static_cast<std::uint32_t>(eighths);
    }
    return notes;
}

// The score of a piece: passes of the theme's eight bars, the second pass an octave up with
// fuller drums, then (for a piece that loops) nothing past the end, so the loop is whole bars.
WQ_CONTENT MidiScore scoreOf(const MusicPiece& p) {
    MidiScore s;
    const std::uint32_t eighth = s.ticks_per_beat / 2;
    const std::uint32_t bar = s.ticks_per_beat * 4;
    s.micros_per_beat = 60000000u / p.tempo;
    s.programs[0] = p.lead;
    s.programs[1] = p.pad;
    s.programs[2] = p.bass;
    s.programs[9] = 0;
    s.volumes[0] = 100;
    s.volumes[1] = 70;
    s.volumes[2] = 95;
    s.volumes[9] = 85;
    const MusicTheme& theme = music_themes[p.theme % music_theme_count];
    s.length = bar * 8 * p.passes;
    for (std::uint32_t pass = 0; pass < p.passes; ++pass) {
        const std::uint32_t origin = pass * bar * 8;
        // The melody, cut at the eighth bar.
        for (const ThemeNote& n : themeNotes(theme)) {
            if (n.rest || n.at >= 64) continue;
            const int key = musicStepKey(p, n.step) + (pass == 1 ? 12 : 0);
            const std::uint32_t length = std::min(n.eighths, 64 - n.at) * eighth;
            s.notes.push_back({ origin + n.at * eighth, length - length / 8, 0, static_cast<std::uint8_t>(key), 96 });
        }
        for (int b = 0; b < 8; ++b) {
            const std::uint32_t start = origin + static_cast<std::uint32_t>(b) * bar;
            const int root = theme.chords[b];
            // The chord: root, third and fifth of the scale, held through the bar.
            for (int k = 0; k < 3; ++k)
                s.notes.push_back({ start, bar - eighth / 2, 1,
                                    static_cast<std::uint8_t>(musicStepKey(p, root + 2 * k) - 12), 62 });
            // The bass: the root on each beat, the fifth on the fourth.
            for (int beat = 0; beat < 4; ++beat) {
                const int step = beat == 3 ? root + 4 : root;
                s.notes.push_back({ start + static_cast<std::uint32_t>(beat) * s.ticks_per_beat, static_cast<std::uint32_t>(s.ticks_per_beat * 3 / 4),
                                    2, static_cast<std::uint8_t>(musicStepKey(p, step) - 24), 90 });
            }
            // The drums.
            auto hit = [&](std::uint32_t eighths, std::uint8_t drum, std::uint8_t velocity) {
                s.notes.push_back({ start + eighths * eighth, eighth / 2, 9, drum, velocity });
            };
            const bool full = pass > 0;
            switch (p.beat) {
            case beat_rock:
                for (std::uint32_t e = 0; e < 8; ++e) hit(e, 42, e % 2 ? 60 : 80);
                hit(0, 36, 110), hit(3, 36, 90), hit(4, 36, 100), hit(2, 38, 100), hit(6, 38, 100);
                if (full && b % 4 == 3) hit(7, 38, 90);
                break;
            case beat_half:
                for (std::uint32_t e = 0; e < 8; e += 2) hit(e, 42, 60);
                hit(0, 36, 100), hit(4, 38, 90);
                break;
            case beat_march:
                hit(0, 36, 100), hit(4, 36, 90);
                for (std::uint32_t e = 0; e < 8; ++e) hit(e, 38, e % 2 ? 50 : (full ? 85 : 70));
                break;
            case beat_dance:
                for (std::uint32_t e = 0; e < 8; e += 2) hit(e, 36, 110);
                for (std::uint32_t e = 1; e < 8; e += 2) hit(e, 46, 70);
                hit(2, 39, 90), hit(6, 39, 90);
                break;
            case beat_none:
            default:
                break;
            }
            if (p.beat != beat_none && b == 0 && pass == 0) hit(0, 49, 90);
        }
    }
    return s;
}

// Whether the game loops the track: a track that only cues played once name does not.
WQ_CONTENT bool musicTrackLoops(std::uint32_t track) {
    for (std::uint32_t row = 0; row < sound_music_table_size; ++row) {
        if (sound_music_table[row] != static_cast<int>(track)) continue;
        bool once = false;
        for (std::uint32_t cue : sound_music_once_cues) once = once || (cue & 0xFFF) == row;
        if (!once) return true;
    }
    return false;
}

}  // namespace wqcontent
