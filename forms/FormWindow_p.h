#pragma once

#include "forms/Canvas_p.h"
#include <picpopup/Color.h>
#include <picpopup/forms/Font.h>
#include <picpopup/forms/FormDesign.h>
#include <picpopup/forms/Surface.h>
#include <picpopup/forms/WindowOwner.h>

#include <QWidget>
#include <memory>

class QMenuBar;
class QTimer;

namespace picpopup::forms {

// The loaded state of a Form: its top-level Qt window (flags, size, chrome, the popup's focus
// and pointer grab, what closing it and losing the focus do), which holds the client surface,
// the menu bar and the controls.
class FormWindow : public QWidget {
public:
    FormWindow(WindowOwner& owner, const FormDesign& design);
    ~FormWindow() override;

    // The form that owns the window; null once the window is disposed.
    WindowOwner* Owner() const { return form_; }
    Canvas& Client() { return *canvas_; }
    QMenuBar& MenuBar();
    void MenuBarChanged();
    void Adopt(std::unique_ptr<ControlSet> controls) { controls_ = std::move(controls); }
    const Font& DefaultFont() const { return font_; }

    ColorValue BackColor() const { return backColor_; }
    ColorValue ForeColor() const { return foreColor_; }
    void setBackColor(ColorValue v);
    void setForeColor(ColorValue v) { foreColor_ = v; }

    // Outer rectangle on the screen in pixels, decoration included.
    QRect OuterPixels() const;
    void MoveOuter(const QPoint& topLeft);
    // Sizes are limited to the virtual screen. A real change raises the owner's Resize before
    // this returns (the one place that raises it); the same size again changes nothing.
    void ResizeOuter(QSize outer);
    QSize ClientPixels() const;

    void ShowFirstTime();
    // Shows where it stands; with activate false the window does not take the focus.
    void ShowWindow(bool activate);
    // A popup's native window, with the window type of the X11 toolkits' menus, created if it
    // does not exist yet (before the window is first mapped, when that type must be written).
    void CreatePopupNative();
    // Puts the window in the topmost band or back in the normal one, on its native window as it
    // is: a popup is restacked, a managed window asks the window manager.
    void SetTopmost(bool topmost);
    // Gives the window the focus. A popup remembers where the X focus was, to give it back.
    void Activate();
    // A popup is an override-redirect window no window manager manages (see FlagsFor).
    bool IsPopup() const { return popup_; }
    // A focused popup's loss of the focus that the window system does not report as one: a
    // press outside the window, seen through its pointer grab, or a key of the window manager.
    void LoseFocus();
    bool GrabsPointer() const { return grabbing_; }
    // Takes the pointer grab of a focused popup (again, if an earlier attempt failed).
    void TakeGrab();

    // Asks the form to hide the window, as a close request does to a window without a control
    // box (a popup then hides as when it loses the focus).
    void RequestHide();

    // Detaches from the Form and goes away: at once, or after the current dispatch.
    void Dispose();

    // The native window id (created on first use). The native window lives as long as the form.
    // Application::FromHandle finds the window by it.
    int32_t Handle();

protected:
    bool event(QEvent* e) override;
    void setVisible(bool visible) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Layout();
    void ApplySize(const QSize& size);
    bool HasFocusableControl() const;
    void RaiseLostFocus();
    QSize Chrome() const;
    void ReleaseGrab();
    // Gives the X focus back to the window that had it before the popup; true if it did.
    bool GiveFocusBack();
    void KeepDevicePosition();

    WindowOwner* form_;
    Canvas* canvas_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::unique_ptr<ControlSet> controls_;
    Font font_;
    StartUpPosition startUp_;
    ColorValue backColor_;
    ColorValue foreColor_;
    int inset_ = 0;         // width of a frame we paint ourselves
    bool fixedSize_ = false;
    bool controlBox_ = true;
    bool popup_ = false;
    bool normalBand_ = false;  // a popup put in the normal band (SetTopmost(false))
    bool grabbing_ = false;
    QTimer* grabRetry_ = nullptr;  // tries the popup's grab again while another client holds one
    uint32_t focusBefore_ = 0;  // X window that had the focus before a popup took it
    QPoint devicePos_;            // a frameless window's corner, on device pixels
    bool onDevicePixel_ = false;  // whether devicePos_ is set
    bool shownOnce_ = false;
    bool resizedAtShow_ = false;
    bool disposed_ = false;
};

}  // namespace picpopup::forms
