#include "command_line.h"

namespace {

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

u32 splitCommandLine(char* text, char* args[kMaxAppArgs]) {
    u32 count = 0;
    char* p = text;
    while (p && *p) {
        bool quoted = false;
        if (*p == '"') {
            quoted = true;
            ++p;
        }
        if (count < kMaxAppArgs) args[count++] = p;
        // Scan to the end of the argument: a closing quote ends the text but not the scan,
        // which goes on to the next blank.
        while (*p) {
            if (quoted && *p == '"') {
                *p++ = '\0';
                quoted = false;
                continue;
            }
            if (!quoted && *p == ' ') {
                *p++ = '\0';
                break;
            }
            ++p;
        }
        while (*p && isWhiteSpace(*p)) ++p;
    }
    return count;
}
