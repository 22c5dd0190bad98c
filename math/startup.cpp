// Version, start-up count and the banner. Nothing is allocated, so terminating only counts.
#include "math_internal.h"
#include "wq_kernel.h"

namespace {

constexpr u32 kMajor = 2, kMinor = 2, kBuild = 18, kRevision = 0;
constexpr u32 kInitialSeed = 4357;

// Initialize calls not yet matched by a terminate.
u32 g_start_count = 0;

}  // namespace

WQ_API void wqGetMathLibraryVersion(u32* major, u32* minor, u32* build) {
    if (major) *major = kMajor;
    if (minor) *minor = kMinor;
    if (build) *build = kBuild;
}

WQ_API s32 wqMathInitialize() {
    // Once the count has fallen back to zero, the next call prints the banner and reseeds again,
    // discarding any seed set through wqRandomize.
    if (g_start_count == 0) {
        wqOutputLibraryVersion("Mathematics", kBuild, kRevision, kMajor, kMinor);
        randomSeed(kInitialSeed);
    }
    ++g_start_count;
    return 0;
}

WQ_API s32 wqMathTerminate() {
    // The guard keeps a surplus call from wrapping the unsigned count; it just returns 0.
    if (g_start_count > 0) --g_start_count;
    return static_cast<s32>(g_start_count);
}
