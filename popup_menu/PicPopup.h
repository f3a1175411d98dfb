#pragma once

#include "PicPopupEvents.h"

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
#include <memory>

// A popup menu with icons. Its window is an ordinary borderless top-level form whose rows are
// labels, images and lines created at run time as copies of the template's element 0.
class PicPopup : public forms::Form {
public:
    // ---- Public variables -------------------------------------------------------------------
    int32_t LastMenu;
    int32_t NbSpaceAfterCaption;
    // The highlight's colours. A value that names no colour (forms::NamesColor) makes the next
    // row entry fail with "Invalid property value", reported like any failure inside an event;
    // the highlight stays where it was.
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
    ~PicPopup() override;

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

private:
    // Every use of a control goes through here, so the first one loads the window.
    Controls& ui() { return static_cast<Controls&>(TemplateControls()); }

    void Text1_LostFocus();
    void RowEntered(int32_t index);
    void RowClicked(int32_t index);
    void RaiseMouseDown(int32_t index, int16_t Button, int16_t Shift);
    void RaiseMouseUp(int32_t index, int16_t Button, int16_t Shift);
    // The row's caption and strip back in the window's own colours.
    void RestoreRowColours(int32_t row);
    // Calls the bound receiver, if any. A receiver may delete the menu (an owner may do that in
    // any event): the result says whether this object still exists, and nothing of it may be
    // touched after a false.
    template <class Call>
    bool CallReceiver(Call&& call)
    {
        const std::shared_ptr<const bool> alive = alive_;
        if (events_)
            call(*events_);
        return *alive;
    }

    int32_t MaxWidth;
    int32_t NextTop;
    int32_t NbItem;
    int32_t NbSeparator;
    PicPopupEvents* events_ = nullptr;
    bool raisingClosed_ = false;
    // True while this object exists; shared with every receiver call in progress.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
