#pragma once

#include "Color.h"
#include "DisplayList.h"
#include "Font.h"
#include "Form.h"
#include "Surface.h"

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
    void SetTopmost(bool topmost);

    // Detaches from the Form and goes away: at once, or after the current dispatch.
    void Dispose();

    // Every loaded window of the program, for handle look-up and for the program's end.
    static const std::vector<FormWindow*>& All();
    static FormWindow* FromHandle(int32_t hWnd);
    // The native window id when first asked; it names this window for the program's life.
    int32_t Handle();
    static void setQuitWhenNoneLoaded(bool on);

    void SurfaceMouseDown(int16_t button, int16_t shift, const QPoint& p);
    void NotifyResized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Layout();
    void ApplySize(const QSize& size);
    bool HasFocusableControl() const;
    QSize Chrome() const;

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
    bool showInTaskbar_ = true;
    bool controlBox_ = true;
    int32_t handle_ = 0;
    bool shownOnce_ = false;
    bool resizedAtShow_ = false;
    bool disposed_ = false;
};

}  // namespace forms
