// The vehicle rider (object type 0x21): a zombie riding a vehicle that drives along a path past
// the camera; its word can be typed only within a stretch of the path, shooting it throws it
// off, and one not shot in time escapes with the vehicle.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 vehicle_rider_type = 0x21;

void rider_init(task_header* task);   // constructor through the object type table
