// The obstack behind every text built by option decoding.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "option_checks.h"
#include "options/decoded_option.h"
#include "support/alloc_or_exit.h"
#include "support/obstack.h"

namespace {

obstack option_texts;
bool option_texts_ready = false;

}  // namespace

void init_option_obstack()
{
    // Setting up the obstack again would drop the texts already built in it, so repeated calls
    // stop here.
    if (option_texts_ready)
        return;
    obstack_init_sized(&option_texts, 65536, 0, malloc_or_exit, std::free);
    option_texts_ready = true;
}

bool option_obstack_ready() { return option_texts_ready; }

obstack* option_text_obstack()
{
    init_option_obstack();
    return &option_texts;
}

// The list must end with a null const char*, and a null first argument gives just the terminator.
// option_concat("-O", "2", nullptr) grows one object to "-O2", which the obstack owns.
const char* option_concat(const char* first, ...)
{
    obstack* stack = option_text_obstack();
    va_list parts;
    va_start(parts, first);
    for (const char* part = first; part != nullptr; part = va_arg(parts, const char*))
        obstack_append(stack, part, std::strlen(part));
    va_end(parts);
    obstack_append_byte(stack, '\0');
    return static_cast<const char*>(obstack_close_object(stack));
}
