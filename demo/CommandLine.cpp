#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

#ifndef PICPOPUP_VERSION
#error "PICPOPUP_VERSION must be defined by the build"
#endif

namespace {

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
    return {2, {}, QStringLiteral("%1: %2 %3; try '%1 --help'\n").arg(program, what, Quoted(rest))};
}

std::optional<int> CommandLine::AnswerEarly(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return Answer(ReadEarly(arguments));
}

std::optional<int> CommandLine::AnswerRest(const QStringList& arguments)
{
    return Answer(ReadRest(arguments));
}
