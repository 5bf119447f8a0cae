// The ad-hoc location table of a line-map set (private to the line maps).
#pragma once

struct ptr_table;

ptr_table* adhoc_table_create();
void adhoc_table_destroy(ptr_table* table);
