#include "request_worker_win32.h"

#include <windows.h>

#include "sync_win32.h"

namespace {

struct Worker {
    Condition condition;         // guards the queues and `current`
    CommandQueues queues;
    QueueNode* current = nullptr;
    HANDLE thread = nullptr;
    DWORD thread_id = 0;
    bool stop = false;           // never set: the worker lives as long as the process
    Condition wakeups;           // shared by the completions synchronous callers wait on
};

// Made once and never destroyed: the thread may still wait on it while the process ends.
Worker& worker() {
    static Worker* instance = new Worker;
    return *instance;
}

DWORD WINAPI workerMain(void*) {
    Worker& w = worker();
    w.condition.enter();
    while (!w.stop) {
        while (w.queues.queued() == 0) w.condition.wait();
        QueueNode* node = w.queues.popNext();
        w.current = node;
        w.condition.leave();
        const bool more = node->command->execute();
        w.condition.enter();
        w.current = nullptr;
        if (more) {  // to the tail: long commands of one queue advance in turns
            w.queues.append(node, node->queue);
            continue;
        }
        CommandNotifier* notifier = node->notifier;
        w.queues.giveBack(node);
        w.condition.broadcast();  // callers may wait for a free node
        w.condition.leave();
        if (notifier) notifier->commandFinished();
        w.condition.enter();
    }
    w.condition.leave();
    return 0;
}

void enqueue(FileCommand& command, u32 queue, CommandNotifier* notifier) {
    Worker& w = worker();
    w.condition.enter();
    QueueNode* node = nullptr;
    while (!(node = w.queues.takeFree())) w.condition.wait();
    node->command = &command;
    node->notifier = notifier;
    w.queues.append(node, queue);
    w.condition.broadcast();
    w.condition.leave();
}

class WorkerWakeup final : public CommandNotifier {
public:
    explicit WorkerWakeup(Condition& shared) : done_(shared) {}
    void commandFinished() override { done_.signal(); }
    void wait() { done_.wait(); }

private:
    Completion done_;
};

}  // namespace

s32 requestWorkerStart() {
    Worker& w = worker();
    w.condition.enter();
    if (!w.thread) w.thread = CreateThread(nullptr, 16384, workerMain, nullptr, 0, &w.thread_id);
    const bool running = w.thread != nullptr;
    w.condition.leave();
    return running ? WQ_OK : WQ_ERR_NO_FREE_RECORD;
}

s32 runFileCommand(FileCommand& command, u32 queue, CommandNotifier* notifier) {
    Worker& w = worker();
    w.condition.enter();
    const bool inline_run = !w.thread || GetCurrentThreadId() == w.thread_id;
    w.condition.leave();
    if (inline_run || command.isImmediate()) {
        while (command.execute()) {
        }
        if (notifier) notifier->commandFinished();
        return notifier ? WQ_OK : command.result();
    }
    if (notifier) {
        enqueue(command, queue, notifier);
        return WQ_OK;
    }
    WorkerWakeup wakeup(w.wakeups);
    enqueue(command, queue, &wakeup);
    wakeup.wait();
    return command.result();
}
