// Handing out location numbers: ordinary maps for files and lines, macro maps
// for the tokens of macro expansions, and finding the map of a location.

#include "diagnostics/line_map.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "adhoc_table.h"
#include "line_map_tokens.h"
#include "cpp_services/cpp_services.h"
#include "support/alloc_or_exit.h"
#include "support/filenames.h"

// Nodes of the set never move, so the texts stay where they are.
struct linemap_file_names {
    std::unordered_set<std::string> names;
};

line_map_set* global_line_maps = nullptr;
// These two are references to the macro expansion statistics, not separate counters: a change
// through either name is seen through both.
unsigned long& linemap_num_expanded_macros = macro_expansion_statistics.expansions;
unsigned long& linemap_num_macro_tokens = macro_expansion_statistics.expanded_tokens;

namespace {

// The highest ordinary location that is handed out. Locations above it are left for macro maps,
// which grow downwards.
constexpr location_t LAST_ORDINARY_START = 0x6fffffff;
static_assert(sizeof(macro_line_map) == 28);

// Asks the hook, if there is one, how many bytes a request of this size would really get, so that
// the slack can hold records too.
size_t usable_size(const line_map_set* set, size_t size)
{
    return set->allocation_size_hook ? set->allocation_size_hook(size) : size;
}

void* resize(const line_map_set* set, void* block, size_t size)
{
    return set->resize_hook ? set->resize_hook(block, size) : realloc_or_exit(block, size);
}

ordinary_line_map* last_ordinary(line_map_set* set)
{
    if (set->ordinary_used == 0)
        return nullptr;
    return &set->ordinary_maps[set->ordinary_used - 1];
}

// Gives 127 for 7 bits and 0 for 0 bits. From 32 bits on the full mask is returned directly, as
// shifting a 32-bit value by its width is undefined.
location_t column_mask(unsigned bits) { return bits >= 32 ? ~location_t(0) : (location_t(1) << bits) - 1; }

// Marks the ordinary locations as used up and returns 0 for "no location". The hint of 1 sends
// every column above 0 through column_past_hint.
location_t overflow(line_map_set* set)
{
    set->highest_line = set->highest_location = LAST_ORDINARY_START;
    set->column_hint = 1;
    return 0;
}

location_t finish_line(line_map_set* set, location_t result, unsigned hint)
{
    if (result > LAST_ORDINARY_START)
        return overflow(set);
    set->highest_line = result;
    // The highest location is only raised here, because columns handed out on an earlier line may
    // lie above this line's start.
    if (result > set->highest_location)
        set->highest_location = result;
    set->column_hint = hint;
    return result;
}

}  // namespace

// Clears every field, so the set must not own storage yet: its pointers would be lost. The highest
// location starts at 1, so the first map starts at 2 while no range bits are set.
void line_map_set_init(line_map_set* set, location_t builtin_location)
{
    std::memset(set, 0, sizeof *set);
    set->resize_hook = realloc_or_exit;
    set->highest_location = 1;
    set->highest_line = 1;
    set->adhoc_table = adhoc_table_create();
    set->builtin_token_location = builtin_location;
}

size_t linemap_exact_allocation_size(size_t size) { return size; }

// Frees the kept file names and the ad-hoc table, not the map arrays, which linemap_free_storage
// frees. It may be called twice, as both pointers are nulled. Names returned by
// linemap_keep_file_name are invalid afterwards.
void linemap_release(line_map_set* set)
{
    delete set->file_names;
    set->file_names = nullptr;
    if (!set->adhoc_table)
        return;
    adhoc_table_destroy(set->adhoc_table);
    set->adhoc_table = nullptr;
}

// Equal names give the same pointer, since a duplicate finds the text already in the set. The
// input needs no terminator; the returned text has one.
const char* linemap_keep_file_name(line_map_set* set, const char* name, size_t length)
{
    if (!set->file_names)
        set->file_names = new linemap_file_names;
    return set->file_names->names.emplace(name, length).first->c_str();
}

// The counts are zeroed along with the arrays, so lookups find no maps afterwards. The caches keep
// their old index, which is why the lookups compare it with the count first.
void linemap_free_storage(line_map_set* set)
{
    macro_tokens_free(set);
    std::free(set->macro_maps);
    std::free(set->ordinary_maps);
    std::free(set->adhoc_entries);
    set->macro_maps = nullptr;
    set->ordinary_maps = nullptr;
    set->adhoc_entries = nullptr;
    set->macro_used = set->macro_allocated = 0;
    set->ordinary_used = set->ordinary_allocated = 0;
    set->adhoc_used = set->adhoc_allocated = 0;
}

// Returns n zeroed records at the end of the ordinary or macro array. Growing may move the array,
// so every map pointer taken before the call has to be fetched again.
void* linemap_allocate_maps(line_map_set* set, bool macro, unsigned n)
{
    const size_t record = macro ? sizeof(macro_line_map) : sizeof(ordinary_line_map);
    uint32_t& allocated = macro ? set->macro_allocated : set->ordinary_allocated;
    uint32_t& used = macro ? set->macro_used : set->ordinary_used;
    void* array = macro ? static_cast<void*>(set->macro_maps) : set->ordinary_maps;

    if (allocated - used < n) {
        size_t wanted = allocated == 0 ? 128 : allocated;
        if (wanted < size_t(used) + n)
            wanted = size_t(used) + n;
        // The first growth asks for 256 records. For macro maps of 28 bytes that is 7168 bytes; if
        // the hook reports 8192 usable bytes, 292 records fit and 8176 bytes are requested.
        size_t bytes = usable_size(set, 2 * wanted * record);
        size_t count = bytes / record;
        array = resize(set, array, count * record);
        allocated = uint32_t(count);
        if (macro)
            set->macro_maps = static_cast<macro_line_map*>(array);
        else
            set->ordinary_maps = static_cast<ordinary_line_map*>(array);
    }
    // Records are zeroed as they are handed out: the pages of the rest stay
    // untouched until needed.
    void* first = static_cast<char*>(array) + used * record;
    std::memset(first, 0, n * record);
    used += n;
    return first;
}

// Starts a new ordinary map above all locations handed out so far, which keeps the array sorted by
// start for the binary search. The file name is stored as a pointer, not copied, so it must
// outlive the set.
const ordinary_line_map* linemap_add_ordinary_map(line_map_set* set, line_map_reason reason, unsigned sysp,
                                                  const char* file, uint32_t line)
{
    location_t start = set->highest_location + 1;
    // The start is rounded up so that the low range bits are zero: with 5 bits the mask is 31 and
    // a start of 33 becomes 64. Near the end of the ordinary locations this is skipped to save
    // numbers.
    if (start <= 0x5fffffff && set->new_line_range_bits) {
        location_t mask = column_mask(set->new_line_range_bits);
        start = (start + mask) & ~mask;
    }

    const ordinary_line_map* previous = last_ordinary(set);
    // Leaving the outermost file returns to no includer, so no map is made and the result is null.
    // This is the only case that returns null.
    if (reason == LC_LEAVE && !file && (!previous || previous->include_point == 0)) {
        if (set->depth > 0)
            set->depth--;
        return nullptr;
    }
    if (start > LAST_ORDINARY_START)
        start = 0;

    // The includer is looked up among the maps made so far, so the record
    // after it always exists.
    const ordinary_line_map* includer =
        reason == LC_LEAVE && previous ? linemap_find_ordinary_map(set, previous->include_point) : nullptr;
    // An index is kept instead of the pointer, because the allocation below may move the array.
    const ptrdiff_t includer_index = includer ? includer - set->ordinary_maps : -1;

    auto* map = static_cast<ordinary_line_map*>(linemap_allocate_maps(set, false, 1));
    previous = set->ordinary_used > 1 ? map - 1 : nullptr;
    map->map_start = start;
    map->reason = reason;

    if (file && *file == '\0' && reason != LC_RENAME_VERBATIM)
        file = "<stdin>";
    if (reason == LC_RENAME_VERBATIM)
        reason = LC_RENAME;

    const ordinary_line_map* from = nullptr;
    if (includer_index >= 0) {
        from = &set->ordinary_maps[includer_index];
        // Returning without a name goes back to the includer: file, system header flag and line
        // are taken from it. The line is the one that the start of the map after the includer's
        // would have, which is where the inclusion interrupted it.
        if (!file) {
            const ordinary_line_map* after_from = from + 1;
            file = from->file;
            sysp = from->sysp;
            line = from->first_line + ((after_from->map_start - from->map_start) >> from->column_range_bits);
        }
    }

    map->file = file;
    map->first_line = line;
    map->sysp = static_cast<unsigned char>(sysp);
    map->column_range_bits = 0;
    map->packed_range_bits = 0;
    // The new map becomes the cached one, and the hint of 0 makes the first column request go
    // through column_past_hint until a line has been begun.
    set->ordinary_cache = set->ordinary_used - 1;
    set->highest_location = set->highest_line = start;
    set->column_hint = 0;

    switch (reason) {
    case LC_ENTER:
        if (set->depth == 0 || !previous) {
            map->include_point = 0;
        } else {
            // The include point is the start of the line holding the last location before this
            // map. With a previous start of 32, 12 column bits and a new start of 9000, the offset
            // 8967 is cut to 8192 and the result is 8224.
            location_t offset = (start - 1 - previous->map_start) & ~column_mask(previous->column_range_bits);
            map->include_point = offset + previous->map_start;
        }
        set->depth++;
        if (set->trace_includes) {
            // One dot is printed for each level below the outermost file, so depth 3 gives two
            // dots.
            for (uint32_t i = 1; i < set->depth; i++)
                std::fputc('.', stderr);
            std::fprintf(stderr, " %s\n", file ? file : "");
        }
        break;
    case LC_RENAME:
        // A rename stays in the same inclusion, so it keeps the include point of the map before
        // it.
        map->include_point = previous ? previous->include_point : 0;
        break;
    case LC_LEAVE:
        // Back in the includer, the map needs the includer's own include point, so that the chain
        // of inclusions goes on outwards.
        map->include_point = from ? from->include_point : 0;
        if (set->depth > 0)
            set->depth--;
        break;
    default:
        map->include_point = 0;
        break;
    }
    return map;
}

uint32_t linemap_line_of(const ordinary_line_map* map, location_t loc)
{
    return map->first_line + ((loc - map->map_start) >> map->column_range_bits);
}

// Returns the location of column 0 of a line. The current map is kept if it can represent the
// line, else its column width is changed or a new map is added. The hint is the expected line
// width; 0 is returned when no map exists or the locations are used up.
location_t linemap_begin_line(line_map_set* set, uint32_t to_line, unsigned hint)
{
    ordinary_line_map* map = last_ordinary(set);
    if (!map)
        return 0;
    const location_t highest = set->highest_location;
    const uint32_t last_line = linemap_line_of(map, set->highest_line);
    // Computed in 64 bits with sign, so that going back to a smaller line number gives a negative
    // value instead of wrapping.
    const long long delta = (long long)to_line - (long long)last_line;
    const unsigned effective = map->column_range_bits - map->packed_range_bits;

    // A new layout is needed when the line goes back, when a jump would waste numbers, when the
    // hint does not fit, when the columns are much wider than needed, or when numbers run short.
    // With 12 column bits a jump of 84 lines counts as wasteful, as 84 * 12 = 1008, but one of 83
    // does not.
    bool new_start = delta < 0 || (delta > 10 && delta * map->column_range_bits > 1000) ||
                     (unsigned long long)hint >= (1ull << effective) || (hint <= 80 && effective >= 10) ||
                     (highest > LINE_MAP_MAX_PACKED_RANGE_LOCATION && map->packed_range_bits) ||
                     (highest > LINE_MAP_MAX_LOCATION_WITH_COLS &&
                      (set->column_hint != 0 || highest >= LINE_MAP_FIRST_MACRO_LOCATION));
    if (!new_start) {
        location_t result = set->highest_line + location_t(delta << map->column_range_bits);
        return finish_line(set, result, set->column_hint);
    }

    unsigned column_bits;
    unsigned range_bits;
    if (hint > LINE_MAP_MAX_COLUMN_HINT || highest > LINE_MAP_MAX_LOCATION_WITH_COLS) {
        // Very long lines and high locations get no column bits: each line takes a single number
        // and columns are lost.
        hint = 1;
        column_bits = range_bits = 0;
        if (highest >= LINE_MAP_FIRST_MACRO_LOCATION)
            return overflow(set);
    } else {
        column_bits = 7;
        // At least 7 bits are used. A hint of 80 stays at 7 bits, and one of 200 needs 8; the hint
        // is then rounded up to 256, the first column that does not fit.
        while (hint >= (1u << column_bits))
            column_bits++;
        hint = 1u << column_bits;
        range_bits = highest <= LINE_MAP_MAX_PACKED_RANGE_LOCATION ? set->new_line_range_bits : 0;
        column_bits += range_bits;
    }

    // The column of the highest location so far, without its range bits; it must still fit if the
    // map's width is changed.
    const location_t column_of_highest =
        ((highest - map->map_start) & column_mask(map->column_range_bits)) >> map->packed_range_bits;
    // The map may change its width only while it has just its first line, since the width decides
    // where each later line starts. The highest column and the new line must fit as well. The line
    // distance is 64 bits wide because with 0 column bits the shift is by 32.
    const bool reuse =
        delta >= 0 && last_line == map->first_line && column_of_highest < (1ull << (column_bits - range_bits)) &&
        ((uint64_t(to_line) - map->first_line) >> (32 - column_bits)) == 0 && map->packed_range_bits <= range_bits;
    if (!reuse) {
        linemap_add_ordinary_map(set, LC_RENAME, map->sysp, map->file, to_line);
        map = last_ordinary(set);
    }
    map->column_range_bits = static_cast<unsigned char>(column_bits);
    map->packed_range_bits = static_cast<unsigned char>(range_bits);
    location_t result = map->map_start + location_t(uint64_t(to_line - map->first_line) << column_bits);
    return finish_line(set, result, hint);
}

namespace {

location_t add_column(line_map_set* set, const ordinary_line_map* map, location_t line_start, unsigned column)
{
    // The column goes above the range bits: with 5 of them, column 3 adds 96 to the line's start.
    const location_t r = line_start + (location_t(column) << map->packed_range_bits);
    if (r > set->highest_location)
        set->highest_location = r;
    return r;
}

// A column past the hint starts the line again with room for it. Kept out of
// line, so the common case needs no saved registers.
[[gnu::noinline]] location_t column_past_hint(line_map_set* set, const ordinary_line_map* map, unsigned column)
{
    location_t r = set->highest_line;
    // With columns no longer tracked this far up, or a column beyond the limit, the line's own
    // start is the best answer.
    if (r > LINE_MAP_MAX_LOCATION_WITH_COLS || column > LINE_MAP_MAX_COLUMN_HINT)
        return r;
    // Begins the same line again with 50 columns to spare, so the next few columns do not come
    // back here. Column 130 gives a hint of 180, which needs 8 bits. This may add a map, so the
    // last one is fetched again.
    r = linemap_begin_line(set, linemap_line_of(map, r), column + 50);
    map = last_ordinary(set);
    // Either the locations are used up or the line has no room for columns, so nothing may be
    // added.
    if (r == 0 || map->column_range_bits == 0)
        return r;
    return add_column(set, map, r, column);
}

}  // namespace

// Gives the location of a column on the line most recently begun, so linemap_begin_line has to
// come first. Columns below the hint fit the current map and take the short way.
location_t linemap_column_location(line_map_set* set, unsigned column)
{
    const ordinary_line_map* map = last_ordinary(set);
    if (!map)
        return set->highest_line;
    if (column >= set->column_hint)
        return column_past_hint(set, map, column);
    return add_column(set, map, set->highest_line, column);
}

// Computes a location in a given map, which need not be the newest, without adding a map. The line
// must not be before the map's first line.
location_t linemap_line_column_location(line_map_set* set, const ordinary_line_map* map, uint32_t line, unsigned column)
{
    location_t r = map->map_start + ((line - map->first_line) << map->column_range_bits);
    if (r <= LINE_MAP_MAX_LOCATION_WITH_COLS)
        r += (column & column_mask(map->column_range_bits)) << map->packed_range_bits;
    // A line far past the map would reach the macro locations, which a later
    // macro map hands out again: the result stays an ordinary location.
    const location_t lowest_macro = linemap_lowest_macro_location(set);
    if (r >= lowest_macro)
        r = lowest_macro - 1;
    if (r > LAST_ORDINARY_START)
        r = LAST_ORDINARY_START;
    if (r > set->highest_location)
        set->highest_location = r;
    return r;
}

// Reserves one location for each token, directly below the lowest macro location in use. Three
// tokens in an empty set start at ADHOC_LOCATION_BIT - 3. When the numbers would go below the
// macro area the result is null, and the set is unchanged.
const macro_line_map* linemap_add_macro_map(line_map_set* set, const void* macro, location_t expansion_point,
                                            unsigned token_count)
{
    // Signed 64-bit arithmetic keeps a large token count from wrapping past the test below.
    const long long start = (long long)linemap_lowest_macro_location(set) - token_count;
    if (start < (long long)LINE_MAP_FIRST_MACRO_LOCATION)
        return nullptr;
    macro_tokens_share_newest(set);
    // Each token has two locations, so twice the token count is allocated.
    location_t* token_locations = macro_tokens_allocate(set, 2 * size_t(token_count));
    auto* map = static_cast<macro_line_map*>(linemap_allocate_maps(set, true, 1));
    map->map_start = location_t(start);
    map->token_count = token_count;
    map->macro = macro;
    map->token_locations = token_locations;
    map->expansion_point = expansion_point;
    set->macro_cache = set->macro_used - 1;
    return map;
}

// Stores the pair for one token and returns the token's own location. Token 3 uses slots 6 and 7.
// The index is not checked and must be below the map's token count.
location_t linemap_record_macro_token(const macro_line_map* map, unsigned token_index, location_t in_expansion,
                                      location_t in_definition)
{
    map->token_locations[2 * token_index] = in_expansion;
    map->token_locations[2 * token_index + 1] = in_definition;
    return map->map_start + token_index;
}

const char* linemap_macro_name(const macro_line_map* map)
{
    if (!map->macro)
        return nullptr;
    // The macro is opaque here except that its record must begin with a pointer to its name.
    return *static_cast<const char* const*>(map->macro);
}

location_t linemap_enter_module(line_map_set* set, location_t include_point, const char* name)
{
    linemap_add_ordinary_map(set, LC_MODULE, 0, name, 0);
    last_ordinary(set)->include_point = include_point;
    return linemap_begin_line(set, 0, 0);
}

void linemap_set_includer(line_map_set* set, location_t loc, location_t include_point)
{
    const ordinary_line_map* map = linemap_find_ordinary_map(set, loc);
    if (!map)
        return;
    // The lookup returns a constant map, so the record is changed through the set's array by its
    // index.
    set->ordinary_maps[map - set->ordinary_maps].include_point = include_point;
}

// Continues the file that was interrupted by the map at map_index, on the line of the last
// location before that map. Index 0 has no map before it and gives 0.
location_t linemap_resume_after_module(line_map_set* set, unsigned map_index)
{
    if (map_index == 0 || map_index >= set->ordinary_used)
        return 0;
    const ordinary_line_map* p = &set->ordinary_maps[map_index - 1];
    const location_t next_start = set->ordinary_maps[map_index].map_start;
    const uint32_t line = p->first_line + (((next_start - p->map_start - 1) & ~column_mask(p->column_range_bits)) >>
                                           p->column_range_bits);
    // These values are copied out because adding a map may move the array that p points into.
    const unsigned sysp = p->sysp;
    const char* file = p->file;
    const location_t include_point = p->include_point;
    // The verbatim reason keeps an empty file name as it is, where a plain rename would turn it
    // into "<stdin>".
    const ordinary_line_map* added = linemap_add_ordinary_map(set, LC_RENAME_VERBATIM, sysp, file, line);
    if (!added)
        return 0;
    // The rename took the include point of the newest map, which may belong to the module, so the
    // interrupted file's own is put back.
    last_ordinary(set)->include_point = include_point;
    return added->map_start;
}

// Macro maps are added downwards, so the newest one has the lowest start. Without macro maps the
// result is the upper end of the macro area.
location_t linemap_lowest_macro_location(const line_map_set* set)
{
    if (!set || set->macro_used == 0)
        return ADHOC_LOCATION_BIT;
    return set->macro_maps[set->macro_used - 1].map_start;
}

bool linemap_has_macro_maps(const line_map_set* set) { return set && set->macro_used > 0; }

// The kind of a map is told by its start alone, which the two conversions below rely on before
// they cast.
bool linemap_is_macro_map(const line_map* map) { return map && map->map_start >= LINE_MAP_FIRST_MACRO_LOCATION; }

const ordinary_line_map* linemap_as_ordinary(const line_map* map)
{
    if (!map || linemap_is_macro_map(map))
        return nullptr;
    return static_cast<const ordinary_line_map*>(map);
}

const macro_line_map* linemap_as_macro(const line_map* map)
{
    if (!linemap_is_macro_map(map))
        return nullptr;
    return static_cast<const macro_line_map*>(map);
}

const ordinary_line_map* linemap_last_ordinary_map(const line_map_set* set)
{
    if (!set || set->ordinary_used == 0)
        return nullptr;
    return &set->ordinary_maps[set->ordinary_used - 1];
}

// Finds the last map starting at or below a location, trying the newest map, then the cached one,
// then a binary search. The pointer is valid only until the next ordinary map is added.
const ordinary_line_map* linemap_find_ordinary_map(const line_map_set* set, location_t loc)
{
    if (!set || location_is_adhoc(loc))
        loc = linemap_unwrap(set, loc);
    if (!set || loc < FIRST_MAPPED_LOCATION || set->ordinary_used == 0)
        return nullptr;
    const ordinary_line_map* maps = set->ordinary_maps;
    const uint32_t used = set->ordinary_used;
    // The lexer asks about the newest map nearly every time.
    if (maps[used - 1].map_start <= loc) {
        set->ordinary_cache = used - 1;
        return &maps[used - 1];
    }
    uint32_t cache = set->ordinary_cache < used ? set->ordinary_cache : used - 1;
    // Reading the map after the cached one stays in bounds: if the cached map is the newest, the
    // test above has shown that its start lies above the location, and the first condition fails.
    if (maps[cache].map_start <= loc && maps[cache + 1].map_start > loc)
        return &maps[cache];

    uint32_t low = 0;
    uint32_t high = cache;
    if (loc >= maps[cache].map_start) {
        low = cache;
        high = used;
    }
    // The wanted map stays in the range from low up to but not including high, until one is left.
    while (high - low > 1) {
        uint32_t middle = low + (high - low) / 2;
        if (maps[middle].map_start <= loc)
            low = middle;
        else
            high = middle;
    }
    set->ordinary_cache = low;
    return &maps[low];
}

int linemap_find_macro_map_index(const line_map_set* set, location_t loc)
{
    if (!linemap_has_macro_maps(set))
        return -1;
    const macro_line_map* maps = set->macro_maps;
    const uint32_t used = set->macro_used;
    uint32_t cache = set->macro_cache < used ? set->macro_cache : used - 1;
    const macro_line_map& cached = maps[cache];
    // The start alone is not enough: the location must also lie within the map's tokens.
    if (cached.map_start <= loc && loc - cached.map_start < cached.token_count)
        return int(cache);

    // Starts decrease along the array: find the first map starting at or below loc.
    uint32_t low = cache;
    uint32_t high = used;
    // Starts decrease with the index, so a location above the cached map is searched for in the
    // part before it. A map without tokens shares its start with the one before it; the search
    // takes the lower index and so passes over the empty map.
    if (loc >= cached.map_start) {
        low = 0;
        high = cache;
    }
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        if (maps[middle].map_start <= loc)
            high = middle;
        else
            low = middle + 1;
    }
    if (low >= used || loc - maps[low].map_start >= maps[low].token_count)
        return -1;
    set->macro_cache = low;
    return int(low);
}

const line_map* linemap_find_map(const line_map_set* set, location_t loc)
{
    if (!set)
        return nullptr;
    loc = linemap_unwrap(set, loc);
    // An ad-hoc location with no entry belongs to no map.
    if (loc < FIRST_MAPPED_LOCATION || location_is_adhoc(loc))
        return nullptr;
    // Locations from the lowest macro start upwards belong to macro maps or to none, and are never
    // looked up as ordinary ones.
    if (linemap_has_macro_maps(set) && loc >= linemap_lowest_macro_location(set)) {
        int index = linemap_find_macro_map_index(set, loc);
        return index < 0 ? nullptr : &set->macro_maps[index];
    }
    return linemap_find_ordinary_map(set, loc);
}

// Null means the map was not included from anywhere: an include point below the first mapped
// location stands for no includer.
const ordinary_line_map* linemap_includer_map(const line_map_set* set, const ordinary_line_map* map)
{
    if (!map || map->include_point < FIRST_MAPPED_LOCATION)
        return nullptr;
    return linemap_find_ordinary_map(set, map->include_point);
}

// Finds the last location of a file's newest map. The out value is left alone when the file has no
// map.
bool linemap_file_last_location(const line_map_set* set, const char* file, location_t* out)
{
    if (!set || !file)
        return false;
    // Goes from the newest map back, as a file may have several. A map ends just before the start
    // of the next; the newest has no next and ends at the highest location.
    for (uint32_t i = set->ordinary_used; i-- > 0;) {
        const ordinary_line_map& map = set->ordinary_maps[i];
        if (!map.file || filename_compare(map.file, file) != 0)
            continue;
        *out = i + 1 == set->ordinary_used ? set->highest_location : set->ordinary_maps[i + 1].map_start - 1;
        return true;
    }
    return false;
}
