#pragma once

#include <picpopup/Color.h>

#include <QString>

namespace picpopup::forms {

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
    bool keyPreview = false;    // Form_KeyDown sees each key before the control with the focus
};

}  // namespace picpopup::forms
