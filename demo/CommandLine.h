#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The demo's command line. The program takes no arguments of its own besides --help and
// --version; Qt's own options (-platform, -display, -style, ...) are Qt's to take.
class CommandLine {
public:
    // What the command line asks for: to start, or to end at once with a status and a text.
    struct Reply {
        std::optional<int> status;  // empty: start the program
        QString out;                // for stdout
        QString err;                // for stderr
    };

    // Read before Qt sees the command line, so that --help and --version need no display.
    // Everything else is left for later: Qt has not taken its own options yet.
    static Reply ReadEarly(const QStringList& arguments);
    // Read after Qt has taken its own options: whatever is left is not ours.
    static Reply ReadRest(const QStringList& arguments);
    // The command line as Qt would leave it on X11, from a table of Qt's own options. Without a
    // display Qt cannot start to take them, and a bad argument must still be told as one
    // (status 2) rather than hide behind the missing display (status 1).
    static QStringList WithoutQtOptions(const QStringList& arguments);

    // The same, on the program's real command line: prints the text and returns the status
    // when the program is to end. AnswerEarly also refuses a bad argument when there is no
    // display to start Qt on. AnswerRest fits picpopup::forms::Run's argument check.
    static std::optional<int> AnswerEarly(int argc, char** argv);
    static std::optional<int> AnswerRest(const QStringList& arguments);
};
