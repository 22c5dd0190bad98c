/*
 * Carries out file operations as commands whose execute() makes one attempt or transfer step,
 * returning true while it must be called again and false once result_ is set. Reads and writes
 * keep their progress in done_, so the next call resumes where the last one stopped. CommandQueues
 * manages a fixed pool of nodes: takeFree() hands one out, append() links it into one of two
 * queues, popNext() detaches it and giveBack() returns it to the pool.
 */
#include "file_commands.h"

#include <algorithm>
#include <cstring>

namespace {

// Cuts the path to kDevicePathSize - 1 bytes and always terminates it; null becomes an empty path.
void copyPath(char* to, const char* from) {
    const size_t n = from ? strnlen(from, kDevicePathSize - 1) : 0;
    std::memcpy(to, from ? from : "", n);
    to[n] = '\0';
}

}  // namespace

bool FileCommand::tryAgain(s32 failure) {
    // All ones means retry without end. Otherwise tries_ counts attempts including the current
    // one: 3 allows two repeats, and the third failure is stored. 0 and 1 both mean a single
    // attempt.
    if (tries_ == 0xFFFFFFFFu) return true;
    if (tries_ > 1) {
        --tries_;
        return true;
    }
    result_ = failure;
    return false;
}

bool CloseCommand::execute() {
    const s32 r = file_->close();
    result_ = r < 0 ? r : WQ_OK;
    return false;
}

bool ReadCommand::execute() {
    const u32 remaining = size_ - done_;
    u32 got = 0;
    const s32 r = file_->read(buffer_ + done_, remaining, &got, 0);
    if (r < 0) return tryAgain(r);
    done_ += std::min(got, remaining);  // a device never moves us past the buffer
    // A step that moves nothing ends the read as a success: with size_ 100 and steps of 60 and 0,
    // done_ stays at 60.
    if (done_ >= size_ || got == 0) {
        result_ = WQ_OK;
        return false;
    }
    return true;
}

bool ReadAtCommand::execute() {
    const u32 remaining = size_ - done_;
    // Summed in 64 bits: offset 0xFFFFFFF0 with 16 bytes done would wrap to 0 in 32 bits and read
    // the file's start.
    if (u64(offset_) + done_ > 0xFFFFFFFFu) {  // no further offset exists
        result_ = WQ_OK;
        return false;
    }
    u32 got = 0;
    const s32 r = file_->readAt(offset_ + done_, buffer_ + done_, remaining, &got, priority_);
    if (r < 0) return tryAgain(r);
    done_ += std::min(got, remaining);
    if (done_ >= size_ || got == 0) {
        result_ = WQ_OK;
        return false;
    }
    return true;
}

bool WriteCommand::execute() {
    const u32 remaining = size_ - done_;
    u32 put = 0;
    const s32 r = file_->write(buffer_ + done_, remaining, &put);
    if (r < 0) return tryAgain(r);
    done_ += std::min(put, remaining);
    // Stopping on an empty step keeps a device that accepts nothing from being called for ever.
    if (done_ >= size_ || put == 0) {
        result_ = WQ_OK;
        return false;
    }
    return true;
}

bool SeekCommand::execute() {
    const s32 r = file_->seek(offset_, origin_, &position_);
    if (r < 0) return tryAgain(r);
    result_ = WQ_OK;
    return false;
}

bool SizeCommand::execute() {
    const s32 r = file_->getSize(&size_);
    if (r < 0) return tryAgain(r);
    result_ = WQ_OK;
    return false;
}

GetTimeCommand::GetTimeCommand(KernelDevice* device, const char* path, u32 tries)
    : FileCommand(tries), device_(device) {
    copyPath(path_, path);
}

bool GetTimeCommand::execute() {
    const s32 r = device_->getFileTime(path_, &times[0], &times[1], &times[2]);
    if (r < 0) return tryAgain(r);
    result_ = r;
    return false;
}

SetTimeCommand::SetTimeCommand(KernelDevice* device, const char* path, const FileTimeRecord* a,
                               const FileTimeRecord* b, const FileTimeRecord* c, u32 tries)
    : FileCommand(tries), device_(device) {
    copyPath(path_, path);
    // The records are copied, so the caller's need not outlive the constructor; given_ remembers
    // which were null.
    const FileTimeRecord* given[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        if (given[i]) {
            times_[i] = *given[i];
            given_[i] = true;
        }
}

bool SetTimeCommand::execute() {
    const s32 r = device_->setFileTime(path_, given_[0] ? &times_[0] : nullptr, given_[1] ? &times_[1] : nullptr,
                                       given_[2] ? &times_[2] : nullptr);
    if (r < 0) return tryAgain(r);
    result_ = r;
    return false;
}

OpenCommand::OpenCommand(KernelDevice* device, DeviceFile* file, const char* path, u32 mode, u32 attribute,
                         u32 tries)
    : FileCommand(tries), device_(device), file_(file), mode_(mode), attribute_(attribute) {
    copyPath(path_, path);
}

bool OpenCommand::execute() {
    s32 r = file_->open(path_, mode_, attribute_);
    // The folder is made at most once per command, so later retries only repeat the open. The
    // result of makeDir is not looked at, as the second open shows whether it helped.
    if (r == WQ_ERR_CANNOT_OPEN && (mode_ & 0xC) && !made_folder_) {
        made_folder_ = true;
        char folder[kDevicePathSize];
        std::memcpy(folder, path_, sizeof folder);
        char* cut = std::strrchr(folder, '/');
        char* back = std::strrchr(folder, '\\');  // host paths use backslashes
        // The later separator wins: "a/b\c.txt" is cut to "a/b".
        if (back && (!cut || back > cut)) cut = back;
        if (cut && cut != folder) {
            *cut = '\0';
            device_->makeDir(folder, 2, attribute_ ? attribute_ : 511);
            r = file_->open(path_, mode_, attribute_);
        }
    }
    if (r >= 0) {
        result_ = WQ_OK;
        return false;
    }
    // A name that was not found is final, whatever tries are left.
    if (r == kDeviceNameNotFound) {
        result_ = WQ_ERR_CANNOT_OPEN;
    } else if (tryAgain(r)) {
        return true;
    }
    file_->close();
    return false;
}

CommandQueues::CommandQueues() {
    for (u32 i = 0; i < kNodeCount; ++i) nodes_[i].next = i + 1 < kNodeCount ? &nodes_[i + 1] : nullptr;
    free_ = &nodes_[0];
}

QueueNode* CommandQueues::takeFree() {
    QueueNode* node = free_;
    if (node) {
        // The head must move on before the node is reset, since the reset clears its next link.
        free_ = node->next;
        *node = QueueNode{};
    }
    return node;
}

// The node must already be out of its queue: nothing is unlinked here, and the reset would break
// the list.
void CommandQueues::giveBack(QueueNode* node) {
    *node = QueueNode{};
    node->next = free_;
    free_ = node;
}

void CommandQueues::append(QueueNode* node, u32 queue) {
    // Any non-zero number means queue 1.
    queue = queue ? 1 : 0;
    node->queue = queue;
    node->next = nullptr;
    node->previous = tail_[queue];
    if (tail_[queue]) tail_[queue]->next = node;
    else head_[queue] = node;
    tail_[queue] = node;
    ++queued_;
}

QueueNode* CommandQueues::popNext() {
    // Queue 0 is emptied before queue 1 gets a turn; within a queue the oldest node leaves first.
    for (u32 queue = 0; queue < 2; ++queue) {
        QueueNode* node = head_[queue];
        if (!node) continue;
        head_[queue] = node->next;
        if (head_[queue]) head_[queue]->previous = nullptr;
        else tail_[queue] = nullptr;
        node->next = node->previous = nullptr;
        --queued_;
        return node;
    }
    return nullptr;
}
