// Runs the example (its main, renamed example_main) on the offscreen platform, right-clicks its
// window, clicks the menu's "Save" row with QTest mouse events, and checks the click that
// arrives. Also checks that the library's placeholder icon is registered in this program, and
// that quit() with the menu shown ends the program. Exit status 0 when everything held.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int example_main(int argc, char** argv);

namespace {

constexpr int kDeadlineMs = 20000;  // generous: a loaded 2-core machine

QWidget* VisibleTopLevel(const QWidget* other)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != other && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
            return w;
    return nullptr;
}

bool Fail(const char* what)
{
    std::fprintf(stderr, "example_test: %s\n", what);
    return false;
}

bool Drive()
{
    QLabel* window = nullptr;
    if (!QTest::qWaitFor([&] { return (window = qobject_cast<QLabel*>(VisibleTopLevel(nullptr))) != nullptr; },
                         kDeadlineMs))
        return Fail("the example's window did not show");

    // A right-click on the window (through its QWindow, as the platform delivers it).
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(60, 40));
    QWidget* menu = nullptr;
    if (!QTest::qWaitFor([&] { return (menu = VisibleTopLevel(window)) != nullptr; }, kDeadlineMs))
        return Fail("the menu did not pop up on a right-click");
    if (menu->pos() != window->mapToGlobal(QPoint(60, 40)))
        return Fail("the menu is not at the point clicked");

    // Rows are 19 px high inside a 3 px frame: row 1 ("Save") is 3 + 19 + 10 px down.
    const QPoint save(40, 3 + 19 + 10);
    QTest::mouseMove(menu->windowHandle(), save);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, save);
    const QString expected = QStringLiteral("Clicked row 1 (save)");
    if (!QTest::qWaitFor([&] { return window->text() == expected; }, kDeadlineMs)) {
        std::fprintf(stderr, "example_test: label says \"%s\"\n", qPrintable(window->text()));
        return Fail("the click did not arrive as row 1 with key \"save\"");
    }
    if (menu->isVisible())
        return Fail("the menu is still shown after the click");

    // The template's placeholder comes from the installed library's own resources.
    QFile placeholder(QStringLiteral(":/picpopup/placeholder.ico"));
    if (!placeholder.exists() || QImage(placeholder.fileName()).size() != QSize(16, 16))
        return Fail("the library's placeholder icon is not registered");

    // The menu up again, for the quit that follows.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(60, 40));
    if (!QTest::qWaitFor([&] { return VisibleTopLevel(window) != nullptr; }, kDeadlineMs))
        return Fail("the menu did not pop up on a second right-click");
    return true;
}

void StartDriver()
{
    QTimer::singleShot(0, qApp, [] {
        const bool ok = Drive();
        std::printf("example_test: %s\n", ok ? "click received" : "FAILED");
        std::fflush(stdout);
        if (!ok) {
            QCoreApplication::exit(1);
            return;
        }
        // Qt asks every shown window to close before it quits; exec() returns 0 unless one refuses.
        QTimer::singleShot(kDeadlineMs, qApp, [] {
            Fail("quit() with the menu shown did not end the program");
            QCoreApplication::exit(1);
        });
        QCoreApplication::quit();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");
    return example_main(argc, argv);
}
