/*
 * Hands out one shared recursive mutex, created on the first call.
 */
#include "kernel_internal.h"

std::recursive_mutex& kernelGlobalLock() {
    static std::recursive_mutex lock;
    return lock;
}
