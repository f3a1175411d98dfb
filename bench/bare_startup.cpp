// The baseline for start-up: the demo's main window built from plain Qt widgets (same title,
// 423x167 client below a menu bar with one entry, a list and a button at the same places),
// centred, exiting after its first paint exactly as the demo variant does.
#include "FirstPaintExit.h"

#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.installEventFilter(new bench::FirstPaintExit(QString::fromLatin1(bench::kForm1Title)));

    QWidget window;
    window.setWindowTitle(QString::fromLatin1(bench::kForm1Title));
    auto* bar = new QMenuBar(&window);
    bar->setNativeMenuBar(false);
    bar->addAction(QStringLiteral("File"));
    const int barHeight = bar->sizeHint().height();
    const QSize client(423, 167);
    bar->setGeometry(0, 0, client.width(), barHeight);

    auto* surface = new QWidget(&window);
    surface->setGeometry(0, barHeight, client.width(), client.height());
    auto* list = new QListWidget(surface);
    list->setGeometry(156, 4, 265, 160);
    auto* button = new QPushButton(QStringLiteral("Other Color"), surface);
    button->setGeometry(4, 124, 77, 37);

    window.setFixedSize(client.width(), client.height() + barHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        window.move(s.left() + (s.width() - window.width()) / 2, s.top() + (s.height() - window.height()) / 2);
    }
    window.show();
    list->setFocus();
    return app.exec();
}
