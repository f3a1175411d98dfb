#pragma once

#include "forms/Canvas_p.h"
#include "forms/DevicePlacement_p.h"

#include <picpopup/Color.h>
#include <picpopup/forms/Font.h>
#include <picpopup/forms/FormDesign.h>
#include <picpopup/forms/Surface.h>
#include <picpopup/forms/WindowOwner.h>

#include <QWidget>

#include <memory>

class QMenuBar;

namespace picpopup::forms {

class PopupFocus;

// The loaded state of a Form: its top-level Qt window (size, place, chrome, stacking, what
// closing it and losing the focus do), which holds the client surface, the menu bar and the
// controls. A popup's hold on the focus is its PopupFocus.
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
    // Moves the frame's corner; `device`, when given, is the device pixel that point stands for
    // (the cursor's own, read with it), else the one Qt maps it to.
    void MoveOuter(const QPoint& topLeft, const std::optional<QPoint>& device = std::nullopt);
    // Sizes are limited to the virtual screen. A real change raises the owner's Resize before
    // this returns (the one place that raises it); the same size again changes nothing.
    void ResizeOuter(QSize outer);
    QSize ClientPixels() const { return canvas_->size(); }

    void ShowFirstTime();
    // Shows where it stands; with activate false the window does not take the focus.
    void ShowWindow(bool activate);
    // Puts the window in the topmost band or back in the normal one, on its native window as it
    // is: a popup is restacked, a managed window asks the window manager.
    void SetTopmost(bool topmost);
    // Gives the window the focus. A popup remembers where the X focus was, to give it back.
    void Activate();
    // A popup is an override-redirect window no window manager manages (see IsPopupDesign).
    bool IsPopup() const { return popup_ != nullptr; }
    // A popup's focus and pointer grab; null for any other window.
    PopupFocus* Popup() const { return popup_.get(); }
    // Runs the form's LostFocus handler.
    void RaiseLostFocus();

    // Asks the form to hide the window, as a close request does to a window without a control
    // box (a popup then hides as when it loses the focus).
    void RequestHide();

    // Detaches from the Form and goes away: at once, or after the current dispatch.
    void Dispose();

    // The native window id (created on first use). The native window lives as long as the form.
    // Application::FromHandle finds the window by it.
    int32_t Handle() { return static_cast<int32_t>(winId()); }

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
    QSize Chrome() const;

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
    std::unique_ptr<PopupFocus> popup_;
    DeviceCorner deviceCorner_;  // a frameless window's corner, on device pixels
    bool shownOnce_ = false;
    bool resizedAtShow_ = false;
    bool disposed_ = false;
};

}  // namespace picpopup::forms
