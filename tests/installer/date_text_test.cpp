// The size and date lines of the replace question.
#include <gtest/gtest.h>

#include <string>

#include "date_text.h"
#include "path_text.h"

namespace {

// DOS stamp: date (year - 1980, month, day) in the high 16 bits, time in the low 16 bits.
u32 dosStamp(int year, int month, int day, int hour, int minute, int second) {
    // For 2004-03-15 this gives 24 << 9 | 3 << 5 | 15 = 0x306F.
    const u32 date = static_cast<u32>((year - 1980) << 9 | month << 5 | day);
    // Seconds are stored in steps of two, so 30 becomes 15 and an odd second would lose one; the
    // stamps here use even seconds.
    const u32 time = static_cast<u32>(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

// "%%s" comes out of the date formatting as "%s", which fillTextField then fills with the size.
// The date therefore has to be formatted first.
const std::string kEnglish = "%%s Bytes\nModified: %02d, %02d, %04d,  %02d:%02d:%02d";
// "%%s バイト\n%04d年%02d月%02d日 ??曜日、%02d:%02d:%02d" in Shift-JIS.
const std::string kJapanese =
    "%%s \x83\x6F\x83\x43\x83\x67\n%04d\x94\x4E%02d\x8C\x8E%02d\x93\xFA ??\x97\x6A\x93\xFA\x81\x41%02d:%02d:%02d";

TEST(DateText, EnglishLineReadsMonthDayYear) {
    const std::string line = formatDosDateTime(dosStamp(2004, 3, 15, 10, 20, 30), kEnglish);
    EXPECT_EQ(fillTextField(line, formatThousands(1234567)), "1,234,567 Bytes\nModified: 03, 15, 2004,  10:20:30");
}

TEST(DateText, JapaneseLineNamesTheWeekday) {
    const std::string line = formatDosDateTime(dosStamp(2004, 3, 15, 10, 20, 30), kJapanese);
    // 2004年03月15日 月曜日、10:20:30
    EXPECT_EQ(fillTextField(line, "9"),
              "9 \x83\x6F\x83\x43\x83\x67\n2004\x94\x4E" "03\x8C\x8E" "15\x93\xFA \x8C\x8E\x97\x6A\x93\xFA\x81\x41" "10:20:30");
}

TEST(DateText, NoStampNoLine) { EXPECT_EQ(formatDosDateTime(0, kEnglish), ""); }

TEST(DateText, WeekdaysCountJanuaryAndFebruaryWithTheYearBefore) {
    struct Case { int year, month, day, weekday; };
    // 0 is Sunday and 6 is Saturday. The cases include both ends of the seven-bit DOS year, 1980
    // and 1980 + 127 = 2107, and the leap day of the century year 2000.
    const Case cases[] = {
        {2004, 3, 15, 1}, {2000, 1, 1, 6}, {2000, 2, 29, 2}, {1980, 1, 1, 2},
        {2107, 12, 31, 6}, {2024, 2, 29, 4}, {1999, 12, 31, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(weekdayOf(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
    }
    // The name is exactly two bytes with no terminator, hence the explicit length when a string is
    // made from it.
    char name[2];
    copyWeekdayName(0, name);
    EXPECT_EQ(std::string(name, 2), "\x93\xFA");  // 日
    copyWeekdayName(6, name);
    EXPECT_EQ(std::string(name, 2), "\x93\x79");  // 土
}

TEST(DateText, ThousandsAreGroupedByThree) {
    EXPECT_EQ(formatThousands(0), "0");
    EXPECT_EQ(formatThousands(999), "999");
    EXPECT_EQ(formatThousands(1000), "1,000");
    EXPECT_EQ(formatThousands(1234567), "1,234,567");
    // The largest u32, so the widest text a 32-bit size can need: ten digits and three commas.
    EXPECT_EQ(formatThousands(4294967295u), "4,294,967,295");
}

}  // namespace
