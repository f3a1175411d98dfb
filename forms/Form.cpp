/*
 * Runs a form's life from Created through Loading and Loaded to Unloaded, and passes its
 * properties on to its window. Nearly every member goes through Window(), which builds the window
 * and controls on first use, so merely reading a property loads the form. Unloaded is final: from
 * then on Window() raises an error instead of building again. Positions and sizes are not stored
 * here but read from the window in pixels and converted to twips.
 */
#include "forms/FormWindow_p.h"
#include "forms/KeyPreview_p.h"

#include <picpopup/Error.h>
#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/Color.h>
#include <picpopup/forms/Error.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/KeyInput.h>
#include <picpopup/forms/NativeWindow.h>
#include <picpopup/forms/Screen.h>

namespace picpopup::forms {

Form::Form() = default;

Form::~Form()
{
    // Set first, so that a handler running while the window goes away gets an error from Window()
    // and cannot load the form again.
    state_ = State::Unloaded;
    Dispose();
}

void Form::Load()
{
    Window();
}

FormWindow& Form::Window()
{
    switch (state_) {
    case State::Loaded:
    case State::Loading:
        if (!window_)
            Raise(ErrObjectUnloaded);  // going away: handlers run while its window hides
        return *window_;
    case State::Unloaded:
        // Raise always throws, so control does not fall through to the Created case.
        Raise(ErrObjectUnloaded);
    case State::Created:
        break;
    }
    // Set before the virtual calls below: one that comes back to Window() gets the window under
    // construction, or an error if there is none yet, and does not start a second load.
    state_ = State::Loading;
    InstallAccessibility();
    WatchKeyInput();
    try {
        const FormDesign design = Design();
        window_ = new FormWindow(*this, design);
        if (design.keyPreview)
            PreviewKeys(*window_);
        auto controls = CreateControls(Surface{window_->Client().List(), *window_, window_->DefaultFont()});
        // A plain pointer taken before ownership moves to the window; Dispose clears it together
        // with window_.
        controls_ = controls.get();
        window_->Adopt(std::move(controls));
    } catch (...) {
        Dispose();
        // Back to Created, so a later call can try the load afresh.
        state_ = State::Created;
        throw;
    }
    state_ = State::Loaded;
    // Outside the try block: an exception from Form_Load reaches the caller but leaves the form
    // loaded.
    Form_Load();
    return *window_;
}

ControlSet& Form::LoadControls()
{
    Window();
    return *controls_;
}

void Form::Unload()
{
    // With no window built there is nothing to dispose of, and Form_Unload does not run.
    if (state_ == State::Created) {
        state_ = State::Unloaded;
        return;
    }
    if (state_ != State::Loaded || unloading_)
        return;
    int16_t cancel = 0;
    // A handler that calls Unload itself returns at once from the nested call. The flag is reset
    // on an exception too, or the form could not be unloaded later.
    unloading_ = true;
    try {
        Form_Unload(cancel);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (cancel != 0 || state_ != State::Loaded)
        return;
    state_ = State::Unloaded;
    Dispose();
}

void Form::Dispose()
{
    // Both members are cleared before the window is disposed of, so handlers it triggers find no
    // window and a repeated call does nothing.
    FormWindow* w = window_;
    window_ = nullptr;
    controls_ = nullptr;
    if (w)
        w->Dispose();
}

void Form::Show()
{
    Window().ShowFirstTime();
}

void Form::Hide()
{
    Window().hide();
}

bool Form::Visible()
{
    return Window().isVisible();
}

float Form::Left() { return PixelsToTwipsX(Window().OuterPixels().left()); }
float Form::Top() { return PixelsToTwipsY(Window().OuterPixels().top()); }
float Form::Width() { return PixelsToTwipsX(Window().OuterPixels().width()); }
float Form::Height() { return PixelsToTwipsY(Window().OuterPixels().height()); }

// The other coordinate is handed back in pixels, so it does not drift through a conversion to
// twips and back.
void Form::setLeft(float v)
{
    FormWindow& w = Window();
    w.MoveOuter(QPoint(TwipsToPixelsX(v), w.OuterPixels().top()));
}

void Form::setTop(float v)
{
    FormWindow& w = Window();
    w.MoveOuter(QPoint(w.OuterPixels().left(), TwipsToPixelsY(v)));
}

void Form::MoveToCursor(const CursorPoint& cursor)
{
    Window().MoveOuter(QPoint(cursor.x, cursor.y), cursor.device);
}

// A size change runs the Resize handler before the setter returns, hidden window or not.
void Form::setWidth(float v)
{
    FormWindow& w = Window();
    w.ResizeOuter(QSize(TwipsToPixelsX(v), w.OuterPixels().height()));
}

void Form::setHeight(float v)
{
    FormWindow& w = Window();
    w.ResizeOuter(QSize(w.OuterPixels().width(), TwipsToPixelsY(v)));
}

float Form::ScaleWidth() { return PixelsToTwipsX(Window().ClientPixels().width()); }
float Form::ScaleHeight() { return PixelsToTwipsY(Window().ClientPixels().height()); }

int32_t Form::hWnd()
{
    return Window().Handle();
}

// Gives the centre in screen coordinates, falling back to the client area when no visible widget
// has the focus. A 100 by 20 widget at (300, 200) gives pixel (349, 209), then converted to twips.
void Form::FocusPoint(float& X, float& Y)
{
    FormWindow& w = Window();
    QWidget* focus = w.focusWidget();
    QWidget* area = focus && focus->isVisible() ? focus : &w.Client();
    const QPoint p = area->mapToGlobal(area->rect().center());
    X = PixelsToTwipsX(p.x());
    Y = PixelsToTwipsY(p.y());
}

ColorValue Form::BackColor() { return Window().BackColor(); }
ColorValue Form::ForeColor() { return Window().ForeColor(); }
void Form::setBackColor(ColorValue v)
{
    // Checked first: if this throws, the form is neither loaded nor changed.
    CheckColor(v);
    Window().setBackColor(v);
}

void Form::setForeColor(ColorValue v)
{
    CheckColor(v);
    Window().setForeColor(v);
}
QString Form::Caption() { return Window().windowTitle(); }
void Form::setCaption(const QString& caption) { Window().setWindowTitle(caption); }

void Form::WindowResized() { Form_Resize(); }
void Form::WindowLostFocus() { Form_LostFocus(); }
void Form::WindowMouseDown(int16_t button, int16_t shift, float x, float y) { Form_MouseDown(button, shift, x, y); }
void Form::WindowKeyDown(int16_t& keyCode, int16_t shift) { Form_KeyDown(keyCode, shift); }
// Closing takes the same path as Unload, so Form_Unload can cancel it; a hide request is left to
// its handler.
void Form::WindowCloseRequested() { Unload(); }
void Form::WindowHideRequested() { Form_HideRequested(); }
void Form::WindowSettle() { Form_Settle(); }

}  // namespace picpopup::forms
