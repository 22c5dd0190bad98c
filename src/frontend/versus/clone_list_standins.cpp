// Stand-ins for the clone list until its module arrives: the list is empty.
#include "clone_list.h"
#include "frontend_services.h"

clone_list_entry g_clone_list[clone_list_capacity] = {};
s32 g_clone_list_count = 0;
s32 g_clone_selected = 0;

s32 clone_list_build() {
    g_clone_list_count = 0;
    return 0;
}
void clone_list_jump_newest(versus_work&) {}
void clone_list_jump_month(versus_work&, u32) {}
u32 clone_list_delete_selected(versus_work&) { return 0; }
void clone_record_match_result(u32) {}
void clone_debug_ini_read() {}
void clone_dummy_ini_make() {}
void clone_dummy_ini_make_1000() {}
