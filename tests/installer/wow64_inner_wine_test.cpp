// The installer's redirection switch against kernel32 itself, under 64-bit Wine.
#include <gtest/gtest.h>

#include "installer_win32.h"

namespace {

using EnableRedirectionFn = BOOLEAN(WINAPI*)(BOOLEAN);

TEST(Wow64Redirection, AnswersAsKernel32Does) {
    const auto direct = reinterpret_cast<EnableRedirectionFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "Wow64EnableWow64FsRedirection")));
    // 64-bit Windows offers the call, and the installer's 64-bit check rests on that.
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(wow64Redirection(-1), 1);
    EXPECT_EQ(wow64Redirection(-1), 1) << "the cached answer";
    // Switching gives the system's own answer (a 64-bit process has nothing redirected).
    const int off = direct(FALSE) ? 1 : 0;
    const int on = direct(TRUE) ? 1 : 0;
    EXPECT_EQ(wow64Redirection(0), off);
    EXPECT_EQ(wow64Redirection(1), on);
    EXPECT_EQ(wow64Redirection(-1), 1) << "switching does not change what is offered";
}

}  // namespace
