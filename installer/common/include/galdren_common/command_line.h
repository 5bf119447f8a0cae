// The installer programs' command lines: what a parse asks for, and
// answering help, version and bad command lines without any display.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineOption;
class QCommandLineParser;

namespace galdren {

enum class CommandLineRequest {
    Run,
    Help,
    Version,
    Invalid
};

struct CommandLineAnswer {
    CommandLineRequest request = CommandLineRequest::Run;
    QString help_text;
    // Invalid, but holding options that a GUI application takes out of its
    // arguments itself (-platform, -style, ...): to be judged again by it.
    bool judged_by_gui_application = false;
};

// Parses `arguments` with `parser` (its help and version options given) and
// says what they ask for. "--help-all" is answered by Qt itself, which ends
// the program. Needs an application object, but no display.
CommandLineAnswer parse_installer_command_line(QCommandLineParser& parser, const QStringList& arguments,
                                               const QCommandLineOption& help, const QCommandLineOption& version);

// Prints the help or version text; the exit status, or nothing to run.
std::optional<int> answer_command_line(const CommandLineAnswer& answer);

}  // namespace galdren
