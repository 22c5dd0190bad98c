// The quiz games' pictures (src/minigames/quiz_pictures.h), drawn for the data pack: the
// question pictures are simple drawings of what quiz_content.h names, on a light ground; the
// rest are panels, marks, block-letter labels and digits.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "picture_canvas.h"
#include "quiz_content.h"
#include "quiz_pictures.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

namespace quizart {

// Paints one quiz picture, chosen by its id, into a canvas in flat colours. The basic shapes are
// yes-or-no tests handed to one template that scans the canvas, so a pixel is either painted or
// left alone and a later shape covers an earlier one. drawQuizPicture is the way in: it sends
// question ids through the question list to drawArt, digits to the canvas, and draws the remaining
// ids itself. No state is kept between pictures, but the order of the calls within a picture
// matters.
inline const std::uint16_t kGround = argb1555(236, 232, 214);
inline const std::uint16_t kLine = argb1555(30, 30, 30);
inline const std::uint16_t kRed = argb1555(210, 40, 40);
inline const std::uint16_t kBlue = argb1555(40, 80, 210);
inline const std::uint16_t kGreen = argb1555(40, 160, 60);
inline const std::uint16_t kYellow = argb1555(240, 210, 40);
inline const std::uint16_t kBrown = argb1555(130, 80, 40);
inline const std::uint16_t kGrey = argb1555(150, 150, 160);
inline const std::uint16_t kWhite = argb1555(255, 255, 255);
inline const std::uint16_t kBlack = argb1555(8, 8, 8);
inline const std::uint16_t kSky = argb1555(150, 200, 250);

// Each pixel is tested at its centre, hence the 0.5, so a disc centred on a whole coordinate comes
// out symmetrical. The scan stays within the canvas, so a shape may run over the edge.
template <class Inside>
void shape(PictureCanvas& c, std::uint16_t colour, Inside inside) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (inside(x + 0.5, y + 0.5)) c.set(x, y, colour);
}
// The radii are half-axes and are divided by, so neither may be zero.
WQ_CONTENT void ellipse(PictureCanvas& c, double cx, double cy, double rx, double ry, std::uint16_t colour) {
    shape(c, colour, [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1.0; });
}
WQ_CONTENT void disc(PictureCanvas& c, double cx, double cy, double r, std::uint16_t colour) { ellipse(c, cx, cy, r, r, colour); }
// r is the outer radius and the width is taken inwards: r 52 with width 5 paints distances 47 to
// 52.
WQ_CONTENT void ring(PictureCanvas& c, double cx, double cy, double r, double width, std::uint16_t colour) {
    shape(c, colour, [=](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        return d <= r && d >= r - width;
    });
}
// Cross product of a-to-b with a-to-point: its sign tells on which side of the line the point
// lies, and zero means on the line.
WQ_CONTENT double side(double ax, double ay, double bx, double by, double x, double y) { return (bx - ax) * (y - ay) - (by - ay) * (x - ax); }
// A pixel is inside when the three edge tests agree in sign. Both signs are accepted, so the
// corners may be given in either turning direction, and points on an edge count as inside.
WQ_CONTENT void triangle(PictureCanvas& c, double ax, double ay, double bx, double by, double px, double py, std::uint16_t colour) {
    shape(c, colour, [=](double x, double y) {
        const double s1 = side(ax, ay, bx, by, x, y), s2 = side(bx, by, px, py, x, y), s3 = side(px, py, ax, ay, x, y);
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    });
}
WQ_CONTENT void line(PictureCanvas& c, double ax, double ay, double bx, double by, double width, std::uint16_t colour) {
    shape(c, colour, [=](double x, double y) {
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        // t is the place along the segment nearest the pixel, 0 at a and 1 at b. A segment of no
        // length takes 0 instead of dividing by zero, and comes out as a dot.
        double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        // Past either end the distance is measured to that end, which rounds the line's ends and
        // lengthens it by half the width at each.
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2;
    });
}
WQ_CONTENT void star(PictureCanvas& c, double cx, double cy, double r, std::uint16_t colour) {
    const double pi = 3.14159265358979;
    for (int k = 0; k < 5; ++k) {
        // y grows downwards, so -pi/2 puts the first tip at the top. b is two tips further round
        // (144 degrees), which makes a-b one of the long strokes of a five-pointed star; the
        // triangle fills from that stroke to the centre.
        const double a = -pi / 2 + k * 2 * pi / 5, b = a + 4 * pi / 5;
        triangle(c, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b), cy + r * std::sin(b), cx, cy, colour);
    }
    // The notches between the tips lie about 0.382 r from the centre, so this disc fills the
    // middle without rounding them.
    disc(c, cx, cy, r * 0.38, colour);
}
WQ_CONTENT void dots(PictureCanvas& c, int n) {
    // The order matters, because the first n places are used: 3 make a diagonal, 5 add the other
    // two corners, 7 the left and right middles, 9 the whole grid. A larger n still draws nine.
    static const int places[9][2] = { { 32, 32 }, { 96, 96 }, { 64, 64 }, { 96, 32 }, { 32, 96 }, { 32, 64 }, { 96, 64 }, { 64, 32 }, { 64, 96 } };
    for (int i = 0; i < n && i < 9; ++i) disc(c, places[i][0], places[i][1], 11, kBlack);
}

// The coordinates are absolute and expect a 128 x 128 canvas. The ground is laid first, and
// pictures with another backdrop fill over it. An Art value without a case would leave the bare
// ground.
WQ_CONTENT void drawArt(PictureCanvas& c, quiz::Art art) {
    using quiz::Art;
    c.fill(0, 0, 128, 128, kGround);
    switch (art) {
    case Art::Circle: disc(c, 64, 64, 44, kBlue); break;
    case Art::Triangle: triangle(c, 64, 16, 16, 110, 112, 110, kGreen); break;
    case Art::Square: c.fill(22, 22, 106, 106, kRed); break;
    case Art::Star: c.fill(0, 0, 128, 128, argb1555(20, 20, 60)); star(c, 64, 68, 52, kYellow); break;
    case Art::Heart:
        disc(c, 44, 50, 24, kRed), disc(c, 84, 50, 24, kRed), triangle(c, 22, 60, 106, 60, 64, 112, kRed);
        break;
    case Art::Diamond: triangle(c, 64, 10, 28, 64, 100, 64, kRed), triangle(c, 64, 118, 28, 64, 100, 64, kRed); break;
    case Art::Plus: c.fill(52, 16, 76, 112, kBlack), c.fill(16, 52, 112, 76, kBlack); break;
    // The head starts at 76, inside the shaft that ends at 80, so that no gap shows between them.
    case Art::ArrowRight: c.fill(16, 54, 80, 74, kBlack), triangle(c, 76, 30, 76, 98, 116, 64, kBlack); break;
    case Art::ArrowUp: c.fill(54, 48, 74, 112, kBlack), triangle(c, 30, 52, 98, 52, 64, 12, kBlack); break;
    case Art::Moon:
        // The second disc has the backdrop's colour and cuts the crescent out of the yellow one,
        // so those two colours must stay equal.
        c.fill(0, 0, 128, 128, argb1555(20, 20, 60)), disc(c, 64, 64, 44, kYellow), disc(c, 84, 52, 40, argb1555(20, 20, 60));
        break;
    case Art::Sun:
        c.fill(0, 0, 128, 128, kSky);
        for (int k = 0; k < 8; ++k) {
            const double a = k * 3.14159265358979 / 4;
            // The rays start 30 from the centre, but their round ends reach back 3 more to 27,
            // under the disc of radius 28, so they join it.
            line(c, 64 + 30 * std::cos(a), 64 + 30 * std::sin(a), 64 + 58 * std::cos(a), 64 + 58 * std::sin(a), 6, argb1555(250, 140, 20));
        }
        disc(c, 64, 64, 28, argb1555(250, 140, 20));
        break;
    case Art::Cloud:
        // The outer discs both end at row 96 (72 + 24 and 76 + 20), as does the rectangle, which
        // gives the cloud a flat base.
        c.fill(0, 0, 128, 128, kSky), disc(c, 44, 72, 24, kWhite), disc(c, 70, 58, 28, kWhite), disc(c, 92, 76, 20, kWhite),
            c.fill(44, 72, 92, 96, kWhite);
        break;
    case Art::Rain:
        c.fill(0, 0, 128, 128, kGrey);
        // k % 3 puts the drops at three heights, each slanting 6 pixels left over 20 rows: drop 4
        // runs from (66, 44) to (60, 64).
        for (int k = 0; k < 9; ++k) line(c, 14 + 13 * k, 14 + (k % 3) * 30, 8 + 13 * k, 34 + (k % 3) * 30, 4, kBlue);
        break;
    case Art::Tree: c.fill(56, 84, 72, 120, kBrown), triangle(c, 64, 8, 20, 92, 108, 92, kGreen); break;
    case Art::House: c.fill(28, 60, 100, 116, kBrown), triangle(c, 64, 14, 14, 62, 114, 62, kRed), c.fill(56, 84, 72, 116, kBlack); break;
    case Art::Fish:
        c.fill(0, 0, 128, 128, kSky), ellipse(c, 56, 64, 38, 22, argb1555(250, 140, 20)), triangle(c, 88, 64, 118, 42, 118, 86, argb1555(250, 140, 20)),
            disc(c, 36, 58, 4, kBlack);
        break;
    case Art::Mushroom:
        // The rectangle in the ground colour erases the ellipse's lower half to leave a cap, so
        // the stem has to be drawn after it.
        ellipse(c, 64, 56, 46, 32, kRed), c.fill(18, 56, 112, 90, kGround), c.fill(52, 56, 76, 112, argb1555(240, 220, 190)),
            disc(c, 48, 42, 7, kWhite), disc(c, 80, 40, 6, kWhite);
        break;
    case Art::Apple: disc(c, 64, 70, 40, kRed), line(c, 64, 34, 70, 14, 5, kBrown), ellipse(c, 82, 22, 12, 6, kGreen); break;
    case Art::Signal:
        c.fill(14, 44, 114, 84, kBlack), disc(c, 34, 64, 14, kBlue), disc(c, 64, 64, 14, kYellow), disc(c, 94, 64, 14, kRed);
        break;
    case Art::Flag: c.fill(14, 26, 114, 102, kWhite), c.border(14, 26, 114, 102, 2, kGrey), disc(c, 64, 64, 22, kRed); break;
    case Art::Eye: ellipse(c, 64, 64, 54, 28, kWhite), ring(c, 64, 64, 24, 3, kLine), disc(c, 64, 64, 20, kBrown), disc(c, 64, 64, 9, kBlack); break;
    case Art::Umbrella:
        // Everything from row 64 down is wiped to leave the upper half of the ellipse; a handle
        // drawn earlier would be lost.
        ellipse(c, 64, 64, 52, 44, kBlue), c.fill(0, 64, 128, 128, kGround), line(c, 64, 60, 64, 110, 5, kBlack),
            line(c, 64, 110, 52, 110, 5, kBlack);
        break;
    case Art::Ladder:
        c.fill(34, 8, 42, 120, kBrown), c.fill(86, 8, 94, 120, kBrown);
        // Rungs come every 22 rows from 20, the last at 108, and fill the space between the rails'
        // inner edges.
        for (int k = 0; k < 5; ++k) c.fill(42, 20 + 22 * k, 86, 26 + 22 * k, kBrown);
        break;
    case Art::Clock:
        // The longer hand points up and the shorter one right, so the clock shows three.
        disc(c, 64, 64, 52, kWhite), ring(c, 64, 64, 52, 5, kBlack), line(c, 64, 64, 64, 26, 5, kBlack), line(c, 64, 64, 92, 64, 5, kBlack);
        break;
    case Art::Balloon: ellipse(c, 64, 50, 32, 40, kRed), line(c, 64, 90, 58, 124, 2, kBlack); break;
    case Art::Glasses:
        // The rims span 14 to 62 and 66 to 114: the bridge covers the gap between them, and the
        // arms start at their outer edges.
        ring(c, 38, 64, 24, 5, kBlack), ring(c, 90, 64, 24, 5, kBlack), line(c, 60, 60, 68, 60, 4, kBlack),
            line(c, 14, 60, 4, 50, 4, kBlack), line(c, 114, 60, 124, 50, 4, kBlack);
        break;
    case Art::Door: c.fill(34, 10, 94, 122, kBrown), c.border(34, 10, 94, 122, 3, kBlack), disc(c, 82, 68, 5, kYellow); break;
    case Art::Window: c.fill(20, 20, 108, 108, kSky), c.border(20, 20, 108, 108, 6, kBrown), c.fill(61, 20, 67, 108, kBrown), c.fill(20, 61, 108, 67, kBrown); break;
    case Art::Checks:
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) c.fill(x * 32, y * 32, x * 32 + 32, y * 32 + 32, (x + y) % 2 ? kBlack : kGreen);
        break;
    case Art::Stripes:
        for (int k = 0; k < 8; ++k) c.fill(0, k * 16, 128, k * 16 + 16, k % 2 ? kWhite : kBlue);
        break;
    case Art::Red: c.fill(8, 8, 120, 120, kRed); break;
    case Art::Blue: c.fill(8, 8, 120, 120, kBlue); break;
    case Art::Green: c.fill(8, 8, 120, 120, kGreen); break;
    case Art::Yellow: c.fill(8, 8, 120, 120, kYellow); break;
    // White would barely show against the light ground, so this patch gets a grey surround.
    case Art::White: c.fill(0, 0, 128, 128, kGrey), c.fill(12, 12, 116, 116, kWhite); break;
    case Art::Black: c.fill(8, 8, 120, 120, kBlack); break;
    case Art::Dots3: dots(c, 3); break;
    case Art::Dots5: dots(c, 5); break;
    case Art::Dots7: dots(c, 7); break;
    case Art::Dots9: dots(c, 9); break;
    // Seven letter rows at scale 14 are 98 pixels tall, which from row 22 ends at 120.
    case Art::Digit8: vsTextCentred(c, 22, "8", 14, kBlack); break;
    case Art::LetterA: vsTextCentred(c, 22, "A", 14, kBlue); break;
    case Art::Mountain:
        // At row 44 the slopes are about 16 pixels either side of the middle and the white
        // triangle 18, so the snow covers the whole peak.
        c.fill(0, 0, 128, 128, kSky), triangle(c, 64, 18, 4, 116, 124, 116, argb1555(90, 110, 150)),
            triangle(c, 64, 18, 46, 44, 82, 44, kWhite), c.fill(0, 116, 128, 128, kGreen);
        break;
    case Art::Sea:
        c.fill(0, 0, 128, 64, kSky), c.fill(0, 64, 128, 128, kBlue);
        for (int k = 0; k < 4; ++k) line(c, 10 + 30 * k, 84, 26 + 30 * k, 78, 4, kWhite);
        break;
    case Art::Snowman:
        c.fill(0, 0, 128, 128, kSky), disc(c, 64, 88, 32, kWhite), disc(c, 64, 40, 22, kWhite), disc(c, 56, 36, 3, kBlack),
            disc(c, 72, 36, 3, kBlack), triangle(c, 62, 42, 66, 42, 64, 50, argb1555(250, 140, 20));
        break;
    case Art::Car:
        // The wheels come last because they overlap the body's lower edge.
        c.fill(12, 60, 116, 92, kRed), c.fill(34, 36, 92, 62, kRed), c.fill(40, 42, 62, 60, kSky), c.fill(66, 42, 86, 60, kSky),
            disc(c, 36, 94, 13, kBlack), disc(c, 92, 94, 13, kBlack);
        break;
    }
}

WQ_CONTENT void label(PictureCanvas& c, const std::string& text, int scale, std::uint16_t ink) {
    // A letter is 7 rows high before scaling: at scale 3 on a canvas 32 high the text starts at
    // (32 - 21) / 2 = 5.
    vsTextCentred(c, (c.height() - 7 * scale) / 2, text, scale, ink);
}

}  // namespace quizart

// Returns true once the picture is drawn, and false, with the canvas untouched, for an id that is
// not handled here. The words are block letters, so the font goes unused. In the one-line cases
// the comma runs the drawing before true is returned.
WQ_CONTENT bool drawQuizPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    using namespace quizart;
    const int id = p.id;
    if (id >= quiz_picture_first && id < quiz_picture_first + quiz_question_pictures) {
        const auto& questions = quiz::pictureQuestions();
        const std::size_t item = std::size_t(id - quiz_picture_first);
        // The id's offset is the question's index in pictureQuestions(), the same number
        // quizTables writes as its picture value, so both follow the list's order. Ids past the
        // list's end get a plain ground, still with the border.
        if (item < questions.size()) drawArt(c, questions[item].art);
        else c.fill(0, 0, 128, 128, kGround);
        c.border(0, 0, 128, 128, 2, kLine);
        return true;
    }
    if (id >= quiz_picture_digit0 && id < quiz_picture_digit0 + 10) return c.digit(unsigned(id - quiz_picture_digit0)), true;
    switch (id) {
    case quiz_picture_board: return c.fill(0, 0, 128, 128, argb1555(60, 40, 20)), c.border(0, 0, 128, 128, 6, kPictureBorder), true;
    case quiz_picture_box: return c.panel(0, 0, 64, 64, 3), true;
    // Just the frame is painted; the inside keeps what the canvas held.
    case quiz_picture_typed_box: return c.border(2, 2, 30, 30, 2, kPictureBorder), true;
    case quiz_picture_count_frame: return c.panel(0, 0, 256, 64, 3), vsText(c, 20, 18, "LEFT", 4, kPictureInk), true;
    case quiz_picture_label_1p: return label(c, "1P", 3, argb1555(255, 120, 120)), true;
    case quiz_picture_label_2p: return label(c, "2P", 3, argb1555(120, 160, 255)), true;
    case quiz_picture_label_com: return label(c, "COM", 3, argb1555(120, 160, 255)), true;
    case quiz_picture_panel: return c.panel(0, 0, 256, 64, 3), true;
    case quiz_picture_prompt: return label(c, "PRESS ENTER", 2, kPictureLogoInk), true;
    case quiz_picture_wrong: return line(c, 6, 6, 26, 26, 5, kRed), line(c, 26, 6, 6, 26, 5, kRed), true;
    case quiz_picture_right: return ring(c, 16, 16, 13, 4, kRed), true;
    case quiz_picture_wins: return label(c, "VICTORY", 4, kPictureLogoInk), true;
    case quiz_picture_draw: return label(c, "TIE", 4, kPictureLogoInk), true;
    case quiz_picture_points: return label(c, "PTS", 2, kPictureInk), true;
    case quiz_picture_rate: return label(c, "HIT", 2, kPictureInk), true;
    case quiz_picture_total: return label(c, "TOTAL", 2, kPictureInk), true;
    case quiz_picture_card_back: return c.panel(0, 0, 64, 64, 3), true;
    case quiz_picture_card_face: return c.fill(0, 0, 64, 64, kWhite), c.border(0, 0, 64, 64, 3, kPictureBorder), true;
    case quiz_picture_time: {
        // The label sheet's rows, 32 pixels each.
        const std::uint16_t ink_1p = argb1555(255, 120, 120), ink_2p = argb1555(120, 160, 255);
        const struct { const char* words; std::uint16_t ink; } rows[] = {
            { "TIME", kPictureInk }, { "1P", ink_1p }, { "2P", ink_2p }, { "COM", ink_2p },
        };
        for (u32 r = 0; r < std::size(rows); ++r) {
            const int scale = r == 0 ? 2 : 3;
            // Centres each word in its own row: "TIME" starts at (32 - 14) / 2 = 9, and "2P" in
            // row 2 at 64 + (32 - 21) / 2 = 69.
            vsTextCentred(c, int(r) * 32 + (32 - 7 * scale) / 2, rows[r].words, scale, rows[r].ink);
        }
        // A round slot: an empty ring, and the same ring filled once the round is won.
        const int slots = int(quiz_sheet_row_slots) * 32;
        ring(c, 16, slots + 16, 13, 3, kPictureInk);
        ring(c, 48, slots + 16, 13, 3, kPictureInk);
        // The ring covers distances 10 to 13, so a disc of radius 10 fills its hole and leaves the
        // rim its own colour.
        disc(c, 48, slots + 16, 10, kPictureLogoInk);
        // The history rows' plates: dark, edged in the side's colour, so that the white words
        // stand out on them.
        const struct { u32 row; std::uint16_t edge; } plates[] = { { quiz_sheet_row_plate_1p, ink_1p }, { quiz_sheet_row_plate_2p, ink_2p } };
        // Inside this loop p is a plate and hides the picture_def parameter.
        for (const auto& p : plates) {
            const int top = int(p.row) * 32;
            c.fill(0, top, 64, top + 32, argb1555(24, 24, 32));
            c.border(0, top, 64, top + 32, 3, p.edge);
        }
        return true;
    }
    case quiz_picture_mark_empty: return ring(c, 8, 8, 7, 2, kPictureInk), true;
    // The radius matches the empty mark's outer one, so a mark keeps its size and place when it
    // fills.
    case quiz_picture_mark_full: return disc(c, 8, 8, 7, kPictureLogoInk), true;
    case quiz_picture_result: return label(c, "RESULT", 5, kPictureLogoInk), true;
    default: return false;
    }
}

}  // namespace wqcontent
