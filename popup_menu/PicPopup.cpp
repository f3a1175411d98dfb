#include "PicPopupResources_p.h"
#include "PicPopup_p.h"
#include "RowLayout_p.h"

#include <picpopup/forms/Arith.h>
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Error.h>
#include <picpopup/forms/SharedPicture.h>
#include <picpopup/forms/StepOver.h>

namespace picpopup {

using forms::Add32;
using forms::StepOver;

namespace {

// Loads element n of a control array, unless it is there: the first row and the first separator
// are the template's own elements, which AddItem keeps. Loading one of those again is the error
// that AddItem steps over; telling it beforehand costs a look-up instead of an exception.
template <class Array>
void LoadUnlessThere(Array& array, int32_t n)
{
    if (!array.Exists(n))
        array.Load(n);
}

// Spaces a row's label keeps as a count until its caption is read or painted (the usual
// handful): a row that never shows costs no padded string.
constexpr int32_t kSpacesKept = 64;

}  // namespace

PicPopupPrivate::PicPopupPrivate(PicPopup& owner)
    : q(owner), MaxWidth(layout::kFrame), NextTop(0), NbItem(0), NbSeparator(0)
{
}

PicPopupPrivate::~PicPopupPrivate()
{
    *alive_ = false;
}

void PicPopupPrivate::BindEvents(PicPopupEvents* receiver, std::weak_ptr<const void> life)
{
    events_ = receiver;
    eventsLife_ = std::move(life);
}

PicPopupEvents* PicPopupPrivate::Receiver()
{
    if (events_ && eventsLife_.expired())
        BindEvents(nullptr, {});
    return events_;
}

void PicPopupPrivate::ReceiverFailed(const char* event) noexcept
{
    forms::ReportFailure(event);
}

bool PicPopupPrivate::HideWindow()
{
    if (hiding_)
        return false;
    const bool shown = Visible();
    hiding_ = true;
    try {
        Hide();
    } catch (...) {
        hiding_ = false;
        throw;
    }
    hiding_ = false;
    return shown;
}

bool PicPopupPrivate::RaiseHidden(bool wasShown)
{
    return !wasShown || CallReceiver("Hidden", [](PicPopupEvents& r) { r.Hidden(); });
}


forms::FormDesign PicPopupPrivate::Design() const
{
    return {
        .caption = QString(),
        .border = forms::BorderStyle::FixedDialog,
        .controlBox = false,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .clientWidth = 4950,
        .clientHeight = 4710,
        .startUp = forms::StartUpPosition::WindowsDefault,
        .iconPath = QString(),
    };
}

PicPopupPrivate::Controls::Controls(const forms::Surface& s)
    : Text1(s), IMenu(s.list), LBLtop(s.list, s.font), LBLmenu(s.list, s.font), LBLleftUp(s.list, 0, s.font),
      LBLrightDown(s.list, 0, s.font), LineUP(s.list), LineDown(s.list)
{
    Text1.Move(-600, 0, 495, 285);
    Text1.setText(QStringLiteral("Text1"));
    Text1.setTabIndex(0);
    // It only holds the focus for the rows, which stand for it; the context-menu key in the
    // menu opens no edit menu of an unseen box.
    Text1.setAccessibleHidden(true);
    Text1.setEditMenu(false);

    IMenu(0).Move(0, 0);
    InitResources();
    // Decoded once per program, not at every load of the window.
    IMenu(0).setPicture(forms::SharedPicture(QStringLiteral(":/picpopup/placeholder.ico")));

    LBLtop(0).Move(2400, 240, 1455, layout::kStrip);

    LBLmenu(0).Move(300, 0, 1485, 195);
    LBLmenu(0).setCaption(QStringLiteral("PicPopup 1.00 - icon menu"));
    LBLmenu(0).setAutoSize(true);

    const forms::Font frameFont = forms::MakeFont(QStringLiteral("Marlett"), 14.25, 500, 2);
    for (forms::Label* frame : {&LBLleftUp, &LBLrightDown}) {
        frame->setFont(frameFont);
        frame->setBackStyle(forms::Label::Transparent);
        frame->Move(0, 0, layout::kRowBand, layout::kRowBand);  // the glyphs fill a row's band
        frame->setAutoSize(true);
        frame->setVisible(false);
    }
    LBLleftUp.setCaption(QStringLiteral("c"));
    LBLleftUp.setForeColor(picpopup::sys::Highlight3D);
    LBLrightDown.setCaption(QStringLiteral("d"));
    LBLrightDown.setForeColor(picpopup::sys::ButtonShadow);

    LineUP(0).Move(15, 1080, 2760, 1080);
    LineUP(0).setBorderColor(picpopup::sys::ButtonShadow);
    LineUP(0).setVisible(false);
    LineDown(0).Move(15, 1080 + layout::kPixel, 2760, 1080 + layout::kPixel);
    LineDown(0).setBorderColor(picpopup::sys::Highlight3D);
    LineDown(0).setVisible(false);
}

std::unique_ptr<forms::ControlSet> PicPopupPrivate::CreateControls(const forms::Surface& surface)
{
    auto c = std::make_unique<Controls>(surface);
    c->Text1.LostFocus = [this] { Text1_LostFocus(); };
    c->Text1.KeyDown = [this](int16_t& KeyCode, int16_t Shift) { Text1_KeyDown(KeyCode, Shift); };

    for (forms::PointerHandlers* h : {&c->LBLmenu.Handlers(), &c->LBLtop.Handlers()}) {
        h->MouseMove = [this](int16_t Index, int16_t, int16_t, float, float) { RowEntered(Index); };
        h->Click = [this](int16_t Index) { RowClicked(Index); };
        h->MouseDown = [this](int16_t Index, int16_t Button, int16_t Shift, float, float) {
            RaiseMouseDown(Index, Button, Shift);
        };
        h->MouseUp = [this](int16_t Index, int16_t Button, int16_t Shift, float, float) {
            RaiseMouseUp(Index, Button, Shift);
        };
    }
    c->IMenu.Handlers().MouseMove = [this](int16_t Index, int16_t, int16_t, float, float) { RowEntered(Index); };
    c->IMenu.Handlers().Click = [this](int16_t Index) { RowClicked(Index); };
    return c;
}

void PicPopupPrivate::AddItem(const QString& Caption, const picpopup::Picture& Icon, const QString& Key)
{
    AddPendingRows();
    AddRow(Caption, Icon, Key);
}

// Never fails towards its caller: each statement that fails is skipped.
void PicPopupPrivate::AddRow(QString Caption, picpopup::Picture Icon, const QString& Key)
{
    const bool separator = Caption == QLatin1String("-");
    // A destroyed menu has no window to add to: every step on it would fail, and only the
    // counters move.
    if (WasUnloaded()) {
        StepOver([&] { NextTop = layout::NextBand(NextTop, separator); });
        int32_t& count = separator ? NbSeparator : NbItem;
        StepOver([&] { count = Add32(count, 1); });
        return;
    }
    if (separator) {
        const int32_t n = NbSeparator;
        StepOver([&] { LoadUnlessThere(ui().LineDown, n); });
        StepOver([&] { LoadUnlessThere(ui().LineUP, n); });
        StepOver([&] { ui().LineUP(n).setY1(static_cast<float>(layout::SeparatorTop(NextTop))); });
        StepOver([&] { ui().LineUP(n).setY2(static_cast<float>(layout::SeparatorTop(NextTop))); });
        StepOver([&] { ui().LineDown(n).setY1(layout::LightLineTop(ui().LineUP(n).Y1())); });
        StepOver([&] { ui().LineDown(n).setY2(layout::LightLineTop(ui().LineUP(n).Y2())); });
        StepOver([&] { ui().LineUP(n).setVisible(true); });
        StepOver([&] { ui().LineDown(n).setVisible(true); });
        StepOver([&] { NextTop = layout::NextBand(NextTop, true); });
        StepOver([&] { NbSeparator = Add32(NbSeparator, 1); });
        StepOver([&] { GrowToNewEntry(ui().LineUP(n), -1); });
        StepOver([&] { PrepareFirstShow(); });
        return;
    }

    const int32_t n = NbItem;
    StepOver([&] { LoadUnlessThere(ui().LBLmenu, n); });
    StepOver([&] { LoadUnlessThere(ui().IMenu, n); });
    StepOver([&] { LoadUnlessThere(ui().LBLtop, n); });
    StepOver([&] { SetRow(n, std::move(Icon), std::move(Caption)); });
    StepOver([&] { ui().LBLmenu(n).setTag(Key); });
    StepOver([&] { ui().LBLmenu(n).setTop(static_cast<float>(layout::CaptionTop(NextTop))); });
    StepOver([&] { ui().LBLmenu(n).setVisible(true); });
    StepOver([&] { ui().LBLtop(n).setTop(static_cast<float>(layout::StripTop(NextTop))); });
    StepOver([&] { ui().LBLtop(n).setVisible(true); });
    StepOver([&] { ui().IMenu(n).setTop(static_cast<float>(layout::IconTop(NextTop))); });
    StepOver([&] { ui().IMenu(n).setLeft(layout::kPixel); });
    StepOver([&] { ui().IMenu(n).setVisible(true); });
    StepOver([&] { NbItem = Add32(NbItem, 1); });
    StepOver([&] { NextTop = layout::NextBand(NextTop, false); });
    // LastMenu moves to the new row: the row it named loses its highlight and the frame goes, as
    // after HideMenu, or the next hover would leave that row highlighted for good. The new row
    // starts in the window's colours, even when it copies a highlighted row 0.
    // (ClearHighlight's two steps, each stepped over on its own.)
    StepOver([&] { RestoreRowColours(q.LastMenu); });
    StepOver([&] { HideFrame(); });
    StepOver([&] { RestoreRowColours(n); });
    StepOver([&] { q.LastMenu = ui().LBLmenu.UBound(); });
    StepOver([&] { GrowToNewEntry(ui().LBLmenu(n), n); });
    StepOver([&] { PrepareFirstShow(); });
}

void PicPopupPrivate::ClearHighlight()
{
    RestoreRowColours(q.LastMenu);
    HideFrame();
}

void PicPopupPrivate::HideFrame()
{
    ui().LBLleftUp.setVisible(false);
    ui().LBLrightDown.setVisible(false);
}

void PicPopupPrivate::PlaceFrame(int32_t index)
{
    Controls& c = ui();
    if (!layout::HasIconCell(c.LBLmenu(index).Left())) {
        HideFrame();
        return;
    }
    for (forms::Label* frame : {&c.LBLleftUp, &c.LBLrightDown}) {
        frame->setVisible(true);
        frame->setTop(layout::BandOfCaption(c.LBLmenu(index).Top()));
    }
}

void PicPopupPrivate::RestoreRowColours(int32_t row)
{
    Controls& c = ui();
    if (row == q.LastMenu)
        highlighted_ = false;
    forms::Label& caption = c.LBLmenu(row);
    const ColorValue back = BackColor();
    caption.setBackColor(back);
    caption.setForeColor(ForeColor());
    c.LBLtop(row).setBackColor(back);
}

// The first failing step ends SetItem; the steps before it stay done.
void PicPopupPrivate::SetItem(int32_t index, const QString& Caption, const picpopup::Picture& Icon, const QString& Key)
{
    (void)Key;  // a row's key is set only by AddItem
    SetRow(index, Icon, Caption);
}

void PicPopupPrivate::SetRow(int32_t index, picpopup::Picture Icon, QString Caption)
{
    Controls& c = ui();
    const bool icon = static_cast<bool>(Icon);
    forms::Image& image = c.IMenu(index);
    image.setPicture(std::move(Icon));  // none clears the image
    forms::Label& caption = c.LBLmenu(index);
    // The caption between the layout's spaces: a negative count after it is an invalid argument;
    // an absurd one runs out of string space instead of exhausting memory.
    const int32_t after = q.NbSpaceAfterCaption;
    if (after < 0)
        forms::Raise(picpopup::ErrInvalidCall);
    if (after > layout::kMaxPadding)
        forms::Raise(picpopup::ErrOutOfMemory);
    const int32_t before = layout::LeadingSpaces(icon);
    if (after <= kSpacesKept) {
        caption.setCaption(std::move(Caption), before, after);
    } else {
        // Written out at once, in one allocation, which fails here if it must.
        caption.setCaption(forms::Padded(before, Caption, after));
    }
    caption.setLeft(static_cast<float>(layout::CaptionLeft(icon)));
    c.LBLtop(index).setLeft(static_cast<float>(layout::CaptionLeft(icon)));
    if (layout::Extent(caption.Width(), icon) > static_cast<double>(MaxWidth))
        MaxWidth = forms::RoundToInt32(layout::Extent(caption.Width(), icon));
    image.ZOrder();
}

void PicPopupPrivate::DestroyMenu()
{
    const bool shown = IsLoaded() && Visible();
    Unload();
    RaiseHidden(shown && !IsLoaded());
}

}  // namespace picpopup
