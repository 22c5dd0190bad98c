// One block used as an arena: records are taken one after another and never freed singly.
// A plan adds up the same sizes beforehand, so the block is allocated once at its exact size.
#pragma once

#include <cstring>
#include <new>

#include "wq_types.h"

// Every piece is rounded to 16 bytes: the plan's total then does not depend on the order in
// which the pieces are taken, and every record is aligned for any of its fields.
inline constexpr u64 arenaRound(u64 bytes) { return (bytes + 15) & ~u64(15); }

class ArenaPlan {
public:
    void add(u64 bytes) { total_ += arenaRound(bytes); }
    template <class T> void add(u64 count) { add(u64(sizeof(T)) * count); }
    u64 total() const { return total_; }

private:
    u64 total_ = 0;
};

class Arena {
public:
    Arena() = default;
    Arena(void* base, u64 size) : base_(static_cast<u8*>(base)), size_(size) {}
    // Zeroed bytes, or null when they would pass the block's end (a plan that did not match).
    void* take(u64 bytes) {
        const u64 rounded = arenaRound(bytes);
        if (!base_ || rounded > size_ - used_) return nullptr;
        u8* p = base_ + used_;
        used_ += rounded;
        std::memset(p, 0, rounded);
        return p;
    }
    // count value-initialised records.
    template <class T> T* take(u64 count) {
        if (count > 0xFFFFFFFFu) return nullptr;
        void* p = take(u64(sizeof(T)) * count);
        if (!p) return nullptr;
        T* first = static_cast<T*>(p);
        for (u64 i = 0; i < count; ++i) new (first + i) T();
        return first;
    }
    u64 used() const { return used_; }

private:
    u8* base_ = nullptr;
    u64 size_ = 0;
    u64 used_ = 0;
};
