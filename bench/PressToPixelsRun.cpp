// The press-to-pixels run on xcb. One plain Qt window is the surface the user presses on; its
// right press shows the menu at the press's point on the screen, the same point for both menus
// (PicPopup::ShowMenu and QMenu::popup, both given the point).
//
// Where the clock stops: the first moment at which the DAMAGE reports that arrived after the menu
// began to paint cover the menu's whole rectangle on the screen (its X window as the server
// places it, clipped to the screen). Only reports after the first paint count, so that a window
// manager's frame or a background cleared on mapping, which show no menu yet, do not end the
// measurement early. Whole coverage rather than the last report: the last one may be the
// server's software cursor drawn again over the menu, which is not the menu, and "last" would
// need a quiet period to be known at all.
#include "DamageWatch.h"
#include "FakePointer.h"
#include "MenuRun.h"
#include "PressToPixels.h"
#include "Subjects.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace picpopup;

namespace bench {

std::string PressToPixelsMissing() { return {}; }

namespace {

using Clock = DamageWatch::Clock;

// Deadlines: generous enough for QMenu's cold show of 32767 rows on a loaded two-core machine.
constexpr double kWaitSeconds = 30.0;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

[[noreturn]] void PressFail(const std::string& what) { Fail("press to pixels: " + what); }

// Waits until Qt's own requests so far have been carried out by the server, so that a request
// sent afterwards on another connection (a fake press) cannot overtake them (an unmap, a grab's
// release).
void QtRoundTrip()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        PressFail("not running on the xcb platform");
    xcb_connection_t* c = x11->connection();
    xcb_flush(c);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The X window showing a top-level widget now. Asked of its QWindow: after a change of window
// flags that recreates the native window, QWidget::winId() may still name the old one.
unsigned long NativeId(QWidget* top)
{
    QWindow* w = top->windowHandle();
    return w ? static_cast<unsigned long>(w->winId()) : 0;
}

// Settle, then until the server has carried out Qt's requests and Qt has taken what that brought.
void SettleWithServer()
{
    Settle();
    QtRoundTrip();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The window the user presses on: a flat fill, and the right press calls the menu's show.
class Host : public QWidget {
public:
    std::function<void(const QPoint& global)> onRightPress;
    Clock::time_point pressedAt;
    int presses = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter p(this);
        p.fillRect(rect(), QColor(0xd4, 0xd0, 0xc8));
        // A line of text, as a program's window has, so that the fonts are in use before any menu.
        p.drawText(QPoint(200, 40), QStringLiteral("Right-click here"));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::RightButton)
            return;
        pressedAt = Clock::now();
        ++presses;
        if (onRightPress)
            onRightPress(e->globalPosition().toPoint());
    }
};

// Seen on the whole application: the first paint of a widget outside the host once armed, and
// the window it belongs to.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QWidget* host) : host_(host) {}
    void Arm()
    {
        armed_ = true;
        began_ = false;
        window_ = nullptr;
    }
    bool Began() const { return began_; }
    Clock::time_point At() const { return at_; }
    QWidget* Window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (armed_ && e->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* top = static_cast<QWidget*>(watched)->window();
            if (top != host_) {
                at_ = Clock::now();
                began_ = true;
                armed_ = false;
                window_ = top;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    const QWidget* host_;
    bool armed_ = false;
    bool began_ = false;
    Clock::time_point at_;
    QPointer<QWidget> window_;
};

// The button presses the X server delivered to this program, whichever widget Qt then gave
// them to: tells a press that never arrived from one that arrived and went elsewhere.
class ServerPresses : public QAbstractNativeEventFilter {
public:
    int count = 0;
    unsigned long lastWindow = 0;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_BUTTON_PRESS) {
            ++count;
            lastWindow = reinterpret_cast<const xcb_button_press_event_t*>(e)->event;
        }
        return false;
    }
};

class Runner {
public:
    explicit Runner(const PressPlan& plan) : plan_(plan), firstPaint_(&host_) {}

    void Start()
    {
        std::string why;
        if (!pointer_.Open(&why))
            PressFail(why);
        // Each batch of reports wakes the event loop, which then checks whether the menu is drawn.
        QObject* wake = &wakeTarget_;
        if (!watch_.Start(
                [wake, this] {
                    if (!wakePending_.exchange(true))
                        QMetaObject::invokeMethod(wake, [this] { wakePending_ = false; }, Qt::QueuedConnection);
                },
                &why))
            PressFail(why);
        qApp->installEventFilter(&firstPaint_);
        qApp->installNativeEventFilter(&serverPresses_);

        host_.setWindowTitle(QStringLiteral("press-to-pixels host"));
        host_.setGeometry(60, 60, 480, 360);
        host_.show();
        const auto deadline = Clock::now() + std::chrono::duration<double>(kWaitSeconds);
        while (host_.paints == 0 || pointer_.WindowRect(host_.winId()).isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (Clock::now() > deadline)
                PressFail("the window to press on was not shown and painted within the deadline");
        }
        SettleWithServer();
        // 30 px into the host: the menus open down and to the right of it, fully on the screen
        // for the smaller sizes.
        const QRect r = pointer_.WindowRect(host_.winId());
        pressAt_ = r.topLeft() + QPoint(30, 30);
    }

    // One press to pixels of a built menu, in ms; the menu is left shown.
    double Measure(Subject& m, int n, const char* kind)
    {
        pointer_.MoveTo(pressAt_.x(), pressAt_.y());
        pointer_.Sync();
        SettleWithServer();
        // A managed menu that was just hidden may still have its window manager's frame on the
        // screen for a moment; a press then would land on the frame.
        const auto ready = Clock::now() + std::chrono::duration<double>(kWaitSeconds);
        while (pointer_.WindowUnderPointer() != NativeId(&host_)) {
            if (Clock::now() > ready)
                PressFail(std::string(m.Name()) + " N=" + std::to_string(n) + " " + kind +
                     ": the window to press on never came back under the pointer");
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            usleep(2000);
        }
        host_.onRightPress = [&m](const QPoint& global) { m.ShowAt(global); };
        const int presses = host_.presses;
        const int serverPresses = serverPresses_.count;
        const size_t from = watch_.Count();
        firstPaint_.Arm();

        const Clock::time_point t0 = Clock::now();
        pointer_.Button(3, true);
        const auto deadline = t0 + std::chrono::duration<double>(kWaitSeconds);

        QTimer heartbeat;  // the deadline is checked even if nothing happens at all
        heartbeat.start(50);
        QRect target;
        size_t reports = 0;
        std::string counted;  // for --verbose: the reports that completed the rectangle
        Clock::time_point end;
        bool done = false;
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (watch_.Broken())
                PressFail("the connection to the X server broke");
            if (firstPaint_.Began() && firstPaint_.Window()) {
                target = pointer_.WindowRect(NativeId(firstPaint_.Window())) & pointer_.ScreenRect();
                if (!target.isEmpty()) {
                    QRegion covered;
                    const QRegion whole(target);
                    const std::vector<DamageWatch::Report> got = watch_.Since(from);
                    reports = got.size();
                    counted.clear();
                    for (const DamageWatch::Report& r : got) {
                        if (r.at < firstPaint_.At())
                            continue;
                        covered += r.rect & target;
                        if (plan_.verbose) {
                            char one[64];
                            std::snprintf(one, sizeof one, " %dx%d+%d+%d at %.2f", r.rect.width(), r.rect.height(),
                                          r.rect.x(), r.rect.y(), Ms(t0, r.at));
                            counted += one;
                        }
                        if ((whole - covered).isEmpty()) {
                            end = r.at;
                            done = true;
                            break;
                        }
                    }
                }
            }
            if (!done && Clock::now() > deadline) {
                char where[200];
                std::snprintf(where, sizeof where,
                              " (the server delivered %d press(es) to this program, the last to window 0x%lx; the "
                              "host is 0x%lx; the window under the pointer is 0x%lx; %s)",
                              serverPresses_.count - serverPresses, serverPresses_.lastWindow, NativeId(&host_),
                              pointer_.WindowUnderPointer(),
                              pointer_.PointerGrabbedElsewhere() ? "another client holds a pointer grab" : "no grab");
                std::string state = host_.presses == presses ? "the press never reached the window" + std::string(where)
                    : !firstPaint_.Began()                   ? "the menu never began to paint"
                    : target.isEmpty()                       ? "the menu's window is not on the screen"
                                                             : "the menu's rectangle was never wholly drawn";
                PressFail(std::string(m.Name()) + " N=" + std::to_string(n) + " " + kind + ": " + state + " within " +
                     std::to_string(static_cast<int>(kWaitSeconds)) + " s (" + std::to_string(reports) +
                     " damage reports since the press)");
            }
        }
        heartbeat.stop();
        pointer_.Button(3, false);
        pointer_.Sync();
        if (plan_.verbose)
            std::fprintf(stderr,
                         "  %s N=%d %s: press reached the window at %.2f ms, paint began at %.2f ms, the menu's "
                         "%dx%d at %d,%d drawn at %.2f ms, by%s\n",
                         m.Name(), n, kind, Ms(t0, host_.pressedAt), Ms(t0, firstPaint_.At()), target.width(),
                         target.height(), target.x(), target.y(), Ms(t0, end), counted.c_str());
        return Ms(t0, end);
    }

    void Round(Subject& m, int n, bool record, std::vector<PressSample>& out)
    {
        m.Build(n);
        SettleWithServer();
        const double cold = Measure(m, n, "cold");
        m.Hide();
        SettleWithServer();
        if (record)
            out.push_back({kPressColdMeasure, n, m.Name(), cold});
        for (int w = 0; w < plan_.warm; ++w) {
            const double warm = Measure(m, n, "warm");
            m.Hide();
            SettleWithServer();
            if (record)
                out.push_back({kPressWarmMeasure, n, m.Name(), warm});
        }
        m.Destroy();
        SettleWithServer();
    }

private:
    const PressPlan& plan_;
    FakePointer pointer_;
    // Before the watch, so that the watching thread has stopped before they go.
    QObject wakeTarget_;
    std::atomic<bool> wakePending_{false};
    DamageWatch watch_;
    Host host_;
    FirstPaint firstPaint_;
    ServerPresses serverPresses_;
    QPoint pressAt_;
};

}  // namespace

void RunPressChildIfAsked(const PressPlan& plan, const picpopup::Picture& picture, const QIcon& icon)
{
    if (plan.childImpl.empty())
        return;
    Runner runner(plan);
    runner.Start();
    PicSubject pic(picture);
    QMenuSubject qmenu(icon);
    Subject& m = plan.childImpl == "qmenu" ? static_cast<Subject&>(qmenu) : pic;
    m.Build(plan.childN);
    SettleWithServer();
    std::printf("PRESSFIRST %.6f\n", runner.Measure(m, plan.childN, "first of the process"));
    std::fflush(stdout);
    std::_Exit(0);
}

namespace {

// The first show in a fresh process of this program, which measures it and prints the figure.
double FirstOfProcess(const char* impl, int n, bool verbose)
{
    QProcess child;
    child.setProcessChannelMode(verbose ? QProcess::ForwardedErrorChannel : QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--platform"), QStringLiteral("xcb"),
                 QStringLiteral("--press-child=%1,%2").arg(QLatin1String(impl)).arg(n)});
    if (!child.waitForFinished(static_cast<int>(2 * kWaitSeconds * 1000))) {
        child.kill();
        child.waitForFinished(5000);
        PressFail(std::string("a child run for the first ") + impl + " of a process did not end within its deadline");
    }
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.indexOf("PRESSFIRST ");
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || at < 0)
        PressFail(std::string("a child run for the first ") + impl + " of a process failed: " +
             child.readAllStandardError().toStdString());
    return std::strtod(out.constData() + at + 11, nullptr);
}

}  // namespace

std::vector<PressSample> RunPressToPixels(const PressPlan& plan, const picpopup::Picture& picture, const QIcon& icon)
{
    std::vector<PressSample> out;
    if (!plan.enabled || plan.sizes.empty() || (!plan.pic && !plan.qmenu))
        return out;
    Runner runner(plan);
    runner.Start();
    PicSubject pic(picture);
    QMenuSubject qmenu(icon);
    // Unrecorded: the process-wide first uses (style, fonts, the window manager's first map of
    // a menu) are paid here, not by whichever menu comes first.
    if (plan.pic && plan.warmup)
        runner.Round(pic, 6, false, out);
    if (plan.qmenu && plan.warmup)
        runner.Round(qmenu, 6, false, out);
    for (int n : plan.sizes) {
        if (n < 1 || n > 32767)
            PressFail("row counts run from 1 to 32767");
        const int reps = n >= 32767 ? plan.repsLarge : plan.reps;
        for (int rep = 0; rep < reps; ++rep) {
            std::fprintf(stderr, "press to pixels N=%d repetition %d/%d\n", n, rep + 1, reps);
            // Alternate which menu goes first, so that drift favours neither.
            Subject* order[2] = {&pic, &qmenu};
            if (rep % 2)
                std::swap(order[0], order[1]);
            for (Subject* m : order)
                if ((m == &pic && plan.pic) || (m == &qmenu && plan.qmenu))
                    runner.Round(*m, n, true, out);
        }
    }
    // Each in a process of its own, which does nothing else before; alternating as above.
    for (int n : plan.sizes)
        for (int run = 0; run < plan.firstRuns; ++run) {
            std::fprintf(stderr, "press to pixels, first menu of a process, N=%d run %d/%d\n", n, run + 1,
                         plan.firstRuns);
            const char* order[2] = {"picpopup", "qmenu"};
            if (run % 2)
                std::swap(order[0], order[1]);
            for (const char* impl : order) {
                const bool isPic = std::strcmp(impl, "picpopup") == 0;
                if (isPic ? plan.pic : plan.qmenu) {
                    const double ms = FirstOfProcess(impl, n, plan.verbose);
                    out.push_back({kPressFirstMeasure, n, isPic ? "PicPopup" : "QMenu", ms});
                }
            }
        }
    return out;
}

}  // namespace bench
