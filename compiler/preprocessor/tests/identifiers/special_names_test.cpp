/*
 * Checks which names get a special meaning under which options: builtin macros, named operators
 * and module words. Options and callbacks must be set after make_engine and before the call that
 * marks the names, because that call reads them. Marks stay on the nodes, so each combination of
 * options starts with a fresh engine. The tests then inspect a name's node: its type, its flags,
 * and the builtin kind or operator stored in it.
 */
#include "engine_fixture.h"

#include "identifiers/special_names.h"
#include "preprocessor/builtin_kind.h"
#include "preprocessor/identifiers.h"

#include <cstring>

namespace {

using special_names = engine_fixture;

ident_node* lookup(cpp_engine* engine, const char* text)
{
    return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

// The kind is read only once the type says that the node holds one.
bool is_builtin(cpp_engine* engine, const char* name, int kind)
{
    ident_node* node = lookup(engine, name);
    return node_type(node) == NODE_BUILTIN_MACRO && node->value.builtin == kind;
}

// A name the table has not met is inserted as a plain node, so this is also true for names that
// were never registered.
bool is_plain(cpp_engine* engine, const char* name) { return node_type(lookup(engine, name)) == NODE_PLAIN; }

// The tests need a hook that is not null; the value it returns plays no part in them.
int attribute_hook(cpp_engine*, bool) { return 0; }

TEST_F(special_names, builtins_without_attribute_hook)
{
    make_engine(LANG_VAM_C17);
    cpp_define_builtins(engine, 1);
    EXPECT_TRUE(is_builtin(engine, "__TIMESTAMP__", BUILTIN_TIMESTAMP));
    EXPECT_TRUE(is_builtin(engine, "__FILE_NAME__", BUILTIN_FILE_NAME));
    EXPECT_TRUE(is_builtin(engine, "__COUNTER__", BUILTIN_COUNTER));
    EXPECT_TRUE(is_builtin(engine, "__has_include", BUILTIN_HAS_INCLUDE));
    EXPECT_TRUE(is_builtin(engine, "__has_include_next", BUILTIN_HAS_INCLUDE_NEXT));
    EXPECT_TRUE(is_builtin(engine, "_Pragma", BUILTIN_PRAGMA));
    // These names depend on the has_attribute hook. Without it they stay plain, so source code
    // that tests for them with #ifdef finds them undefined.
    for (const char* name : {"__has_attribute", "__has_c_attribute", "__has_cpp_attribute", "__has_builtin"})
        EXPECT_TRUE(is_plain(engine, name)) << name;
    // The standard macros are then defined as ordinary macros.
    for (const char* name : {"__STDC__", "__STDC_VERSION__", "__STDC_HOSTED__", "__STDC_UTF_16__"})
        EXPECT_EQ(node_type(lookup(engine, name)), NODE_USER_MACRO) << name;
    EXPECT_EQ(node_type(lookup(engine, "__cplusplus")), NODE_PLAIN);
    EXPECT_TRUE(node_has_flag(lookup(engine, "__LINE__"), NF_WARN));
    EXPECT_TRUE(node_has_flag(lookup(engine, "_Pragma"), NF_WARN));
    // Being a builtin does not bring NF_WARN by itself; it is set name by name.
    EXPECT_FALSE(node_has_flag(lookup(engine, "__DATE__"), NF_WARN));
    EXPECT_FALSE(node_has_flag(lookup(engine, "__BASE_FILE__"), NF_WARN));
}

TEST_F(special_names, builtins_follow_the_options)
{
    make_engine(LANG_VAM_C17);
    internals()->callbacks.has_attribute = attribute_hook;
    cpp_mark_special_builtins(engine);
    EXPECT_TRUE(is_builtin(engine, "__has_attribute", BUILTIN_HAS_ATTRIBUTE));
    // The C++ spelling shares its kind with __has_attribute, while the C spelling has a kind of
    // its own.
    EXPECT_TRUE(is_builtin(engine, "__has_cpp_attribute", BUILTIN_HAS_ATTRIBUTE));
    EXPECT_TRUE(is_builtin(engine, "__has_c_attribute", BUILTIN_HAS_C_ATTRIBUTE));
    EXPECT_TRUE(is_builtin(engine, "__has_builtin", BUILTIN_HAS_BUILTIN));

    // For assembler the hook is not enough: the attribute name stays plain although one is set,
    // while __has_include does not depend on it.
    make_engine(LANG_ASSEMBLER);
    internals()->callbacks.has_attribute = attribute_hook;
    cpp_mark_special_builtins(engine);
    EXPECT_TRUE(is_plain(engine, "__has_attribute"));
    EXPECT_TRUE(is_builtin(engine, "__has_include", BUILTIN_HAS_INCLUDE));

    make_engine(LANG_VAM_C17);
    // Traditional mode wins over the __STDC__ option set beside it, and takes away _Pragma as
    // well.
    engine->options.traditional = 1;
    engine->options.stdc_zero_in_system_headers = 1;
    cpp_mark_special_builtins(engine);
    EXPECT_TRUE(is_plain(engine, "_Pragma"));
    EXPECT_TRUE(is_plain(engine, "__STDC__"));
    EXPECT_TRUE(is_builtin(engine, "__has_include_next", BUILTIN_HAS_INCLUDE_NEXT));

    make_engine(LANG_VAM_C17);
    // In this language the option turns __STDC__ into a builtin; without it, cpp_define_builtins
    // makes it an ordinary macro, as the first test shows.
    engine->options.stdc_zero_in_system_headers = 1;
    cpp_mark_special_builtins(engine);
    EXPECT_TRUE(is_builtin(engine, "__STDC__", BUILTIN_STDC));
    EXPECT_TRUE(node_has_flag(lookup(engine, "__STDC__"), NF_WARN));

    // The strict language ignores the option. The name is plain here because cpp_define_builtins,
    // which defines the ordinary macro, is not called.
    make_engine(LANG_ISO_C17);
    engine->options.stdc_zero_in_system_headers = 1;
    cpp_mark_special_builtins(engine);
    EXPECT_TRUE(is_plain(engine, "__STDC__"));
}

TEST_F(special_names, restoring_a_special_builtin)
{
    make_engine(LANG_VAM_C17);
    char file_name[] = "__FILE__";
    char attribute_name[] = "__has_attribute";
    // A prefix of __FILE__, to show that the whole name has to match.
    char other_name[] = "__FILE";
    pushed_macro saved{};
    for (char* name : {file_name, attribute_name, other_name}) {
        saved.name = name;
        cpp_restore_special_builtin(engine, &saved);
    }
    EXPECT_TRUE(is_builtin(engine, "__FILE__", BUILTIN_FILE));
    EXPECT_FALSE(node_has_flag(lookup(engine, "__FILE__"), NF_WARN));
    // No hook is set in this engine, so marking would have left the name plain; restoring looks at
    // the name and not at the hook.
    EXPECT_TRUE(is_builtin(engine, "__has_attribute", BUILTIN_HAS_ATTRIBUTE)) << "no row is skipped";
    EXPECT_TRUE(node_has_flag(lookup(engine, "__has_attribute"), NF_WARN));
    EXPECT_TRUE(is_plain(engine, "__FILE"));
}

TEST_F(special_names, named_operators_in_cxx)
{
    make_engine(LANG_VAM_CXX17);
    cpp_after_options(engine);
    ident_node* node = lookup(engine, "and");
    EXPECT_EQ(node_flags(node), unsigned(NF_OPERATOR));
    EXPECT_EQ(node_directive_or_operator(node), 15u);
    // Directives and operators share one number field, so a separate test must tell which of the
    // two a node holds.
    EXPECT_FALSE(node_is_directive(node));
    EXPECT_EQ(node_directive_or_operator(lookup(engine, "xor_eq")), unsigned(CPP_XOR_EQ));
    EXPECT_EQ(node_directive_or_operator(lookup(engine, "not")), unsigned(CPP_NOT));
}

TEST_F(special_names, named_operators_by_options)
{
    make_engine(LANG_VAM_C17);
    cpp_after_options(engine);
    // In C these words are ordinary identifiers, so the node stays untouched; the C++ engine below
    // gets the same result by switching the option off.
    EXPECT_EQ(lookup(engine, "bitor")->bits, 0u);

    make_engine(LANG_VAM_CXX17);
    engine->options.named_operators = 0;
    cpp_after_options(engine);
    EXPECT_EQ(lookup(engine, "bitor")->bits, 0u);

    make_engine(LANG_VAM_C17);
    // The word is marked for a warning but lacks NF_OPERATOR, so in C it remains an identifier.
    // The node still records which operator it would be in C++.
    engine->options.warn_named_operators = 1;
    cpp_after_options(engine);
    EXPECT_EQ(node_flags(lookup(engine, "bitor")), unsigned(NF_DIAGNOSE | NF_WARN_OPERATOR));
    EXPECT_EQ(node_directive_or_operator(lookup(engine, "bitor")), unsigned(CPP_OR));

    make_engine(LANG_VAM_CXX17);
    engine->options.warn_named_operators = 1;
    cpp_after_options(engine);
    // In C++ the word is an operator and is warned about, so it has all three flags.
    EXPECT_EQ(node_flags(lookup(engine, "compl")), unsigned(NF_OPERATOR | NF_DIAGNOSE | NF_WARN_OPERATOR));
}

TEST_F(special_names, operator_words_by_kind)
{
    EXPECT_STREQ(cpp_named_operator_word(CPP_AND_AND), "and");
    EXPECT_STREQ(cpp_named_operator_word(CPP_AND_EQ), "and_eq");
    EXPECT_STREQ(cpp_named_operator_word(CPP_XOR_EQ), "xor_eq");
    EXPECT_STREQ(cpp_named_operator_word(CPP_COMPL), "compl");
    // An operator without a word form gives null, which callers have to expect.
    EXPECT_EQ(cpp_named_operator_word(CPP_PLUS), nullptr);
}

TEST_F(special_names, module_words)
{
    make_engine(LANG_VAM_CXX20);
    cpp_after_options(engine);
    EXPECT_FALSE(node_has_flag(lookup(engine, "export"), NF_MODULE)) << "only with module directives";

    make_engine(LANG_VAM_CXX20);
    engine->options.module_directives = 1;
    cpp_after_options(engine);
    cpp_engine_internals* in = internals();
    const char* lexed[] = {"export", "module", "import", "__import"};
    // The trailing space cannot occur in a lexed identifier, so these nodes cannot be confused
    // with names from the source. __import is the same in both lists, so slot 3 holds one node
    // twice.
    const char* handed_on[] = {"export ", "module ", "import ", "__import"};
    for (unsigned slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(in->module_nodes[slot][0], lookup(engine, lexed[slot]));
        EXPECT_EQ(in->module_nodes[slot][1], lookup(engine, handed_on[slot]));
        EXPECT_TRUE(node_has_flag(in->module_nodes[slot][0], NF_MODULE));
    }
    EXPECT_NE(in->module_nodes[0][0], in->module_nodes[0][1]);
    // The flag belongs to the spelling met in the source, not to the one handed on.
    EXPECT_FALSE(node_has_flag(in->module_nodes[0][1], NF_MODULE));
    EXPECT_EQ(in->module_nodes[3][0], in->module_nodes[3][1]);
}

}  // namespace
