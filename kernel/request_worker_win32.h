// The request worker: one kernel thread that carries out queued file commands one step at
// a time, queue 0 before queue 1.
#pragma once

#include "file_commands.h"

s32 requestWorkerStart();  // 0, or -19 when its thread cannot be made (commands then run on their callers)

// Runs a command to its end: on the calling thread when the command allows it (or when the
// caller is the worker itself, which must never wait for its own queue), else queued to the
// worker. With a notifier the call returns 0 once queued and the notifier is told at the end;
// without, it waits and returns the command's result.
s32 runFileCommand(FileCommand& command, u32 queue, CommandNotifier* notifier);
