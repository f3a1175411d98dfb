// The demo's command line: --help and --version without a display, Qt's own options left to Qt,
// anything else refused with status 2. Read as lists first, then on the real program.
#include "CommandLine.h"

#include <QProcess>
#include <QtTest>

namespace {

const QString kVersionLine = QStringLiteral("picpopup-demo " PICPOPUP_VERSION "\n");

struct Ended {
    bool finished = false;  // on its own, by exit()
    int status = -1;
    QString out;
    QString err;
};

// Runs the built demo with no display in its environment, or with Qt's offscreen platform.
Ended RunDemo(const QStringList& arguments, bool display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QTemporaryDir runtimeDir;  // keeps Qt from warning about a missing one on stderr
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    QProcess demo;
    demo.setProcessEnvironment(env);
    demo.start(QStringLiteral(PICPOPUP_DEMO_PATH), arguments);
    Ended ended;
    ended.finished = demo.waitForFinished(60000) && demo.exitStatus() == QProcess::NormalExit;
    if (demo.state() != QProcess::NotRunning) {
        demo.kill();
        demo.waitForFinished();
    }
    ended.status = demo.exitCode();
    ended.out = QString::fromLocal8Bit(demo.readAllStandardOutput());
    ended.err = QString::fromLocal8Bit(demo.readAllStandardError());
    return ended;
}

// The line of the demo's stderr that refuses arguments, without Qt's own warnings around it.
QString Refusal(const QString& err)
{
    const QStringList lines = err.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.contains(QLatin1String(": unknown argument")))
            return line;
    return {};
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void readEarly_data();
    void readEarly();
    void readRest_data();
    void readRest();
    void withoutQtOptions_data();
    void withoutQtOptions();
    void sameAsQt_data();
    void sameAsQt();
    void program_data();
    void program();
};

void TestCommandLine::readEarly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("answer");  // "" starts the program; else "help" or "version"
    const QString p = QStringLiteral("picpopup-demo");
    QTest::addRow("nothing") << QStringList{p} << "";
    QTest::addRow("--help") << QStringList{p, "--help"} << "help";
    QTest::addRow("-h") << QStringList{p, "-h"} << "help";
    QTest::addRow("-help") << QStringList{p, "-help"} << "help";
    QTest::addRow("--version") << QStringList{p, "--version"} << "version";
    QTest::addRow("-v") << QStringList{p, "-v"} << "version";
    QTest::addRow("after Qt's options") << QStringList{p, "-platform", "xcb", "--version"} << "version";
    QTest::addRow("help wins over version") << QStringList{p, "--version", "--help"} << "help";
    // Qt's single-dash words are words: -platformtheme holds an h, -visual a v.
    QTest::addRow("-platformtheme is no -h") << QStringList{p, "-platformtheme", "gtk3"} << "";
    QTest::addRow("-visual is no -v") << QStringList{p, "-visual", "33"} << "";
    QTest::addRow("unknown is left for later") << QStringList{p, "--bogus"} << "";
    QTest::addRow("after -- it is no option") << QStringList{p, "--", "--help"} << "";
    QTest::addRow("full path") << QStringList{"/usr/bin/picpopup-demo", "--version"} << "version";
}

void TestCommandLine::readEarly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);
    const CommandLine::Reply r = CommandLine::ReadEarly(arguments);
    QVERIFY(r.err.isEmpty());
    if (answer.isEmpty()) {
        QVERIFY(!r.status);
        QVERIFY(r.out.isEmpty());
        return;
    }
    QCOMPARE(r.status, std::optional<int>(0));
    if (answer == QLatin1String("version")) {
        QCOMPARE(r.out, kVersionLine);
    } else {
        QVERIFY2(r.out.startsWith(QLatin1String("Usage: picpopup-demo [Qt options]\n")), qPrintable(r.out));
        QVERIFY(r.out.contains(QLatin1String("--version")));
        QVERIFY(r.out.endsWith(QLatin1Char('\n')));
    }
}

void TestCommandLine::readRest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");  // "" starts the program
    const QString p = QStringLiteral("picpopup-demo");
    QTest::addRow("nothing left") << QStringList{p} << "";
    QTest::addRow("an option") << QStringList{p, "--bogus"}
                               << "picpopup-demo: unknown argument '--bogus'; try 'picpopup-demo --help'\n";
    QTest::addRow("a file name") << QStringList{p, "menu.txt"}
                                 << "picpopup-demo: unknown argument 'menu.txt'; try 'picpopup-demo --help'\n";
    QTest::addRow("several") << QStringList{p, "a", "-b", ""}
                             << "picpopup-demo: unknown arguments 'a', '-b', ''; try 'picpopup-demo --help'\n";
    QTest::addRow("named by its path")
        << QStringList{"/opt/x/picpopup-demo-probe", "x"}
        << "picpopup-demo-probe: unknown argument 'x'; try 'picpopup-demo-probe --help'\n";
}

void TestCommandLine::readRest()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const CommandLine::Reply r = CommandLine::ReadRest(arguments);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, err.isEmpty() ? std::optional<int>() : std::optional<int>(2));
}

// What Qt leaves on X11, read without starting Qt (there is no display to start it on).
void TestCommandLine::withoutQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("left");  // after the program's name
    const QString p = QStringLiteral("picpopup-demo");
    QTest::addRow("nothing") << QStringList{p} << QStringList{};
    QTest::addRow("not Qt's") << QStringList{p, "--bogus", "file"} << QStringList{"--bogus", "file"};
    QTest::addRow("with their values")
        << QStringList{p, "-platform", "xcb", "-style", "Fusion", "-display", ":3", "x"} << QStringList{"x"};
    QTest::addRow("two dashes") << QStringList{p, "--style", "Fusion", "--reverse", "x"} << QStringList{"x"};
    QTest::addRow("joined values") << QStringList{p, "-style=Fusion", "--stylesheet=a.qss", "x"} << QStringList{"x"};
    QTest::addRow("no joined value where Qt takes none")
        << QStringList{p, "-platform=xcb", "-reverse=1"} << QStringList{"-platform=xcb", "-reverse=1"};
    QTest::addRow("switches take no value") << QStringList{p, "-reverse", "x", "-nograb", "y"} << QStringList{"x", "y"};
    QTest::addRow("the xcb platform's own")
        << QStringList{p, "-name", "n", "-visual", "33", "-dograb", "-geometry", "10x10", "-title", "t", "x"}
        << QStringList{"x"};
    QTest::addRow("a value that looks like an option")
        << QStringList{p, "-qwindowtitle", "--bogus", "x"} << QStringList{"x"};
    // Qt leaves -style alone at the end (it needs a following word) but takes -platform's.
    QTest::addRow("-style at the end") << QStringList{p, "-style"} << QStringList{"-style"};
    QTest::addRow("-platform at the end") << QStringList{p, "-platform"} << QStringList{};
    QTest::addRow("a prefix is no option") << QStringList{p, "-plat", "-styles"} << QStringList{"-plat", "-styles"};
}

void TestCommandLine::withoutQtOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, left);
    QCOMPARE(CommandLine::WithoutQtOptions(arguments), QStringList{arguments.first()} + left);
}

// The table against Qt itself: each option, followed by a word that is not Qt's, is refused the
// same way without a display as Qt (on the offscreen platform) leaves it. The xcb platform's
// own options are left out: the offscreen platform does not take them.
void TestCommandLine::sameAsQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    const auto row = [](const char* name, QStringList arguments) {
        QTest::newRow(name) << (arguments << QStringLiteral("extra"));
    };
    row("-platformtheme", {"-platformtheme", "none"});
    row("--platformtheme", {"--platformtheme", "none"});
    row("-qwindowgeometry", {"-qwindowgeometry", "100x100+0+0"});
    row("-qwindowtitle", {"-qwindowtitle", "T"});
    row("-qwindowicon", {"-qwindowicon", "none"});
    row("-session", {"-session", "s_1"});
    row("-style", {"-style", "Fusion"});
    row("-style=", {"-style=Fusion"});
    row("-stylesheet", {"-stylesheet", "none.qss"});
    row("-stylesheet=", {"-stylesheet=none.qss"});
    row("-reverse", {"-reverse"});
    row("-widgetcount", {"-widgetcount"});
    row("-qdevel", {"-qdevel"});
    row("-qdebug", {"-qdebug"});
    row("-qmljsdebugger=", {"-qmljsdebugger=port:1"});
    row("not an option", {"-qwindowtitles", "T"});
}

void TestCommandLine::sameAsQt()
{
    QFETCH(QStringList, arguments);
    const Ended byQt = RunDemo(arguments, true);
    const Ended byTable = RunDemo(arguments, false);
    QVERIFY2(byQt.finished && byTable.finished, "the demo did not end on its own");
    QCOMPARE(byQt.status, 2);
    QCOMPARE(byTable.status, 2);
    QVERIFY2(!Refusal(byQt.err).isEmpty(), qPrintable(byQt.err));
    QCOMPARE(Refusal(byTable.err), Refusal(byQt.err));
}

// The built program, so that main() and forms::Run are in the path: status and both streams.
void TestCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");  // false: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // exact, or a prefix when it ends in "..."
    QTest::addColumn<QString>("err");  // exact, or a suffix when it starts with "..."
    QTest::addRow("--version without a display") << QStringList{"--version"} << false << 0 << kVersionLine << "";
    QTest::addRow("--help without a display")
        << QStringList{"--help"} << false << 0 << "Usage: picpopup-demo [Qt options]\n..." << "";
    QTest::addRow("unknown option") << QStringList{"--bogus"} << true << 2 << ""
                                    << "picpopup-demo: unknown argument '--bogus'; try 'picpopup-demo --help'\n";
    QTest::addRow("--platform, Qt's other spelling")
        << QStringList{"--platform", "offscreen", "x"} << false << 2 << ""
        << "picpopup-demo: unknown argument 'x'; try 'picpopup-demo --help'\n";
    QTest::addRow("no display, and no platform named")
        << QStringList{} << false << 1 << ""
        << "...: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
    QTest::addRow("no display, and only Qt's options")
        << QStringList{"-style", "Fusion", "-display", ":9"} << false << 1 << ""
        << "...: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
    // A bad argument is one with or without a display: it is told before the display is needed.
    QTest::addRow("unknown option without a display")
        << QStringList{"--bogus"} << false << 2 << ""
        << "picpopup-demo: unknown argument '--bogus'; try 'picpopup-demo --help'\n";
    QTest::addRow("Qt's options and more without a display")
        << QStringList{"-style", "Fusion", "-reverse", "a", "--b"} << false << 2 << ""
        << "picpopup-demo: unknown arguments 'a', '--b'; try 'picpopup-demo --help'\n";
    // Qt takes -platform, -style and -reverse; only what it leaves is refused. -platform names
    // the platform as the environment would, so no display is needed either.
    QTest::addRow("Qt's options are Qt's")
        << QStringList{"-platform", "offscreen", "-style", "Fusion", "-reverse", "extra"} << false << 2 << ""
        << "picpopup-demo: unknown argument 'extra'; try 'picpopup-demo --help'\n";
}

void TestCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Ended ended = RunDemo(arguments, display);
    QVERIFY2(ended.finished, "the demo did not end on its own");
    const QString& gotOut = ended.out;
    const QString& gotErr = ended.err;
    QCOMPARE(ended.status, status);
    if (out.endsWith(QLatin1String("...")))
        QVERIFY2(gotOut.startsWith(out.chopped(3)), qPrintable(gotOut));
    else
        QCOMPARE(gotOut, out);
    if (err.startsWith(QLatin1String("...")))
        QVERIFY2(gotErr.endsWith(err.mid(3)), qPrintable(gotErr));
    else
        QCOMPARE(gotErr, err);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
