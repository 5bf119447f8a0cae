// Spec functions that name dump files and drive the -fcompare-debug runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

#include "diagnostics/diagnostic.h"
#include "driver/run_state.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "spec/spec_functions.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"

// Builds the option text that names dump files and links the two compare-debug runs through shared
// state. In the first run the dump option function stores the first dump name and a fresh random
// seed; in the second, marked by a negative compare_debug_state, it stores the second name, reuses
// the seed and then drops it. Both names are owned here and freed by clear_compare_debug_dumps.
// The other functions return option text for the second run and for the dump directory, base name
// and extension.
char* compare_debug_first_dump = nullptr;
char* compare_debug_second_dump = nullptr;

void clear_compare_debug_dumps()
{
    std::free(compare_debug_first_dump);
    std::free(compare_debug_second_dump);
    compare_debug_first_dump = nullptr;
    compare_debug_second_dump = nullptr;
}

namespace {

char* random_seed_text = nullptr;

// Reads the seed from /dev/urandom, with zero meaning that this failed. The fallback mixes
// milliseconds with the process id: 1000 s and 250000 us give 1000250, which is then XORed with
// the id.
unsigned long read_random_seed()
{
    unsigned long value = 0;
    std::FILE* stream = std::fopen("/dev/urandom", "rb");
    if (stream != nullptr) {
        if (std::fread(&value, sizeof value, 1, stream) != 1)
            value = 0;
        std::fclose(stream);
    }
    if (value == 0) {
        struct timeval now;
        gettimeofday(&now, nullptr);
        value =
            static_cast<unsigned long>(now.tv_usec / 1000 + now.tv_sec * 1000) ^ static_cast<unsigned long>(getpid());
    }
    return value;
}

// The last argument the expansion produced, or null.
const char* last_expanded_argument()
{
    // Closes the argument still being built, which would otherwise be missing from child_args.
    end_pending_argument();
    if (spec_state.child_args.is_empty())
        return nullptr;
    return spec_state.child_args.last();
}

}  // namespace

const char* compare_debug_dump_opt_spec_function(int argc, const char**)
{
    if (argc != 0)
        fatal_error(UNKNOWN_LOCATION, "too many arguments to %%:compare-debug-dump-opt");
    // Expands to the value of a given -fdump-final-insns option. No result means the option is
    // absent, and "." asks for a name derived from the input.
    expand_spec("%{fdump-final-insns=*:%*}", nullptr);
    const char* last = last_expanded_argument();
    char* dump_name;
    char* option = nullptr;
    if (last != nullptr && std::strcmp(last, ".") != 0) {
        // A dump name the user chose matters only to a comparison. Its option was given already,
        // so none is built in this branch.
        if (run_state.compare_debug_state == 0)
            return nullptr;
        dump_name = strdup_or_exit(last);
    } else {
        if (last != nullptr)
            expand_spec("%B.gkd", nullptr);
        else if (run_state.compare_debug_state == 0)
            return nullptr;
        else
            expand_spec("%{!save-temps*:%g.gkd}%{save-temps*:%B.gkd}", nullptr);
        last = last_expanded_argument();
        if (last == nullptr)
            internal_error("no dump name in %qs", "compare-debug-dump-opt");
        dump_name = strdup_or_exit(last);
        option = concat_strings("-fdump-final-insns=", nullptr);
        // A copy is quoted because dump_name itself must stay unquoted: it is kept as the file
        // name to open later.
        char* quoted = quote_spec_text(strdup_or_exit(dump_name));
        option = concat_strings_replacing(option, option, quoted, nullptr);
        std::free(quoted);
    }
    // The first run makes a new seed for its pair. The format gives hexadecimal text, so 255
    // becomes 0xff.
    if (run_state.compare_debug_state >= 0) {
        std::free(compare_debug_first_dump);
        compare_debug_first_dump = dump_name;
        std::free(random_seed_text);
        random_seed_text = asprintf_or_exit("%#lx", read_random_seed());
    } else {
        std::free(compare_debug_second_dump);
        compare_debug_second_dump = dump_name;
    }
    const char* option_text = option != nullptr ? option : "";
    // No seed is stored when a second run was not preceded by a first; then only the dump option,
    // possibly null, is returned.
    if (random_seed_text == nullptr)
        return option;
    // The seed is itself wrapped in a spec condition, so a -frandom-seed given by the user takes
    // precedence.
    char* result = concat_strings("%{!frandom-seed=*:-frandom-seed=", random_seed_text, "} ", option_text, nullptr);
    std::free(option);
    if (run_state.compare_debug_state < 0) {
        std::free(random_seed_text);
        random_seed_text = nullptr;
    }
    return result;
}

const char* compare_debug_self_opt_spec_function(int argc, const char**)
{
    if (argc != 0)
        fatal_error(UNKNOWN_LOCATION, "too many arguments to %%:compare-debug-self-opt");
    // Only the second run gets extra options. The returned spec text strips output, dependency and
    // dump options before adding its own, so the rerun does not write over the first run's
    // results.
    if (run_state.compare_debug_state >= 0)
        return nullptr;
    return concat_strings("%<o %<MD %<MMD %<MF* %<MG %<MP %<MQ* %<MT* %<fdump-final-insns=* -w -S -o %j "
                          "%{!fcompare-debug-second:-fcompare-debug-second} ",
                          run_state.compare_debug_options != nullptr ? run_state.compare_debug_options : "", nullptr);
}

const char* dumps_spec_function(int argc, const char** argv)
{
    const char* extension = run_state.dump_base_ext;
    // An explicit dump base without an extension means an empty one, so neither the argument nor
    // the input's suffix is used below.
    if (run_state.dump_base != nullptr && run_state.dump_base[0] != '\0' && extension == nullptr)
        extension = "";
    if (argc == 1) {
        if (extension == nullptr)
            extension = argv[0];
    } else if (argc > 1) {
        fatal_error(UNKNOWN_LOCATION, "too many arguments for %%:dumps");
    }
    char* result = strdup_or_exit("");
    if (run_state.dump_dir != nullptr) {
        char* quoted = quote_spec_argument(strdup_or_exit(run_state.dump_dir));
        result = concat_strings_replacing(result, result, " -dumpdir ", quoted, nullptr);
        std::free(quoted);
    }
    if (extension == nullptr)
        extension = spec_state.input_basename != nullptr ? spec_state.input_basename + spec_state.basename_length : "";

    // split points at the suffix inside base, or is null when there is none to replace. For input
    // foo.c with a basename length of 3, it points at ".c".
    char* base;
    const char* split = nullptr;
    if (run_state.dump_base != nullptr && run_state.dump_base[0] != '\0') {
        base = strdup_or_exit(run_state.dump_base);
        std::size_t at = run_state.output_base_length;
        // A recorded length beyond the end of the dump base gives no split, and the extension is
        // then appended to the whole base.
        if (at <= std::strlen(base))
            split = base + at;
    } else if (run_state.output_base != nullptr && run_state.output_base[0] != '\0') {
        base = strdup_or_exit(run_state.output_base);
    } else {
        base = strdup_or_exit(spec_state.input_basename != nullptr ? spec_state.input_basename : "");
        split = base + spec_state.basename_length;
    }
    // In the first run foo.c with extension .c already fits and stays as it is. In the second it
    // is cut to foo and becomes foo.gk.c, which keeps the two runs' dumps apart. An output base
    // has no split, so out becomes out.c.
    if (run_state.compare_debug_state < 0 || split == nullptr || std::strcmp(split, extension) != 0) {
        if (split != nullptr)
            base[split - base] = '\0';
        base = concat_strings_replacing(base, base, run_state.compare_debug_state < 0 ? ".gk" : "", extension, nullptr);
    }
    base = quote_spec_argument(base);
    result = concat_strings_replacing(result, result, " -dumpbase ", base, nullptr);
    std::free(base);
    if (*extension != '\0') {
        char* quoted = quote_spec_argument(strdup_or_exit(extension));
        result = concat_strings_replacing(result, result, " -dumpbase-ext ", quoted, nullptr);
        std::free(quoted);
    }
    return result;
}
