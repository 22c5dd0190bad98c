// The size and date lines of the replace question, from a DOS stamp (date in the high 16
// bits, time in the low 16 bits, local time).
#pragma once

#include <string>

#include "wq_types.h"

// Fills the line template (string 9 of the string table): a template holding "Byte" (the
// English one) takes month, day, year, hour, minute, second; any other takes year, month,
// day, hour, minute, second and gets the weekday's name over its first two '?'. The result
// keeps one "%s" for the size. Empty when the stamp is 0.
std::string formatDosDateTime(u32 stamp, const std::string& lineTemplate);

// 0 Sunday to 6 Saturday, for any day of the Gregorian calendar.
int weekdayOf(int year, int month, int day);
// Writes the two Shift-JIS bytes of the Japanese weekday name (日 for 0 to 土 for 6).
void copyWeekdayName(int index, char* place);

// The decimal digits with a ',' between groups of three.
std::string formatThousands(u64 number);
