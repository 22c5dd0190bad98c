// Turning placement records into actor tasks. Each new actor joins the end of the current
// task's parent's list, so its constructor (the type's handler) runs as its first update,
// in the same frame when the walk has not passed it yet.
//
// An object type outside 0..0x7D makes nothing (traced). A type whose word class is not 0
// gets a word-target child in the demo, stage-play and timeline scenes. The actor's type data
// is located by spawn_data and spawn_data_size: the bytes behind the record that the caller
// vouches for (to the end of the loaded event data for a record found there).
#pragma once

#include "spawn_record.h"
#include "wq_types.h"

struct actor;

void actor_init_flags(u32 flags, actor* a);   // flags | alive, aux_flags 0

// Full and compact actors; null when nothing was made. The compact form takes no spawn value
// and marks its word class 0x20000000 instead of 0x30000000.
actor* spawn_actor_from_record(const spawn_record* r, u32 type_data_size);
actor* spawn_compact_actor_from_record(const spawn_record* r, u32 type_data_size);
// The record at an event address, with the type data that lies behind it in the same buffer;
// null (traced) when the record does not lie whole in the loaded event data.
actor* spawn_actor_at(u32 address);
actor* spawn_compact_actor_at(u32 address);
// A full actor with the record's kind (model type) and class word (variant), no type data.
actor* spawn_kind_actor(const spawn_kind_record* r);
// A full actor at the origin with the record's hit points only.
actor* spawn_short_actor(const spawn_short_record* r);

