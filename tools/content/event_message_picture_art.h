// Pictures of the timed event panel, drawn for the data pack: drawPicture asks here first. Each
// message is a dark band with its word in capitals over a line of Japanese; the two captions a
// line of Japanese alone; the penalty a red "-5 SEC" over the words that say a hit was taken.
#pragma once
#include "content_linkage.h"

#include <cstring>

#include "event_message_pictures.h"
#include "mission_picture_art.h"
#include "picture_canvas.h"

namespace wqcontent {

struct EventMessageText {
    std::uint16_t picture;
    const char* word;    // capitals over the band; empty for the captions and the long lines
    const char* sjis;    // the Japanese line
};
inline constexpr EventMessageText kEventMessageTexts[] = {
    { 4422, "TIME UP", "\x8e\x9e\x8a\xd4\x90\xd8\x82\xea" },                                        // 時間切れ
    { 4423, "CLEAR", "\x91\x53\x95\x94\x82\xbd\x82\xa8\x82\xb5\x82\xbd" },                          // 全部たおした
    { 4424, "", "\x82\x52\x95\xaa\x82\xc5\x91\x53\x95\x94\x82\xbd\x82\xa8\x82\xb9" },               // ３分で全部たおせ
    { 4425, "HALF WAY", "\x82\xa0\x82\xc6\x94\xbc\x95\xaa" },                                       // あと半分
    { 4426, "GOOD", "\x82\xbb\x82\xcc\x92\xb2\x8e\x71" },                                           // その調子
    { 4427, "HURRY", "\x82\xa2\x82\xbb\x82\xb0" },                                                  // いそげ
    { 4428, "1 MINUTE", "\x82\xcc\x82\xb1\x82\xe8\x82\x50\x95\xaa" },                               // のこり１分
    { 4429, "NICE", "\x83\x69\x83\x43\x83\x58" },                                                   // ナイス
    { 4430, "GREAT", "\x82\xb7\x82\xce\x82\xe7\x82\xb5\x82\xa2" },                                  // すばらしい
    { 4431, "LAST WAVE", "\x82\xb1\x82\xea\x82\xc5\x8d\xc5\x8c\xe3" },                              // これで最後
    { 4412, "READY", "\x82\xe6\x82\xa4\x82\xa2" },                                                  // ようい
    { 4413, "ALMOST", "\x82\xe0\x82\xa4\x82\xb7\x82\xb1\x82\xb5" },                                 // もうすこし
    { 4414, "LOOK", "\x82\xe6\x82\xad\x8c\xa9\x82\xc4" },                                           // よく見て
    { 4415, "", "\x91\xc5\x82\xbd\x82\xea\x82\xe9\x82\xc6\x82\x54\x95\x62\x82\xd6\x82\xe9" },       // 打たれると５秒へる
    { 4416, "GO", "\x83\x58\x83\x5e\x81\x5b\x83\x67" },                                             // スタート
    { 4417, "VS CHALLENGE", "\x83\x5e\x83\x43\x83\x80\x83\x60\x83\x83\x83\x8c\x83\x93\x83\x57" },   // タイムチャレンジ
    { 4418, "GO", "\x83\x58\x83\x5e\x81\x5b\x83\x67" },                                             // スタート
    { 4419, "TIME CHALLENGE", "\x83\x5e\x83\x43\x83\x80\x83\x60\x83\x83\x83\x8c\x83\x93\x83\x57" }, // タイムチャレンジ
    { 4440, "", "\x82\xa8\x82\xc2\x82\xa9\x82\xea\x82\xb3\x82\xdc" },                               // おつかれさま
};
static_assert(std::size(kEventMessageTexts) == event_message_picture_count);
inline constexpr const char* kPenaltyWords = "\x91\xc5\x82\xbd\x82\xea\x82\xbd";   // 打たれた
inline const std::uint16_t kEventMessageBand = argb1555(16, 20, 40);
inline const std::uint16_t kEventMessageRim = argb1555(255, 200, 64);
inline const std::uint16_t kEventPenaltyInk = argb1555(255, 64, 48);

WQ_CONTENT bool isEventCaption(std::uint16_t id) {
    for (std::uint16_t c : event_message_caption_pictures)
        if (c == id) return true;
    return false;
}

WQ_CONTENT bool drawEventMessagePicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id >= event_countdown_digit0 && p.id < event_countdown_digit0 + 10) {   // white, outlined by the digit art
        c.digit(p.id - event_countdown_digit0);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.at(x, y) == kPictureDigit) c.set(x, y, kPictureInk);
        return true;
    }
    if (p.id == event_message_penalty_picture) {
        c.fill(0, 0, c.width(), c.height(), argb1555(40, 8, 8));
        c.border(0, 0, c.width(), c.height(), 2, kEventPenaltyInk);
        c.text((c.width() - c.textWidth("-5 SEC", 4)) / 2, 6, "-5 SEC", 4, kEventPenaltyInk);
        if (font) c.centredGlyphText(36, kPenaltyWords, *font, kPictureInk);
        return true;
    }
    for (const EventMessageText& t : kEventMessageTexts) {
        if (t.picture != p.id) continue;
        if (isEventCaption(p.id)) {   // a line under a message, on a thin band of its own
            c.fill(64, 2, c.width() - 64, c.height() - 2, kEventMessageBand);
            if (font) c.centredGlyphText((c.height() - int(font_glyph_side)) / 2, t.sjis, *font, kPictureInk);
            return true;
        }
        c.fill(0, 0, c.width(), c.height(), kEventMessageBand);
        c.border(0, 0, c.width(), c.height(), 2, kEventMessageRim);
        if (t.word[0] == 0) {   // a long line alone, large
            const int width = int(std::strlen(t.sjis) / 2) * 2 * int(font_glyph_side);
            if (font) bigGlyphText(c, (c.width() - width) / 2, (c.height() - 2 * int(font_glyph_side)) / 2, t.sjis, *font, kPictureInk);
            return true;
        }
        c.text((c.width() - c.textWidth(t.word, 3)) / 2, 6, t.word, 3, kEventMessageRim);
        if (font) c.centredGlyphText(34, t.sjis, *font, kPictureInk);
        return true;
    }
    return false;
}

}  // namespace wqcontent
