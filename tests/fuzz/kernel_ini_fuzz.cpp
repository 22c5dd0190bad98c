// libFuzzer target: any bytes as INI text. Parsing never reads past the terminator (the
// text is an exact heap copy), every parsed section and key is found again by name, and
// closing the profile gives back every block.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "../../tools/fixtures/memory_files.h"
#include "ini_profile.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool sameIgnoringCase(const char* a, const char* b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (; *a || *b; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        kernelSetMemoryHooks(&wqfix::HeapBlocks::hooks());
        return true;
    }();
    (void)ready;
    if (size > (1u << 20)) return 0;
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';

    const long before = wqfix::HeapBlocks::outstanding;
    IniProfile* profile = iniOpenText(text.get());
    check(profile != nullptr);
    for (u32 s = 0; s < profile->section_count; ++s) {
        IniSection& section = profile->sections[s];
        IniSection* found = wqGetProfileSection(profile, section.name);
        check(found && sameIgnoringCase(found->name, section.name));
        for (u32 k = 0; k < section.key_count; ++k) {
            const char* value = wqGetProfileString(profile, &section, section.keys[k].name);
            check(value != nullptr && std::strlen(value) <= size);
        }
    }
    wqCloseProfile(profile);
    check(wqfix::HeapBlocks::outstanding == before);
    return 0;
}
