/*
 * Decides from the command line whether the demo starts or ends at once with a text and a status.
 * ReadEarly, ReadRest and WithoutQtOptions only compute from a list of words; printing is left to
 * Answer, which the two Answer... entry points share. AnswerEarly comes first, on the raw
 * arguments, and judges leftover words itself only when there is no display. Otherwise that is the
 * task of AnswerRest, once Qt has removed its own options.
 */
#include "CommandLine.h"

#include <picpopup/forms/Application.h>

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace picpopup;

#ifndef PICPOPUP_VERSION
#error "PICPOPUP_VERSION must be defined by the build"
#endif

namespace {

// The last part of the path the program was started by. A missing first argument, an empty one or
// one that ends in a slash gives no file name, and the fixed name steps in.
QString ProgramName(const QStringList& arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("picpopup-demo") : name;
}

QString HelpText(const QString& program)
{
    return QStringLiteral(
               "Usage: %1 [Qt options]\n"
               "Opens a window that demonstrates a popup menu with icons: right-click the\n"
               "window or open \"File\", and the menu's events appear in the window's list.\n"
               "\n"
               "Options:\n"
               "  -h, --help     Show this help and exit.\n"
               "  -v, --version  Show the version and exit.\n"
               "\n"
               "Qt's standard options are accepted too, for example -platform <name>,\n"
               "-display <display> (X11) and -style <style>.\n")
        .arg(program);
}

QString Quoted(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items)
        quoted << QLatin1Char('\'') + item + QLatin1Char('\'');
    return quoted.join(QLatin1String(", "));
}

// Qt 6's own options on X11, as QGuiApplication, QApplication, QCoreApplication and the xcb
// platform take them out of the command line (also spelt with two dashes).
enum class Value {
    None,        // a switch
    Next,        // the next word, taken even when there is none
    IfFollowed,  // the next word; the option alone at the end is left, as Qt leaves it
};
struct QtOption {
    const char* name;
    Value value;
    bool joined;  // also -name=value
};
// Names are spelt with one dash, because WithoutQtOptions reduces two dashes to one before it
// compares. An entry with a wrong Value would make it swallow a word too many or report an
// option's value as an unknown argument.
constexpr QtOption kQtOptions[] = {
    {"-platform", Value::Next, false},        {"-platformpluginpath", Value::Next, false},
    {"-platformtheme", Value::Next, false},   {"-plugin", Value::Next, false},
    {"-qwindowgeometry", Value::Next, false}, {"-geometry", Value::Next, false},
    {"-qwindowtitle", Value::Next, false},    {"-title", Value::Next, false},
    {"-qwindowicon", Value::Next, false},     {"-icon", Value::Next, false},
    {"-session", Value::IfFollowed, false},   {"-style", Value::IfFollowed, true},
    {"-stylesheet", Value::IfFollowed, true}, {"-qmljsdebugger", Value::IfFollowed, true},
    {"-display", Value::IfFollowed, false},   {"-name", Value::IfFollowed, false},
    {"-visual", Value::IfFollowed, false},    {"-reverse", Value::None, false},
    {"-testability", Value::None, false},     {"-widgetcount", Value::None, false},
    {"-nograb", Value::None, false},          {"-dograb", Value::None, false},
    {"-qdevel", Value::None, false},          {"-qdebug", Value::None, false},
};

// Passes the status through: an empty one means that the program goes on, and is not the same as
// status 0.
std::optional<int> Answer(const CommandLine::Reply& reply)
{
    if (!reply.out.isEmpty())
        std::fputs(reply.out.toLocal8Bit().constData(), stdout);
    if (!reply.err.isEmpty())
        std::fputs(reply.err.toLocal8Bit().constData(), stderr);
    return reply.status;
}

}  // namespace

CommandLine::Reply CommandLine::ReadEarly(const QStringList& arguments)
{
    // Used through parse() and not process(), which would print a message and exit by itself at
    // the first option it does not know.
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform, -visual): read them as words, never as
    // bundles of letters that might spell -h or -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // Qt's options are unknown to this parser and make parse() fail; what it found still holds.
    parser.parse(arguments);

    const QString program = ProgramName(arguments);
    // Help is looked at first, so it wins when both options are given.
    if (parser.isSet(help))
        return {0, HelpText(program), {}};
    if (parser.isSet(version))
        return {0, program + QStringLiteral(" " PICPOPUP_VERSION "\n"), {}};
    return {};
}

CommandLine::Reply CommandLine::ReadRest(const QStringList& arguments)
{
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty())
        return {};
    const QString program = ProgramName(arguments);
    const QString what = rest.size() == 1 ? QStringLiteral("unknown argument") : QStringLiteral("unknown arguments");
    // The three texts are filled in by one arg() call, so a "%1" inside a user's argument is not
    // replaced in turn. For the single word foo the message reads: picpopup-demo: unknown argument
    // 'foo'; try 'picpopup-demo --help'.
    return {2, {}, QStringLiteral("%1: %2 %3; try '%1 --help'\n").arg(program, what, Quoted(rest))};
}

QStringList CommandLine::WithoutQtOptions(const QStringList& arguments)
{
    // The program's name stays in front, because ReadRest skips the first element and takes the
    // name for its message from there.
    QStringList left = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const QString word = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        // The joined form is compared with its equals sign, so "-stylesheet=x" is not taken for
        // "-style". "-style=fusion" matches, while "-platform=xcb" does not and is left over as
        // unknown.
        const auto option = std::find_if(std::begin(kQtOptions), std::end(kQtOptions), [&](const QtOption& o) {
            const QLatin1String name(o.name);
            return word == name || (o.joined && word.startsWith(name + QLatin1Char('=')));
        });
        if (option == std::end(kQtOptions)) {
            left << argument;
            continue;
        }
        // A switch or a joined -name=value is complete in one word, so the word after it must not
        // be skipped.
        if (word != QLatin1String(option->name) || option->value == Value::None)
            continue;
        if (option->value == Value::IfFollowed && i + 1 == arguments.size()) {
            left << argument;
            continue;
        }
        // "demo -platform xcb foo" thus leaves "demo foo". When -platform is the last word, the
        // index passes the end and the loop stops.
        ++i;  // its value
    }
    return left;
}

std::optional<int> CommandLine::AnswerEarly(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The condition tests whether a status is present, not its value: --help answers with 0 and
    // still ends the program here.
    if (const std::optional<int> status = Answer(ReadEarly(arguments)))
        return status;
    if (!forms::HaveDisplay(argc, argv))
        return Answer(ReadRest(WithoutQtOptions(arguments)));
    return {};
}

std::optional<int> CommandLine::AnswerRest(const QStringList& arguments)
{
    return Answer(ReadRest(arguments));
}
