#pragma once

// The menu's private side: the form, its controls and private counters, for the library and its
// tests.
#include <picpopup/PicPopup.h>
#include <picpopup/forms/AccessibleSource.h>
#include <picpopup/forms/ControlArray.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/FormPrivate.h>
#include <picpopup/forms/Image.h>
#include <picpopup/forms/Label.h>
#include <picpopup/forms/Line.h>
#include <picpopup/forms/TextBox.h>

#include <QObject>

#include <vector>

namespace picpopup {

class PicPopupPrivate : public forms::Form, public forms::AccessibleSource {
public:
    // The menu's other side: the variables are q's, read at each use.
    explicit PicPopupPrivate(PicPopup& owner);
    ~PicPopupPrivate() override;

    // The window's controls, as the template and the rows built at run time make them.
    struct Controls;

    void AddItem(const QString& Caption, const Picture& Icon = nullptr, const QString& Key = QString());
    void SetItem(int32_t index, const QString& Caption, const Picture& Icon = nullptr,
                 const QString& Key = QString());
    void DestroyMenu();
    void ShowMenu(int32_t Left = -1, int32_t Top = -1);
    void HideMenu();
    void ShowOn(const int32_t& FormHWND, int16_t TopMost);
    // `life` expires with the receiver (its PicPopupEvents part).
    void BindEvents(PicPopupEvents* receiver, std::weak_ptr<const void> life);

    // Rows given to AddItem before the window was first loaded wait until the program is next
    // idle and the windows it has just shown have painted: loading the window there, and not in
    // AddItem, lets a program show its first window as soon as one without a menu. Every
    // other method adds them first, so that nothing can see the difference (PicPopupPending.cpp).
    void AddPendingRows();
    // PicPopup::AddItem: keeps the row for later and sets LastMenu as adding it would; false
    // when it must be added now.
    bool DeferRow(const QString& Caption, const picpopup::Picture& Icon, const QString& Key);

    // What every method of the menu but AddItem and DestroyMenu does first, and so does every
    // look from a test: the waiting rows added, and every row at the width a growth of the shown
    // menu gave them (SizeOwedRows).
    void CatchUp()
    {
        AddPendingRows();
        SizeOwedRows();
    }

    static PicPopupPrivate& get(PicPopup& m)
    {
        m.d->CatchUp();
        return *m.d;
    }
    static const PicPopupPrivate& get(const PicPopup& m)
    {
        m.d->CatchUp();
        return *m.d;
    }
    // For tests and the benchmark: the private variables, and the controls if the window is
    // loaded (null otherwise). Looking catches up, as any method of the menu does; it loads
    // nothing.
    struct Counters {
        int32_t MaxWidth, NextTop, NbItem, NbSeparator;
    };
    static Counters Inspect(const PicPopup& m)
    {
        const PicPopupPrivate& p = get(m);
        return {p.MaxWidth, p.NextTop, p.NbItem, p.NbSeparator};
    }
    static Controls* LoadedControls(PicPopup& m) { return forms::LoadedControls(get(m)); }
    // Whether rows wait to be added (for tests).
    static bool HasPendingRows(const PicPopup& m) { return !m.d->pendingRows_.empty(); }

protected:
    forms::FormDesign Design() const override;
    std::unique_ptr<forms::ControlSet> CreateControls(const forms::Surface& surface) override;
    void Form_Resize() override;
    void Form_LostFocus() override;
    void Form_HideRequested() override;
    void Form_Settle() override { SizeOwedRows(); }

    forms::AccessibleRole AccessibleWindowRole() const override { return forms::AccessibleRole::PopupMenu; }
    int32_t AccessibleCount() override;
    const forms::Control* AccessibleChild(int32_t position) override;
    int32_t AccessiblePosition(const forms::Control& control) override;
    forms::AccessibleNode AccessibleDescribe(const forms::Control& control) override;
    void AccessiblePress(const forms::Control& control) override;
    const forms::Control* AccessibleFocus() override;

private:
    // Every use of a control goes through here, so the first one loads the window.
    Controls& ui();

    // AddItem's steps, on the loaded window.
    void AddRow(QString Caption, picpopup::Picture Icon, const QString& Key);
    // SetItem's steps; the row's label and image take the caption and the picture over.
    void SetRow(int32_t index, picpopup::Picture Icon, QString Caption);
    struct PendingRow {
        QString caption;
        picpopup::Picture icon;
        QString key;
        int32_t lastMenu;  // the owner's variables when AddItem was called
        int32_t spaces;
    };
    std::vector<PendingRow> pendingRows_;
    int32_t pendingNextRow_ = 0;       // the index the next pending row will have
    int32_t pendingUBound_ = 0;        // the rows' upper bound once the pending rows are added
    // CatchUp once the program is next idle, at the latest: for the rows that wait and for the
    // width the rows are owed.
    void CatchUpWhenIdle();
    QObject idle_;  // the context of that idle call
    bool idleQueued_ = false;
    bool awaitingPaint_ = false;  // the first load waits for the program's new windows to paint

    void Text1_LostFocus();
    void Text1_KeyDown(int16_t& KeyCode, int16_t Shift);
    void RowEntered(int32_t index);
    // What entering a row does after its MouseMove event: the highlight, the frame, the focus.
    void HighlightRow(int32_t index);
    // The focus and the first row's highlight, for a menu shown in answer to a key.
    void TakeKeyboard();
    void SizeRowsAndWidth();
    // A shown menu grows to a row or separator just added (row: its index, -1 for a separator);
    // a hidden one is sized at its show.
    void GrowToNewEntry(const forms::Control& entry, int32_t row);
    // The visible row `step` rows from `from`, wrapping around; -1 when there is none.
    int32_t RowFrom(int32_t from, int32_t step);
    void RowClicked(int32_t index);
    void RaiseMouseDown(int32_t index, int16_t Button, int16_t Shift);
    void RaiseMouseUp(int32_t index, int16_t Button, int16_t Shift);
    // Readies the rows and the window, while the program is idle, for the first show.
    void PrepareFirstShow();
    void SizeRows(bool fixed);
    void SizeRow(Controls& c, int32_t i, bool fixed, int32_t width);
    void SizeEveryRow(Controls& c, bool fixed, int32_t width);
    static void SizeCaption(forms::Label& caption, bool fixed, float width);
    // A shown menu that widens gives its rows the new width here, once, before anything can see
    // them: before a paint, a hit test or a reader's question, in the next method of the menu
    // (but AddItem, and DestroyMenu, with which they go) and at the latest when the program is
    // next idle. A menu filled while shown would otherwise size every row for every row added.
    void OweRows();
    void SizeOwedRows();
    // The row's caption and strip back in the window's own colours.
    void RestoreRowColours(int32_t row);
    // The highlight off the row LastMenu names, and the raised frame hidden; LastMenu stays.
    void ClearHighlight();
    // The raised frame around row `index`'s icon, or hidden for a row without an icon cell.
    void PlaceFrame(int32_t index);
    void HideFrame();
    // Calls the bound receiver, if it still exists. What the receiver throws ends its call, not
    // the menu's step: it is reported under `event`, the event's name. A receiver may delete the
    // menu (an owner may do that in any event): the result says whether this object still
    // exists, and nothing of it may be touched after a false.
    template <class Call>
    bool CallReceiver(const char* event, Call&& call)
    {
        const std::shared_ptr<const bool> alive = alive_;
        if (PicPopupEvents* receiver = Receiver()) {
            try {
                call(*receiver);
            } catch (...) {
                ReceiverFailed(event);
            }
        }
        return *alive;
    }
    // The bound receiver, or null once it has been destroyed.
    PicPopupEvents* Receiver();
    // Reports the exception being handled; call from inside a catch block.
    static void ReceiverFailed(const char* event) noexcept;
    // Hides the window; true if it was shown, and so owes its receiver Hidden.
    bool HideWindow();
    // Hidden, if wasShown; false if the receiver deleted the menu.
    bool RaiseHidden(bool wasShown);

    PicPopup& q;
    int32_t MaxWidth;
    int32_t NextTop;
    int32_t NbItem;
    int32_t NbSeparator;
    PicPopupEvents* events_ = nullptr;
    std::weak_ptr<const void> eventsLife_;  // expires with the receiver
    bool raisingClosed_ = false;
    bool hiding_ = false;  // inside HideWindow: the text box's focus loss there adds nothing
    bool highlighted_ = false;  // the row LastMenu names shows the highlight
    bool focusTaken_ = false;   // a row took the focus since the menu was last shown
    // The width every caption label was last fixed at, by a sizing of all the rows; kUnsized
    // when some label may fit its text or have another width. While it equals MaxWidth, a row
    // added to the shown menu is the only one to size.
    static constexpr int32_t kUnsized = -1;
    int32_t sizedWidth_ = kUnsized;
    // Rows but row 0 (the model of the next row) and those added since may not have
    // sizedWidth_ yet.
    bool rowsOwed_ = false;

    // Rows and separators in reading order, for assistive technologies.
    int32_t FirstSeparator();
    int32_t RowsAbove(float top);
    int32_t SeparatorsAbove(float top);
    int32_t SeparatorPosition(int32_t j);
    int32_t RowPosition(int32_t i);
    // The row or separator `control` belongs to: its index, or -1.
    int32_t RowOf(const forms::Control& control);
    int32_t SeparatorOf(const forms::Control& control);
    // True while this object exists; shared with every receiver call in progress.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct PicPopupPrivate::Controls : forms::ControlSet {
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

inline PicPopupPrivate::Controls& PicPopupPrivate::ui()
{
    return static_cast<Controls&>(TemplateControls());
}

}  // namespace picpopup
