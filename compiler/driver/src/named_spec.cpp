// The list of named specs and the changes made to it.
#include "driver/named_spec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/diagnostic.h"
#include "containers/prime_hash_table.h"
#include "driver/builtin_data.h"
#include "driver/run_state.h"
#include "support/alloc_or_exit.h"
#include "support/ptr_table.h"

// Keeps the named specs as a linked list with a hash index by name. Built-in records are static
// and reach their text through a variable of their own, while names defined later get heap records
// at the head of the list. Changes go through define_spec() or set_static_spec(), which use the
// owned mark of a record to decide whether the old text is freed. The list stays empty until
// define_spec(), build_default_link_specs() or dump_specs() chains the built-in records, and
// reset_named_specs() brings everything back to the default texts.
const char* builtin_spec_texts[builtin_spec_count] = {};
// Points either to the built-in text or to a heap text. Comparing it with the built-in pointer is
// what decides whether it may be freed.
const char* link_command_spec = builtin_link_command_spec;

namespace {

// The additional last slot holds the extra spec, which joins the list only when
// chain_builtin_records() is asked for it.
named_spec builtin_records[builtin_spec_count + 1];
const char* extra_spec_text = nullptr;
bool defaults_ready = false;
// Null means that nothing has been chained yet, and define_spec() and dump_specs() test for that.
named_spec* list_head = nullptr;

// A lookup key that borrows its text; the length counts, so no NUL is needed.
struct spec_name {
    const char* text;
    std::size_t length;
};

std::uint32_t hash_spec_name(const char* text, std::size_t length) { return jenkins_hash_bytes(text, length, 0); }

// The records of the list by name.
struct spec_index_traits {
    using value_type = named_spec*;
    using compare_type = spec_name;
    // Must give the same value as the hash passed in by index_spec() and find_named_spec(), or
    // records would not be found again.
    static std::uint32_t hash(named_spec* const& spec)
    {
        return hash_spec_name(spec->name, static_cast<std::size_t>(spec->name_length));
    }
    static bool equal(named_spec* const& spec, const spec_name& name)
    {
        // Equal lengths are checked first, which keeps memcmp inside both names.
        return static_cast<std::size_t>(spec->name_length) == name.length &&
               std::memcmp(spec->name, name.text, name.length) == 0;
    }
    static bool is_empty(named_spec* const& spec) { return spec == nullptr; }
    static bool is_deleted(named_spec* const& spec) { return spec == deleted_marker(); }
    static void mark_empty(named_spec*& spec) { spec = nullptr; }
    static void mark_deleted(named_spec*& spec) { spec = deleted_marker(); }
    // Address 1 cannot be a real record, so it can mark a deleted slot beside null for an empty
    // one.
    static named_spec* deleted_marker() { return reinterpret_cast<named_spec*>(1); }
};

// The table is created on first use, so it does not depend on the order in which static objects
// are initialized.
prime_hash_table<spec_index_traits>& spec_index()
{
    static prime_hash_table<spec_index_traits> index(64);
    return index;
}

// The name and its length must be set before this call. The slot of a name already in the index is
// overwritten with the new record.
void index_spec(named_spec* spec)
{
    spec_name name{spec->name, static_cast<std::size_t>(spec->name_length)};
    *spec_index().find_slot_with_hash(name, hash_spec_name(name.text, name.length), PRIME_HASH_INSERT) = spec;
}

void ensure_defaults()
{
    if (defaults_ready)
        return;
    init_spec_defaults();
}

// Chains the built-in records in table order; with_extra adds "asm_cpu_spec".
void chain_builtin_records(bool with_extra)
{
    ensure_defaults();
    std::size_t count = builtin_spec_count + (with_extra ? 1 : 0);
    // The index is refilled together with the list, so entries from an earlier chain have to go
    // first.
    spec_index().empty();
    for (std::size_t i = 0; i < count; ++i) {
        builtin_records[i].next = i + 1 < count ? &builtin_records[i + 1] : nullptr;
        index_spec(&builtin_records[i]);
    }
    list_head = &builtin_records[0];
}

// The range includes the extra slot. Records outside it come from the heap and must be freed.
bool is_builtin_record(const named_spec* spec)
{
    return spec >= &builtin_records[0] && spec <= &builtin_records[builtin_spec_count];
}

}  // namespace

void init_spec_defaults()
{
    for (std::size_t i = 0; i < builtin_spec_count; ++i) {
        named_spec& record = builtin_records[i];
        // The text variables receive their defaults on the first run only; a later call leaves
        // these texts as they are.
        if (!defaults_ready)
            builtin_spec_texts[i] = builtin_spec_defaults[i].text;
        record.name = builtin_spec_defaults[i].name;
        record.name_length = static_cast<int>(std::strlen(record.name));
        record.text = nullptr;
        // set_static_spec() finds a record by comparing this address, and readers of the variable
        // see a changed text at once.
        record.text_variable = &builtin_spec_texts[i];
        record.next = nullptr;
        record.user_set = false;
        record.owned = false;
        record.default_text = builtin_spec_defaults[i].text;
    }
    named_spec& extra = builtin_records[builtin_spec_count];
    extra.name = builtin_extra_spec.name;
    extra.name_length = static_cast<int>(std::strlen(extra.name));
    extra_spec_text = builtin_extra_spec.text;
    extra.text = nullptr;
    extra.text_variable = &extra_spec_text;
    extra.next = nullptr;
    extra.user_set = false;
    extra.owned = false;
    extra.default_text = builtin_extra_spec.text;
    defaults_ready = true;
}

named_spec* named_spec_list() { return list_head; }

// Finds nothing before the records are chained, because the index is filled only then.
named_spec* find_named_spec(const char* name, std::size_t length)
{
    named_spec* spec = spec_index().find_with_hash(spec_name{name, length}, hash_spec_name(name, length));
    return spec_index_traits::is_empty(spec) ? nullptr : spec;
}

void define_spec(const char* name, const char* text, bool user_set)
{
    // The built-in records have to be in the index first; otherwise a built-in name would get a
    // second, separate record.
    if (list_head == nullptr)
        chain_builtin_records(false);

    named_spec* spec = find_named_spec(name, std::strlen(name));
    if (spec == nullptr) {
        spec = static_cast<named_spec*>(calloc_or_exit(1, sizeof(named_spec)));
        spec->name = strdup_or_exit(name);
        spec->name_length = static_cast<int>(std::strlen(name));
        // A literal, so owned stays false and the first replacement below does not free it.
        spec->text = "";
        spec->text_variable = &spec->text;
        spec->owned = false;
        spec->default_text = nullptr;
        // New records go to the front, so dump_specs() prints the latest definition before the
        // built-in ones.
        spec->next = list_head;
        list_head = spec;
        index_spec(spec);
    }

    const char* old_text = *spec->text_variable;
    char* new_text = nullptr;
    // A "+" followed by white space appends, and that white space is kept: old text "-a" with "+
    // -b" gives "-a -b". Without white space behind it, the "+" is part of a plain replacement
    // text.
    if (text[0] == '+' && text[1] != '\0' && std::strchr(" \t\n\v\f\r", text[1]) != nullptr) {
        std::string joined = old_text != nullptr ? old_text : "";
        joined += text + 1;
        new_text = strdup_or_exit(joined.c_str());
    } else {
        new_text = strdup_or_exit(text);
    }
    // Freed only now because the joined text is built from the old one.
    if (spec->owned)
        std::free(const_cast<char*>(old_text));
    *spec->text_variable = new_text;
    spec->user_set = user_set;
    spec->owned = true;
}

void set_static_spec(const char** text_variable, const char* text, bool owned)
{
    // Until the defaults are set the records have no variable address, and the search below would
    // find nothing.
    ensure_defaults();
    for (named_spec& record : builtin_records) {
        if (record.text_variable != text_variable)
            continue;
        // The old text is freed before the new one is stored, so callers must have finished
        // reading it and must not pass the same pointer again.
        if (record.owned)
            std::free(const_cast<char*>(*text_variable));
        *text_variable = text;
        record.owned = owned;
        return;
    }
    internal_error("%<set_static_spec%> called for a text that is no built-in spec");
}

// The caller frees the result. For "-ltov" and "-ltov_eh" a static link gets both; without any of
// the named switches the text is "-ltov --push-state --as-needed -ltov_s --pop-state"; and
// -shared-libtov gives "-ltov_s", followed by "-ltov" unless -shared is given.
char* init_runtime_lib_spec(const char* static_name, const char* eh_name)
{
    std::string text = "%{static|static-libtov|static-pie:";
    text += std::string(static_name) + " " + eh_name + "}";
    text += "%{!static:%{!static-libtov:%{!static-pie:%{!shared-libtov:";
    text += std::string(static_name) + " --push-state --as-needed -ltov_s --pop-state}";
    text += "%{shared-libtov:-ltov_s%{!shared: " + std::string(static_name) + "}}}}}";
    return strdup_or_exit(text.c_str());
}

namespace {

// "-ltov" and "libtov.a%s" at the start or after a blank become their
// runtime-library specs.
char* rewrite_libtov_text(const char* text)
{
    std::string out;
    const char* p = text;
    struct runtime_word {
        const char* word;
        const char* static_name;
        const char* eh_name;
    };
    static const runtime_word words[] = {{"-ltov", "-ltov", "-ltov_eh"}, {"libtov.a%s", "libtov.a%s", "libtov_eh.a%s"}};
    while (*p != '\0') {
        bool replaced = false;
        for (const runtime_word& w : words) {
            std::size_t length = std::strlen(w.word);
            // The character before the word is looked up in the source text, not in the output, so
            // words inserted by a replacement are never replaced again.
            if ((p != text && p[-1] != ' ') || std::strncmp(p, w.word, length) != 0)
                continue;
            char* spec = init_runtime_lib_spec(w.static_name, w.eh_name);
            out += spec;
            std::free(spec);
            p += length;
            replaced = true;
            break;
        }
        if (!replaced)
            out += *p++;
    }
    return strdup_or_exit(out.c_str());
}

}  // namespace

void build_default_link_specs()
{
    if (run_state.verbose)
        std::fprintf(stderr, "Using built-in specs.\n");
    // Comes first because it also makes sure that the default texts are in place, which the steps
    // below read and extend.
    chain_builtin_records(true);

    set_static_spec(&spec_text(SPEC_LIBTOV), rewrite_libtov_text(spec_text(SPEC_LIBTOV)), true);

    // The new switches go before whatever link text is there, and the blank at the end keeps the
    // two apart. A second call without a reset would add them again.
    std::string link = "%{!r:--build-id} %{!static|!no-pie:--eh-frame-hdr} --hash-style=vam ";
    link += spec_text(SPEC_LINK) != nullptr ? spec_text(SPEC_LINK) : "";
    set_static_spec(&spec_text(SPEC_LINK), strdup_or_exit(link.c_str()), true);
    list_head = &builtin_records[0];
}

void reset_named_specs()
{
    // The loop over the built-in records below writes through text_variable, which is set only by
    // the defaults.
    ensure_defaults();
    named_spec* spec = list_head;
    while (spec != nullptr) {
        // Read before the record is freed.
        named_spec* next = spec->next;
        if (!is_builtin_record(spec)) {
            if (spec->owned)
                std::free(const_cast<char*>(spec->text));
            std::free(const_cast<char*>(spec->name));
            std::free(spec);
        }
        spec = next;
    }
    for (named_spec& record : builtin_records) {
        if (record.owned)
            std::free(const_cast<char*>(*record.text_variable));
        *record.text_variable = record.default_text;
        record.owned = false;
        record.user_set = false;
        record.next = nullptr;
    }
    list_head = nullptr;
    // The index may still hold heap records that were just freed, so it must be emptied along with
    // the list.
    spec_index().empty();
    if (link_command_spec != builtin_link_command_spec)
        std::free(const_cast<char*>(link_command_spec));
    link_command_spec = builtin_link_command_spec;
}

// Takes over the text, which must come from malloc because a later change or reset frees it. The
// pointer already stored must not be passed again.
void set_link_command_spec(char* text)
{
    if (link_command_spec != builtin_link_command_spec)
        std::free(const_cast<char*>(link_command_spec));
    link_command_spec = text;
}

void dump_specs()
{
    // Without a list there would be nothing to print, so the default link specs are built on
    // demand.
    if (list_head == nullptr)
        build_default_link_specs();
    for (const named_spec* spec = list_head; spec != nullptr; spec = spec->next) {
        const char* text = *spec->text_variable;
        std::printf("*%s:\n%s\n\n", spec->name, text != nullptr ? text : "");
    }
    if (link_command_spec != nullptr)
        std::printf("*link_command:\n%s\n\n", link_command_spec);
}
