// The rankings' layouts in "layouts.bin" (rank_sheets.h): every cell is a 16 x 16 square of the
// ranking sheet picture (256 x 512): the font's cells in rows 0..19, the digits in row 20,
// the marks from row 21. The score-table page holds two columns of fields (rank_pages.h).
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "layout_content.h"
#include "rank_pages.h"
#include "rank_panels.h"
#include "rank_sheets.h"

namespace wqcontent {

inline constexpr int kRankSheetWidth = 256, kRankSheetHeight = 512, kRankCell = 16;
inline constexpr int kRankSheetColumns = kRankSheetWidth / kRankCell;
inline constexpr int kRankDigitRow = 20, kRankMarkRow = 21;

// The top-left pixel of sheet cell `cell` counted from row `row`.
struct RankCellAt {
    int x, y;
};
WQ_CONTENT RankCellAt rankCellAt(int row, int cell) {
    return { (cell % kRankSheetColumns) * kRankCell, (row + cell / kRankSheetColumns) * kRankCell };
}

WQ_CONTENT sprite_layout_part rankCellPart(RankCellAt at) {
    const float w = float(kRankSheetWidth), h = float(kRankSheetHeight);
    sprite_layout_part p{};
    p.u0 = float(at.x) / w;
    p.u1 = float(at.x + kRankCell) / w;
    // v counts from the picture's bottom row, and the part's top takes v1: the cell's top edge
    // goes in v1 and its bottom edge in v0 (a whole picture is v0 = 1, v1 = 0).
    p.v0 = float(at.y + kRankCell) / h;
    p.v1 = float(at.y) / h;
    p.scale_x = float(kRankCell) / w;
    p.scale_y = float(kRankCell) / h;
    p.visible = 1;
    return p;
}

WQ_CONTENT LayoutInput rankCells(int row, int count) {
    LayoutInput out{ {}, { kLayoutPlainStyle } };
    for (int k = 0; k < count; ++k) out.parts.push_back(rankCellPart(rankCellAt(row, k)));
    return out;
}

// A field part of a page: hidden until a row fills it.
WQ_CONTENT sprite_layout_part rankFieldPart(int x, int y) {
    sprite_layout_part p = wholePicturePart(x, y);
    p.visible = 0;
    return p;
}

WQ_CONTENT LayoutInput rankTablePage() {
    LayoutInput out{ {}, { kLayoutPlainStyle } };
    for (int column = 0; column < 2; ++column) {
        const int x = 40 + 300 * column;
        std::vector<sprite_layout_part> c(rank_table_column_parts, rankFieldPart(x, 0));
        c[rank_table_rank_digit] = rankFieldPart(x, 100);
        c[rank_table_rank_mark] = rankFieldPart(x + 18, 100);
        for (int i = 0; i < 4; ++i) c[rank_table_year + i] = rankFieldPart(x + 60 + 12 * i, 100);
        for (int i = 0; i < 2; ++i) c[rank_table_month + i] = rankFieldPart(x + 116 + 12 * i, 100);
        for (int i = 0; i < 2; ++i) c[rank_table_day + i] = rankFieldPart(x + 150 + 12 * i, 100);
        for (int i = 0; i < rank_table_name_chars; ++i) {
            c[rank_table_name + i] = rankFieldPart(x + 16 * i, 128);
            c[rank_table_title + i] = rankFieldPart(x + 16 * i, 150);
        }
        for (int i = 0; i < rank_table_comment_chars; ++i)
            c[rank_table_comment + i] = rankFieldPart(x + 16 * (i % 15), 180 + 18 * (i / 15));
        c[rank_table_grade] = rankFieldPart(x, 250);
        c[rank_table_modifier] = rankFieldPart(x + 16, 250);
        for (int i = 0; i < 4; ++i) c[rank_table_score + i] = rankFieldPart(x + 180 + 16 * i, 250);
        out.parts.insert(out.parts.end(), c.begin(), c.end());
    }
    return out;
}

// A player's summary from part `first`: the five letters in a row, the score's two fields,
// the class number and picture.
WQ_CONTENT void rankSummaryParts(std::vector<sprite_layout_part>& p, int first, int x, int y) {
    for (int i = 0; i < 5; ++i) p[first + i] = rankFieldPart(x + 20 * i, y);
    for (int i = 0; i < 3; ++i) p[first + 5 + i] = rankFieldPart(x + 116 + 16 * i, y + 28);
    for (int i = 0; i < 4; ++i) p[first + 9 + i] = rankFieldPart(x + 164 + 16 * i, y + 28);
    p[first + 13] = rankFieldPart(x, y + 28);
    p[first + 14] = rankFieldPart(x + 18, y + 28);
}
// Six chapter cells from part `cells` in rows 26 pixels apart, and their marks.
WQ_CONTENT void rankChapterParts(std::vector<sprite_layout_part>& p, int cells, int marks, int x, int y) {
    for (int c = 0; c < 6; ++c) {
        const int first = cells + c * rank_chapter_cell_parts, cy = y + 26 * c;
        for (int i = 0; i < rank_chapter_cell_parts; ++i) p[first + i] = rankFieldPart(x, cy);
        p[first + rank_chapter_anchor] = rankFieldPart(x + 40, cy);
        for (int i = 0; i < 3; ++i) p[first + rank_chapter_place + i] = rankFieldPart(x + 120 + 12 * i, cy);
        p[first + rank_chapter_suffix] = rankFieldPart(x + 158, cy);
        p[first + rank_chapter_anchor_compact] = rankFieldPart(x + 64, cy);
        p[marks + c] = rankFieldPart(x + 64, cy);
    }
}

WQ_CONTENT LayoutInput rankPanel() {
    std::vector<sprite_layout_part> p(rank_panel_parts, rankFieldPart(0, 0));
    p[rank_panel_rank_digit] = rankFieldPart(200, 110);
    p[rank_panel_rank_mark] = rankFieldPart(218, 110);
    for (int i = 0; i < rank_panel_name_chars; ++i) p[rank_panel_name + i] = rankFieldPart(250 + 16 * i, 110);
    rankSummaryParts(p, rank_panel_summary, 200, 140);
    rankChapterParts(p, rank_panel_chapters, rank_panel_chapter_marks, 200, rank_panel_stage_rows_y);
    return { p, { kLayoutPlainStyle } };
}

WQ_CONTENT LayoutInput rankPair() {
    std::vector<sprite_layout_part> p(2 * rank_pair_column_parts, rankFieldPart(0, 0));
    for (int column = 0; column < 2; ++column) {
        const int base = column * rank_pair_column_parts, x = 60 + 300 * column;
        rankSummaryParts(p, base + rank_pair_summary, x, 140);
        rankChapterParts(p, base + rank_pair_chapters, base + rank_pair_chapter_marks, x, 140);
    }
    return { p, { kLayoutPlainStyle } };
}

// In file order from layout_rank_font_sheet.
WQ_CONTENT std::vector<LayoutInput> rankLayouts() {
    std::vector<LayoutInput> out;
    out.push_back(rankCells(0, rank_font_cells));
    for (int k = 0; k < 3; ++k) out.push_back(rankCells(kRankDigitRow, 10));
    out.push_back(rankCells(kRankMarkRow, rank_mark_count));
    out.push_back(rankTablePage());
    out.push_back(rankPanel());
    out.push_back(rankPair());
    return out;
}

// The layout file: the framework's layouts, then the rankings'.
WQ_CONTENT std::vector<std::uint8_t> layoutFile() {
    std::vector<LayoutInput> layouts = frameworkLayouts();
    for (LayoutInput& l : rankLayouts()) layouts.push_back(std::move(l));
    return writeLayoutFile(layouts, pageCodeModels());
}

}  // namespace wqcontent
