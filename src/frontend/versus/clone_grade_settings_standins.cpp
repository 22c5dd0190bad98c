// Stand-in for the grade settings until the clone list's module arrives: the compensation
// factors at their defaults, no grade thresholds.
#include "clone_list.h"

clone_grade_settings g_clone_grade_settings = { {}, {}, {}, 0.8f, 1.5f, 1.5f };
