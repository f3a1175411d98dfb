// A window that pops up a PicPopup menu with icons on right-click and shows what was clicked.
#include <picpopup/PicPopup.h>
#include <picpopup/PicPopupSignals.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    QLabel window(QStringLiteral("Right-click for the menu"));
    window.setWindowTitle(QStringLiteral("PicPopup example"));
    // Without this policy the label does not emit customContextMenuRequested, and the menu would
    // not open.
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    window.resize(320, 200);

    // Declared after window, so it is destroyed first, while events, a child of window, is still
    // alive.
    picpopup::PicPopup menu;
    auto* events = new picpopup::PicPopupSignals(&window);  // goes with the window; the menu notices
    QStyle* style = window.style();
    menu.AddItem(QStringLiteral("Open"), style->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("open"));
    menu.AddItem(QStringLiteral("Save"), style->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("save"));
    menu.AddItem(QStringLiteral("-"));  // a separator
    menu.AddItem(QStringLiteral("Quit"), nullptr, QStringLiteral("quit"));
    menu.BindEvents(events);

    // The signal gives a point inside the window and the menu wants a screen point: with the
    // window's corner at (100, 100), a click at (60, 40) opens it at (160, 140).
    QObject::connect(&window, &QWidget::customContextMenuRequested,
                     [&](const QPoint& at) { menu.ShowMenu(window.mapToGlobal(at)); });
    QObject::connect(events, &picpopup::PicPopupSignals::clicked, &window, [&](int index, const QString& tag) {
        window.setText(QStringLiteral("Clicked row %1 (%2)").arg(index).arg(tag));
        // Goes by the tag, so adding or moving rows does not change which one quits.
        if (tag == QLatin1String("quit"))
            app.quit();
    });
    window.show();
    return app.exec();
}
