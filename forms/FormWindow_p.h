#pragma once

#include <picpopup/forms/Color.h>
#include "forms/DisplayList_p.h"
#include <picpopup/forms/Font.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/Surface.h>

#include <QWidget>
#include <memory>
#include <vector>

class QMenuBar;

namespace forms {

class FormWindow;

// The client surface: paints the form's background and windowless controls, routes the pointer.
class Canvas : public QWidget {
public:
    explicit Canvas(FormWindow& window);
    DisplayList& List() { return list_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    FormWindow& window_;
    DisplayList list_;
};

// The loaded state of a Form: its top-level Qt window, client surface, menu bar and controls.
class FormWindow : public QWidget {
public:
    FormWindow(Form& form, const FormDesign& design);
    ~FormWindow() override;

    Form* Owner() const { return form_; }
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
    // Returns true when the size really changed. Sizes are limited to the virtual screen.
    bool ResizeOuter(QSize outer);
    QSize ClientPixels() const;

    void ShowFirstTime();
    // Shows where it stands; with activate false the window does not take the focus.
    void ShowWindow(bool activate);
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

    // Detaches from the Form and goes away: at once, or after the current dispatch.
    void Dispose();

    // Every loaded window of the program, for handle look-up and for the program's end.
    static const std::vector<FormWindow*>& All();
    static FormWindow* FromHandle(int32_t hWnd);
    // The native window id (created on first use). The native window lives as long as the form.
    int32_t Handle();
    static void setQuitWhenNoneLoaded(bool on);

    void SurfaceMouseDown(int16_t button, int16_t shift, const QPoint& p);
    void NotifyResized();

protected:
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
    QSize Chrome() const;
    void ReleaseGrab();
    // Gives the X focus back to the window that had it before the popup; true if it did.
    bool GiveFocusBack();
    void KeepDevicePosition();

    Form* form_;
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
    bool grabbing_ = false;
    uint32_t focusBefore_ = 0;  // X window that had the focus before a popup took it
    QPoint devicePos_;            // a frameless window's corner, on device pixels
    bool onDevicePixel_ = false;  // whether devicePos_ is set
    bool shownOnce_ = false;
    bool disposed_ = false;
};

}  // namespace forms
