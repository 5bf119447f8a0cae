/*
 * Manages reusable result buffers, called slots, on top of the quoting engine, together with the
 * settings that steer it. The short entry points choose a slot, a length and settings, then reach
 * quote_into_slot, which quotes into the slot's buffer and replaces it when the result doesn't
 * fit. A returned slot pointer holds until that slot is used again or the slots are freed, so two
 * results needed at once must use different slots. The slot table and the default settings are
 * shared by all callers with no lock.
 */
#include "fileutils/quote.h"

#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// Stands in wherever a null settings pointer is passed, so a setter called with null changes later
// calls that use the defaults.
quote_settings quote_defaults;
quote_settings quote_name_settings = {QS_LOCALE, 0, {}, nullptr, nullptr};

struct quote_slot_buf {
    size_t capacity;
    char* text;
};

// Slot 0 starts on this array, so results of up to 255 bytes plus the NUL need no allocation
// there.
constexpr size_t static_slot_capacity = 256;
char static_slot_text[static_slot_capacity];
quote_slot_buf static_slot_vector[1] = {{static_slot_capacity, static_slot_text}};

struct quote_slot_table {
    int count;
    quote_slot_buf* slots;
};
quote_slot_table slot_table = {1, static_slot_vector};

quote_settings* settings_or_defaults(quote_settings* settings) { return settings ? settings : &quote_defaults; }

const quote_settings* settings_or_defaults(const quote_settings* settings)
{
    return settings ? settings : &quote_defaults;
}

// Enlarges the table until slot is a valid index. The static vector can't be resized, so a null
// pointer asks for a new array and its single entry is copied across.
void grow_slot_table(int slot)
{
    quote_slot_buf* old = slot_table.slots;
    const bool was_static = old == static_slot_vector;
    int64_t count = slot_table.count;
    quote_slot_buf* slots = static_cast<quote_slot_buf*>(grow_array_bounded_or_die(
        was_static ? nullptr : old, &count, slot - slot_table.count + 1, INT_MAX, sizeof *slots));
    if (was_static)
        slots[0] = static_slot_vector[0];
    // Zero capacity sends the first use of a new slot down the allocating path, since needed >= 0
    // always holds.
    for (int64_t i = slot_table.count; i < count; ++i)
        slots[i] = {0, nullptr};
    slot_table.slots = slots;
    slot_table.count = static_cast<int>(count);
}

quote_settings styled_settings(quote_style style)
{
    // Custom quoting needs two marks, and the zeroed settings below would leave them null.
    if (style == QS_CUSTOM)
        abort();
    quote_settings settings{};
    settings.style_kind = style;
    return settings;
}

quote_settings custom_settings(const char* open_mark, const char* close_mark)
{
    // Starting from the defaults carries their flags and extra characters over; styled_settings
    // starts from zero and ignores them.
    quote_settings settings = quote_defaults;
    quote_options_set_custom(&settings, open_mark, close_mark);
    return settings;
}

}  // namespace

size_t quote_buffer(char* buffer, size_t size, const char* string, size_t length, const quote_settings* settings)
{
    // Decoding may set errno; only quote_buffer_styled itself may change it.
    int saved = errno;
    const quote_settings* s = settings_or_defaults(settings);
    size_t needed = quote_buffer_styled(buffer, size, string, length, s->style_kind, s->flag_bits, s->extra_chars,
                                        s->open_mark, s->close_mark);
    errno = saved;
    return needed;
}

// Returns a new allocation that the caller owns, unlike the text of a slot.
char* quote_alloc_len(const char* string, size_t length, size_t* result_length, const quote_settings* settings)
{
    int saved = errno;
    const quote_settings* s = settings_or_defaults(settings);
    // A caller that gets no length back can't see past a NUL inside the result, so styles that
    // don't escape NUL bytes drop them.
    int flags = s->flag_bits | (result_length ? 0 : QF_ELIDE_NUL);
    // The first call only measures and the second writes. Both need the same style, flags and
    // marks, or the length would not fit the text.
    size_t needed = quote_buffer_styled(nullptr, 0, string, length, s->style_kind, flags, s->extra_chars, s->open_mark,
                                        s->close_mark);
    char* text = alloc_chars_or_die(needed + 1);
    quote_buffer_styled(text, needed + 1, string, length, s->style_kind, flags, s->extra_chars, s->open_mark,
                        s->close_mark);
    errno = saved;
    if (result_length)
        *result_length = needed;
    return text;
}

char* quote_alloc(const char* string, size_t length, const quote_settings* settings)
{
    return quote_alloc_len(string, length, nullptr, settings);
}

// The text must not lie in the same slot's buffer, which is overwritten or freed while string is
// still being read.
char* quote_into_slot(int slot, const char* string, size_t length, const quote_settings* settings)
{
    int saved = errno;
    // INT_MAX is refused as well, because the table would then need slot + 1 entries, more than
    // its int count can hold.
    if (slot < 0 || slot > INT_MAX - 1)
        abort();
    if (slot >= slot_table.count)
        grow_slot_table(slot);

    const quote_settings* s = settings_or_defaults(settings);
    const int flags = s->flag_bits | QF_ELIDE_NUL;
    // Taken after any growth, because growing can move the table.
    quote_slot_buf& buf = slot_table.slots[slot];
    size_t needed = quote_buffer_styled(buf.text, buf.capacity, string, length, s->style_kind, flags, s->extra_chars,
                                        s->open_mark, s->close_mark);
    // needed leaves out the NUL, so equality is already too small: 256 bytes don't fit a capacity
    // of 256. The old text isn't copied, since the quoting runs again from the input.
    if (needed >= buf.capacity) {
        buf.capacity = needed + 1;
        // The static array did not come from the allocator and must not reach free.
        if (buf.text != static_slot_text)
            free(buf.text);
        buf.text = alloc_chars_or_die(buf.capacity);
        quote_buffer_styled(buf.text, buf.capacity, string, length, s->style_kind, flags, s->extra_chars, s->open_mark,
                            s->close_mark);
    }
    errno = saved;
    return buf.text;
}

void quote_slots_free()
{
    quote_slot_buf* slots = slot_table.slots;
    // Slot 0 is left out because its text may be the static array.
    for (int i = 1; i < slot_table.count; ++i)
        free_keep_errno(slots[i].text);
    if (slots[0].text != static_slot_text) {
        free_keep_errno(slots[0].text);
        slots[0].text = static_slot_text;
        slots[0].capacity = static_slot_capacity;
    }
    if (slots != static_slot_vector) {
        free_keep_errno(slots);
        slot_table.slots = static_slot_vector;
    }
    slot_table.count = 1;
}

int quote_slot_count() { return slot_table.count; }

char* quote_slot_len(int slot, const char* string, size_t length)
{
    return quote_into_slot(slot, string, length, &quote_defaults);
}

char* quote_slot(int slot, const char* string) { return quote_slot_len(slot, string, quote_nul_terminated); }

char* quote_plain_len(const char* string, size_t length) { return quote_slot_len(0, string, length); }

char* quote_plain(const char* string) { return quote_slot(0, string); }

char* quote_slot_styled_len(int slot, quote_style style, const char* string, size_t length)
{
    quote_settings settings = styled_settings(style);
    return quote_into_slot(slot, string, length, &settings);
}

char* quote_slot_styled(int slot, quote_style style, const char* string)
{
    return quote_slot_styled_len(slot, style, string, quote_nul_terminated);
}

char* quote_styled_len(quote_style style, const char* string, size_t length)
{
    return quote_slot_styled_len(0, style, string, length);
}

char* quote_styled(quote_style style, const char* string) { return quote_slot_styled(0, style, string); }

char* quote_with_char_len(const char* string, size_t length, char c)
{
    // Works on a copy, so the extra character does not stay in the defaults.
    quote_settings settings = quote_defaults;
    quote_options_set_char(&settings, c, 1);
    return quote_into_slot(0, string, length, &settings);
}

char* quote_with_char(const char* string, char c) { return quote_with_char_len(string, quote_nul_terminated, c); }

char* quote_with_colon_len(const char* string, size_t length) { return quote_with_char_len(string, length, ':'); }

char* quote_with_colon(const char* string) { return quote_with_colon_len(string, quote_nul_terminated); }

char* quote_slot_styled_colon(int slot, quote_style style, const char* string)
{
    quote_settings settings = styled_settings(style);
    // The effect depends on the style: QS_C writes a:b as "a\:b", while QS_SHELL is forced into
    // marks and gives 'a:b'.
    quote_options_set_char(&settings, ':', 1);
    return quote_into_slot(slot, string, quote_nul_terminated, &settings);
}

char* quote_slot_custom_len(int slot, const char* open_mark, const char* close_mark, const char* string, size_t length)
{
    quote_settings settings = custom_settings(open_mark, close_mark);
    return quote_into_slot(slot, string, length, &settings);
}

char* quote_slot_custom(int slot, const char* open_mark, const char* close_mark, const char* string)
{
    return quote_slot_custom_len(slot, open_mark, close_mark, string, quote_nul_terminated);
}

char* quote_custom_marks_len(const char* open_mark, const char* close_mark, const char* string, size_t length)
{
    return quote_slot_custom_len(0, open_mark, close_mark, string, length);
}

char* quote_custom_marks(const char* open_mark, const char* close_mark, const char* string)
{
    return quote_custom_marks_len(open_mark, close_mark, string, quote_nul_terminated);
}

char* quote_name_slot_len(int slot, const char* string, size_t length)
{
    // These settings are separate from the defaults, so setters called with null do not affect
    // quoted names.
    return quote_into_slot(slot, string, length, &quote_name_settings);
}

char* quote_name_slot(int slot, const char* string) { return quote_name_slot_len(slot, string, quote_nul_terminated); }

char* quote_name_len(const char* string, size_t length) { return quote_name_slot_len(0, string, length); }

char* quote_name(const char* string) { return quote_name_slot(0, string); }

// The caller owns the copy. Only the struct's own bytes are duplicated, so both share the same
// mark strings.
quote_settings* quote_options_clone(const quote_settings* settings)
{
    int saved = errno;
    quote_settings* copy =
        static_cast<quote_settings*>(dup_bytes_or_die(settings_or_defaults(settings), sizeof(quote_settings)));
    errno = saved;
    return copy;
}

quote_style quote_options_style(const quote_settings* settings) { return settings_or_defaults(settings)->style_kind; }

void quote_options_set_style(quote_settings* settings, quote_style style)
{
    settings_or_defaults(settings)->style_kind = style;
}

int quote_options_set_char(quote_settings* settings, char c, int on)
{
    quote_settings* s = settings_or_defaults(settings);
    unsigned char byte = static_cast<unsigned char>(c);
    // The layout must match in_set in the engine: ':' is 58, so word 1, bit 26.
    unsigned& word = s->extra_chars[byte / 32];
    const unsigned bit = 1u << (byte % 32);
    // Returned so that a caller can put the earlier state back.
    int previous = (word & bit) != 0;
    if (on)
        word |= bit;
    else
        word &= ~bit;
    return previous;
}

int quote_options_set_flags(quote_settings* settings, int flags)
{
    quote_settings* s = settings_or_defaults(settings);
    int previous = s->flag_bits;
    s->flag_bits = flags;
    return previous;
}

void quote_options_set_custom(quote_settings* settings, const char* open_mark, const char* close_mark)
{
    if (!open_mark || !close_mark)
        abort();
    quote_settings* s = settings_or_defaults(settings);
    s->style_kind = QS_CUSTOM;
    // Only the pointers are kept, so both marks must outlive every use of the settings.
    s->open_mark = open_mark;
    s->close_mark = close_mark;
}
