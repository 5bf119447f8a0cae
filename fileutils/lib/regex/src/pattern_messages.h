#pragma once

// The catalogue text of an error code; any code outside 0-16 is a caller
// error that ends the program abnormally.
const char* pattern_message_text(int code);
