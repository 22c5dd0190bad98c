/*
 * Turns packed DOS stamps and sizes into readable text. The stamp is cut into its bit fields, the
 * template's wording decides their order, and a template without "Byte" also gets the computed
 * weekday written over its placeholder.
 */
#include "date_text.h"

#include <cstdio>

namespace {

// 日 月 火 水 木 金 土 in Shift-JIS.
constexpr unsigned char kWeekdayNames[7][2] = {
    {0x93, 0xFA}, {0x8C, 0x8E}, {0x89, 0xCE}, {0x90, 0x85}, {0x96, 0xD8}, {0x8B, 0xE0}, {0x93, 0x79},
};

}  // namespace

int weekdayOf(int year, int month, int day) {
    // Zeller's congruence with January and February as months 13 and 14 of the year before.
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    // The + 8 makes Sunday 0. 1 January 2000 counts as month 13 of 1999: 1 + 35 + 1999 + 499 - 19
    // + 4 = 2519, and 2519 % 7 = 6, Saturday.
    const int h = (day + (13 * month + 8) / 5 + year + year / 4 - year / 100 + year / 400) % 7;
    return h;
}

void copyWeekdayName(int index, char* place) {
    if (index < 0 || index > 6) return;
    place[0] = static_cast<char>(kWeekdayNames[index][0]);
    place[1] = static_cast<char>(kWeekdayNames[index][1]);
}

std::string formatDosDateTime(u32 stamp, const std::string& lineTemplate) {
    if (stamp == 0) return {};
    // Stamp 0x28210000 has the date word 0x2821: 20 years after 1980, month 1, day 1.
    const u32 date = stamp >> 16;
    const u32 time = stamp & 0xFFFF;
    const int year = static_cast<int>(date >> 9) + 1980;
    const int month = static_cast<int>((date >> 5) & 15);
    const int day = static_cast<int>(date & 31);
    const int hour = static_cast<int>(time >> 11);
    const int minute = static_cast<int>((time >> 5) & 63);
    const int second = static_cast<int>(time & 31) * 2;
    char line[256];
    // The template is the program's own resource text, with six integer fields and "%%s".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (lineTemplate.find("Byte") != std::string::npos) {
        std::snprintf(line, sizeof line, lineTemplate.c_str(), month, day, year, hour, minute, second);
    } else {
        std::snprintf(line, sizeof line, lineTemplate.c_str(), year, month, day, hour, minute, second);
        std::string text = line;
        const std::size_t mark = text.find('?');
        // The name is two bytes written in place without a terminator, so a '?' that ends the text
        // is left alone.
        if (mark != std::string::npos && mark + 1 < text.size()) copyWeekdayName(weekdayOf(year, month, day), &text[mark]);
        return text;
    }
#pragma GCC diagnostic pop
    return line;
}

std::string formatThousands(u64 number) {
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left are a multiple of three: 1234567 gives 1,234,567,
        // and i > 0 keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}
