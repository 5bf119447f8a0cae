/*
 * Checks the two guards of a privileged start: which arguments count as naming a plug-in
 * directory, and which variables are left once the process has cleaned its own environment.
 */
#include "runner/privileged_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runner/child_programs.h"

namespace {

// Builds an argv as main would get it, with the program name in front, because
// names_plugin_directory starts at index 1. The pointers lead into the strings of the by-value
// parameter, which live until the call returns.
bool names(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "galdren-run-qt5");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    return runner::names_plugin_directory(static_cast<int>(argv.size()), argv.data());
}

TEST(PrivilegedStart, PluginDirectoryOptionIsRecognisedInEverySpelling)
{
    EXPECT_TRUE(names({"-platformpluginpath", "/home/caller"}));
    EXPECT_TRUE(names({"--automatic", "--platformpluginpath", "/home/caller"}));
    EXPECT_TRUE(names({"-platformpluginpath=/home/caller"}));
    EXPECT_TRUE(names({"--platformpluginpath=/home/caller"}));
    // With no arguments argv holds just the program name. The cases after it differ from the
    // option by a shorter name, one letter too many and a missing dash.
    EXPECT_FALSE(names({}));
    EXPECT_FALSE(names({"--automatic", "-platform", "offscreen"}));
    EXPECT_FALSE(names({"-platformpluginpathx"}));
    EXPECT_FALSE(names({"platformpluginpath"}));
}

// Changes the environment of the test process itself. Variables that name plug-ins or modules must
// be gone, while display, language and platform keep their values.
TEST(PrivilegedStart, OwnEnvironmentKeepsOnlyWhatCannotLoadCode)
{
    setenv("QT_PLUGIN_PATH", "/home/caller/plugins", 1);
    setenv("QT_QPA_PLATFORM_PLUGIN_PATH", "/home/caller/platforms", 1);
    setenv("GIO_EXTRA_MODULES", "/home/caller/gio", 1);
    setenv("GTK_MODULES", "evil", 1);
    setenv("DISPLAY", ":3", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("PATH", "/home/caller/bin", 1);
    runner::clean_own_environment();
    for (const char* dropped : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "GIO_EXTRA_MODULES", "GTK_MODULES"})
        EXPECT_EQ(std::getenv(dropped), nullptr) << dropped;
    EXPECT_STREQ(std::getenv("DISPLAY"), ":3");
    EXPECT_STREQ(std::getenv("LANG"), "de_DE.UTF-8");
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
    // PATH is replaced, not dropped: the caller's directory gives way to the system search path.
    EXPECT_EQ(std::getenv("PATH"), runner::system_search_path().toStdString());
}

}  // namespace
