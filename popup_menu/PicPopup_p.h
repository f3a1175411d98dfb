#pragma once

// The menu's internals: its controls and private counters, for the library and its tests.
#include <picpopup/PicPopup.h>

#include "forms/ControlArray_p.h"
#include "forms/FormPrivate_p.h"
#include "forms/Image_p.h"
#include "forms/Label_p.h"
#include "forms/Line_p.h"
#include "forms/TextBox_p.h"

// The window's controls, as the template and the rows built at run time make them.
struct PicPopup::Controls : forms::ControlSet {
    explicit Controls(const forms::Surface& s);
    forms::TextBox Text1;
    forms::ControlArray<forms::Image> IMenu;
    forms::ControlArray<forms::Label> LBLtop;
    forms::ControlArray<forms::Label> LBLmenu;
    forms::Label LBLleftUp;
    forms::Label LBLrightDown;
    forms::ControlArray<forms::Line> LineUP;
    forms::ControlArray<forms::Line> LineDown;
};

inline PicPopup::Controls& PicPopup::ui()
{
    return static_cast<Controls&>(TemplateControls());
}

// For tests and the benchmark: the private variables, and the controls if the window is loaded
// (null otherwise; looking does not load it).
class PicPopupPrivate {
public:
    struct Counters {
        int32_t MaxWidth, NextTop, NbItem, NbSeparator;
    };
    static Counters Inspect(const PicPopup& m) { return {m.MaxWidth, m.NextTop, m.NbItem, m.NbSeparator}; }
    static PicPopup::Controls* LoadedControls(PicPopup& m) { return forms::LoadedControls(m); }
};
