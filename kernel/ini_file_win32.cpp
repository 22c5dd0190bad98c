// Opening an INI profile: the file is read whole through the file system, terminated, and
// parsed into a profile slot.
#include "ini_profile.h"
#include "kernel_internal.h"

WQ_API IniProfile* wqOpenProfile(const char* path) {
    KernelFile* file = wqOpenFile(path, WQ_FILE_READ, 0);
    if (!file) return nullptr;
    u32 size = 0;
    char* text = nullptr;
    if (wqGetFileSize(file, &size) >= 0 && size < 0xFFFFFFFFu) text = static_cast<char*>(kernelAllocate(size + 1));
    u32 done = 0;
    bool failed = false;
    // A file that ends early just gives a shorter text: the loop stops at a read of nothing.
    while (text && done < size) {
        u32 got = 0;
        failed = wqReadFile(file, text + done, size - done, &got) < 0;
        if (failed || got == 0) break;
        done += got;
    }
    wqCloseFile(file);
    if (!text || failed) {
        kernelRelease(text);
        return nullptr;
    }
    text[done] = '\0';
    IniProfile* profile = iniOpenText(text);
    kernelRelease(text);
    return profile;
}
