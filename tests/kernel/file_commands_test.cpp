// File commands over a scripted device file: the try-count rule, reads that end early,
// opens that make their folder, and the request worker's two queues.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "file_commands.h"

namespace {

// Answers each call with the next scripted result; reads hand out `chunk` bytes at most.
struct ScriptedFile : DeviceFile {
    // Results are handed out in order, one to each open, getSize, read, write or seek. close takes
    // none, and readAt takes its one through read.
    std::deque<s32> results;
    std::vector<std::string> calls;
    u32 available = 0;  // bytes left to read
    u32 chunk = 0xFFFFFFFFu;
    u32 claim_extra = 0;  // a lying device reports more than it copied
    bool closed = false;

    // An empty script means success, so a test lists the failures it wants and the calls after
    // them work.
    s32 next() {
        if (results.empty()) return WQ_OK;
        const s32 r = results.front();
        results.pop_front();
        return r;
    }
    int isImmediateOperation(u32 operation) override { return operation == kFileOpSeek; }
    s32 open(const char* path, u32, u32) override {
        calls.push_back(std::string("open ") + path);
        return next();
    }
    s32 close() override {
        calls.emplace_back("close");
        closed = true;
        return WQ_OK;
    }
    s32 getSize(u32* size) override {
        *size = available;
        return next();
    }
    s32 read(void*, u32 size, u32* count, u32) override {
        calls.emplace_back("read");
        const s32 r = next();
        // The least of the request, what is left and `chunk` wins: with 100 bytes left and a chunk
        // of 30, requests for the rest give 30, 30, 30 and 10. The buffer is never written, so
        // tests on this device can check counts but not contents.
        u32 n = size < available ? size : available;
        if (n > chunk) n = chunk;
        available -= n;
        *count = r < 0 ? 0 : n + claim_extra;
        return r;
    }
    s32 readAt(u32 offset, void* buffer, u32 size, u32* count, u32 priority) override {
        // Leaves two entries in `calls`, "readAt 5" and then the "read" of the call below.
        calls.push_back("readAt " + std::to_string(offset));
        return read(buffer, size, count, priority);
    }
    s32 write(const void*, u32 size, u32* count) override {
        *count = size;
        return next();
    }
    s32 seek(s32 offset, u32, u32* position) override {
        *position = u32(offset);
        return next();
    }
};

// Folds the three makeDir arguments into one string, so a single comparison checks the path, the
// flags and the attribute.
struct FolderDevice : KernelDevice {
    std::vector<std::string> made;
    s32 matchName(const char*) override { return WQ_OK; }
    s32 convertPath(char*, u32) override { return WQ_OK; }
    s32 makeDir(const char* path, u32 flags, u32 attribute) override {
        made.push_back(std::string(path) + " " + std::to_string(flags) + " " + std::to_string(attribute));
        return WQ_OK;
    }
};

// execute returns true while the command wants another step. The count starts at 1 because the
// last call, the one that returns false, is a step too.
u32 runToEnd(FileCommand& command) {
    u32 steps = 1;
    while (command.execute()) ++steps;
    return steps;
}

struct TryCase { u32 tries; u32 failures; u32 expected_steps; s32 expected_result; };

TEST(FileCommands, FailingStepsFollowTheTryCount) {
    const TryCase cases[] = {
        {0, 9, 1, -35},            // the host device's count: one attempt, no wrap to "for ever"
        {1, 9, 1, -35},
        {3, 9, 3, -35},
        {3, 2, 3, WQ_OK},          // the third attempt succeeds
        {0xFFFFFFFFu, 20, 21, WQ_OK},  // tries until it works
    };
    for (const auto& c : cases) {
        ScriptedFile file;
        // After these failures the script is empty and the next call succeeds. With 3 tries and 2
        // failures the steps are fail, fail, success: 3 steps and WQ_OK.
        for (u32 i = 0; i < c.failures; ++i) file.results.push_back(-35);
        SizeCommand size(&file, c.tries);
        EXPECT_EQ(runToEnd(size), c.expected_steps) << c.tries << "/" << c.failures;
        EXPECT_EQ(size.result(), c.expected_result) << c.tries << "/" << c.failures;
    }
}

TEST(FileCommands, ReadsEndAtTheSizeOrAtAReadOfNothing) {
    u8 buffer[100];
    ScriptedFile file;
    file.available = 100;
    file.chunk = 30;
    ReadCommand whole(&file, buffer, 100, 0);
    // The fourth read brings the count to the 100 asked for, which ends the command without a
    // further read that returns nothing.
    EXPECT_EQ(runToEnd(whole), 4u) << "30 + 30 + 30 + 10";
    EXPECT_EQ(whole.count(), 100u);

    ScriptedFile short_file;  // claims nothing about its size; ends after 40 bytes
    short_file.available = 40;
    short_file.chunk = 25;
    ReadCommand cut(&short_file, buffer, 100, 0xFFFFFFFFu);
    EXPECT_EQ(runToEnd(cut), 3u) << "25, 15, then nothing ends it";
    EXPECT_EQ(cut.count(), 40u);
    EXPECT_EQ(cut.result(), WQ_OK);

    ScriptedFile liar;
    liar.available = 10;
    liar.claim_extra = 1000;
    // The device copies 10 bytes but reports 1010, while the buffer was offered as 50.
    ReadAtCommand at(&liar, 5, buffer, 50, 1, 0);
    runToEnd(at);
    EXPECT_EQ(at.count(), 50u) << "a device's count never takes us past the buffer";
    EXPECT_EQ(liar.calls.front(), "readAt 5");
}

TEST(FileCommands, OpenMakesTheMissingFolderOnceAndGivesTheFileBackOnFailure) {
    FolderDevice device;
    ScriptedFile file;
    // The first open fails, the folder is made, and the second open succeeds. The folder path is
    // the file's path cut before its last backslash.
    file.results = {WQ_ERR_CANNOT_OPEN, WQ_OK};
    OpenCommand create(&device, &file, "save\\dir\\user.bin", WQ_FILE_WRITE | WQ_FILE_CREATE, 0, 0);
    runToEnd(create);
    EXPECT_EQ(create.result(), WQ_OK);
    EXPECT_EQ(device.made, (std::vector<std::string>{"save\\dir 2 511"}));
    EXPECT_FALSE(file.closed);

    ScriptedFile missing;
    // One scripted failure only: a second open would succeed, so a retry would show in both the
    // step count and the result. The device's own code must also reach the caller as
    // WQ_ERR_CANNOT_OPEN.
    missing.results = {kDeviceNameNotFound};
    OpenCommand named(&device, &missing, "hab0:/none", WQ_FILE_READ, 0, 0xFFFFFFFFu);
    EXPECT_EQ(runToEnd(named), 1u) << "no further tries for a name that is not there";
    EXPECT_EQ(named.result(), WQ_ERR_CANNOT_OPEN);
    EXPECT_TRUE(missing.closed);

    ScriptedFile refused;
    // Here too a second open would succeed. The call list therefore proves that the command gave
    // up after one attempt and closed the file.
    refused.results = {WQ_ERR_CANNOT_OPEN};
    OpenCommand plain(&device, &refused, "x", WQ_FILE_READ, 0, 0);
    runToEnd(plain);
    EXPECT_EQ(plain.result(), WQ_ERR_CANNOT_OPEN);
    EXPECT_EQ(refused.calls, (std::vector<std::string>{"open x", "close"})) << "read-only opens make no folder";
}

// Never run by the test; the queues only carry its address, which tells the commands apart.
struct Dummy final : FileCommand {
    Dummy() : FileCommand(0) {}
    bool isImmediate() override { return false; }
    bool execute() override { return false; }
};

TEST(CommandQueues, QueueZeroFirstEachInOrderAndSixteenNodes) {
    CommandQueues queues;
    Dummy commands[16];
    QueueNode* nodes[16];
    for (int i = 0; i < 16; ++i) {
        nodes[i] = queues.takeFree();
        ASSERT_NE(nodes[i], nullptr);
        nodes[i]->command = &commands[i];
    }
    EXPECT_EQ(queues.takeFree(), nullptr);
    queues.append(nodes[0], 1);
    queues.append(nodes[1], 1);
    queues.append(nodes[2], 0);
    queues.append(nodes[3], 1);
    queues.append(nodes[4], 0);
    EXPECT_EQ(queues.queued(), 5u);
    std::vector<Dummy*> order;
    QueueNode* first = queues.popNext();
    order.push_back(static_cast<Dummy*>(first->command));
    // Queue 0 holds commands 2 and 4, queue 1 holds 0, 1 and 3. Command 2 comes out first and goes
    // in again behind 4, still ahead of all of queue 1, which gives 2, 4, 2, 0, 1, 3.
    queues.append(first, first->queue);  // wants another step: back to the tail of its queue
    while (QueueNode* node = queues.popNext()) {
        order.push_back(static_cast<Dummy*>(node->command));
        queues.giveBack(node);
        // Six entries are expected; the limit ends the loop if the queues keep returning nodes.
        if (order.size() > 10) break;
    }
    EXPECT_EQ(order, (std::vector<Dummy*>{&commands[2], &commands[4], &commands[2], &commands[0], &commands[1],
                                          &commands[3]}));
    EXPECT_EQ(queues.queued(), 0u);
    // All sixteen nodes were taken above, so this one can only come from those given back.
    EXPECT_NE(queues.takeFree(), nullptr);
}

}  // namespace
