// The engine's source-file cache: slot choice, eviction, and the lines and
// contents of files it hands out.

#include "diagnostics/source_file_cache.h"

#include <cstdlib>
#include <cstring>

#include "diagnostics/display_width.h"
#include "diagnostics/internal_error.h"
#include "support/alloc_or_exit.h"

namespace {

// Keeps a fixed array of file slots and serves lines, whole contents and display columns from
// them. The free functions work on the cache of the global engine, creating it on first use, and
// go through slot_of, which looks for a loaded file before opening it. Use counts decide which
// slot is given up when a new file comes in. Text handed out points into a slot's buffer, so it
// must be used or copied before further reads or an eviction.
void release_cache(source_file_cache* cache) { delete cache; }

}  // namespace

const char* no_input_charset(const char*) { return nullptr; }

source_file_cache::source_file_cache()
    : slots(static_cast<source_file_cache_slot*>(calloc_or_exit(SLOT_COUNT, sizeof(source_file_cache_slot)))),
      input{no_input_charset, false}
{
    // The zeroed allocation already gives empty slots; this flag is the one field that has to
    // start as true.
    for (unsigned i = 0; i < SLOT_COUNT; i++)
        slots[i].missing_final_newline = true;
}

source_file_cache::~source_file_cache()
{
    // Slots come from calloc and have no destructor run on them, so each is released by hand
    // before the array is freed.
    for (unsigned i = 0; i < SLOT_COUNT; i++)
        slots[i].release();
    std::free(slots);
}

void source_file_cache::set_input_context(diagnostic_input_charset_callback charset, bool skip_byte_order_mark)
{
    input.charset = charset ? charset : no_input_charset;
    input.skip_byte_order_mark = skip_byte_order_mark;
}

// A hit raises the slot's use count, which makes it less likely to be chosen by pick_victim. A
// null path is an internal failure.
source_file_cache_slot* source_file_cache::lookup_file(const char* path)
{
    if (!path)
        internal_check_failed(__FILE__, __LINE__, "lookup_file");
    source_file_cache_slot* found = nullptr;
    for (unsigned i = 0; i < SLOT_COUNT; i++) {
        source_file_cache_slot& slot = slots[i];
        if (!slot.path || std::strcmp(slot.path, path) != 0)
            continue;
        slot.use_count++;
        found = &slot;
    }
    if (found)
        found->use_count++;
    return found;
}

// Takes the first empty slot if there is one, otherwise the least used. With full slots counted 5,
// 3 and 9 the second is the victim and *highest is 9, so fill starts the new file at 10 and it is
// not the next to go.
source_file_cache_slot* source_file_cache::pick_victim(uint32_t* highest)
{
    source_file_cache_slot* victim = &slots[0];
    uint32_t most = victim->use_count;
    for (unsigned i = 1; i < SLOT_COUNT; i++) {
        source_file_cache_slot* slot = &slots[i];
        // The path test makes an empty slot win over an occupied one, whatever their counts.
        if (slot->use_count < victim->use_count || (victim->path && !slot->path))
            victim = slot;
        if (slot->use_count > most)
            most = slot->use_count;
        if (!slot->path)
            break;
    }
    *highest = most;
    return victim;
}

source_file_cache_slot* source_file_cache::open_file(const char* path)
{
    FILE* stream = std::fopen(path, "r");
    if (!stream)
        return nullptr;
    uint32_t highest;
    source_file_cache_slot* slot = pick_victim(&highest);
    // From here the slot owns the stream; fill or a later clear closes it.
    if (slot->fill(input, path, stream, highest))
        return slot;
    // A file that could not be converted is not kept half-filled.
    slot->clear();
    return nullptr;
}

void source_file_cache::forcibly_evict_file(const char* path)
{
    if (source_file_cache_slot* slot = lookup_file(path))
        slot->clear();
}

source_file_cache_slot* source_file_cache::slot_of(const char* path)
{
    if (source_file_cache_slot* slot = lookup_file(path))
        return slot;
    return open_file(path);
}

// The charset callback and byte order mark setting are copied from the engine when the cache is
// created, so changing them on the engine afterwards does not reach an existing cache by this
// route.
source_file_cache* diagnostic_source_cache(diagnostic_engine* engine)
{
    if (!engine->source_cache) {
        engine->source_cache = new source_file_cache();
        engine->source_cache->set_input_context(engine->input_charset_callback, engine->skip_byte_order_mark);
        engine->source_cache_release_hook = release_cache;
    }
    return engine->source_cache;
}

void diagnostic_file_cache_init()
{
    if (!global_diagnostic_engine)
        internal_check_failed(__FILE__, __LINE__, "diagnostic_file_cache_init");
    diagnostic_source_cache(global_diagnostic_engine);
}

void diagnostic_file_cache_release()
{
    diagnostic_engine* engine = global_diagnostic_engine;
    if (!engine || !engine->source_cache)
        return;
    delete engine->source_cache;
    // Resetting the pointer lets the next request build a new cache instead of using the deleted
    // one.
    engine->source_cache = nullptr;
}

// Lines count from 1. A bad line number, a null path, an unreadable file and a line past the end
// all give an empty span.
text_span source_cache_get_line(const char* path, int line)
{
    if (line <= 0 || !path)
        return {};
    diagnostic_file_cache_init();
    source_file_cache_slot* slot = global_diagnostic_engine->source_cache->slot_of(path);
    const char* text;
    size_t length;
    if (!slot || !slot->read_line_num(size_t(line), &text, &length))
        return {};
    return text_span(text, length);
}

text_span source_cache_file_content(const char* path)
{
    diagnostic_file_cache_init();
    source_file_cache_slot* slot = global_diagnostic_engine->source_cache->slot_of(path);
    return slot ? slot->whole_content() : text_span();
}

bool source_cache_lacks_final_newline(const char* path)
{
    diagnostic_file_cache_init();
    source_file_cache_slot* slot = global_diagnostic_engine->source_cache->slot_of(path);
    if (!slot)
        return false;
    // The flag is settled only by the last line, so the whole file is read first.
    slot->whole_content();
    return slot->missing_final_newline;
}

void diagnostics_file_cache_forcibly_evict_file(const char* path)
{
    if (!path)
        internal_check_failed(__FILE__, __LINE__, "diagnostics_file_cache_forcibly_evict_file");
    diagnostic_engine* engine = global_diagnostic_engine;
    if (!engine || !engine->source_cache)
        return;
    engine->source_cache->forcibly_evict_file(path);
}

int location_display_column(expanded_location expanded, const column_policy& policy)
{
    // Without a usable file, line and column there is no text to measure, so the byte column is
    // returned unchanged.
    if (!expanded.file || !*expanded.file || expanded.line <= 0 || expanded.column <= 0)
        return expanded.column;
    const text_span text = source_cache_get_line(expanded.file, expanded.line);
    return display_column_of_byte(text.data(), text.length(), expanded.column, policy);
}

int source_cache_display_column(const char* file, int line, int byte_column, int tab_stop)
{
    const column_policy policy = {tab_stop, 1, unicode_display_width};
    expanded_location expanded = {};
    expanded.file = file;
    expanded.line = line;
    expanded.column = byte_column;
    return location_display_column(expanded, policy);
}
