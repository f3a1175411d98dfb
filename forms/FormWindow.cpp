#include "forms/DialogFrame_p.h"
#include "forms/FormWindow_p.h"
#include "forms/Modality_p.h"
#include "forms/NormalBand_p.h"
#include "forms/PopupFocus_p.h"
#include "forms/ScreenWatch_p.h"
#include "forms/WindowFlags_p.h"
#include "forms/WindowPlacement_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Screen.h>
#include <picpopup/forms/WaylandPopup.h>

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace picpopup::forms {

namespace {

// Runs a handler of the window's owner, if it still has one.
template <class Handler>
void ToOwner(const FormWindow& window, const char* where, Handler&& handler)
{
    Dispatch(where, [&] {
        if (WindowOwner* owner = window.Owner())
            handler(*owner);
    });
}

}  // namespace

FormWindow::FormWindow(WindowOwner& owner, const FormDesign& design)
    : QWidget(nullptr, FlagsFor(design)), form_(&owner), font_(forms::DefaultFont()),
      startUp_(design.startUp), backColor_(design.backColor), foreColor_(design.foreColor),
      controlBox_(design.controlBox)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(design.caption);
    setFont(font_->QtFont());
    if (!design.iconPath.isEmpty())
        setWindowIcon(QIcon(design.iconPath));
    if (windowFlags() & Qt::FramelessWindowHint)
        inset_ = design.border == BorderStyle::FixedDialog ? 3 : 0;
    fixedSize_ = design.border != BorderStyle::Sizable;
    canvas_ = new Canvas(*this);
    if (IsPopupDesign(design))
        popup_ = std::make_unique<PopupFocus>(*this);
    ApplySize(QSize(TwipsToPixelsX(design.clientWidth), TwipsToPixelsY(design.clientHeight)) + Chrome());
    Application::Add(*this);
}

FormWindow::~FormWindow()
{
    if (popup_)
        popup_->ReleaseGrab();
    // Controls first: windowless ones leave the display list, which lives in the canvas.
    controls_.reset();
    Application::Remove(*this);
}

QSize FormWindow::Chrome() const
{
    const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    return QSize(2 * inset_, 2 * inset_ + menu);
}

QMenuBar& FormWindow::MenuBar()
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
    }
    return *menuBar_;
}

// The menu bar takes its height from its entries: the window grows so the client area keeps
// its size.
void FormWindow::MenuBarChanged()
{
    ApplySize(ClientPixels() + Chrome());
}

// A fixed border keeps the user from resizing: the size is both minimum and maximum.
void FormWindow::ApplySize(const QSize& size)
{
    if (fixedSize_)
        setFixedSize(size);
    else
        resize(size);
    Layout();
    deviceCorner_.Keep(*this);
}

void FormWindow::Layout()
{
    int top = inset_;
    if (menuBar_) {
        const int h = menuBar_->sizeHint().height();
        menuBar_->setGeometry(inset_, top, width() - 2 * inset_, h);
        top += h;
    }
    canvas_->setGeometry(inset_, top, std::max(0, width() - 2 * inset_), std::max(0, height() - top - inset_));
}

void FormWindow::resizeEvent(QResizeEvent* e)
{
    Layout();
    QWidget::resizeEvent(e);
}

void FormWindow::setBackColor(ColorValue v)
{
    if (v == backColor_)
        return;
    backColor_ = v;
    canvas_->update();
}

QRect FormWindow::OuterPixels() const
{
    return OuterRect(*this);
}

void FormWindow::MoveOuter(const QPoint& topLeft, const std::optional<QPoint>& device)
{
    // For a top-level window, move() places the frame's corner.
    const QPoint at = WithinX11Range(topLeft);
    move(at);
    // A frameless window (the menu) goes on the device pixel that point stands for: the cursor's
    // own when it is placed at the cursor. A Wayland window has no screen position to put on a
    // pixel.
    if ((windowFlags() & Qt::FramelessWindowHint) && !OnWayland())
        deviceCorner_.Place(*this, at, at == topLeft ? device : std::nullopt);
}

void FormWindow::ResizeOuter(QSize outer)
{
    const QSize decoration = (windowFlags() & Qt::FramelessWindowHint) ? QSize(0, 0) : frameGeometry().size() - size();
    const QSize inner = WithinDesktop(*this, outer - decoration);
    if (inner == size())
        return;
    ApplySize(inner);
    if (form_)
        form_->WindowResized();
}

void FormWindow::ShowFirstTime()
{
    if (!shownOnce_ && startUp_ == StartUpPosition::CenterScreen)
        CentreOnPrimaryScreen(*this);
    shownOnce_ = true;
    ShowWindow(true);
}

void FormWindow::ShowWindow(bool activate)
{
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (popup_) {
        SetPopupMenuType(*this);
        WatchScreensForPopups();
    }
    if (!isVisible()) {
        // The first show runs the Resize handler whatever the size: a window first shown at its
        // design size has had no size change to run it.
        if (!resizedAtShow_) {
            resizedAtShow_ = true;
            if (form_)
                form_->WindowResized();
        }
        if (popup_)
            popup_->Showing();
        show();
        deviceCorner_.Keep(*this);
        if (popup_) {
            popup_->Shown();
            FollowPopupBand(*this);
        }
    }
    if (activate) {
        raise();
        Activate();
    }
}

void FormWindow::Activate()
{
    if (!popup_ || popup_->Activating())
        activateWindow();
}

void FormWindow::SetTopmost(bool topmost)
{
    // No window manager keeps a band for an override-redirect window (NormalBand_p.h).
    if (popup_) {
        // A focused popup grabs the pointer; a remap ended its grab, which it takes again.
        const bool grabbed = popup_->Grabbing();
        if (SetPopupBand(*this, topmost) && grabbed) {
            popup_->ReleaseGrab();
            popup_->TakeGrab();
        }
    } else
        SetStaysOnTop(*this, topmost);
}

bool FormWindow::event(QEvent* e)
{
    // A modal dialog of the program must not shut the menus out: one shown from the dialog, or
    // while the dialog blocks the window it belongs to, takes its hover and click as Qt's popups do.
    if (e->type() == QEvent::WindowBlocked && popup_ && windowHandle())
        KeepPopupUnblocked(*windowHandle());
    return QWidget::event(e);
}

void FormWindow::setVisible(bool visible)
{
    if (!visible && isVisible() && popup_)
        popup_->Hiding();
    QWidget::setVisible(visible);
    if (!visible && popup_)
        FollowPopupBand(*this);
}

void FormWindow::mousePressEvent(QMouseEvent* e)
{
    if (popup_)
        popup_->PressOutside(*e);
    QWidget::mousePressEvent(e);
}

void FormWindow::keyPressEvent(QKeyEvent* e)
{
    if (popup_ && PopupFocus::IsCloseKey(*e)) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FormWindow::paintEvent(QPaintEvent*)
{
    PaintDialogFrame(*this, inset_);
}

void FormWindow::closeEvent(QCloseEvent* e)
{
    // The form decides through its Unload handler. A window without a control box offers no way
    // to close it: the request (Alt+F4 on an active menu, quit()) asks the form to hide it.
    // A close the program asks for (close(), quit(), closeAllWindows()) is not spontaneous, and
    // is accepted once it is done: Qt's quit() gives up, and the program runs on, when a window
    // refuses. The window manager's request (spontaneous) is refused as before: the form's
    // handler alone ends the window.
    e->ignore();
    const bool hideOnly = !controlBox_;
    if (hideOnly)
        ToOwner(*this, "Close", [](WindowOwner& o) { o.WindowHideRequested(); });
    else
        ToOwner(*this, "Unload", [](WindowOwner& o) { o.WindowCloseRequested(); });
    if (!e->spontaneous() && (hideOnly || disposed_))
        e->accept();
}

void FormWindow::RequestHide()
{
    ToOwner(*this, "Hide", [](WindowOwner& o) { o.WindowHideRequested(); });
}

void FormWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) {
        if (popup_)
            popup_->ActivationChanged();
        // A window holds the focus itself only when none of its controls can take it.
        if (!isActiveWindow() && form_ && !canvas_->HasFocusableControl())
            RaiseLostFocus();
    }
    QWidget::changeEvent(e);
}

void FormWindow::RaiseLostFocus()
{
    ToOwner(*this, "LostFocus", [](WindowOwner& o) { o.WindowLostFocus(); });
}

void FormWindow::Dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    form_ = nullptr;
    canvas_->List().CancelCapture();
    hide();
    Application::Remove(*this);
    if (DispatchDepth() > 0)
        deleteLater();
    else
        delete this;
    Application::EndIfNoneLoaded();
}

}  // namespace picpopup::forms
