#pragma once

#include <picpopup/forms/Color.h>
#include <picpopup/forms/Surface.h>

#include <QString>
#include <cstdint>
#include <memory>

namespace forms {

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };

// Design properties of a form's window, read once when the form loads.
struct FormDesign {
    QString caption;
    BorderStyle border = BorderStyle::Sizable;
    bool controlBox = true;
    bool minButton = true;
    bool maxButton = true;
    bool showInTaskbar = true;
    float clientWidth = 4800;   // twips
    float clientHeight = 3600;  // twips
    StartUpPosition startUp = StartUpPosition::WindowsDefault;
    ColorValue backColor = sys::ButtonFace;
    ColorValue foreColor = sys::ButtonText;
    QString iconPath;           // empty: no icon of its own
};

// A top-level window with controls made from a template. The object exists before its window:
// the first use of a control or of a window property loads the window, hidden; Unload destroys
// it. Once unloaded, a form stays unloaded: using it again fails with "Object was unloaded"
// instead of loading a fresh window that would keep the program alive.
class Form {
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

    // Outer rectangle on the screen in twips, frame included.
    float Left();
    float Top();
    float Width();
    float Height();
    void setLeft(float v);
    void setTop(float v);
    void setWidth(float v);
    void setHeight(float v);
    // Client area in twips (below the menu bar, inside the frame).
    float ScaleWidth();
    float ScaleHeight();
    // The native window id; SetWindowPos accepts it.
    int32_t hWnd();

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
    virtual void Form_Resize() {}
    virtual void Form_LostFocus() {}
    virtual void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }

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
    friend class FormWindow;
    friend class FormPrivate;
    enum class State { Created, Loading, Loaded, Unloaded };

    FormWindow& Window();
    ControlSet& LoadControls();
    void Dispose();

    State state_ = State::Created;
    bool unloading_ = false;
    FormWindow* window_ = nullptr;
    ControlSet* controls_ = nullptr;
};

}  // namespace forms
