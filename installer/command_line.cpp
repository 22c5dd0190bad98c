/*
 * Takes the installer's arguments apart in two steps over one copy of the line. A scan applies
 * each known switch to the settings at once and notes where it ended; then the path is taken from
 * quotes if any are left, else from before or behind the switches, and looked up. A false result
 * can therefore leave settings already changed.
 */
#include "command_line.h"

#include <vector>

#include "path_text.h"

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool onlyBlanks(const std::string& text, std::size_t from) {
    return text.find_first_not_of(' ', from) == std::string::npos;
}

// n quotes give n + 1 pieces, so pieces[0] exists even for empty text.
std::vector<std::string> splitAtQuotes(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '"') pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

}  // namespace

bool parseCommandLine(const std::string& line, PayloadHeader& settings, std::string& archivePath,
                      const PathLookup& lookup) {
    std::string copy = line;
    bool anySwitch = false;
    bool commandGiven = false;
    std::string command;
    std::size_t behindLast = 0;
    // '/', '"' and ' ' are never the second byte of a double-byte character, so a byte scan
    // is enough here.
    for (std::size_t i = 0; i + 1 < copy.size(); ++i) {
        if (copy[i] != '/') continue;
        switch (lowerAscii(copy[i + 1])) {
            case 'd': settings.deleteAfter = 1; break;
            case 'h': settings.noDialog = 1; break;
            case 'n': settings.openFolder = 0; break;
            case 'o': settings.noQuestions = 1; break;
            case 'e': {
                if (i + 2 >= copy.size() || copy[i + 2] != ':') continue;  // /E without a colon
                std::size_t start = i + 3;
                std::size_t end;
                if (start < copy.size() && copy[start] == '"') {
                    // The command's quotes are blanked in the copy, or the path search below would
                    // take them for its own.
                    copy[start++] = ' ';
                    end = copy.find('"', start);
                    if (end == std::string::npos) end = copy.size();
                    command = copy.substr(start, end - start);
                    if (end < copy.size()) copy[end++] = ' ';
                } else {
                    end = copy.find(' ', start);
                    if (end == std::string::npos) end = copy.size();
                    command = copy.substr(start, end - start);
                }
                commandGiven = true;
                anySwitch = true;
                behindLast = end;
                // The scan goes on through the command's text, as the switch rule has it.
                continue;
            }
            // Other letters skip the lines below the switch, so the slashes of C:/tools/a.cab do
            // not count as switches.
            default: continue;
        }
        anySwitch = true;
        behindLast = i + 2;
    }
    if (commandGiven && !copyText(settings.command, command)) return false;
    // Deleting needs a command, from /E: or already in the settings.
    if (!settings.command[0]) settings.deleteAfter = 0;

    std::string path;
    const std::size_t quote = copy.find('"');
    if (quote != std::string::npos) {
        // "a.cab" "C:\out" gives the pieces a.cab, one blank, C:\out and an empty one; a second
        // quoted text that is no existing folder leaves the destination as it was.
        const auto pieces = splitAtQuotes(copy.substr(quote + 1));
        path = pieces[0];
        if (pieces.size() > 2 && !pieces[1].empty() && pieces[1][0] == ' ') {
            const std::string& destination = pieces[2];
            if (!destination.empty() && lookup.isFolder(destination)) copyText(settings.destination, destination);
        }
    } else if (!anySwitch) {
        path = copy;
    } else if (onlyBlanks(copy, behindLast)) {
        // The path stood in front: "a.cab /h" gives a.cab, and "/h" alone gives the empty path of
        // self-extraction.
        path = copy.substr(0, copy.find('/'));
    } else {
        path = copy.substr(copy.find_first_not_of(' ', behindLast));
    }
    trimTrailingSpaces(path);
    if (path.empty()) {
        archivePath.clear();
        return true;
    }
    archivePath = lookup.findFile(path);
    return !archivePath.empty();
}
