// Entries, limits, the parse state and the constructor and destructor kinds.

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/demangle.h"

namespace {

// Exercises the demangler's entry functions at their edges: input length, nesting depth, full
// storage, Java output and constructor kinds. Small builders generate long or deep mangled
// strings, and two wrappers reduce a call to a yes or no or to a text, freeing what the demangler
// allocated. Tests that drive the parser directly call init_parse_state first, then attach the
// node pool and substitution table, and only then override counters or capacities, because the
// initialiser sets those itself.
std::string mangled_name_of_length(std::size_t total)
{
    // "_Z" and four digits of length, then the name.
    const std::size_t name = total - 6;
    // For a total of 1024 this gives _Z, the digits 1018 and 1018 letters. The six characters
    // taken off hold only for totals from 1006 to 10005, where the length has four digits.
    return "_Z" + std::to_string(name) + std::string(name, 'n');
}

// Freeing without a check is fine for a failed call, since free ignores null.
bool demangles(const std::string& mangled, unsigned options)
{
    char* text = demangle_symbol(mangled.c_str(), options);
    std::free(text);
    return text != nullptr;
}

TEST(DemangleEntry, InputsUpTo1024CharactersUnlessTheLimitIsLifted)
{
    const std::string longest = mangled_name_of_length(1024);
    const std::string over = mangled_name_of_length(1025);
    ASSERT_EQ(longest.size(), 1024u);
    ASSERT_EQ(over.size(), 1025u);
    EXPECT_TRUE(demangles(longest, DEMANGLE_SHOW_PARAMETERS));
    EXPECT_FALSE(demangles(over, DEMANGLE_SHOW_PARAMETERS));
    EXPECT_TRUE(demangles(over, DEMANGLE_SHOW_PARAMETERS | DEMANGLE_NO_DEPTH_LIMIT));
    EXPECT_TRUE(demangles(mangled_name_of_length(5000), DEMANGLE_NO_DEPTH_LIMIT));
}

TEST(DemangleEntry, FunctionTypesNestOnlyUpToTheLimit)
{
    // One function type, void taking nothing. The counter is preset below, so this single F stands
    // for one more level without a deeply nested string.
    const char* nested = "FvvE";
    demangle_node pool[8];
    demangle_node* subs[4];
    demangle_parse_state state;
    for (unsigned options : {0u, static_cast<unsigned>(DEMANGLE_NO_DEPTH_LIMIT)}) {
        for (int level : {DEMANGLE_MAX_FUNCTION_NESTING, DEMANGLE_MAX_FUNCTION_NESTING + 1}) {
            // The length 4 yields room for 8 nodes and 4 substitutions, which is what the two
            // arrays hold. The counter has to be set after this call, which resets it to zero.
            init_parse_state(nested, DEMANGLE_ALLOW_TYPES | options, 4, &state);
            state.pool = pool;
            state.substitutions = subs;
            state.function_nesting = level;
            const bool parsed = parse_type(&state) != nullptr;
            // A preset equal to the limit still parses and one above it fails, unless the limit is
            // lifted, when both parse.
            EXPECT_EQ(parsed, options != 0 || level == DEMANGLE_MAX_FUNCTION_NESTING) << level;
            if (options == 0 && parsed) {
                EXPECT_EQ(state.function_nesting, level) << "the level falls again";
            }
        }
    }
}

// Deeply nested input fails cleanly also with the limits lifted, on a
// call stack of a few MiB: the recursive descent has a hard ceiling.
struct deep_inputs {
    // Filled before the thread starts. The two result vectors run parallel to it, one entry per
    // name in the same order.
    std::vector<std::string> names;
    std::vector<int> demangled;
    std::vector<int> ctor_kinds;
};

// Thread entry with the signature pthread_create requires. It only stores results in the job, and
// the test compares them after the join.
void* demangle_deep_inputs(void* argument)
{
    auto* job = static_cast<deep_inputs*>(argument);
    for (const std::string& name : job->names) {
        job->demangled.push_back(demangles(name, DEMANGLE_SHOW_PARAMETERS | DEMANGLE_NO_DEPTH_LIMIT));
        job->ctor_kinds.push_back(mangled_ctor_kind(name.c_str()));
    }
    return nullptr;
}

std::string repeated(const std::string& head, const std::string& piece, int count, const std::string& tail)
{
    std::string text = head;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text + tail;
}

TEST(DemangleEntry, RecursionIsBoundedWhateverTheOptions)
{
    constexpr int deep = 200000;
    deep_inputs job;
    // The first eight entries each repeat a different construct 200000 times, among them pointers,
    // template arguments, packs, local names, thunks and expressions, so every recursive path is
    // driven on its own. The last entry stays just under the print depth and must succeed, which
    // shows that the ceiling does not reject legitimate nesting.
    job.names = {
        repeated("_Z1f", "P", deep, "i"),
        repeated("_Z1f", "PF", deep, "v"),
        repeated("_Z1f1A", "I1A", deep, "E"),
        repeated("_Z1fI", "J", deep, "E"),
        repeated("_Z", "Z1g", deep, "v"),
        repeated("", "_ZTh0_", deep, "_Z1fv"),
        repeated("_Z1fIiEDT", "ng", deep, "fp_E"),
        repeated("_Z1f", "UlTp", deep, "y"),
        repeated("_Z1f", "P", DEMANGLE_MAX_PRINT_DEPTH - 8, "i"),
    };
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // The stack size must be in the attributes before the thread is created. A fixed 4 MiB makes
    // the outcome independent of the default stack of the machine running the test.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 4 * 1024 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, demangle_deep_inputs, &job), 0);
    // The join makes the thread's results visible here and keeps the job, a local variable, alive
    // for as long as the thread uses it.
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    // The loop below indexes both result vectors by name, so a missing entry has to stop the test
    // first.
    ASSERT_EQ(job.demangled.size(), job.names.size());
    // Stops before the last name, the one expected to demangle. Messages show only the first 24
    // characters because the names run to hundreds of thousands.
    for (std::size_t i = 0; i + 1 < job.names.size(); ++i) {
        EXPECT_FALSE(job.demangled[i]) << job.names[i].substr(0, 24);
        EXPECT_EQ(job.ctor_kinds[i], 0) << job.names[i].substr(0, 24);
    }
    EXPECT_TRUE(job.demangled.back()) << "nesting the printer follows still demangles";
}

// Copies the text before freeing the buffer, and turns a null result into (fails) so that a
// failure shows up as an ordinary text mismatch.
std::string demangled_text(const std::string& mangled, unsigned options)
{
    char* text = demangle_symbol(mangled.c_str(), options);
    std::string result = text ? text : "(fails)";
    std::free(text);
    return result;
}

// The separator goes before every item but the first, so int with a count of 3 gives "int, int,
// int" and a count of 0 gives an empty string.
std::string joined(const std::string& item, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + item;
    return text;
}

// The length of a list is no nesting: long parameter lists, argument lists,
// packs and chains of clone suffixes demangle whole once the input limit is
// lifted.
TEST(DemangleEntry, LongFlatListsDemangleWithTheLimitLifted)
{
    const unsigned options = DEMANGLE_SHOW_PARAMETERS | DEMANGLE_NO_DEPTH_LIMIT;
    // The input is 1104 characters long, above the ordinary limit of 1024, so the test depends on
    // the lifted limit.
    EXPECT_EQ(demangled_text(repeated("_Z1f", "i", 1100, ""), options), "f(" + joined("int", 1100) + ")");
    EXPECT_EQ(demangled_text(repeated("_Z1fI", "i", 3000, "Evv"), options), "void f<" + joined("int", 3000) + ">()");
    // The pack is written once in the input but printed twice, as template arguments and again
    // where DpT_ expands it into the parameters.
    EXPECT_EQ(demangled_text(repeated("_Z1fIJ", "i", 3000, "EEvDpT_"), options),
              "void f<" + joined("int", 3000) + ">(" + joined("int", 3000) + ")");
    // Each fp_ refers to the function's first parameter and prints as {parm#1}, which makes this a
    // long call argument list inside a decltype return type.
    EXPECT_EQ(demangled_text(repeated("_Z1fIiEDTcl1g", "fp_", 1500, "EET_"), options),
              "decltype (g(" + joined("{parm#1}", 1500) + ")) f<int>(int)");
    EXPECT_EQ(demangled_text(repeated("_Z1fv", ".cold", 2000, ""), options),
              repeated("f()", " [clone .cold]", 2000, ""));
    // The number belongs to its suffix, and equal suffixes are not merged: two in the input give
    // two in the text.
    EXPECT_EQ(demangled_text(repeated("_Z1fv", ".part.1", 2, ""), options), "f() [clone .part.1] [clone .part.1]");
}

TEST(DemangleEntry, ParseStateIsSizedFromTheInput)
{
    demangle_parse_state state;
    const char* input = "_Z1fv";
    init_parse_state(input, DEMANGLE_SHOW_PARAMETERS, 5, &state);
    EXPECT_EQ(state.start, input);
    EXPECT_EQ(state.end, input + 5);
    EXPECT_EQ(state.cursor, input);
    // Capacities follow from the length alone: two nodes and one substitution per character, so 5
    // gives 10 and 5.
    EXPECT_EQ(state.pool_capacity, 10);
    EXPECT_EQ(state.substitution_capacity, 5);
    EXPECT_EQ(state.next_node, 0);
    EXPECT_EQ(state.next_substitution, 0);
    EXPECT_EQ(state.last_name, nullptr);
    EXPECT_EQ(state.function_nesting, 0);
}

TEST(DemangleEntry, FullPoolOrTableFailsTheParse)
{
    demangle_node pool[8];
    demangle_node* subs[4];
    demangle_parse_state state;
    init_parse_state("i", DEMANGLE_ALLOW_TYPES, 1, &state);
    state.pool = pool;
    state.substitutions = subs;
    // Capacities are overridden after initialisation to reach a full pool at once, whatever the
    // size of the array behind it.
    state.pool_capacity = 0;
    EXPECT_EQ(parse_type(&state), nullptr) << "no node for the built-in type";
    // A type that fails for lack of a node leaves the cursor where it was.
    EXPECT_EQ(state.cursor, state.start);

    init_parse_state("1A", DEMANGLE_ALLOW_TYPES, 2, &state);
    state.pool = pool;
    state.substitutions = subs;
    // The name itself gets its node, but a class type must also be recorded as a substitution
    // candidate, and a full table fails the whole parse.
    state.substitution_capacity = 0;
    EXPECT_EQ(parse_type(&state), nullptr) << "no room for the candidate";

    init_parse_state("_Z1fii", DEMANGLE_SHOW_PARAMETERS, 6, &state);
    state.pool = pool;
    state.substitutions = subs;
    state.pool_capacity = 4;  // name, int, one cell: the second int finds no node
    EXPECT_EQ(parse_mangled_name(&state, true), nullptr);
}

TEST(DemangleEntry, NestedTentativeReadsAreBounded)
{
    // Template arguments after conversion operators are read, given back and
    // read again at every level, so the work doubles with each level; the
    // bound on the nodes taken ends this one thirty times sooner.
    const char* nested =
        "_ZN1AcvT_IpmN1AcvT_IN1AcvT_IpmN1AcvT_IpmlVZN1AcvT_IpmN1AcvT_IN1AcvT_IpmN1AcvT_IpmlVVVVVVA_ZN1AcvT_IpmN1AcvT_"
        "IN1AcvT_IpmN1AcvT_IpmlVZN1AcvT_IpmN1AcvT_IN1AcvT_IpmN1AcvT_IpmlVVVVVVAdXLZ1E1AC1AcvT_IiMMdZ1fFPrvT_"
        "IN1AVVVVVAdXL'"
        "1EdXLZ1E1AC1AcvT_IiMMdZ1fFPrvT_IN1AVVVVVAdXL'1E1AC1AVVVV";
    EXPECT_FALSE(demangles(nested, DEMANGLE_SHOW_PARAMETERS));
}

TEST(DemangleEntry, JavaEntriesUseJavaParametersAndReturnAfter)
{
    // The Java entry joins scopes with dots and prints the code x as long.
    char* text = demangle_java_symbol("_ZN4java4lang6Object4waitEx");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "java.lang.Object.wait(long)");
    std::free(text);

    std::string streamed;
    // A lambda without captures converts to the plain function pointer the callback needs, so the
    // destination string has to travel through opaque.
    auto append = [](const char* chunk, std::size_t length, void* opaque) {
        static_cast<std::string*>(opaque)->append(chunk, length);
    };
    // A template function's mangled name carries its return type, here the v before T_, and the
    // Java style puts it after the parameter list.
    EXPECT_EQ(demangle_java_symbol_callback("_ZN1A1fIiEEvT_", append, &streamed), 1);
    EXPECT_EQ(streamed, "A.f<int>(int)void");
    EXPECT_EQ(demangle_java_symbol_callback("nope", append, &streamed), 0);
    EXPECT_EQ(demangle_symbol(nullptr, DEMANGLE_SHOW_PARAMETERS), nullptr);
}

TEST(DemangleEntry, ConstructorAndDestructorKinds)
{
    struct kinds {
        const char* mangled;
        int ctor;
        int dtor;
    };
    // Zero means neither kind, so D0, D1 and D2 are reported as 1, 2 and 3, while D4 and D5 keep
    // their digit. Constructor digits map directly. Template arguments and an enclosing function
    // do not hide the kind.
    for (const kinds& k : {kinds{"_ZN1AC1Ev", 1, 0}, kinds{"_ZN1AC2Ev", 2, 0}, kinds{"_ZN1AC3Ev", 3, 0},
                           kinds{"_ZN1AC4Ev", 4, 0}, kinds{"_ZN1AC5Ev", 5, 0}, kinds{"_ZN1AD0Ev", 0, 1},
                           kinds{"_ZN1AD1Ev", 0, 2}, kinds{"_ZN1AD2Ev", 0, 3}, kinds{"_ZN1AD4Ev", 0, 4},
                           kinds{"_ZN1AD5Ev", 0, 5}, kinds{"_ZN1AIiEC2Ev", 2, 0}, kinds{"_ZZ1fvEN1AD1Ev", 0, 2},
                           kinds{"_ZN1A1fEv", 0, 0}, kinds{"_ZTV1A", 0, 0}, kinds{"f", 0, 0}, kinds{"", 0, 0}}) {
        EXPECT_EQ(mangled_ctor_kind(k.mangled), k.ctor) << k.mangled;
        EXPECT_EQ(mangled_dtor_kind(k.mangled), k.dtor) << k.mangled;
    }
    EXPECT_EQ(mangled_ctor_kind(nullptr), 0);
    // Over 2000 characters, which the demangling entry would refuse without the lifted limit.
    const std::string long_scope = "_ZN" + std::to_string(2000) + std::string(2000, 'a') + "C1Ev";
    EXPECT_EQ(mangled_ctor_kind(long_scope.c_str()), 1) << "no length limit of its own";
}

TEST(DemangleEntry, InputLeftOverFailsOnlyWithParameters)
{
    EXPECT_FALSE(demangles("_Z1fvX", DEMANGLE_SHOW_PARAMETERS));
    // Without the parameters option the same trailing X is tolerated, so a result here does not
    // prove that the whole input was well formed.
    EXPECT_TRUE(demangles("_Z1fvX", 0));
}

}  // namespace
