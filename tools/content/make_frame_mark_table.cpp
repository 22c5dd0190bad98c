// Writes the frame mark table header from the pack's camera paths: `make_frame_mark_table FILE`.
// The file is left untouched when it already holds the same text, so nothing that includes it
// is rebuilt for nothing.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "frame_mark_table_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_frame_mark_table FILE\n");
        return 2;
    }
    const std::string text = wqcontent::frameMarkTableHeader();
    if (text.empty()) {
        std::fprintf(stderr, "make_frame_mark_table: a camera path has a key time that is no frame number\n");
        return 1;
    }
    {
        std::ifstream in(argv[1], std::ios::binary);
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == text) return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "make_frame_mark_table: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s written\n", argv[1]);
    return 0;
}
