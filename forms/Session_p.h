#pragma once

#include <picpopup/Picture.h>
#include <picpopup/forms/Accessibility.h>

#include <QAccessible>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;
class QWidget;
class QWindow;
struct xcb_connection_t;

namespace picpopup::forms {

class BandWatch;
class FontData;
class FormWindow;
class GrabWatch;
class InputFollower;
class KeyInputWatch;
class KeyPreviewFilter;

// An X window property of 32-bit items as it was, to be written back as it was (or deleted, if
// it was not there).
struct SavedProperty {
    uint32_t name = 0;
    bool present = false;
    uint32_t type = 0;
    std::vector<uint32_t> value;
};

// All of the forms layer's program-wide state, in one object: what the layer knows about the
// program as a whole rather than about one form, and the watches it installs on the application
// and the window system. The code that uses each part lives in the file named beside it; nothing
// else of the layer is global but constants worked out once (the twips per pixel, whether the
// platform is xcb).
//
// Created on first use and never destroyed, it lasts as long as the process (so that nothing
// that runs while statics are destroyed finds it gone). Four of its parts belong to one
// QApplication: the key input watch, the key preview filter and the first-show timer are the
// application's children, so Qt deletes them with it, and their pointers here are cleared as it
// goes; the shared pictures are let go as it ends; a later application (tests make several)
// gets its own. The others are set up once for the process: accessibility, as Qt keeps its
// factory and update handler for the process; and, with the first application that needs them,
// the X connections, the keyboard-grab filter, the normal band's watch, the screen watch and the
// Wayland input follower.
class Session {
public:
    static Session& Get();

    // --- The program (Application.cpp) ----------------------------------------------------
    std::vector<FormWindow*> windows;  // every loaded window, in the order they loaded
    bool quitWhenNoneLoaded = false;   // unloading the last window ends the event loop (Run)

    // --- Dispatch (Dispatch.cpp) ----------------------------------------------------------
    int dispatchDepth = 0;  // Dispatch calls running, one inside another

    // --- Fonts (Font.cpp) ----------------------------------------------------------------
    std::weak_ptr<const FontData> defaultFont;  // the forms' default font, while one uses it

    // --- Pictures (SharedPicture.cpp): cleared as the application ends ----------------------
    std::map<QString, Picture> sharedPictures;  // by path, each decoded once

    // --- Accessibility (Accessibility.cpp): installed once for the process ------------------
    struct Accessibility {
        bool installed = false;
        QAccessible::UpdateHandler previousHandler = nullptr;  // whoever handled updates before us
        QAccessible::Id lastFocus = 0;  // the object assistive technologies were last told has the focus
        int focusBatch = 0;             // AccessibleFocusBatch scopes open
        QAccessible::Id heldFocus = 0;  // the last focus announced inside them
        AccessibleEventObserver observer;  // sees every event the layer raises (tests)
    } accessibility;

    // --- Keys (KeyInput.cpp, KeyPreview.cpp): filters of the application, cleared with it ---
    KeyInputWatch* keyInput = nullptr;       // whether the program is answering a key
    KeyPreviewFilter* keyPreview = nullptr;  // the forms that preview their keys

    // --- Popups on X11 ----------------------------------------------------------------------
    bool watchingKeyboardGrabs = false;  // PopupFocus.cpp: the popups' keyboard-grab watch is set
    GrabWatch* keyboardGrabs = nullptr;  // X11Hints.cpp: the native filter that sees those grabs
    xcb_connection_t* grabProbe = nullptr;  // PointerGrab.cpp: the connection that tries a grab
    BandWatch* normalBand = nullptr;        // NormalBand.cpp: restacks popups of the normal band
    std::vector<QPointer<QWidget>> inNormalBand;  // NormalBand.cpp: those popups, in order
    // ManagedPopup.cpp: the popups the window manager manages there, by X window, with the
    // properties each had before.
    std::map<uint32_t, std::vector<SavedProperty>> managedPopups;
    bool watchingScreens = false;  // ScreenWatch.cpp: popups hide when their screen goes

    // --- Popups ready for their first show (FirstShow.cpp) -----------------------------------
    struct PendingFirstShow {
        QPointer<FormWindow> window;  // null once the window is gone
        std::function<QSizeF()> ready;
    };
    // The windows to ready when the event loop next runs, and the timer that runs them: a child
    // of the application, so that it goes with it, and what was pending then with it.
    std::vector<PendingFirstShow> pendingFirstShow;
    QPointer<QTimer> firstShowTimer;

    // --- Popups on Wayland (WaylandPopup.cpp, WaylandExit.cpp) -------------------------------
    InputFollower* waylandInput = nullptr;  // follows which window gets each press and key
    QPointer<QWindow> lastInput;             // the window the last press or key went to
    bool hadInput = false;                   // whether the program has had a press or key at all
    bool waylandExitSettled = false;         // the round trip at exit is installed

private:
    Session() = default;
    ~Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

}  // namespace picpopup::forms
