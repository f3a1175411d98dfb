#include "forms/FormWindow_p.h"

#include <picpopup/forms/Application.h>
#include "forms/DevicePlacement_p.h"
#include "forms/DialogFrame_p.h"
#include <picpopup/forms/Dispatch.h>
#include "forms/Modality_p.h"
#include "forms/NormalBand_p.h"
#include "forms/PointerGrab_p.h"
#include "forms/PressRelay_p.h"
#include "forms/ScreenWatch_p.h"
#include <picpopup/forms/Screen.h>
#include <picpopup/forms/WaylandPopup.h>
#include "forms/WaylandExit_p.h"
#include "forms/X11Hints_p.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace picpopup::forms {

namespace {

// A window without caption, frame of the window manager's, control box or taskbar entry is a
// popup: on X11 an override-redirect window, which no window manager manages, places, decorates,
// lists or lets the user minimise, and which is shown at once, where it asks.
bool IsPopupDesign(const FormDesign& d)
{
    return (d.border == BorderStyle::None || d.border == BorderStyle::FixedDialog) && d.caption.isEmpty() &&
           !d.controlBox && !d.showInTaskbar;
}

Qt::WindowFlags FlagsFor(const FormDesign& d)
{
    // A tool window to Qt (kept out of what Qt counts as the program's main windows); to X the
    // popup menu type comes first. Wayland has popups of their own (WaylandPopup.cpp).
    if (IsPopupDesign(d))
        return OnWayland() ? WaylandPopupFlags() : Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
    Qt::WindowFlags f = d.showInTaskbar ? Qt::Window : Qt::Tool;
    switch (d.border) {
    case BorderStyle::None:
    case BorderStyle::FixedDialog:
        if (d.caption.isEmpty() && !d.controlBox)
            return f | Qt::FramelessWindowHint;
        f |= Qt::WindowTitleHint;
        break;
    case BorderStyle::FixedSingle:
        f |= Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    case BorderStyle::Sizable:
        f |= Qt::WindowTitleHint;
        break;
    }
    if (d.controlBox) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (d.minButton) f |= Qt::WindowMinimizeButtonHint;
        if (d.maxButton && d.border == BorderStyle::Sizable) f |= Qt::WindowMaximizeButtonHint;
    }
    return f | Qt::CustomizeWindowHint;
}

}  // namespace

FormWindow::FormWindow(WindowOwner& owner, const FormDesign& design)
    : QWidget(nullptr, FlagsFor(design)), form_(&owner), font_(forms::DefaultFont()),
      startUp_(design.startUp), backColor_(design.backColor), foreColor_(design.foreColor),
      controlBox_(design.controlBox), popup_(IsPopupDesign(design))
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
    if (popup_ && OnWayland()) {
        FollowWaylandInput();
        SettleWaylandAtExit();
    }
    const QSize client(TwipsToPixelsX(design.clientWidth), TwipsToPixelsY(design.clientHeight));
    const QSize outer = client + Chrome();
    ApplySize(outer);
    Application::Add(*this);
}

FormWindow::~FormWindow()
{
    ReleaseGrab();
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
    const QSize client = ClientPixels();
    const QSize outer = client + Chrome();
    ApplySize(outer);
}

// A fixed border keeps the user from resizing: the size is both minimum and maximum.
void FormWindow::ApplySize(const QSize& size)
{
    if (fixedSize_)
        setFixedSize(size);
    else
        resize(size);
    Layout();
    KeepDevicePosition();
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

QSize FormWindow::ClientPixels() const
{
    return canvas_->size();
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
    QRect outer = (windowFlags() & Qt::FramelessWindowHint) ? geometry() : frameGeometry();
    // Qt converts a native position and frame with the screen it had for the window when they
    // arrived. A window that appears on a monitor of another scale before Qt has it on that
    // monitor keeps a logical position in the other monitor's pixels (off by its distance from
    // the monitor's corner) and a frame of the other scale, until it next moves. The native
    // window, read on the monitor that holds it, says where the window is; a pixel of rounding
    // apart, Qt's own figure stands.
    if (const auto frame = LogicalFrame(*this)) {
        const auto apart = [](const QPoint& a, const QPoint& b) { return (a - b).manhattanLength() > 2; };
        if (apart(frame->topLeft(), outer.topLeft()) || apart(frame->bottomRight(), outer.bottomRight()))
            outer = *frame;
    }
    return outer;
}

void FormWindow::MoveOuter(const QPoint& topLeft)
{
    // For a top-level window, move() places the frame's corner. X11 carries positions as 16-bit
    // signed pixels and wraps anything past them (65536 px lands at 0): clamped, the window is
    // where Left and Top say, and a position off the screen stays off the screen.
    const QPoint at(std::clamp(topLeft.x(), -32768, 32767), std::clamp(topLeft.y(), -32768, 32767));
    move(at);
    // A frameless window (the menu) goes on the device pixel that point stands for: the cursor's
    // own when it is placed at the cursor. Qt re-applies its logical position whenever it
    // resizes or shows the window, so the device position is kept after those too. A Wayland
    // window has no screen position to put on a pixel.
    if ((windowFlags() & Qt::FramelessWindowHint) && !OnWayland()) {
        devicePos_ = DevicePointFor(at);
        onDevicePixel_ = true;
        KeepDevicePosition();
    }
}

void FormWindow::KeepDevicePosition()
{
    if (onDevicePixel_)
        PlaceOnDevicePixel(*this, devicePos_);
}

void FormWindow::ResizeOuter(QSize outer)
{
    const QSize decoration = (windowFlags() & Qt::FramelessWindowHint) ? QSize(0, 0) : frameGeometry().size() - size();
    QSize inner = outer - decoration;
    // A window may not be larger than the whole desktop: X11 refuses windows past 32767 pixels,
    // and a taller window could never show more than one screen height of its rows anyway.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize limit = screen ? screen->virtualSize() : QSize(32767, 32767);
    inner = inner.boundedTo(limit.boundedTo(QSize(32767, 32767))).expandedTo(QSize(1, 1));
    if (inner == size())
        return;
    ApplySize(inner);
    if (form_)
        form_->WindowResized();
}

void FormWindow::ShowFirstTime()
{
    if (!shownOnce_ && startUp_ == StartUpPosition::CenterScreen) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            // The frame is centred, so its size must be known before the first show: the
            // window manager tells it on request. Where it does not, the client is centred.
            const QRect s = screen->geometry();
            QMargins frame;
            if (!(windowFlags() & Qt::FramelessWindowHint))
                RequestFrameExtents(*this, frame);
            const QSize outer = size().grownBy(frame);
            // Qt places a window whose frame it does not know yet by its client corner.
            move(s.left() + (s.width() - outer.width()) / 2 + frame.left(),
                 s.top() + (s.height() - outer.height()) / 2 + frame.top());
        }
    }
    shownOnce_ = true;
    ShowWindow(true);
}

void FormWindow::ShowWindow(bool activate)
{
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (popup_) {
        CreatePopupNative();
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
        const bool wayland = popup_ && OnWayland();
        if (wayland)
            PrepareWaylandPopup(*this);
        show();
        KeepDevicePosition();
        if (wayland)
            WaylandPopupShown(*this);
    }
    if (activate) {
        raise();
        Activate();
    }
}

void FormWindow::CreatePopupNative()
{
    if (testAttribute(Qt::WA_X11NetWmWindowTypePopupMenu))
        return;
    // The window type menus of the X11 toolkits have. Qt writes it on a native window that
    // exists, before the window is first mapped.
    winId();
    setAttribute(Qt::WA_X11NetWmWindowTypePopupMenu);
}

void FormWindow::Activate()
{
    // A Wayland popup has the keyboard through the compositor's grab, and no way to ask for more.
    if (popup_ && OnWayland())
        return;
    if (popup_ && !isActiveWindow()) {
        const uint32_t focus = XInputFocus();
        if (focus != static_cast<uint32_t>(winId()))
            focusBefore_ = focus;
    }
    activateWindow();
}

void FormWindow::SetTopmost(bool topmost)
{
    if (popup_) {
        // No window manager keeps a band for an override-redirect window: the topmost band is
        // the top of the stack, where the popup goes now. In the normal band it stays where it
        // is, above the windows there now, and each managed window mapped later goes above it.
        normalBand_ = !topmost;
        if (topmost) {
            raise();
            if (internalWinId())
                RaiseOverNormalBand(static_cast<uint32_t>(internalWinId()));
        } else
            WatchNormalBand([] {
                std::vector<uint32_t> popups;
                for (FormWindow* w : Application::Windows())
                    if (w->popup_ && w->normalBand_ && w->isVisible() && w->internalWinId())
                        popups.push_back(static_cast<uint32_t>(w->internalWinId()));
                return popups;
            });
        return;
    }
    const Qt::WindowFlags flags = windowFlags();
    if (bool(flags & Qt::WindowStaysOnTopHint) == topmost)
        return;
    const Qt::WindowFlags wanted = topmost ? (flags | Qt::WindowStaysOnTopHint) : (flags & ~Qt::WindowStaysOnTopHint);
    if (!testAttribute(Qt::WA_WState_Created) || !windowHandle()) {
        // No native window yet: nothing to lose.
        setWindowFlags(wanted);
        return;
    }
    // setWindowFlags would recreate the native window (a new X id, a lost pointer grab). Told to
    // the QWindow, the change goes to the live window: the window manager's _NET_WM_STATE
    // request while it is mapped, the state property before it maps.
    overrideWindowFlags(wanted);
    windowHandle()->setFlags(wanted);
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
    if (!visible && isVisible()) {
        ReleaseGrab();
        GiveFocusBack();
    }
    QWidget::setVisible(visible);
}

// While a popup holds the focus it grabs the pointer, so that it sees a press anywhere on the
// screen: window managers do not all move the focus away from it on a click elsewhere (a click
// on the desktop under some of them moves nothing). The keyboard stays free for the window
// manager's keys.
void FormWindow::TakeGrab()
{
    // A Wayland popup has the compositor's grab, which sees a press outside it; with Qt's own
    // on top, the popup lost the pointer's motion now and then (1 run in 8 of the Wayland test).
    if (grabbing_ || !popup_ || !isVisible() || !windowHandle() || OnWayland())
        return;
    // Qt takes a grab that another client's grab refused for granted: the popup asks first.
    grabbing_ = PointerGrabFree() && windowHandle()->setMouseGrabEnabled(true);
    if (!grabbing_ && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Another client holds the pointer (a drag, a tool's grab): the popup sees no motion
        // until it lets go, so it tries again on its own, as long as it holds the focus. (Off
        // X11 a grab may not exist at all.)
        if (!grabRetry_) {
            grabRetry_ = new QTimer(this);
            grabRetry_->setSingleShot(true);
            grabRetry_->setInterval(50);
            connect(grabRetry_, &QTimer::timeout, this, [this] {
                if (isActiveWindow())
                    TakeGrab();
            });
        }
        grabRetry_->start();
    }
    // A key of the window manager grabs the keyboard from the focused popup and may move the
    // focus nowhere (the window manager does not know the popup had it): that too is the
    // popup's loss of the focus.
    static bool watching = false;
    if (!watching) {
        watching = true;
        WatchKeyboardGrabs([](uint32_t window) {
            for (FormWindow* w : Application::Windows()) {
                if (w->grabbing_ && w->internalWinId() == window) {
                    w->LoseFocus();
                    return;
                }
            }
        });
    }
}

void FormWindow::ReleaseGrab()
{
    if (!grabbing_)
        return;
    grabbing_ = false;
    if (windowHandle())
        windowHandle()->setMouseGrabEnabled(false);
}

// A focused popup that goes away gives the X focus back to the window that had it: with no
// window manager looking after it, the focus would otherwise fall to the root window.
bool FormWindow::GiveFocusBack()
{
    const uint32_t before = focusBefore_;
    focusBefore_ = 0;
    if (!popup_ || before == 0 || !isActiveWindow() || !testAttribute(Qt::WA_WState_Created))
        return false;
    // Only while the focus is still ours: a popup that lost it to another program leaves it there.
    return XInputFocus() == static_cast<uint32_t>(winId()) && SetXInputFocus(before);
}

// The press that ends a focused popup goes on only to a window of the program under it (see
// RelayPress): over another program or the desktop it closes the menu and does nothing else.
void FormWindow::LoseFocus()
{
    ReleaseGrab();
    if (!form_ || !isActiveWindow())
        return;
    QWidget* focused = focusWidget();
    if (focused && focused->hasFocus()) {
        // The control that holds the focus loses it, and its LostFocus decides what happens.
        focused->clearFocus();
        return;
    }
    // A popup that holds the focus itself loses it for real, and its deactivation runs its
    // LostFocus once; where the focus cannot go back, it runs now.
    if (GiveFocusBack())
        return;
    RaiseLostFocus();
}

void FormWindow::mousePressEvent(QMouseEvent* e)
{
    if (grabbing_ && !rect().contains(e->position().toPoint())) {
        LoseFocus();
        RelayPress(windowHandle(), *e);
    }
    QWidget::mousePressEvent(e);
}

// Window managers that bind Alt+F4 on the windows they manage (metacity) never see it on a
// focused popup: the key reaches the popup itself, which takes it as the close request it is.
void FormWindow::keyPressEvent(QKeyEvent* e)
{
    if (popup_ && e->key() == Qt::Key_F4 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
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
    if (!controlBox_) {
        Dispatch("Close", [&] {
            if (form_)
                form_->WindowHideRequested();
        });
        if (!e->spontaneous())
            e->accept();
        return;
    }
    Dispatch("Unload", [&] {
        if (form_)
            form_->WindowCloseRequested();
    });
    if (!e->spontaneous() && disposed_)
        e->accept();
}

void FormWindow::RequestHide()
{
    Dispatch("Hide", [&] {
        if (form_)
            form_->WindowHideRequested();
    });
}

void FormWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && popup_) {
        if (isActiveWindow())
            TakeGrab();
        else
            ReleaseGrab();
    }
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && form_ && !HasFocusableControl()) {
        // A window holds the focus itself only when none of its controls can take it.
        RaiseLostFocus();
    }
    QWidget::changeEvent(e);
}

void FormWindow::RaiseLostFocus()
{
    Dispatch("LostFocus", [&] {
        if (form_)
            form_->WindowLostFocus();
    });
}

bool FormWindow::HasFocusableControl() const
{
    const auto children = canvas_->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [](const QWidget* w) { return w->focusPolicy() != Qt::NoFocus && w->isEnabled(); });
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

int32_t FormWindow::Handle()
{
    return static_cast<int32_t>(winId());  // creates the native window on first use
}

}  // namespace picpopup::forms
