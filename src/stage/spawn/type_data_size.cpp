#include "type_data_size.h"

#include "motion_figure.h"

u32 type_data_size(u32 type, s32 kind) {
    switch (type) {
    case zombie_type: return kind == 2 || kind == 3 || kind == 14 ? zombie_held_type_data : zombie_type_data;
    case motion_figure_type: return motion_figure_type_data;
    default: return 0;   // the other types read nothing behind their record
    }
}
