// What each voice file of the pack says. A caption's voice row speaks the caption's line (its
// reading in kana below, for the speech synthesiser); a few rows that the game cues by
// themselves say their call; the survivors' death rows cry out; every other row, and any row
// that two different uses share, is a wordless murmur, since words there would mislead.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>

#include "caption_content.h"
#include "sound_files.h"

namespace wqcontent {

// The readings of caption_lines, line by line.
inline constexpr const char* caption_line_readings[] = {
    "きをつけろ、やつらがくるぞ！",
    "みぎのとびらをしらべてくれ",
    "たまをむだにするな",
    "ここはまかせた！",
    "いそげ、じかんがない",
    "うしろだ！",
    "よくやった",
    "このさきにせいぞんしゃがいる",
    "はしがおちるぞ！",
    "うえをみろ！",
    "まだおわっていない",
    "おちついてうて",
    "たすけてくれ！",
    "こっちだ、はやく！",
    "あのかいぶつをとめるんだ",
    "ふたりとも、じゅんびはいいか",
    "ひとりでだいじょうぶか？",
    "あいぼう、えんごをたのむ",
    "とびらがひらいたぞ",
    "さきへすすもう",
    "なにかがおかしい",
    "しずかすぎる",
    "やつのじゃくてんをねらえ",
    "しょうこうきにのれ",
    "くるまをとめろ！",
    "ちかへおりるぞ",
    "ぶじだったか",
    "ありがとう、たすかった",
    "したからくるぞ！",
};
static_assert(sizeof caption_line_readings / sizeof caption_line_readings[0] == caption_line_count,
              "a reading for every caption line");

// Rows the game cues by themselves (the countdown, the time limit, the wave and the banner);
// a call without a reading is one whose words are not ours to guess (the title's call, the
// tally's, a failed stage's): it murmurs.
struct VoiceCall {
    std::uint32_t row;
    const char* reading;   // null: no words
};
inline constexpr VoiceCall voice_calls[] = {
    { 0x190, "ゴー！" },             // the countdown's go
    { 0x196, "よーい" },             // and its ready
    { 0x19C, "タイムアップ" },       // the time limit reached
    { 0x18D, "しっぱい" },           // a wave lost
    { 0x19A, "やったぞ！" },         // a wave won
    { 0x199, "ミッションクリア" },   // the mission banner's last
    { sound_voice_row_splash, "ゴルヴァルーン" },   // the splash: the game's name
    { 0x186, nullptr },              // the title
    { 0x192, nullptr },              // the extra stage's tally
    { 0x1A3, nullptr },              // a failed stage
};
// Rows of the survivors' death cries (by voice set).
inline constexpr std::uint32_t voice_cry_rows[] = { 0x0B, 0x0D, 0x11, 0x12, 0x1A };

enum class VoiceKind : std::uint8_t { murmur, speech, cry };
struct VoiceLine {
    VoiceKind kind;
    std::string reading;   // for speech
};

// The caption line whose record names the voice row, -1 for none, -2 for several lines.
WQ_CONTENT int captionLineOfRow(std::uint32_t row) {
    int found = -1;
    for (const caption_record& r : caption_records) {
        if (r.voice == 0 || (r.voice >> 28) != 2 || (r.voice & 0xFFF) != row) continue;
        const int line = r.picture - caption_picture_first;
        if (line < 0 || line >= static_cast<int>(caption_line_count)) return -2;
        if (found >= 0 && found != line) return -2;
        found = line;
    }
    return found;
}

WQ_CONTENT VoiceLine voiceLineOfRow(std::uint32_t row) {
    const int caption = captionLineOfRow(row);
    const VoiceCall* call = nullptr;
    for (const VoiceCall& c : voice_calls)
        if (c.row == row) call = &c;
    bool cry = false;
    for (std::uint32_t r : voice_cry_rows) cry = cry || r == row;
    const int uses = (caption != -1) + (call != nullptr) + cry;
    if (uses != 1 || caption == -2) return { VoiceKind::murmur, {} };
    if (cry) return { VoiceKind::cry, {} };
    if (call) return call->reading ? VoiceLine{ VoiceKind::speech, call->reading } : VoiceLine{ VoiceKind::murmur, {} };
    return { VoiceKind::speech, caption_line_readings[caption] };
}

}  // namespace wqcontent
