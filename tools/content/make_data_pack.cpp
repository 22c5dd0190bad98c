// Writes the game's nine data archives into a folder (the program's folder, where the game's
// "/data" resolves): `make_data_pack FOLDER`. Each file is written whole under a temporary
// name and then renamed, so a game started meanwhile never opens half an archive.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "data_pack.h"
#include "event_pack_check.h"
#include "font_content.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_data_pack FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_data_pack: cannot make %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    // The font is drawn here, by FreeType on the build machine (font_content.h); the pictures'
    // Japanese captions are drawn from its glyphs.
    const wqcontent::FontBuild font = wqcontent::buildFontFile();
    if (font.bytes.empty()) {
        std::fprintf(stderr, "make_data_pack: font: %s\n", font.error.c_str());
        return 1;
    }
    std::vector<wqcontent::PackArchive> pack;
    try {
        pack = wqcontent::dataPack(&font.bytes);
    } catch (const std::exception& e) {   // a writer refused its content
        std::fprintf(stderr, "make_data_pack: %s\n", e.what());
        return 1;
    }
    pack[archive_sys].items.push_back({ font_file_name, font.bytes });
    std::printf("%s: %u glyphs drawn, %u codes without a glyph\n", font_file_name, font.drawn, font.missing);
    const std::string event_errors = wqcontent::eventArchiveErrors(pack[archive_evt].items);
    if (!event_errors.empty()) {
        std::fprintf(stderr, "make_data_pack: event scripts the game would halt on:\n%s", event_errors.c_str());
        return 1;
    }
    std::string notice_error;
    if (!wqcontent::writeFontNotice(folder, notice_error))
        std::fprintf(stderr, "make_data_pack: warning: the font's copyright notice was not copied: %s\n",
                     notice_error.c_str());
    for (const wqcontent::PackArchive& archive : pack) {
        const std::vector<std::uint8_t> bytes = wqcontent::archiveBytes(archive);
        const std::filesystem::path target = folder / archive.name;
        const std::filesystem::path partial = folder / (archive.name + ".part");
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "make_data_pack: cannot write %s\n", partial.string().c_str());
                return 1;
            }
        }
        std::filesystem::rename(partial, target, error);
        if (error) {
            std::fprintf(stderr, "make_data_pack: cannot write %s: %s\n", target.string().c_str(),
                         error.message().c_str());
            return 1;
        }
        std::printf("%s: %zu items, %zu bytes\n", archive.name.c_str(), archive.items.size(), bytes.size());
    }
    return 0;
}
