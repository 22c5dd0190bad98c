// File operations as command objects: each step of a command is one device-file call; a
// command runs to its end on the calling thread when its device file allows it, otherwise
// on the request worker, one step at a time. The queues the worker serves are here too.
#pragma once

#include "kernel_device.h"

class FileCommand {
public:
    virtual bool isImmediate() = 0;   // may run on the calling thread
    virtual bool execute() = 0;       // one step; true when the command wants another
    s32 result() const { return result_; }

protected:
    explicit FileCommand(u32 tries) : tries_(tries) {}
    ~FileCommand() = default;
    // After a failing step: true when another try follows (a count of 0xFFFFFFFF tries
    // without end, any other count allows count - 1 more); false ends with the failure.
    bool tryAgain(s32 failure);

    s32 result_ = WQ_OK;
    u32 tries_;
};

// A close gives the device file back to its device, so it is one step and never repeated.
class CloseCommand final : public FileCommand {
public:
    explicit CloseCommand(DeviceFile* file) : FileCommand(0), file_(file) {}
    bool isImmediate() override { return file_->isImmediateOperation(kFileOpClose); }
    bool execute() override;

private:
    DeviceFile* file_;
};

// Reads until the size is reached or a step gets no bytes (the end of the file).
class ReadCommand final : public FileCommand {
public:
    ReadCommand(DeviceFile* file, void* buffer, u32 size, u32 tries)
        : FileCommand(tries), file_(file), buffer_(static_cast<u8*>(buffer)), size_(size) {}
    bool isImmediate() override { return false; }
    bool execute() override;
    u32 count() const { return done_; }

private:
    DeviceFile* file_;
    u8* buffer_;
    u32 size_;
    u32 done_ = 0;
};

class ReadAtCommand final : public FileCommand {
public:
    ReadAtCommand(DeviceFile* file, u32 offset, void* buffer, u32 size, u32 priority, u32 tries)
        : FileCommand(tries), file_(file), offset_(offset), buffer_(static_cast<u8*>(buffer)), size_(size),
          priority_(priority) {}
    bool isImmediate() override { return false; }
    bool execute() override;
    u32 count() const { return done_; }

private:
    DeviceFile* file_;
    u32 offset_;
    u8* buffer_;
    u32 size_;
    u32 priority_;
    u32 done_ = 0;
};

// Writes until the size is reached or a step writes nothing.
class WriteCommand final : public FileCommand {
public:
    WriteCommand(DeviceFile* file, const void* buffer, u32 size, u32 tries)
        : FileCommand(tries), file_(file), buffer_(static_cast<const u8*>(buffer)), size_(size) {}
    bool isImmediate() override { return false; }
    bool execute() override;
    u32 count() const { return done_; }

private:
    DeviceFile* file_;
    const u8* buffer_;
    u32 size_;
    u32 done_ = 0;
};

class SeekCommand final : public FileCommand {
public:
    SeekCommand(DeviceFile* file, s32 offset, u32 origin, u32 tries)
        : FileCommand(tries), file_(file), offset_(offset), origin_(origin) {}
    bool isImmediate() override { return file_->isImmediateOperation(kFileOpSeek); }
    bool execute() override;
    u32 position() const { return position_; }

private:
    DeviceFile* file_;
    s32 offset_;
    u32 origin_;
    u32 position_ = 0;
};

class SizeCommand final : public FileCommand {
public:
    SizeCommand(DeviceFile* file, u32 tries) : FileCommand(tries), file_(file) {}
    bool isImmediate() override { return file_->isImmediateOperation(kFileOpSize); }
    bool execute() override;
    u32 size() const { return size_; }

private:
    DeviceFile* file_;
    u32 size_ = 0;
};

constexpr u32 kDevicePathSize = 261;

class GetTimeCommand final : public FileCommand {
public:
    GetTimeCommand(KernelDevice* device, const char* path, u32 tries);
    bool isImmediate() override { return false; }
    bool execute() override;
    FileTimeRecord times[3] = {};

private:
    KernelDevice* device_;
    char path_[kDevicePathSize];
};

class SetTimeCommand final : public FileCommand {
public:
    SetTimeCommand(KernelDevice* device, const char* path, const FileTimeRecord* a, const FileTimeRecord* b,
                   const FileTimeRecord* c, u32 tries);
    bool isImmediate() override { return false; }
    bool execute() override;

private:
    KernelDevice* device_;
    char path_[kDevicePathSize];
    FileTimeRecord times_[3] = {};
    bool given_[3] = {};
};

// Opens the device file; a missing folder above the file is made once when the mode asks
// (4 or 8). A failed open gives the device file back.
class OpenCommand final : public FileCommand {
public:
    OpenCommand(KernelDevice* device, DeviceFile* file, const char* path, u32 mode, u32 attribute, u32 tries);
    bool isImmediate() override { return file_->isImmediateOperation(kFileOpOpen); }
    bool execute() override;

private:
    KernelDevice* device_;
    DeviceFile* file_;
    char path_[kDevicePathSize];
    u32 mode_;
    u32 attribute_;
    bool made_folder_ = false;
};

// Told on the thread that finished the command, after its last step.
struct CommandNotifier {
    virtual void commandFinished() = 0;

protected:
    ~CommandNotifier() = default;
};

struct QueueNode {
    FileCommand* command = nullptr;
    CommandNotifier* notifier = nullptr;
    QueueNode* previous = nullptr;
    QueueNode* next = nullptr;
    u32 queue = 1;
};

// Sixteen nodes, a free list and two FIFO queues; queue 0 is always served first. Not
// locked: the worker's condition guards it.
class CommandQueues {
public:
    static constexpr u32 kNodeCount = 16;
    CommandQueues();
    QueueNode* takeFree();                  // null while all nodes are in use
    void giveBack(QueueNode* node);
    void append(QueueNode* node, u32 queue);  // to the tail; queue 0 or 1
    QueueNode* popNext();                   // the head of queue 0, else of queue 1; null when empty
    u32 queued() const { return queued_; }

private:
    QueueNode nodes_[kNodeCount];
    QueueNode* free_ = nullptr;
    QueueNode* head_[2] = {};
    QueueNode* tail_[2] = {};
    u32 queued_ = 0;
};
