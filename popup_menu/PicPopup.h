#pragma once

#include "PicPopupEvents.h"

#include "forms/AccessibleSource.h"
#include "forms/Color.h"
#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/Line.h"
#include "forms/Picture.h"
#include "forms/TextBox.h"

#include <QString>
#include <cstdint>

// A popup menu with icons. Its window is an ordinary borderless top-level form whose rows are
// labels, images and lines created at run time as copies of the template's element 0.
//
// The keyboard, while the menu has the focus (it takes it when the pointer enters a row):
//   Up, Down     the previous or next row (separators are no rows; from the last row Down goes
//                to the first, from the first Up to the last); as entering that row with the
//                pointer does, but without a MouseMove event
//   Home, End    the first or the last row, likewise
//   Return, Space  a click on the highlighted row: the menu hides, then Click is raised
//   Escape       HideMenu: the menu hides and Closed is raised
// Screen readers see the window as a popup menu, each row as a menu item named after its
// caption (the highlighted one focused), each separator as a separator; a row's press action
// clicks it.
class PicPopup : public forms::Form, public forms::AccessibleSource {
public:
    // ---- Public variables -------------------------------------------------------------------
    int32_t LastMenu;
    int32_t NbSpaceAfterCaption;
    forms::ColorValue ForeColorOver;
    forms::ColorValue BackColorOver;

    // ---- Methods ----------------------------------------------------------------------------
    void AddItem(const QString& Caption, const forms::Picture& Icon = nullptr, const QString& Key = QString());
    void SetItem(int32_t index, const QString& Caption, const forms::Picture& Icon = nullptr,
                 const QString& Key = QString());
    void DestroyMenu();
    void ShowMenu(int32_t Left = -1, int32_t Top = -1);
    void HideMenu();
    void ShowOn(const int32_t& FormHWND, int16_t TopMost);

    // ---- Events: Click, Closed, MouseDown, MouseUp, MouseMove go to one bound receiver -------
    void BindEvents(PicPopupEvents* receiver) { events_ = receiver; }

    PicPopup();  // the window's Initialize: sets the variables, creates no window

    // The window's controls, as the template and the rows built at run time make them.
    struct Controls : forms::ControlSet {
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

    // For tests and the benchmark: the private variables, and the controls if the window is
    // loaded (null otherwise; looking does not load it).
    struct Counters {
        int32_t MaxWidth, NextTop, NbItem, NbSeparator;
    };
    Counters Inspect() const { return {MaxWidth, NextTop, NbItem, NbSeparator}; }
    Controls* LoadedControls();

protected:
    forms::FormDesign Design() const override;
    std::unique_ptr<forms::ControlSet> CreateControls(const forms::Surface& surface) override;
    void Form_Resize() override;
    void Form_LostFocus() override;

    forms::AccessibleRole AccessibleWindowRole() const override { return forms::AccessibleRole::PopupMenu; }
    int32_t AccessibleCount() override;
    const forms::Control* AccessibleChild(int32_t position) override;
    int32_t AccessiblePosition(const forms::Control& control) override;
    forms::AccessibleNode AccessibleDescribe(const forms::Control& control) override;
    void AccessiblePress(const forms::Control& control) override;
    const forms::Control* AccessibleFocus() override;

private:
    // Every use of a control goes through here, so the first one loads the window.
    Controls& ui() { return static_cast<Controls&>(TemplateControls()); }

    void Text1_LostFocus();
    void Text1_KeyDown(int16_t& KeyCode, int16_t Shift);
    void RowEntered(int32_t index);
    // What entering a row does after its MouseMove event: the highlight, the frame, the focus.
    void HighlightRow(int32_t index);
    // The visible row `step` rows from `from`, wrapping around; -1 when there is none.
    int32_t RowFrom(int32_t from, int32_t step);
    void RowClicked(int32_t index);
    void RaiseMouseDown(int32_t index, int16_t Button, int16_t Shift);
    void RaiseMouseUp(int32_t index, int16_t Button, int16_t Shift);
    // The row's caption and strip back in the window's own colours.
    void RestoreRowColours(int32_t row);

    int32_t MaxWidth;
    int32_t NextTop;
    int32_t NbItem;
    int32_t NbSeparator;
    PicPopupEvents* events_ = nullptr;
    bool raisingClosed_ = false;
    bool highlighted_ = false;  // the row LastMenu names shows the highlight

    // Rows and separators in reading order, for assistive technologies.
    int32_t FirstSeparator();
    int32_t RowsAbove(float top);
    int32_t SeparatorsAbove(float top);
    int32_t SeparatorPosition(int32_t j);
    int32_t RowPosition(int32_t i);
    // The row or separator `control` belongs to: its index, or -1.
    int32_t RowOf(const forms::Control& control);
    int32_t SeparatorOf(const forms::Control& control);
};
