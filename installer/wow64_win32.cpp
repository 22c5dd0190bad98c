// File-system redirection of a 32-bit process on 64-bit Windows. The installer takes the
// presence of Wow64EnableWow64FsRedirection as the sign of a 64-bit system. That holds for
// this 64-bit stub, which runs on nothing else; a 32-bit build could not rely on it, as
// later 32-bit systems export the call too.
#include "installer_win32.h"

namespace {

using EnableRedirectionFn = BOOLEAN(WINAPI*)(BOOLEAN);

// Looked up once; kernel32 stays loaded for the life of the process.
EnableRedirectionFn enableRedirection() {
    static const EnableRedirectionFn function =
        procAddress<EnableRedirectionFn>(GetModuleHandleA("kernel32.dll"), "Wow64EnableWow64FsRedirection");
    return function;
}

}  // namespace

int wow64Redirection(int mode) {
    const EnableRedirectionFn enable = enableRedirection();
    if (mode < 0) return enable ? 1 : 0;
    return enable && enable(mode != 0 ? TRUE : FALSE) ? 1 : 0;
}
