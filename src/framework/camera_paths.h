// Camera paths: the keyframed path files of "CAM.HAB", loaded by resource jobs and evaluated
// by the camera and by everything that follows a rail.
#pragma once

#include "wq_types.h"

struct res_job;

s32 path_job(res_job& job);   // resource job type 11: loads the path file of the job's argument
void path_bank_reset();       // every path file back to not requested
