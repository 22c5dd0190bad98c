// The real game program under the rig, on the generated data pack in a private copy of its
// folder, with its settings file deleted first: it boots to the splash and the mode select
// (its trace, its settings file, a capture of its window), a second copy brings it forward
// and ends, Enter reaches the stage, the quit question is answered, Esc quits without one,
// the settings file and the reset switch choose the window, and a missing or damaged archive
// is told in a message before the program ends.
#include <gtest/gtest.h>

#include "game_process_win32.h"

namespace {

constexpr DWORD kBootMs = 60000;   // a fresh prefix makes the first start slow
constexpr const char* kClass = "KAV XJ DOROZ";

class GameBoot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(monitor_.ready()) << "no debug-output monitor";
        std::error_code ignored;
        std::filesystem::remove(gamerun::settings_folder() / "KaVXJDoroz.INI", ignored);
    }
    static void write_settings(const std::string& text) {
        std::filesystem::create_directories(gamerun::settings_folder());
        std::ofstream out(gamerun::settings_folder() / "KaVXJDoroz.INI", std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Starts the game and waits for the mode select.
    void boot(gamerun::GameProcess& game, const std::filesystem::path& folder) {
        ASSERT_TRUE(game.start(folder));
        ASSERT_GE(monitor_.wait_for(game.pid(), "scene 4\n", kBootMs), 0)
            << "no mode select; the game traced:\n" << monitor_.text(game.pid());
    }
    gamerun::DebugMonitor monitor_;
};

TEST_F(GameBoot, BootsToTheModeSelectAndEscQuitsWithoutAQuestion) {
    const auto folder = gamerun::copy_game_folder("kavxj-boot");
    gamerun::GameProcess game;
    boot(game, folder);
    ASSERT_GE(monitor_.wait_for(game.pid(), "scene 4: mode select", 5000), 0);
    const std::string trace = monitor_.text(game.pid());
    // The splash came first, then the mode select; the first frame was on screen before.
    const auto first = trace.find("first frame presented");
    const auto splash = trace.find("scene 15\n");
    const auto mode_select = trace.find("scene 4\n");
    ASSERT_NE(first, std::string::npos) << trace;
    ASSERT_NE(splash, std::string::npos) << trace;
    EXPECT_LT(splash, mode_select);
    EXPECT_NE(trace.find("scene 15: splash"), std::string::npos) << trace;
    EXPECT_NE(trace.find("scene 4: mode select"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("missing or damaged"), std::string::npos) << trace;

    // The settings file was made with its defaults, CR LF lines; the survey of the rig's one
    // 1280x1024 mode offers no 640x480, so the colour index is 16-bit.
    EXPECT_EQ(gamerun::read_file(gamerun::settings_folder() / "KaVXJDoroz.INI"),
              "[GENERAL]\r\nWINDOWSIZE=0\r\nBPP=0\r\nFULLSCREEN=0\r\n");

    HWND window = game.window(kClass, 5000);
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Gorvalune\x81\x40\x91\xcc\x8c\xb1\x94\xc5");
    // The splash ends on blank frames and the mode select's first frame may not be on screen
    // yet when its trace line arrives: look again for a little while.
    long varied = gamerun::capture_varied_pixels(window, "kavxj-boot");
    for (int i = 0; i < 20 && varied <= 50; ++i) {
        Sleep(100);
        varied = gamerun::capture_varied_pixels(window, "kavxj-boot");
    }
    EXPECT_GT(varied, 50) << "the window's capture is blank (X window " << gamerun::x_window(window) << ")";

    // A second copy finds the first by its window, brings it back to the front and ends.
    ShowWindowAsync(window, SW_MINIMIZE);
    for (int i = 0; i < 100 && !IsIconic(window); ++i) Sleep(20);
    ASSERT_TRUE(IsIconic(window));
    {
        gamerun::GameProcess second;
        ASSERT_TRUE(second.start(folder));
        EXPECT_NE(second.wait_exit(20000), 0xFFFFFFFEu) << "the second copy did not end";
        EXPECT_EQ(second.window(kClass), nullptr);
    }
    for (int i = 0; i < 100 && IsIconic(window); ++i) Sleep(20);
    EXPECT_FALSE(IsIconic(window)) << "the first copy was not restored";
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(game.running());

    // Esc on the mode select ends the program without a question.
    ASSERT_TRUE(gamerun::type_key(window, "Escape"));
    EXPECT_EQ(game.wait_exit(20000), 0u) << monitor_.text(game.pid());
    EXPECT_NE(monitor_.text(game.pid()).find("ended\n"), std::string::npos);
}

TEST_F(GameBoot, EnterReachesTheStageAndTheQuitQuestionIsAsked) {
    // The settings ask for 800x600 in full screen, which the rig's display does not offer:
    // the game starts in an 800x600 window and leaves the file as it was.
    const std::string settings = "[GENERAL]\r\nWINDOWSIZE=1\r\nBPP=1\r\nFULLSCREEN=1\r\n";
    write_settings(settings);
    const auto folder = gamerun::copy_game_folder("kavxj-stage");
    gamerun::GameProcess game;
    boot(game, folder);
    HWND window = game.window(kClass, 5000);
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    EXPECT_NE(monitor_.text(game.pid()).find("full screen 800x600 is not offered"), std::string::npos);
    ASSERT_TRUE(gamerun::type_key(window, "Return"));
    ASSERT_GE(monitor_.wait_for(game.pid(), "scene 6\n", 20000), 0) << monitor_.text(game.pid());

    // Closing the window asks; No keeps the game running and the close is consumed.
    PostMessageA(window, WM_CLOSE, 0, 0);
    std::string caption;
    ASSERT_TRUE(gamerun::answer_dialog(game, IDNO, 10000, &caption));
    EXPECT_EQ(caption, "\x8a\x6d\x94\x46");
    Sleep(500);
    EXPECT_TRUE(game.running());
    EXPECT_EQ(game.window("#32770"), nullptr) << "asked again without a close";
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(gamerun::answer_dialog(game, IDYES, 10000));
    EXPECT_EQ(game.wait_exit(20000), 0u) << monitor_.text(game.pid());
    EXPECT_EQ(gamerun::read_file(gamerun::settings_folder() / "KaVXJDoroz.INI"), settings);
}

TEST_F(GameBoot, TheResetSwitchWritesTheDefaultSettingsAgain) {
    write_settings("[GENERAL]\r\nWINDOWSIZE=2\r\nBPP=1\r\nFULLSCREEN=0\r\n");
    const auto folder = gamerun::copy_game_folder("kavxj-reset");
    gamerun::GameProcess game;
    ASSERT_TRUE(game.start(folder, "-IG"));
    ASSERT_GE(monitor_.wait_for(game.pid(), "first frame presented", kBootMs), 0) << monitor_.text(game.pid());
    EXPECT_EQ(gamerun::read_file(gamerun::settings_folder() / "KaVXJDoroz.INI"),
              "[GENERAL]\r\nWINDOWSIZE=0\r\nBPP=0\r\nFULLSCREEN=0\r\n");
    HWND window = game.window(kClass, 5000);
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 640);
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(gamerun::answer_dialog(game, IDYES, 10000));
    EXPECT_EQ(game.wait_exit(20000), 0u);
}

TEST_F(GameBoot, AMissingArchiveIsToldAndTheProgramEnds) {
    const auto folder = gamerun::copy_game_folder("kavxj-noevt", { "EVT.HAB" });
    gamerun::GameProcess game;
    ASSERT_TRUE(game.start(folder));
    std::string caption;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(gamerun::answer_dialog(game, IDOK, kBootMs, &caption)) << monitor_.text(game.pid());
    EXPECT_EQ(caption, "KaVXJDoroz");
    const DWORD code = game.wait_exit(10000);
    EXPECT_NE(code, 0xFFFFFFFEu) << "still running after the message";
    EXPECT_NE(code, 0u) << "a start that failed reports it";
    EXPECT_LT(GetTickCount() - start, 20000u);
    const std::string trace = monitor_.text(game.pid());
    EXPECT_NE(trace.find("missing or damaged: EVT.HAB."), std::string::npos) << trace;
    EXPECT_EQ(game.window(kClass), nullptr);

    // A damaged archive is told the same way.
    const auto damaged = gamerun::copy_game_folder("kavxj-badcoli");
    {
        std::ofstream out(damaged / "COLI.HAB", std::ios::binary | std::ios::trunc);
        out << "HAB0 this is not an archive";
    }
    gamerun::GameProcess second;
    ASSERT_TRUE(second.start(damaged));
    ASSERT_TRUE(gamerun::answer_dialog(second, IDOK, kBootMs));
    EXPECT_NE(second.wait_exit(10000), 0xFFFFFFFEu);
    EXPECT_NE(monitor_.text(second.pid()).find("missing or damaged: COLI.HAB."), std::string::npos)
        << monitor_.text(second.pid());
}

} // namespace
