// Loading a BMR image by file name: kept apart from the other exports because it needs the
// platform's whole-file read, which programs linking only the pure library do not have.
#include "bmr_image.h"
#include "file_load.h"
#include "wq_draw.h"

WQ_API WqBmrImage* wqLoadBmr(const char* name, u32 surface_type, u32 residency) {
    const auto run = [](Loader& loader, const void* context) { return loadFromFile(loader, static_cast<const char*>(context)); };
    return bmrLoadImage({surface_type, residency}, run, name, nullptr);
}
