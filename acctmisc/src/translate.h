// Messages are translated through the calling tool's message catalogue.
#pragma once

#include <libintl.h>

#define _(text) gettext(text)
