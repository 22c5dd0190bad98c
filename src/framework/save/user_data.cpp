/*
 * Holds the one system data block, all zero at program start.
 */
#include "user_data.h"

alignas(8) u8 g_user_data[user_data_size] = {};
