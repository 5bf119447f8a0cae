// Finished arguments of the command being built, and response files.
#pragma once

void push_argument(const char* text, bool remove_always, bool remove_on_failure);
// Ends the argument growing in the driver obstack.
void finish_argument();
void open_response_group();
void close_response_file();
// Forgets the counter of response files kept under -save-temps.
void reset_response_file_counter();
