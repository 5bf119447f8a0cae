// Message catalogue lookup for the file utilities' texts.
#pragma once

// The catalogue's translation of message, or message itself.
const char* translate(const char* message);
