// The game run headless for the tests: the session of game_session.h (the real game update,
// natively, over the data pack the build writes, fed by a key script with frame numbers, every
// frame recorded) over the build's pack, with what goes wrong reported as test failures. Two
// runs with the same seed and the same script give the same records.
//
// One runner at a time: it owns the kernel's memory system, the archives and the game's
// globals for its lifetime. The game sets some things up once per process (its lights, the
// camera's first view, the glyph slots' cycle), so a second run in one program starts where
// the first left them; in_child_process() gives a run a process of its own.
//
//     game_runner::Runner r;
//     ASSERT_TRUE(r.start(1234));
//     r.watch("enemies", [] { return s64(g_enemy_count); });
//     ASSERT_TRUE(r.boot_to_mode_select());
//     ASSERT_TRUE(r.enter_story_stage());
//     r.type("tabemono", r.frame() + 10);
//     ASSERT_TRUE(r.run_until([] { return g_area == 1; }, 600));
//
// Frame numbers count the runner's frames from 0 (the first frame after start); a key placed at
// frame F is read by that frame's input step.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "game_session.h"

#ifndef WQ_GAME_FOLDER
#error "the runner reads the data pack from the game's folder: WQ_GAME_FOLDER is set by the build"
#endif

namespace game_runner {

// The session over the build's data pack, recording for the test; what goes wrong fails the test.
class Runner : public Session {
public:
    Runner() : Session([](const std::string& what) { ADD_FAILURE() << what; }) {}
    // False (with a test failure) when the pack cannot be read.
    bool start(u32 seed) { return Session::start(seed, { WQ_GAME_FOLDER }); }
};

// Runs `scenario` in a child process forked from this one and returns what it returned: each
// call starts from this process's state, as a fresh start of the game does. "" with a test
// failure when the child failed a test or died. Call it with no runner started (a child has
// none of the parent's threads).
inline std::string in_child_process(const std::function<std::string()>& scenario) {
    if (g_active) {
        ADD_FAILURE() << "a runner is started: its loader thread would be missing in the child";
        return "";
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        ADD_FAILURE() << "no child process";
        return "";
    }
    if (child == 0) {
        ::close(fds[0]);
        const std::string out = scenario();
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        ::close(fds[1]);
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() || done != out.size() ? 1 : 0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        out.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the run in the child process failed (status " << status << ")";
        return "";
    }
    return out;
}

} // namespace game_runner
