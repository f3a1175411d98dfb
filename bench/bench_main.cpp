// picpopup-bench: PicPopup against QMenu doing the same work (N rows with a 16x16 icon and the
// caption "Item <i>", both painted), and the start-up of the demo against a bare Qt program.
// Prints a Markdown table; progress goes to stderr. Run with --help for the options.
// What each row measures lives in its own file: MenuRun (build, show, hover, memory), Startup,
// PressToPixels; Options, Results and Report around them.
#include "Fail.h"
#include "MenuRun.h"
#include "Options.h"
#include "PressToPixels.h"
#include "Report.h"
#include "Results.h"
#include "Startup.h"
#include "StressBench.h"
#include "Subjects.h"

#include <picpopup/Picture.h>

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace picpopup;

using namespace bench;

namespace {

// The platform's notes on what it cannot do (raise, keyboard grab) are expected; keep the rest.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string loadAtStart = LoadAverage();
    const Options opt = ParseOptions(argc, argv);
    if (!opt.verbose)
        previousHandler = qInstallMessageHandler(QuietHandler);

    const bool xcb = opt.platform == "xcb";
    if (xcb && qEnvironmentVariableIsEmpty("DISPLAY"))
        Fail("--platform xcb needs DISPLAY");
    if (!xcb && opt.platform != "offscreen")
        Fail("unknown platform '" + opt.platform + "' (offscreen or xcb)");
    qputenv("QT_QPA_PLATFORM", xcb ? "xcb" : "offscreen");
    // The offscreen platform reads fonts from a directory, not from fontconfig.
    if (!xcb && qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") && access("/usr/share/fonts/truetype/dejavu", R_OK) == 0)
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Menu animations would put timers between the show and the paint; both menus paint at once.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);

    // One icon for both menus, loaded once as a program would.
    const picpopup::Picture picture = picpopup::LoadPicture(QStringLiteral(":/picpopup/icon_a.ico"));
    const QIcon icon(picture->Pixmap());
    bench::RunPressChildIfAsked(opt.press, picture, icon);

    PicSubject pic(picture);
    QMenuSubject qmenu(icon);
    const bool runPic = opt.onlyImpl.empty() || opt.onlyImpl.count("picpopup");
    const bool runQMenu = opt.onlyImpl.empty() || opt.onlyImpl.count("qmenu");

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect();

    Results res;

    // An unrecorded round of both menus first, so that neither pays alone for the process-wide
    // first use of fonts, style and icon. Before it, the number of QMenu rows that fit on the
    // screen, which bounds the hover rows that both menus visit.
    int visibleBoth = 1 << 30;
    if (!opt.sizes.empty()) {
        // QMenu's rows are the taller ones; every hover point is checked against both menus.
        qmenu.Build(2000);
        qmenu.Show();
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        visibleBoth = qmenu.VisibleRows();
        qmenu.Hide();
        qmenu.Destroy();
        Settle();
        if (opt.warmup) {
            RunOne(pic, &pic, 6, visibleBoth, res, opt, false);
            RunOne(qmenu, nullptr, 6, visibleBoth, res, opt, false);
        }
    }

    for (int n : opt.sizes) {
        if (n < 2 || n > 32767)
            Fail("row counts run from 2 to 32767 (a hover needs two rows)");
        const int reps = n >= 32767 ? opt.repsLarge : opt.reps;
        for (int rep = 0; rep < reps; ++rep) {
            std::fprintf(stderr, "N=%d repetition %d/%d\n", n, rep + 1, reps);
            // Alternate which menu goes first, so drift and heap state do not favour one.
            const bool picFirst = rep % 2 == 0;
            for (int k = 0; k < 2; ++k) {
                const bool doPic = (k == 0) == picFirst;
                if (doPic && runPic)
                    RunOne(pic, &pic, n, visibleBoth, res, opt, true);
                else if (!doPic && runQMenu)
                    RunOne(qmenu, nullptr, n, visibleBoth, res, opt, true);
            }
        }
    }

    // Press to pixels needs the X server itself; offscreen has none.
    std::string pressNote;
    if (opt.press.enabled && (!opt.press.sizes.empty() || opt.press.startRuns > 0)) {
        if (!xcb)
            pressNote = "not run: --platform xcb only";
        else if (!(pressNote = bench::PressToPixelsMissing()).empty())
            pressNote = "not run: " + pressNote;
        else {
            const std::vector<bench::PressSample> samples = bench::RunPressToPixels(opt.press, picture, icon);
            for (const bench::PressSample& p : samples)
                res.Add(p.measure, p.n, p.impl, p.ms);
            for (const bench::PressSample& p : bench::WorstColdSamples(samples))
                res.Add(p.measure, p.n, p.impl, p.ms);
            for (const bench::PressSample& p : bench::RunStartToMenu(opt.press))
                res.Add(p.measure, p.n, p.impl, p.ms);
        }
    }

    if (opt.startup)
        RunStartup(opt, res);

    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    std::printf("picpopup-bench: Qt %s, platform %s, screen %dx%d, build type %s\n", qVersion(),
                xcb ? "xcb" : "offscreen", screenRect.width(), screenRect.height(),
                *PICPOPUP_BENCH_BUILD_TYPE ? PICPOPUP_BENCH_BUILD_TYPE : "(none)");
    std::printf("machine: %ld CPUs, %s, load average %s at the start, %s at the end\n", cpus, CpuModel().c_str(),
                loadAtStart.c_str(), LoadAverage().c_str());
    std::puts("each cell: median [min–max] ×repetitions");
    if (!pressNote.empty())
        std::printf("press to pixels: %s\n", pressNote.c_str());
    else if (res.data.count(bench::kPressColdMeasure))
        std::puts("press to pixels: an XTest right press on a plain window that shows the menu at the press's point, to "
                  "the DAMAGE report that completes the menu's rectangle on the screen after its first paint");
    if (!opt.sizes.empty())
        std::printf("hover: rows spread over the first %d rows (which both menus show), or rows 2 and 3 for the next "
                    "row\n", visibleBoth);
    if (opt.startup)
        std::puts("start-up: the demo built from its sources (PicPopup column) against a bare Qt window of the same "
                  "layout (QMenu column)");
    std::puts("");

    PrintTable(res, opt);

    if (!opt.smoke)
        PrintTargets(res);
    if (opt.onlyMeasure.empty() || opt.onlyMeasure.count("stress"))
        RunStressBench(opt.smoke);
    std::fflush(stdout);
    return 0;
}
