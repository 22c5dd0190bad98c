// Stand-ins for the versus modes' controllers until their module arrives: the object ends.
#include "task_tree.h"
#include "versus_controller.h"

void clone_mode_create(task_header*) { task_end_current(); }
void typist_mode_create(task_header*) { task_end_current(); }
void chara_mode_create(task_header*) { task_end_current(); }
