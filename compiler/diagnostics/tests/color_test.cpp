// TOV_COLORS and TOV_URLS parsing, and the colour and hyperlink policies on
// a pseudo-terminal.

#include <gtest/gtest.h>

#include <cstdlib>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "diagnostics/color.h"
#include "diagnostics/diagnostic_engine.h"

namespace {

// A null value removes the variable. That differs from an empty string, which leaves it set and
// turns colours or links off.
void set_env(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

class colors : public ::testing::Test {
protected:
    // Removes what the test run inherited from its own terminal, since these variables decide the
    // results.
    void SetUp() override
    {
        for (const char* name : {"TOV_COLORS", "TOV_URLS", "TERM_URLS", "COLORTERM", "TERM"})
            unsetenv(name);
    }
    void TearDown() override
    {
        // Put the defaults back for the other tests of this process.
        set_env("TOV_COLORS", "error=01;31:warning=01;35:quote=01");
        // The colour table outlives a test and changes only when settings are applied, so this has
        // to happen before SetUp removes the variable again.
        apply_color_settings();
        SetUp();
    }
};

TEST_F(colors, defaults_and_end_sequence)
{
    // Without TOV_COLORS the call succeeds and the built-in colours stay.
    EXPECT_TRUE(apply_color_settings());
    EXPECT_STREQ(color_start(true, "error"), "\33[01;31m\33[K");
    EXPECT_STREQ(color_start(true, "type-diff"), "\33[01;32m\33[K");
    EXPECT_STREQ(color_start(true, "fixit-insert"), "\33[32m\33[K");
    EXPECT_STREQ(color_start(false, "error"), "");
    EXPECT_STREQ(color_start(true, "unknown"), "");
    // The name is given by its length, 5, so the trailing X is not part of it.
    EXPECT_STREQ(color_start_sequence(true, "errorX", 5), "\33[01;31m\33[K");
    EXPECT_STREQ(color_end_sequence(true), "\33[m\33[K");
    EXPECT_STREQ(color_end_sequence(false), "");
}

// An empty value gives a sequence without colour. A malformed entry stops the parsing, but entries
// before it stay applied: "warning=4:error=1=2" changes the warning and leaves the error alone,
// and "=5:error=7" never reaches its second entry. Unknown names and names without a value are
// skipped. Only an empty variable makes the call return false.
TEST_F(colors, settings_parsing)
{
    struct {
        const char* value;
        bool result;
        const char* error;
        const char* warning;
    } cases[] = {
        {"error=01;32:warning=", true, "\33[01;32m\33[K", "\33[m\33[K"},
        {"error=01;3x", true, "\33[01;31m\33[K", "\33[01;35m\33[K"},
        {"warning=4:error=1=2", true, "\33[01;31m\33[K", "\33[4m\33[K"},
        {"=5:error=7", true, "\33[01;31m\33[K", "\33[01;35m\33[K"},
        {"bogus=1:note:error=33", true, "\33[33m\33[K", "\33[01;35m\33[K"},
        {"", false, "\33[01;31m\33[K", "\33[01;35m\33[K"},
    };
    for (const auto& c : cases) {
        // Settings add to those already in the table, so each case first puts back the two colours
        // it checks. Otherwise warning=4 would show up in the case after it.
        set_env("TOV_COLORS", "error=01;31:warning=01;35");
        apply_color_settings();
        set_env("TOV_COLORS", c.value);
        EXPECT_EQ(apply_color_settings(), c.result) << c.value;
        EXPECT_STREQ(color_start(true, "error"), c.error) << c.value;
        EXPECT_STREQ(color_start(true, "warning"), c.warning) << c.value;
    }
}

TEST_F(colors, policies_off_a_terminal)
{
    EXPECT_FALSE(colorize_init(COLOR_POLICY_NEVER));
    EXPECT_TRUE(colorize_init(COLOR_POLICY_ALWAYS));
    set_env("TERM", "xterm");
    // Standard error may or may not be a terminal in a given test run, so the expected result is
    // asked from isatty.
    EXPECT_EQ(isatty(STDERR_FILENO) != 0, colorize_init(COLOR_POLICY_AUTO));
    // An empty TOV_COLORS overrides even the policy that always colours.
    set_env("TOV_COLORS", "");
    EXPECT_FALSE(colorize_init(COLOR_POLICY_ALWAYS));
}

// TOV_URLS wins over TERM_URLS whenever it is set, even when empty: "no" beats "st", and "yes"
// beats "no". The policy NEVER ignores both variables.
TEST_F(colors, url_variables)
{
    struct {
        const char* tov_urls;
        const char* term_urls;
        hyperlink_format expected;
    } cases[] = {
        {nullptr, nullptr, URL_FORMAT_BEL}, {"", nullptr, URL_FORMAT_NONE},   {"no", "st", URL_FORMAT_NONE},
        {"st", nullptr, URL_FORMAT_ST},     {"bel", nullptr, URL_FORMAT_BEL}, {nullptr, "st", URL_FORMAT_ST},
        {"yes", "no", URL_FORMAT_BEL},
    };
    for (const auto& c : cases) {
        set_env("TOV_URLS", c.tov_urls);
        set_env("TERM_URLS", c.term_urls);
        EXPECT_EQ(parse_url_variables(), c.expected);
        EXPECT_EQ(determine_url_format(COLOR_POLICY_ALWAYS), c.expected);
        EXPECT_EQ(determine_url_format(COLOR_POLICY_NEVER), URL_FORMAT_NONE);
    }
}

// Runs the check in a child whose standard error is a pseudo-terminal; the
// child's exit status is the check's result.
int on_terminal(int (*check)())
{
    GTEST_FLAG_SET(death_test_style, "fast");
    int controller;
    int terminal;
    // The result -1 cannot be mistaken for one of a check, because an exit status read back is
    // never negative.
    if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        // Only the child redirects standard error, so the test process keeps its own.
        dup2(terminal, STDERR_FILENO);
        // _exit runs no exit handlers and does not flush stdio buffers copied from the parent,
        // whose contents would otherwise be written twice. An exit status keeps eight bits, so a
        // check must return 0 to 255.
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(controller);
    close(terminal);
    // A child ended by a signal has no exit status and gives -1, which fails the comparison in the
    // caller.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Opens and closes a pair as a trial, so that a system without pseudo-terminals skips the cases
// instead of failing them.
bool pseudo_terminals_available()
{
    int controller;
    int terminal;
    if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0)
        return false;
    close(controller);
    close(terminal);
    return true;
}

// The environment of one case, where null means unset, and the decisions expected from the AUTO
// policies on a terminal.
struct terminal_case {
    const char* term;
    const char* colorterm;
    const char* tov_urls;
    bool colour;
    hyperlink_format urls;
};

class terminal_policy : public ::testing::TestWithParam<terminal_case> {};

TEST_P(terminal_policy, auto_decisions)
{
    if (!pseudo_terminals_available())
        GTEST_SKIP() << "no pseudo-terminal";
    const terminal_case& c = GetParam();
    // This fixture does not derive from colors, so the variables are cleared here before the case
    // sets its own.
    for (const char* name : {"TOV_COLORS", "TOV_URLS", "TERM_URLS", "COLORTERM", "TERM"})
        unsetenv(name);
    set_env("TERM", c.term);
    set_env("COLORTERM", c.colorterm);
    set_env("TOV_URLS", c.tov_urls);
    EXPECT_EQ(on_terminal([] { return int(colorize_init(COLOR_POLICY_AUTO)); }), int(c.colour));
    EXPECT_EQ(on_terminal([] { return int(determine_url_format(COLOR_POLICY_AUTO)); }), int(c.urls));
    // With -1 the setup functions must come to the same decisions as the two direct calls above.
    // The engine is initialised in the child, so the global engine of the test process stays as it
    // was.
    EXPECT_EQ(on_terminal([] {
                  diagnostic_engine_init(global_diagnostic_engine, 0);
                  diagnostic_setup_color(global_diagnostic_engine, -1);
                  diagnostic_setup_urls(global_diagnostic_engine, -1);
                  // Packs both results into one exit status, colour in the tens and format in the
                  // units: colour with a format of value 1 gives 11.
                  return int(global_diagnostic_engine->printer->show_color) * 10 +
                         int(global_diagnostic_engine->printer->url_format);
              }),
              int(c.colour) * 10 + int(c.urls));
    for (const char* name : {"TOV_URLS", "COLORTERM", "TERM"})
        unsetenv(name);
}

// The terminal can overrule the variables: "dumb", or a COLORTERM of "gnome-terminal", gives no
// links although TOV_URLS asks for them. A plain xterm gets links only on request, while 256
// colours or "truecolor" give them by default. An unset TERM is treated like "dumb".
INSTANTIATE_TEST_SUITE_P(table, terminal_policy,
                         ::testing::Values(terminal_case{"xterm", nullptr, nullptr, true, URL_FORMAT_NONE},
                                           terminal_case{"xterm", nullptr, "st", true, URL_FORMAT_ST},
                                           terminal_case{"linux", nullptr, nullptr, true, URL_FORMAT_NONE},
                                           terminal_case{"xterm-256color", nullptr, nullptr, true, URL_FORMAT_BEL},
                                           terminal_case{"xterm", "truecolor", nullptr, true, URL_FORMAT_BEL},
                                           terminal_case{"xterm", "gnome-terminal", "st", true, URL_FORMAT_NONE},
                                           terminal_case{"xterm", "xfce4-terminal", nullptr, true, URL_FORMAT_NONE},
                                           terminal_case{"dumb", nullptr, "st", false, URL_FORMAT_NONE},
                                           terminal_case{nullptr, nullptr, nullptr, false, URL_FORMAT_NONE}));

}  // namespace
