// Handles are addresses of records in the library's pools: this finds the record a handle
// names, or null when it is not the start of one of the array's records.
#pragma once

#include <cstdint>

#include "wq_types.h"

template <class T>
T* poolRecordAt(T* array, u64 count, const void* handle) {
    if (!handle || !array) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(array), p = reinterpret_cast<std::uintptr_t>(handle);
    if (p < base || p - base >= count * sizeof(T) || (p - base) % sizeof(T) != 0) return nullptr;
    return array + (p - base) / sizeof(T);
}
