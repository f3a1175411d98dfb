#pragma once

// Shared by the reliability tests: the demo's sample menu, a receiver that records events and
// can act inside them, the menu's client widget, row points, and a capture of stderr.
#include "MenuWindow.h"
#include "SampleMenu.h"
#include "TestErrors.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/Error.h>
#include <picpopup/Picture.h>

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace rel {

using test_errors::ErrorOf;
using test_errors::StderrCapture;

using sample::AddSampleRows;
using sample::Icon;

// Records events as "MouseMove 2 exit"; `inside` runs within each event after it is noted.
struct Recorder : picpopup::PicPopupEvents {
    QStringList log;
    std::function<void(const QString& event, int32_t index)> inside;

    void Note(const QString& event, int32_t index, const QString& tag)
    {
        log << (index < 0 ? event : QStringLiteral("%1 %2 %3").arg(event).arg(index).arg(tag)).trimmed();
        if (inside)
            inside(event, index);
    }
    void Click(int32_t index, QString& Tag) override { Note(QStringLiteral("Click"), index, Tag); }
    void Closed() override { Note(QStringLiteral("Closed"), -1, QString()); }
    void MouseDown(int32_t index, QString& Tag, int16_t&, int16_t&) override
    {
        Note(QStringLiteral("MouseDown"), index, Tag);
    }
    void MouseUp(int32_t index, QString& Tag, int16_t&, int16_t&) override
    {
        Note(QStringLiteral("MouseUp"), index, Tag);
    }
    void MouseMove(int32_t index, QString& Tag) override { Note(QStringLiteral("MouseMove"), index, Tag); }
};

// Delivers what is pending, including the deletion of a window destroyed inside an event.
inline void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Top-level widgets that are shown, whoever owns them.
inline int VisibleTopLevels()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() ? 1 : 0;
    return n;
}

using sample::MenuClient;

// Points of row i in client pixels: on its caption, on its top strip, on its icon. x = 30 is
// past the icon cell, which a row without icon keeps as an empty image in front of its caption.
inline int RowTopPixels(picpopup::PicPopup& m, int row) { return int(picpopup::PicPopupPrivate::LoadedControls(m)->LBLtop(row).Top() / 15); }
inline QPoint CaptionPoint(picpopup::PicPopup& m, int row) { return QPoint(30, RowTopPixels(m, row) + 10); }
inline QPoint StripPoint(picpopup::PicPopup& m, int row) { return QPoint(30, RowTopPixels(m, row) + 1); }
inline QPoint IconPoint(picpopup::PicPopup& m, int row) { return QPoint(8, RowTopPixels(m, row) + 9); }

// A point of the client area that no row covers: the separator gap.
inline QPoint GapPoint(picpopup::PicPopup& m)
{
    return QPoint(40, int(picpopup::PicPopupPrivate::LoadedControls(m)->LineUP(0).Y1() / 15));
}

// The offscreen platform warns about every raise(); those lines would drown real warnings.
inline void QuietPlatformWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.startsWith(QLatin1String("This plugin does not support")))
            return;
        if (previous)
            previous(type, context, text);
    });
}


// Lines of captured stderr that the dispatcher wrote for a failing handler.
inline QStringList FailureLines(const QByteArray& text)
{
    QStringList out;
    for (const QString& line : QString::fromLocal8Bit(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(QLatin1String(": run-time error ")) || line.contains(QLatin1String(": unexpected failure")))
            out << line;
    }
    return out;
}


// Runs the current test function's current data row in a child process of this test program:
// a crash or a sanitizer report then fails that row only, and every other row still runs.
// Returns an empty string when the child passed, else what went wrong with its output.
inline bool InChild() { return qEnvironmentVariableIsSet("PICPOPUP_REL_CHILD"); }

inline QString RunRowInChild()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PICPOPUP_REL_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString row = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':') +
                        QString::fromLatin1(QTest::currentDataTag());
    child.start(QCoreApplication::applicationFilePath(), {row});
    if (!child.waitForStarted(60000))
        return QStringLiteral("row %1: the child did not start: %2").arg(row, child.errorString());
    if (!child.waitForFinished(300000) && child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("row %1 did not finish in 300 s").arg(row);
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("row %1 crashed:\n%2").arg(row, output);
    if (child.exitCode() != 0)
        return QStringLiteral("row %1 failed (exit %2):\n%3").arg(row).arg(child.exitCode()).arg(output);
    return QString();
}

}  // namespace rel

// In a data-driven test: hands the row to a child process and returns with its verdict, unless
// this already is that child, which goes on with the row's body.
#define REL_RUN_ROW_IN_CHILD()                                                                     \
    do {                                                                                           \
        if (!rel::InChild()) {                                                                     \
            const QString failure = rel::RunRowInChild();                                          \
            if (!failure.isEmpty())                                                                \
                QFAIL(qPrintable(failure));                                                        \
            return;                                                                                \
        }                                                                                          \
    } while (0)
