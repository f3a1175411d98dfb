// A Qt program of its own, as a consumer writes one: a main window with a menu, and a modal
// dialog with a menu of its own, shown by a right press on the dialog. The dialog opens at once,
// application-modal through exec() or, with the argument "window", window-modal. A key "o" in
// the dialog shows the main window's menu while the dialog blocks the main window. Every menu
// event is printed on stdout as "LST: <menu> <event> on <index>", for the window test that
// drives the program from outside with real input.
#include <picpopup/PicPopup.h>
#include <picpopup/PicPopupSignals.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>

using namespace picpopup;

namespace {

void Log(const char* menu, const char* event, int index)
{
    std::printf("LST: %s %s on %d\n", menu, event, index);
    std::fflush(stdout);
}

void Fill(PicPopup& menu, PicPopupSignals& events, const char* name)
{
    for (const char* caption : {"First row", "Second row", "Third row", "Fourth row"})
        menu.AddItem(QString::fromLatin1(caption));
    menu.BindEvents(&events);
    QObject::connect(&events, &PicPopupSignals::mouseMoved, [name](int i, const QString&) { Log(name, "MouseMove", i); });
    QObject::connect(&events, &PicPopupSignals::clicked, [name](int i, const QString&) { Log(name, "Click", i); });
}

class Dialog : public QDialog {
public:
    Dialog(QWidget* parent, PicPopup& own, PicPopup& owners) : QDialog(parent), own_(own), owners_(owners) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton)
            own_.ShowMenu(e->globalPosition().toPoint());
        QDialog::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_O)
            owners_.ShowMenu(-1, -1);
        QDialog::keyPressEvent(e);
    }

private:
    PicPopup& own_;
    PicPopup& owners_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool windowModal = argc > 1 && QByteArray(argv[1]) == "window";

    QWidget owner;
    owner.setWindowTitle(QStringLiteral("modal test owner"));
    owner.resize(400, 300);
    PicPopupSignals ownerEvents;
    PicPopup ownerMenu;
    Fill(ownerMenu, ownerEvents, "owner");

    PicPopupSignals dialogEvents;
    PicPopup dialogMenu;
    Fill(dialogMenu, dialogEvents, "dialog");
    Dialog dialog(&owner, dialogMenu, ownerMenu);
    dialog.setWindowTitle(QStringLiteral("modal test dialog"));
    dialog.resize(300, 200);
    if (windowModal)
        dialog.setWindowModality(Qt::WindowModal);

    owner.show();
    int status = 0;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.exec();
        std::printf("LST: dialog closed\n");
        std::fflush(stdout);
        ownerMenu.DestroyMenu();
        dialogMenu.DestroyMenu();
        app.quit();
    });
    status = app.exec();
    return status;
}
