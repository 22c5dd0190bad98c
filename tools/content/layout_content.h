// The project's own layout file "layouts.bin" (layout_file.h): the four page-turning frame
// layouts and the side-panel layout the framework draws, and the page-code table of the page
// models. Used by make_data_pack and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "book_page_models.h"
#include "layout_file.h"

namespace wqcontent {

struct LayoutInput {
    std::vector<sprite_layout_part> parts;
    std::vector<sprite_layout_style> styles;
};

// A part showing its whole picture with its top-left corner at (x, y); the file stores v
// flipped (the drawing takes 1 - v).
WQ_CONTENT sprite_layout_part wholePicturePart(std::int32_t x, std::int32_t y) {
    return { x, y, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0, 1, layout_link_none };
}
// A part linked to part `source_part` of the file's layout `source_layout`.
WQ_CONTENT sprite_layout_part linkedPart(std::int32_t x, std::int32_t y, std::uint32_t source_layout, std::uint32_t source_part) {
    sprite_layout_part p = wholePicturePart(x, y);
    std::memcpy(&p.u0, &source_layout, 4);
    std::memcpy(&p.v0, &source_part, 4);
    p.link_kind = layout_link_source;
    return p;
}

// Flags 5: the sprite's top-left corner on the part's position.
inline const sprite_layout_style kLayoutPlainStyle = { 0.0f, 1.0f, 5 };

// The framework's layouts in file order (layout_file.h): the page frames sit above and below
// each page of the open book; the side panels stand in a column at the right edge, moved
// across by the panels' position.
WQ_CONTENT std::vector<LayoutInput> frameworkLayouts() {
    std::vector<LayoutInput> out(layout_framework_count);
    const std::int32_t frames[4][2] = { { 64, 24 }, { 320, 24 }, { 64, 424 }, { 320, 424 } };
    for (std::uint32_t k = 0; k < 4; ++k)
        out[layout_page_frame_first + k] = { { wholePicturePart(frames[k][0], frames[k][1]) }, { kLayoutPlainStyle } };
    out[layout_side_panels] = { { wholePicturePart(612, 40), wholePicturePart(612, 180), wholePicturePart(612, 320) },
                                { kLayoutPlainStyle } };
    return out;
}

// The page codes name the book's left and right faces (book_page_models.h).
WQ_CONTENT std::vector<std::uint16_t> pageCodeModels() {
    return { book_page_code_models.begin(), book_page_code_models.end() };
}

WQ_CONTENT std::vector<std::uint8_t> writeLayoutFile(const std::vector<LayoutInput>& layouts, const std::vector<std::uint16_t>& pages) {
    std::vector<std::uint8_t> out(sizeof(layout_file_header) + layouts.size() * sizeof(layout_file_entry));
    auto append = [&](const void* data, std::size_t bytes) {
        const std::uint32_t at = std::uint32_t(out.size());
        out.resize(out.size() + bytes);
        if (bytes) std::memcpy(out.data() + at, data, bytes);
        return at;
    };
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        layout_file_entry e{};
        e.part_count = std::uint32_t(layouts[l].parts.size());
        e.parts_offset = append(layouts[l].parts.data(), layouts[l].parts.size() * sizeof(sprite_layout_part));
        e.style_count = std::uint32_t(layouts[l].styles.size());
        e.styles_offset = append(layouts[l].styles.data(), layouts[l].styles.size() * sizeof(sprite_layout_style));
        std::memcpy(out.data() + sizeof(layout_file_header) + l * sizeof e, &e, sizeof e);
    }
    layout_file_header h{};
    std::memcpy(h.magic, layout_file_magic, 4);
    h.layout_count = std::uint32_t(layouts.size());
    h.page_code_count = std::uint32_t(pages.size());
    h.page_codes_offset = append(pages.data(), pages.size() * 2);
    std::memcpy(out.data(), &h, sizeof h);
    return out;
}

}  // namespace wqcontent

// The rankings' layouts follow the framework's in the file; layoutFile() is written there.
#include "rank_layout_content.h"
