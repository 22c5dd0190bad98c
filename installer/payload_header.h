// The 512-byte header that a distribution appends to the stub, in front of its cabinet.
// The same record, held in memory, is the installer's settings for the whole run.
#pragma once

#include <cstddef>

#include "wq_types.h"

constexpr std::size_t kPayloadHeaderSize = 512;
constexpr char kPayloadMagic[6] = {'K', 'E', 'L', 'V', 'E', 'X'};
constexpr char kVariant64 = '6';     // the setup needs 64-bit Windows
constexpr char kVariantPlain = '3';  // what writers put otherwise

struct PayloadHeader {     // on disk, little-endian; text in the ANSI code page, NUL-terminated
    char magic[6];
    char variant;
    char reserved;
    char destination[260];  // may begin with a folder macro; empty: the archive's own folder
    char command[128];      // setup program or .inf below the destination, an .exe with arguments
    u32 noQuestions;        // create a missing destination and replace files without asking
    u32 openFolder;         // with no command, open the destination afterwards
    u32 deleteAfter;        // after the command, delete what was extracted
    u32 noDialog;           // skip the destination dialog
    u32 expectedCrc;        // CRC-32 of every byte behind the header; 0: no check
    char title[32];         // caption of the start question
    char question[64];      // the start question; empty: none
};
static_assert(sizeof(PayloadHeader) == kPayloadHeaderSize);
static_assert(offsetof(PayloadHeader, destination) == 8);
static_assert(offsetof(PayloadHeader, command) == 268);
static_assert(offsetof(PayloadHeader, noQuestions) == 396);
static_assert(offsetof(PayloadHeader, expectedCrc) == 412);
static_assert(offsetof(PayloadHeader, title) == 416);
static_assert(offsetof(PayloadHeader, question) == 448);

// Reads a header from `size` bytes: false when they are fewer than 512 or the magic differs.
// Every text field of the result ends with a NUL inside the field, whatever the bytes held.
bool readPayloadHeader(const u8* bytes, std::size_t size, PayloadHeader& out);
