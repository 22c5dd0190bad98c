// Standard MIDI files (format 0, one track) from a score of notes, for the synthesiser that
// renders the game's music at build time.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace wqcontent {

struct MidiNote {
    std::uint32_t start;    // ticks
    std::uint32_t length;   // ticks, at least 1
    std::uint8_t channel;   // 0..15; 9 is General MIDI's drums
    std::uint8_t key;       // 0..127
    std::uint8_t velocity;  // 1..127
};

struct MidiScore {
    std::uint16_t ticks_per_beat = 480;
    std::uint32_t micros_per_beat = 500000;   // 120 beats a minute
    std::int16_t programs[16] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };   // -1: none
    std::uint8_t volumes[16] = { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 };
    std::uint32_t length = 0;   // ticks: the end of the track (the loop's length)
    std::vector<MidiNote> notes;
};

WQ_CONTENT void midiVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while (value >>= 7) bytes[n++] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
    while (n--) out.push_back(bytes[n]);
}

WQ_CONTENT void midiBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The file's bytes. Notes past the score's length are cut at it; at one tick a note's end
// comes before another's start, so a repeated key sounds again.
WQ_CONTENT std::vector<std::uint8_t> midiFile(const MidiScore& score) {
    struct Event {
        std::uint32_t tick;
        std::uint8_t order;   // 0 ends, 1 starts
        std::uint8_t status, key, velocity;
    };
    std::vector<Event> events;
    for (const MidiNote& n : score.notes) {
        if (n.start >= score.length || n.channel > 15 || n.key > 127) continue;
        const std::uint32_t end = std::min(score.length, n.start + std::max<std::uint32_t>(1, n.length));
        const std::uint8_t velocity = std::min<std::uint8_t>(127, std::max<std::uint8_t>(1, n.velocity));
        events.push_back({ n.start, 1, static_cast<std::uint8_t>(0x90 | n.channel), n.key, velocity });
        events.push_back({ end, 0, static_cast<std::uint8_t>(0x80 | n.channel), n.key, 0 });
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    std::vector<std::uint8_t> track;
    track.push_back(0);   // the tempo at tick 0
    track.insert(track.end(), { 0xFF, 0x51, 0x03 });
    midiBig(track, score.micros_per_beat & 0xFFFFFF, 3);
    for (std::uint8_t c = 0; c < 16; ++c) {
        if (score.programs[c] < 0) continue;
        track.insert(track.end(), { 0, static_cast<std::uint8_t>(0xC0 | c), static_cast<std::uint8_t>(score.programs[c] & 0x7F) });
        track.insert(track.end(), { 0, static_cast<std::uint8_t>(0xB0 | c), 7, static_cast<std::uint8_t>(score.volumes[c] & 0x7F) });
    }
    std::uint32_t now = 0;
    for (const Event& e : events) {
        midiVariable(track, e.tick - now);
        now = e.tick;
        track.insert(track.end(), { e.status, e.key, e.velocity });
    }
    midiVariable(track, score.length - now);
    track.insert(track.end(), { 0xFF, 0x2F, 0x00 });

    std::vector<std::uint8_t> file = { 'M', 'T', 'h', 'd' };
    midiBig(file, 6, 4);
    midiBig(file, 0, 2);   // format 0
    midiBig(file, 1, 2);   // one track
    midiBig(file, score.ticks_per_beat, 2);
    file.insert(file.end(), { 'M', 'T', 'r', 'k' });
    midiBig(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

}  // namespace wqcontent
