// Stand-ins for front-end modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "app_shell.h"
#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "message_panel_control.h"
#include "stage_services.h"
#include "typing_records.h"
#include "sprites.h"
#include "text_font.h"


s8 g_lesson_mode = 0;

void frontend_object_standin(task_header*) { task_end_current(); }

