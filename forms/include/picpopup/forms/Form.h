#pragma once

#include <picpopup/Color.h>
#include <picpopup/forms/FormDesign.h>
#include <picpopup/forms/Surface.h>
#include <picpopup/forms/WindowOwner.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace picpopup::forms {

struct CursorPoint;

// A top-level window with controls made from a template. The object exists before its window:
// the first use of a control or of a window property loads the window, hidden; Unload destroys
// it. Once unloaded, a form stays unloaded: using it again fails with "Object was unloaded"
// instead of loading a fresh window that would keep the program alive.
class Form : public WindowOwner {
public:
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    // Whether the window exists now; whether it was destroyed (for good).
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool WasUnloaded() const { return state_ == State::Unloaded; }
    // Creates the window and its controls, hidden, and runs Form_Load; nothing if loaded.
    void Load();
    // Runs the Unload handler, which may cancel; then destroys the window and its controls.
    // From inside an event of this form the Qt objects go at the end of the dispatch.
    void Unload();
    // A form never loaded is unloaded by this too: it will not load any more.

    // Loads if needed, centres at the first show when the design asks for it, shows and
    // activates the window, with the focus on the control of lowest tab index.
    void Show();
    // Hides the window (it stays loaded); Visible says whether it is shown.
    void Hide();
    bool Visible();

    // Outer rectangle on the screen in twips, frame included. A position is limited to what the
    // window system can represent, -32768..32767 pixels on each axis (X11's 16-bit signed
    // coordinates): a value past it is clamped there, so the window is where Left and Top read,
    // a window placed off the screen stays off it, and both read back within 32 bits.
    float Left();
    float Top();
    float Width();
    float Height();
    void setLeft(float v);
    void setTop(float v);
    void setWidth(float v);
    void setHeight(float v);
    // Moves the window's outer corner to a cursor point GetCursorPos read: to its logical pixel
    // and, for a frameless window (the menu), onto the cursor's own device pixel within it.
    void MoveToCursor(const CursorPoint& cursor);
    // Client area in twips (below the menu bar, inside the frame).
    float ScaleWidth();
    float ScaleHeight();
    // The native window id; SetWindowPos accepts it.
    int32_t hWnd();
    // Where a menu opened from the keyboard belongs, in screen twips: the middle of the control
    // that has the focus in this window, or of the client area when none has it.
    void FocusPoint(float& X, float& Y);

    // Background and text colour of the window (system button colours by default).
    ColorValue BackColor();
    ColorValue ForeColor();
    void setBackColor(ColorValue v);
    void setForeColor(ColorValue v);
    // The title bar text.
    QString Caption();
    void setCaption(const QString& caption);

protected:
    Form();

    virtual FormDesign Design() const = 0;
    virtual std::unique_ptr<ControlSet> CreateControls(const Surface& surface) = 0;

    // Event handlers; the defaults do nothing.
    virtual void Form_Load() {}
    virtual void Form_Unload(int16_t& Cancel) { (void)Cancel; }
    virtual void Form_Resize() {}  // after each size change, and at the first show whatever the size
    virtual void Form_LostFocus() {}
    // A request to close a window that has no control box (Alt+F4 on it, or the program's
    // quit()): such a window cannot be closed, and hides by default.
    virtual void Form_HideRequested() { Hide(); }
    virtual void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    // With the design's keyPreview: each key pressed in the window, before the control with the
    // focus (key codes and shift state as a TextBox's KeyDown has them); KeyCode = 0 takes it.
    virtual void Form_KeyDown(int16_t& KeyCode, int16_t Shift) { (void)KeyCode, (void)Shift; }
    // Before the windowless controls are painted or hit-tested: a form that puts off some of
    // their layout does it here. It must not fail.
    virtual void Form_Settle() {}

    // The loaded controls, loading the form on first use.
    ControlSet& TemplateControls()
    {
        if (state_ == State::Loaded && controls_)
            return *controls_;
        return LoadControls();
    }
    // The controls if the form is loaded, else null; does not load it.
    ControlSet* LoadedControlSet() const { return state_ == State::Loaded ? controls_ : nullptr; }

private:
    friend class FormPrivate;
    enum class State { Created, Loading, Loaded, Unloaded };

    // What the window tells the form.
    void WindowResized() final;
    void WindowLostFocus() final;
    void WindowMouseDown(int16_t button, int16_t shift, float x, float y) final;
    void WindowKeyDown(int16_t& keyCode, int16_t shift) final;
    void WindowCloseRequested() final;
    void WindowHideRequested() final;
    void WindowSettle() final;

    FormWindow& Window();
    ControlSet& LoadControls();
    void Dispose();

    State state_ = State::Created;
    bool unloading_ = false;
    FormWindow* window_ = nullptr;
    ControlSet* controls_ = nullptr;
};

}  // namespace picpopup::forms
