// libFuzzer target: the input is decoded into operations on one PicPopup (offscreen platform),
// and a reference model of the menu's rules is checked after every operation. A mismatch traps.
//
// Environment:
//   PICPOPUP_FUZZ_AVOID_ACTIVE_DESTROY=1  never destroy the menu while its window is shown
//     (DestroyMenu, or deleting the object, while the window was active used to crash; with
//     this set the fuzzer can look past that fault should it come back).
//   PICPOPUP_FUZZ_TRACE=1  print each operation (to replay a crash or a trap).
//   PICPOPUP_FUZZ_CHECK_WIDTHS=1  lay out every padded caption the model measures in full too,
//     and trap where its width differs from the one the model works out (MeasuredPaddedWidth).
#include "MenuWindow.h"
#include "X11Focus.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/Error.h>
#include <picpopup/PicPopup.h>
#include <picpopup/Picture.h>
#include <picpopup/forms/Application.h>
#include <picpopup/forms/BoxControl.h>
#include <picpopup/forms/Font.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace picpopup;

namespace QTestPrivate {
extern Q_TESTLIB_EXPORT Qt::MouseButtons qtestMouseButtons;
}

namespace {

bool trace = false;
bool avoidActiveDestroy = false;
bool bigMenus = false;  // PICPOPUP_FUZZ_BIG_MENUS=1: AddMany may build up to 33,000 rows

[[noreturn]] void Mismatch(const QString& what)
{
    // Keys and captions may hold control characters and NULs: show them as \xNN.
    QByteArray text;
    for (const char ch : what.toUtf8())
        text += (static_cast<unsigned char>(ch) < 0x20) ? QString::asprintf("\\x%02x", ch).toLatin1() : QByteArray(1, ch);
    std::fprintf(stderr, "MODEL MISMATCH: %s\n", text.constData());
    std::fflush(stderr);
    __builtin_trap();
}

#define EXPECT(cond, ...)                                                                                  \
    do {                                                                                                   \
        if (!(cond))                                                                                       \
            Mismatch(QStringLiteral("%1 [%2:%3]").arg(QString::asprintf(__VA_ARGS__), QStringLiteral(#cond), QString::number(__LINE__))); \
    } while (0)

constexpr picpopup::ColorValue kWindowBack = picpopup::sys::ButtonFace;
constexpr picpopup::ColorValue kWindowFore = picpopup::sys::ButtonText;
constexpr int kMaxRows = 200;
constexpr int kMaxOps = 256;
constexpr int kManyRows = 240;  // rows all AddMany batches of one input add (without big menus)

std::vector<picpopup::Picture> icons;  // a, b, c, d
QFont labelFont;                    // the window font, which the labels use

// Qt resolves fallback fonts for a character the first time it is measured, and that first
// measurement can differ from later ones; measuring before the menu does keeps the model's
// measurement and the label's on the same side of that.
// Captions are few and come back in every input: each is warmed up and measured once per
// process (the text engine's answer no longer changes after the warm-up). Long ones are not
// kept.
constexpr qsizetype kKeptCaption = 512;
constexpr qsizetype kKeptCaptions = 8192;
QSet<QString> warmed;
QHash<QString, int> measured;

void WarmUp(const QString& caption)
{
    if (warmed.contains(caption))
        return;
    QFontMetrics(labelFont).horizontalAdvance(caption);
    QFontMetrics(labelFont).horizontalAdvance(QLatin1Char(' ') + caption + QLatin1Char(' '));
    if (caption.size() <= kKeptCaption) {
        if (warmed.size() >= kKeptCaptions)
            warmed.clear();
        warmed.insert(caption);
    }
}

// The caption's width in pixels, as the text engine measures it.
int MeasuredWidth(const QString& caption)
{
    if (const auto it = measured.constFind(caption); it != measured.constEnd())
        return *it;
    const int px = QFontMetrics(labelFont).horizontalAdvance(caption);
    if (caption.size() <= kKeptCaption) {
        if (measured.size() >= kKeptCaptions)
            measured.clear();
        measured.insert(caption, px);
    }
    return px;
}

// A caption as SetItem pads it: `before` spaces, the caption, `after` spaces.
QString Padded(int before, const QString& caption, int after)
{
    return QString(before, QLatin1Char(' ')) + caption + QString(after, QLatin1Char(' '));
}

// The padded caption's advance as the text engine gives it, in its own fixed point (1/64 px,
// which a double holds exactly), once per padding, caption and process, without building the
// padded caption to look it up; the padding and a short caption are a small key. A long caption
// is measured each time.
struct PaddedKey {
    int before, after;
    QString caption;
    bool operator==(const PaddedKey& o) const { return before == o.before && after == o.after && caption == o.caption; }
};
size_t qHash(const PaddedKey& k, size_t seed) { return qHashMulti(seed, k.before, k.after, k.caption); }
QHash<PaddedKey, qreal> measuredPadded;

qreal PaddedAdvance(int before, const QString& caption, int after)
{
    if (caption.size() > kKeptCaption)
        return QFontMetricsF(labelFont).horizontalAdvance(Padded(before, caption, after));
    PaddedKey key{before, after, caption};
    if (const auto it = measuredPadded.constFind(key); it != measuredPadded.constEnd())
        return *it;
    const qreal advance = QFontMetricsF(labelFont).horizontalAdvance(Padded(before, caption, after));
    if (measuredPadded.size() >= kKeptCaptions)
        measuredPadded.clear();
    measuredPadded.insert(std::move(key), advance);
    return advance;
}

// Trailing spaces laid out with the caption; each one past them adds the advance the last of
// them got there.
constexpr int kNearSpaces = 64;
bool checkWidths = false;  // PICPOPUP_FUZZ_CHECK_WIDTHS=1

// The padded caption's width in pixels, as the text engine measures it. A padding of up to a
// million spaces is never laid out in full: the caption with its leading spaces and its first
// kNearSpaces trailing ones is, and every trailing space after those is the same glyph of the
// same font in the same run (the label font neither shapes nor kerns), so it adds the advance the
// engine gave the space after those. The sum is the engine's own to the last 1/64 px, rounded as
// QFontMetrics rounds it (half up). Laying such captions out for each new caption the fuzzer made
// was a fifth of the model's time; PICPOPUP_FUZZ_CHECK_WIDTHS=1 measures every one in full as well
// and traps where the two differ.
int MeasuredPaddedWidth(int before, const QString& caption, int after)
{
    qreal advance = 0;
    if (after <= kNearSpaces + 1) {
        advance = PaddedAdvance(before, caption, after);
    } else {
        const qreal nearby = PaddedAdvance(before, caption, kNearSpaces);
        const qreal space = PaddedAdvance(before, caption, kNearSpaces + 1) - nearby;
        advance = nearby + static_cast<qreal>(after - kNearSpaces) * space;
    }
    const long long fixed = std::llround(advance * 64);
    const int px = static_cast<int>((fixed + 32) >> 6);
    if (checkWidths) {
        const int full = QFontMetrics(labelFont).horizontalAdvance(Padded(before, caption, after));
        if (full != px)
            Mismatch(QStringLiteral("padded width of '%1' (%2 + %3 spaces): %4 px, laid out in full %5 px")
                         .arg(caption, QString::number(before), QString::number(after), QString::number(px),
                              QString::number(full)));
    }
    return px;
}

// Whether `got` is `before` spaces, `text` and `after` spaces, compared piece by piece: the model
// never builds a padded caption, which may be a million spaces long.
bool IsPadded(const QString& got, int before, const QString& text, int after)
{
    static const QString spaces((1 << 20) + 8, QLatin1Char(' '));  // the longest padding there is
    if (got.size() != before + text.size() + after || before > spaces.size() || after > spaces.size())
        return false;
    const QStringView g(got);
    return g.first(before) == QStringView(spaces).first(before) && g.sliced(before, text.size()) == text &&
           g.sliced(before + text.size()) == QStringView(spaces).first(after);
}

// One event a receiver got or the model expects, with the state the receiver saw inside it
// (LastMenu and whether the window is shown: MouseMove comes before the highlight moves, Click
// after the click hid the window). Kept as values and written out only for a report: a line of
// text for every event was a string built and freed for each pointer event of a run.
struct Event {
    enum Kind : uint8_t { Click, Closed, MouseDown, MouseUp, MouseMove };
    Kind kind = Closed;
    int32_t index = 0;  // not for Closed
    QString tag;
    int button = -1, shift = -1;  // MouseDown and MouseUp
    bool stateKnown = false;      // false: raised by a menu the recorder no longer watches
    int32_t lastMenu = 0;
    bool visible = false;

    bool operator==(const Event& o) const
    {
        return kind == o.kind && index == o.index && button == o.button && shift == o.shift &&
               stateKnown == o.stateKnown && lastMenu == o.lastMenu && visible == o.visible && tag == o.tag;
    }

    // "MouseDown 3 tag 1 0 [last 2 shown]". Concatenated, not QString::arg: a tag may hold "%1".
    QString Text() const
    {
        static const char* const names[] = {"Click", "Closed", "MouseDown", "MouseUp", "MouseMove"};
        QString s = QLatin1String(names[kind]);
        if (kind != Closed) {
            s += QLatin1Char(' ') + QString::number(index) + QLatin1Char(' ') + tag;
            if (button >= 0)
                s += QLatin1Char(' ') + QString::number(button) + QLatin1Char(' ') + QString::number(shift);
        }
        if (stateKnown)
            s += QStringLiteral(" [last ") + QString::number(lastMenu) + QLatin1String(visible ? " shown]" : " hidden]");
        return s;
    }
};

QString Texts(const std::vector<Event>& events)
{
    QStringList lines;
    for (const Event& e : events)
        lines << e.Text();
    return lines.join(QStringLiteral(" | "));
}

struct Recorder : PicPopupEvents {
    std::vector<Event> log;
    PicPopup* menu = nullptr;
    void Add(Event::Kind kind, int32_t index, const QString& tag, int button = -1, int shift = -1)
    {
        Event e{kind, index, tag, button, shift};
        if (menu) {
            e.stateKnown = true;
            e.lastMenu = menu->LastMenu;
            e.visible = PicPopupPrivate::get(*menu).IsLoaded() && PicPopupPrivate::get(*menu).Visible();
        }
        log.push_back(std::move(e));
    }
    void Click(int32_t index, QString& Tag) override { Add(Event::Click, index, Tag); }
    void Closed() override { Add(Event::Closed, 0, QString()); }
    void MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override
    {
        Add(Event::MouseDown, index, Tag, Button, Shift);
    }
    void MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override
    {
        Add(Event::MouseUp, index, Tag, Button, Shift);
    }
    void MouseMove(int32_t index, QString& Tag) override { Add(Event::MouseMove, index, Tag); }
};

// ---- The reference model ------------------------------------------------------------------------

// std::nearbyint in the default rounding mode (to nearest, ties to even), without its library
// call: the checks convert a dozen values a row after every operation. Adding and taking away
// 2^52 rounds a smaller magnitude to a whole number, as the processor rounds.
int Nearest(double v)
{
    constexpr double k = 0x1p52;
    const double a = std::fabs(v);
    return static_cast<int>(a < k ? std::copysign((a + k) - k, v) : v);
}

// A control's twips, read once, and the pixel rectangle it paints and is hit in.
struct Box {
    explicit Box(const forms::BoxControl& b)
        : left(b.Left()), top(b.Top()), width(b.Width()), height(b.Height()), pixels(b.PixelRect())
    {
    }
    float left, top, width, height;
    const QRect& pixels;  // the control's own, read in place (a copy is a checked memcpy under ASan)

    // The twips converted as the model converts them (15 twips a pixel, to nearest): not the
    // rectangle the control cached, so a geometry fault is caught, not mirrored.
    QRect ModelPixels() const
    {
        const double l = left, t = top, w = width, h = height;
        const int x0 = Nearest(l / 15.0), y0 = Nearest(t / 15.0);
        return QRect(x0, y0, Nearest((l + w) / 15.0) - x0, Nearest((t + h) / 15.0) - y0);
    }
};

// A control's pixels as the model works them out from its twips, kept with the twips they came
// from: worked out again only when those change.
struct Converted {
    float left = std::numeric_limits<float>::quiet_NaN(), top = 0, width = 0, height = 0;
    QRect pixels;

    const QRect& From(const Box& b)
    {
        if (!(b.left == left && b.top == top && b.width == width && b.height == height)) {
            left = b.left, top = b.top, width = b.width, height = b.height;
            pixels = b.ModelPixels();
        }
        return pixels;
    }
};

// Element n of LBLmenu / LBLtop / IMenu as the model expects it. Element 0 exists from the
// template on; it is row 0 once the first item is added.
struct Elem {
    // LBLmenu's caption: padBefore spaces, text, padAfter spaces (SetItem's padding).
    QString text;
    int padBefore = 0, padAfter = 0;
    // The label's caption last found to be that, shared with the label: while the label still
    // holds this very buffer (a string shared with this copy cannot change without being copied
    // first), its caption is still the model's. Cleared whenever the model's caption changes.
    QString seenCaption;
    QString tag;
    float left = 0;      // LBLmenu
    float topLeft = 0;   // LBLtop
    bool autoSize = true;
    float width = 0;     // LBLmenu
    picpopup::Picture pic;
    int32_t bandTop = 0; // T
    float lblTop = 0;    // LBLmenu's Top: T + 60 for a row, 0 for the template's element
    bool placed = false; // a row: top, visibility and key set by AddItem
    Converted pixels[3];  // LBLmenu's, LBLtop's and IMenu's, as last worked out
};

struct Model {
    enum class Life { Fresh, Loaded, Destroyed };
    Life life = Life::Fresh;
    int32_t LastMenu = 0, Spaces = 5;
    picpopup::ColorValue Fore = picpopup::sys::HighlightText, Back = picpopup::sys::Highlight;
    int32_t MaxWidth = 90, NextTop = 0, NbItem = 0, NbSeparator = 0;
    bool visible = false;
    bool shown = false;            // a ShowMenu has run: every label has a fixed size
    std::vector<Elem> elems;       // LBLmenu, LBLtop, IMenu elements 0..UBound
    std::vector<int32_t> seps;     // NextTop when separator j was added
    float linesX2 = 2760;          // X2 of every line (element 0's, copied to the others)
    bool linesFollowWindow = false;  // linesX2 is the window's once the operation is over
    bool framesVisible = false;
    float framesTop = 0;
    // Pointer capture: which control a press captured (kind 0 none, 1 LBLmenu, 2 LBLtop, 3 IMenu,
    // 4 a frame label).
    int capKind = 0, capIndex = 0;
    // Rows showing highlight colours, with the colours they got. Normally at most the row
    // LastMenu names; a program that writes LastMenu can leave others.
    std::map<int, std::pair<picpopup::ColorValue, picpopup::ColorValue>> lit;
    bool everShown = false;  // the window has been shown once (its first show runs Resize)
    // A row was highlighted (by the pointer or a key) and its colours not yet given back: Return
    // and Space click the row LastMenu names only then.
    bool highlighted = false;

    int16_t UBound() const { return static_cast<int16_t>(elems.size() - 1); }
    bool Exists(int64_t i) const { return i >= 0 && i < static_cast<int64_t>(elems.size()); }
};

// Error number that the control-array index check gives, or 0.
int IndexError(const Model& m, int64_t i)
{
    if (i < std::numeric_limits<int16_t>::min() || i > std::numeric_limits<int16_t>::max())
        return picpopup::ErrOverflow;
    if (!m.Exists(i))
        return picpopup::ErrElementMissing;
    return 0;
}

int PaddingError(int32_t n)
{
    if (n < 0)
        return picpopup::ErrInvalidCall;
    if (n > (1 << 20))
        return picpopup::ErrOutOfMemory;
    return 0;
}

bool AddOk(int32_t a, int32_t b, int32_t& r) { return !__builtin_add_overflow(a, b, &r); }

// ---- The harness --------------------------------------------------------------------------------

struct Harness {
    std::unique_ptr<PicPopup> menu;
    Recorder events;
    Model model;
    std::vector<Event> expected;
    int rowsAdded = 0;

    void NewInstance()
    {
        DisposeInstance();
        menu = std::make_unique<PicPopup>();
        menu->BindEvents(&events);
        events.menu = menu.get();
        model = Model{};
    }

    bool Active()
    {
        if (!menu || !PicPopupPrivate::get(*menu).IsLoaded())
            return false;
        QWidget* client = Client();
        return client && (client->window()->isVisible() || QApplication::activeWindow() == client->window());
    }

    void DisposeInstance()
    {
        if (!menu)
            return;
        if (avoidActiveDestroy && Active()) {
            try {
                menu->HideMenu();
            } catch (const picpopup::Error&) {
            }
            Settle();
        }
        events.menu = nullptr;
        menu.reset();
        Settle();
    }

    // An event the model expects now, with the state its receiver must see.
    void Expect(Event::Kind kind, int32_t index = 0, const QString& tag = QString(), int button = -1, int shift = -1)
    {
        expected.push_back({kind, index, tag, button, shift, true, model.LastMenu, model.visible});
    }

    // A row given back the window's colours.
    void Restored(int64_t row)
    {
        model.lit.erase(static_cast<int>(row));
        if (row == model.LastMenu)
            model.highlighted = false;
    }

    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* Client() { return menu ? sample::MenuClient(*menu) : nullptr; }

    // The first use of a control loads the window: the template's element 0.
    void ModelLoad()
    {
        if (model.life != Model::Life::Fresh)
            return;
        model.life = Model::Life::Loaded;
        Elem e;
        e.text = QStringLiteral("PicPopup 1.00 - icon menu");
        e.left = 300;
        e.topLeft = 2400;
        e.autoSize = true;
        e.pic = PicPopupPrivate::LoadedControls(*menu)->IMenu(0).GetPicture();  // the template's placeholder
        EXPECT(PicPopupPrivate::LoadedControls(*menu)->LBLmenu(0).GetFont()->QtFont() == labelFont, "labels use another font");
        e.width = FitWidth(e.text);
        model.elems.assign(1, e);
        model.seps.clear();
    }

    float FitWidth(const QString& caption) const
    {
        return static_cast<float>(MeasuredWidth(caption) * 15.0);
    }

    // SetItem on the model; returns the error it must fail with (0: none). The picture is set
    // before the caption's padding can fail.
    int ModelSetItem(int64_t index, const QString& caption, const picpopup::Picture& icon)
    {
        if (model.life == Model::Life::Destroyed)
            return picpopup::ErrObjectUnloaded;
        if (const int err = IndexError(model, index))
            return err;
        Elem& e = model.elems[static_cast<size_t>(index)];
        e.pic = icon;
        const int err = PaddingError(model.Spaces);
        if (err)
            return err;
        const int before = icon ? 1 : 7;
        e.text = caption;
        e.padBefore = before;
        e.padAfter = model.Spaces;
        e.seenCaption = QString();
        if (e.autoSize)
            e.width = static_cast<float>(MeasuredPaddedWidth(before, caption, model.Spaces) * 15.0);
        e.left = e.topLeft = icon ? 300 : 0;
        const double extent = static_cast<double>(e.width) + (icon ? 300 : 0);
        if (extent > static_cast<double>(model.MaxWidth))
            model.MaxWidth = static_cast<int32_t>(std::nearbyint(extent));
        return 0;
    }

    void ModelAddItem(const QString& caption, const picpopup::Picture& icon, const QString& key)
    {
        if (caption == QLatin1String("-")) {
            if (model.life != Model::Life::Destroyed) {
                ModelLoad();
                model.seps.push_back(model.NextTop);
            }
            AddOk(model.NextTop, 150, model.NextTop);
            AddOk(model.NbSeparator, 1, model.NbSeparator);
            if (model.life != Model::Life::Destroyed && model.seps.size() <= 32768)
                ModelGrowWhileShown();
            return;
        }
        const int32_t n = model.NbItem;
        if (model.life != Model::Life::Destroyed) {
            ModelLoad();
            if (n >= 1 && n <= 32767) {
                Elem copy = model.elems[0];
                copy.placed = false;
                model.elems.push_back(copy);
            }
            if (model.Exists(n)) {
                ModelSetItem(n, caption, icon);
                Elem& e = model.elems[static_cast<size_t>(n)];
                e.tag = key;
                e.bandTop = model.NextTop;
                e.lblTop = static_cast<float>(model.NextTop + 60);
                e.placed = true;
            }
        }
        AddOk(model.NbItem, 1, model.NbItem);
        AddOk(model.NextTop, 285, model.NextTop);
        // Moving LastMenu to the new row takes the highlight and the frame off the old one.
        if (model.life != Model::Life::Destroyed) {
            model.highlighted = false;  // also when the old row is gone and giving it back fails
            if (!IndexError(model, model.LastMenu))
                Restored(model.LastMenu);
            Restored(n);
            model.framesVisible = false;
            model.LastMenu = model.UBound();
            if (model.Exists(n))
                ModelGrowWhileShown();
        }
    }

    // A shown menu grows to the entry just added, as ShowMenu sizes it: every label its fixed
    // size (the separators then follow the new width).
    void ModelGrowWhileShown()
    {
        if (!model.visible || static_cast<int64_t>(model.NextTop) + 90 > INT32_MAX
            || static_cast<int64_t>(model.MaxWidth) + 90 > INT32_MAX)
            return;
        model.shown = true;
        for (Elem& e : model.elems) {
            e.autoSize = false;
            e.width = static_cast<float>(model.MaxWidth);
        }
        // Read after the operation: a look at the window between the rows of a batch would have
        // the menu give every row the new width for each row.
        model.linesFollowWindow = true;
    }

    // ---- Checks after every operation ----

    static void ExpectCaption(const char* op, int i, const QString& got, Elem& e)
    {
        if (got.isSharedWith(e.seenCaption) && got.constData() == e.seenCaption.constData() &&
            got.size() == e.seenCaption.size())
            return;
        EXPECT(IsPadded(got, e.padBefore, e.text, e.padAfter), "%s: row %d caption '%s', model '%s'", op, i,
               qPrintable(got), qPrintable(Padded(e.padBefore, e.text, e.padAfter)));
        e.seenCaption = got;
    }

    void CheckEvents(const char* op)
    {
        if (events.log != expected)
            Mismatch(QStringLiteral("%1: events [%2], expected [%3]").arg(QLatin1String(op), Texts(events.log), Texts(expected)));
        events.log.clear();
        expected.clear();
    }

    // Every row of a menu of up to 300 rows; of a bigger one, the first and last 100, every 97th,
    // and the rows LastMenu names or that are highlighted, so an input with 32768 rows stays fast.
    int NextRowToCheck(int i) const
    {
        const int last = model.UBound();
        if (last < 300 || i + 1 < 100 || i + 1 > last - 100)
            return i + 1;
        int next = std::min(last - 100, (i / 97 + 1) * 97);
        if (model.LastMenu > i && model.LastMenu < next)
            next = model.LastMenu;
        const auto lit = model.lit.upper_bound(i);
        if (lit != model.lit.end() && lit->first < next)
            next = lit->first;
        return next;
    }

    void CheckAll(const char* op)
    {
        CheckEvents(op);
        CheckHighlight();
        PicPopup& m = *menu;
        if (model.linesFollowWindow && PicPopupPrivate::LoadedControls(m))
            model.linesX2 = PicPopupPrivate::get(m).ScaleWidth() - 30.0f;
        model.linesFollowWindow = false;
        const Model& md = model;
        EXPECT(m.LastMenu == md.LastMenu, "%s: LastMenu %d, model %d", op, m.LastMenu, md.LastMenu);
        EXPECT(m.NbSpaceAfterCaption == md.Spaces, "%s", op);
        EXPECT(m.ForeColorOver == md.Fore && m.BackColorOver == md.Back, "%s", op);
        const auto s = PicPopupPrivate::Inspect(m);
        EXPECT(s.MaxWidth == md.MaxWidth, "%s: MaxWidth %d, model %d", op, s.MaxWidth, md.MaxWidth);
        EXPECT(s.MaxWidth >= 90, "%s", op);
        EXPECT(s.NextTop == md.NextTop, "%s: NextTop %d, model %d", op, s.NextTop, md.NextTop);
        EXPECT(s.NbItem == md.NbItem, "%s: NbItem %d, model %d", op, s.NbItem, md.NbItem);
        EXPECT(s.NbSeparator == md.NbSeparator, "%s: NbSeparator %d, model %d", op, s.NbSeparator, md.NbSeparator);

        PicPopupPrivate::Controls* c = PicPopupPrivate::LoadedControls(m);
        EXPECT((c != nullptr) == (md.life == Model::Life::Loaded), "%s: loaded %d, model life %d", op, c != nullptr,
               int(md.life));
        if (!c) {
            for (QWidget* w : QApplication::topLevelWidgets())
                EXPECT(!w->isVisible(), "%s: a window is shown while the menu has none", op);
            return;
        }
        EXPECT(PicPopupPrivate::get(m).Visible() == md.visible, "%s: Visible %d, model %d", op, PicPopupPrivate::get(m).Visible(), md.visible);
        if (md.visible) {
            // Where the widget thinks it is must be where the platform window is, or the pointer
            // lands on other rows than the ones painted under it.
            QWidget* top = Client()->window();
            const QRect widget = top->geometry();
            const QRect native = top->windowHandle() ? top->windowHandle()->geometry() : widget;
            EXPECT(widget == native, "%s: widget at %d,%d %dx%d, native window at %d,%d %dx%d", op, widget.x(),
                   widget.y(), widget.width(), widget.height(), native.x(), native.y(), native.width(),
                   native.height());
        }
        EXPECT(c->LBLmenu.UBound() == md.UBound() && c->LBLtop.UBound() == md.UBound() &&
                   c->IMenu.UBound() == md.UBound(),
               "%s: UBound %d, model %d", op, c->LBLmenu.UBound(), md.UBound());
        // Each control's twips and pixels are read once: this loop runs over every row after
        // every operation, and every read of a control is checked by AddressSanitizer.
        auto lit = md.lit.begin();
        for (int i = 0; i <= md.UBound(); i = NextRowToCheck(i)) {
            Elem& e = model.elems[static_cast<size_t>(i)];
            const forms::Label& lbl = c->LBLmenu(i);
            const forms::Label& top = c->LBLtop(i);
            const forms::Image& img = c->IMenu(i);
            const Box lb(lbl), tb(top), ib(img);
            ExpectCaption(op, i, lbl.Caption(), e);
            EXPECT(lb.left == e.left && tb.left == e.topLeft, "%s: row %d Left %g/%g, model %g/%g", op, i, lb.left,
                   tb.left, e.left, e.topLeft);
            EXPECT(img.GetPicture() == e.pic, "%s: row %d picture", op, i);
            EXPECT(lbl.AutoSize() == e.autoSize, "%s: row %d AutoSize", op, i);
            {
                while (lit != md.lit.end() && lit->first < i)
                    ++lit;
                const bool lighted = lit != md.lit.end() && lit->first == i;
                const picpopup::ColorValue back = lighted ? lit->second.first : kWindowBack;
                const picpopup::ColorValue fore = lighted ? lit->second.second : kWindowFore;
                const picpopup::ColorValue lblBack = lbl.BackColor(), lblFore = lbl.ForeColor(), topBack = top.BackColor();
                EXPECT(lblBack == back && lblFore == fore && topBack == back,
                       "%s: row %d colours %08x/%08x/%08x, model %08x/%08x (%s)", op, i, unsigned(lblBack),
                       unsigned(lblFore), unsigned(topBack), unsigned(back), unsigned(fore),
                       lighted ? "highlight" : "window");
            }
            EXPECT(lb.width == e.width, "%s: row %d Width %g, model %g", op, i, lb.width, e.width);
            if (md.shown) {
                EXPECT(lb.height == 225.0f, "%s: row %d Height %g", op, i, lb.height);
                EXPECT(tb.width == e.width, "%s: row %d strip Width %g", op, i, tb.width);
            }
            if (!e.placed)
                continue;
            const float T = static_cast<float>(e.bandTop);
            EXPECT(lbl.Tag() == e.tag, "%s: row %d Tag", op, i);
            EXPECT(tb.top == T && lb.top == T + 60 && ib.top == T + 15 && ib.left == 15.0f,
                   "%s: row %d tops %g %g %g, model T %g", op, i, tb.top, lb.top, ib.top, T);
            EXPECT(lbl.Visible() && top.Visible() && img.Visible(), "%s: row %d hidden", op, i);
            // The row's band: 19 px from T once the labels have their shown size.
            if (md.shown) {
                const int y0 = Nearest(T / 15.0);
                EXPECT(tb.pixels.top() == y0 && lb.pixels.top() == y0 + 4 && lb.pixels.bottom() + 1 == y0 + 19,
                       "%s: row %d band %d..%d, T %g", op, i, tb.pixels.top(), lb.pixels.bottom() + 1, T);
                EXPECT(lb.pixels.left() == Nearest(e.left / 15.0), "%s: row %d caption x %d", op, i, lb.pixels.left());
                // What is painted and hit is each control's twips converted, every edge of it (a
                // new width moves only the right edge, and only that edge is worked out again).
                const Box* boxes[3] = {&lb, &tb, &ib};
                for (int k = 0; k < 3; ++k) {
                    const QRect& want = e.pixels[k].From(*boxes[k]);
                    const QRect& got = boxes[k]->pixels;
                    EXPECT(got == want, "%s: row %d control at %d,%d %dx%d, its twips give %d,%d %dx%d", op, i, got.x(),
                           got.y(), got.width(), got.height(), want.x(), want.y(), want.width(), want.height());
                }
            }
        }
        const int nLines = std::min<int>(static_cast<int>(md.seps.size()), 32768);
        EXPECT(c->LineUP.UBound() == std::max(0, nLines - 1) && c->LineDown.UBound() == std::max(0, nLines - 1),
               "%s: line UBound %d, model %d", op, c->LineUP.UBound(), nLines - 1);
        for (int j = 0; j < nLines; ++j) {
            const float y = static_cast<float>(md.seps[static_cast<size_t>(j)] + 60);
            const forms::Line& up = c->LineUP(j);
            const forms::Line& down = c->LineDown(j);
            EXPECT(up.Y1() == y && up.Y2() == y && down.Y1() == y + 15 && down.Y2() == y + 15,
                   "%s: separator %d at %g/%g, model %g", op, j, up.Y1(), down.Y1(), y);
            EXPECT(up.Visible() && down.Visible(), "%s: separator %d hidden", op, j);
            EXPECT(up.X2() == md.linesX2 && down.X2() == md.linesX2, "%s: separator %d X2 %g/%g, model %g", op, j,
                   up.X2(), down.X2(), md.linesX2);
        }
        EXPECT(c->LBLleftUp.Visible() == md.framesVisible && c->LBLrightDown.Visible() == md.framesVisible,
               "%s: frames visible %d, model %d", op, c->LBLleftUp.Visible(), md.framesVisible);
        if (md.framesVisible)
            EXPECT(c->LBLleftUp.Top() == md.framesTop && c->LBLrightDown.Top() == md.framesTop, "%s: frames at %g",
                   op, c->LBLleftUp.Top());
        // The raised frame is two glyph cells of 19 px (14.25 pt at 96 dpi) at the window's left edge.
        for (const forms::Label* f : {&c->LBLleftUp, &c->LBLrightDown})
            EXPECT(f->Left() == 0.0f && f->Width() == 285.0f && f->Height() == 285.0f,
                   "%s: frame label at Left %g, %g x %g", op, f->Left(), f->Width(), f->Height());
    }

    // ---- Operations ----

    void AddItem(const QString& caption, const picpopup::Picture& icon, const QString& key)
    {
        if (trace)
            std::fprintf(stderr, "op AddItem '%s' icon=%d key='%s'\n", qPrintable(caption.left(40)), bool(icon),
                         qPrintable(key));
        WarmUp(caption);
        try {
            menu->AddItem(caption, icon, key);
        } catch (...) {
            Mismatch(QStringLiteral("AddItem threw"));
        }
        ModelAddItem(caption, icon, key);
    }

    void AddMany(int rows, const picpopup::Picture& icon)
    {
        rows = std::min(rows, 33000 - manyAdded);
        // Tens of thousands of rows cost a second an input under the sanitizers, and libFuzzer
        // keeps mutating such inputs: they run only when asked for. Otherwise one batch's worth
        // an input: batch after batch built menus of thousands of rows, and those inputs took
        // most of a run's time for no check that a menu of a few hundred rows does not make.
        if (!bigMenus)
            rows = std::min(rows, kManyRows - manyAdded);
        // The model measures every caption with the text engine: rows padded with up to a
        // million spaces stay few.
        if (model.Spaces > 300 || model.Spaces < 0)
            rows = std::min(rows, 3);
        // A big menu makes every later operation dearer: an input keeps a few more after it.
        if (rows > 1000)
            opLimit = std::min(opLimit, opIndex + 24);
        if (trace)
            std::fprintf(stderr, "op AddMany %d icon=%d\n", rows, bool(icon));
        const QString caption = QStringLiteral("Row");
        WarmUp(caption);
        for (int i = 0; i < rows; ++i) {
            try {
                menu->AddItem(caption, icon, QString());
            } catch (...) {
                Mismatch(QStringLiteral("AddItem threw"));
            }
            ModelAddItem(caption, icon, QString());
        }
        manyAdded += rows;
    }
    int manyAdded = 0;
    int opIndex = 0, opLimit = kMaxOps;

    void SetItem(int32_t index, const QString& caption, const picpopup::Picture& icon, const QString& key)
    {
        if (trace)
            std::fprintf(stderr, "op SetItem %d '%s' icon=%d\n", index, qPrintable(caption.left(40)), bool(icon));
        const int32_t widthBefore = model.MaxWidth;
        WarmUp(caption);
        const int got = Threw([&] { menu->SetItem(index, caption, icon, key); });
        ModelLoad();  // SetItem's first use of a control loads the window
        const int want = ModelSetItem(index, caption, icon);
        EXPECT(got == want, "SetItem(%d): error %d, model %d", index, got, want);
        EXPECT(PicPopupPrivate::Inspect(*menu).MaxWidth >= widthBefore, "SetItem: MaxWidth decreased");
    }

    void ShowMenu(int32_t left, int32_t top)
    {
        if (trace)
            std::fprintf(stderr, "op ShowMenu %d %d\n", left, top);
        const QPoint cursor = QCursor::pos();
        QWidget* const activeBefore = QApplication::activeWindow();
        const int got = Threw([&] { menu->ShowMenu(left, top); });
        const int want = model.life == Model::Life::Destroyed ? int(picpopup::ErrObjectUnloaded) : 0;
        EXPECT(got == want, "ShowMenu: error %d, model %d", got, want);
        if (want) {
            Settle();
            return;
        }
        // The model is shown before the events are delivered: a window that appears under the
        // pointer gets a move at once.
        ModelLoad();
        model.visible = true;
        model.shown = true;
        for (Elem& e : model.elems) {
            e.autoSize = false;
            e.width = static_cast<float>(model.MaxWidth);
        }
        Settle();
        ExpectFocusKept("ShowMenu", activeBefore);
        // Native sizes are limited to the screen.
        const QSize limit = QGuiApplication::primaryScreen()->virtualSize().boundedTo(QSize(32767, 32767));
        const int hpx = std::clamp(Nearest((model.NextTop + 90) / 15.0), 1, limit.height());
        const int wpx = std::clamp(Nearest((model.MaxWidth + 90) / 15.0), 1, limit.width());
        EXPECT(PicPopupPrivate::get(*menu).Height() == static_cast<float>(hpx * 15.0), "ShowMenu: Height %g, want %d px", PicPopupPrivate::get(*menu).Height(), hpx);
        EXPECT(PicPopupPrivate::get(*menu).Width() == static_cast<float>(wpx * 15.0), "ShowMenu: Width %g, want %d px", PicPopupPrivate::get(*menu).Width(), wpx);
        // Positions clamp to X11's 16-bit signed pixels.
        const auto clamp16 = [](int px) { return std::clamp(px, -32768, 32767); };
        const int xpx = clamp16(left == -1 ? cursor.x() : Nearest(static_cast<float>(left) / 15.0));
        const int ypx = clamp16(left == -1 ? cursor.y() : Nearest(static_cast<float>(top) / 15.0));
        EXPECT(PicPopupPrivate::get(*menu).Left() == static_cast<float>(xpx * 15.0) && PicPopupPrivate::get(*menu).Top() == static_cast<float>(ypx * 15.0),
               "ShowMenu(%d, %d): at %g, %g, want %d, %d px", left, top, PicPopupPrivate::get(*menu).Left(), PicPopupPrivate::get(*menu).Top(), xpx, ypx);
        model.linesX2 = PicPopupPrivate::get(*menu).ScaleWidth() - 30.0f;
        model.everShown = true;
    }

    // ShowOn: shows the window it names where it stands, without activating it; a handle that
    // names no window does nothing.
    void ShowOn(int which, int16_t topMost)
    {
        // Taking the topmost state away gives the window another native window: from then on a
        // hover does not activate it on the offscreen platform (as after a hide, below).
        if (which == 0 && topMost == 0)
        if (trace)
            std::fprintf(stderr, "op ShowOn %d %d\n", which, int(topMost));
        int32_t handle = 0;
        if (which == 0 && model.life != Model::Life::Destroyed) {
            handle = menu->hWnd();  // loads the window
            ModelLoad();
        } else if (which == 1) {
            // Checked to name no window: offscreen handles count up, so any fixed number is
            // some window's in a long enough run.
            handle = 12345;
            while (forms::Application::FromHandle(handle))
                ++handle;
        }
        const bool loaded = PicPopupPrivate::get(*menu).IsLoaded();
        const QPoint at = loaded ? QPoint(int(PicPopupPrivate::get(*menu).Left()), int(PicPopupPrivate::get(*menu).Top())) : QPoint();
        QWidget* const activeBefore = QApplication::activeWindow();
        try {
            menu->ShowOn(handle, topMost);
        } catch (...) {
            Mismatch(QStringLiteral("ShowOn threw"));
        }
        if (handle == 0 || which != 0) {
            Settle();
            return;
        }
        model.visible = true;
        Settle();
        ExpectFocusKept("ShowOn", activeBefore);
        if (!model.everShown)
            model.linesX2 = PicPopupPrivate::get(*menu).ScaleWidth() - 30.0f;  // the first show runs Resize
        model.everShown = true;
        EXPECT(QPoint(int(PicPopupPrivate::get(*menu).Left()), int(PicPopupPrivate::get(*menu).Top())) == at, "ShowOn moved the window");
    }

    // Showing the menu never moves the focus; only a row entered on the way (a window that
    // appears under the pointer gets a move at once) gives it to Text1.
    void ExpectFocusKept(const char* op, QWidget* activeBefore)
    {
        if (pendingHighlight >= 0)
            return;
        QWidget* const now = QApplication::activeWindow();
        EXPECT(now == activeBefore, "%s moved the focus: active window %s, before %s", op,
               now ? now->metaObject()->className() : "none",
               activeBefore ? activeBefore->metaObject()->className() : "none");
    }

    // The window manager's close request on the menu window: it has no control box, so the request
    // only hides it, quietly.
    void CloseRequest()
    {
        QWidget* client = Client();
        if (!client)
            return;
        if (trace)
            std::fprintf(stderr, "op close request\n");
        client->window()->close();
        Settle();
        if (model.visible)
            model.capKind = 0;
        model.visible = false;
    }

    // Activation moves to another window of the program (keys typed there first, into the menu's
    // Text1 if it has the focus): a menu that held the focus hides, quietly.
    void ActivateOther(int key)
    {
        QWidget* client = Client();
        if (!client)
            return;
        if (trace)
            std::fprintf(stderr, "op activate another window, key %d\n", key);
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() == client->window())
            QTest::keyClick(focus, Qt::Key(key));
        const bool menuActive = QApplication::activeWindow() == client->window() && model.visible;
        static QWidget* other = nullptr;
        if (!other) {
            other = new QWidget;
            other->setFocusPolicy(Qt::StrongFocus);
            other->resize(50, 50);
        }
        other->show();
        other->activateWindow();
        QApplication::setActiveWindow(other);
        Settle();
        other->hide();
        Settle();
        if (menuActive) {
            model.visible = false;
            model.capKind = 0;
        }
    }

    void HideMenu()
    {
        if (trace)
            std::fprintf(stderr, "op HideMenu\n");
        const int32_t named = menu->LastMenu;
        const int got = Threw([&] { menu->HideMenu(); });
        int want = 0;
        if (model.life == Model::Life::Destroyed) {
            want = picpopup::ErrObjectUnloaded;
        } else {
            ModelLoad();
            want = ModelHideMenu();
        }
        EXPECT(got == want, "HideMenu: error %d, model %d", got, want);
        if (!want) {
            PicPopupPrivate::Controls* c = PicPopupPrivate::LoadedControls(*menu);
            EXPECT(c->LBLmenu(named).BackColor() == kWindowBack && c->LBLmenu(named).ForeColor() == kWindowFore &&
                       c->LBLtop(named).BackColor() == kWindowBack,
                   "HideMenu: row %d keeps its highlight", named);
        }
    }

    // HideMenu on a loaded menu: hides, gives the row LastMenu names its colours back, and raises
    // Closed; the error it fails with when LastMenu names no row (the window is hidden by then).
    int ModelHideMenu()
    {
        if (model.visible)
            model.capKind = 0;
        model.visible = false;
        model.highlighted = false;
        if (const int err = IndexError(model, model.LastMenu))
            return err;
        model.framesVisible = false;
        Restored(model.LastMenu);
        model.LastMenu = model.UBound();
        Expect(Event::Closed);
        return 0;
    }

    // A key typed into the shown menu, which holds the focus in its Text1 after a hover: the
    // arrows, Home and End move the highlight over the shown rows (round the ends, no MouseMove),
    // Return and Space click the highlighted row, Escape closes the menu.
    void Key(Qt::Key key)
    {
        QWidget* client = Client();
        QWidget* focus = QApplication::focusWidget();
        if (!client || !model.visible || !client->window()->isVisible() || !focus || focus->window() != client->window())
            return;
        if (trace)
            std::fprintf(stderr, "op key %d\n", int(key));
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End: {
            const int32_t from = key == Qt::Key_Up || key == Qt::Key_Down ? model.LastMenu : -1;
            const int32_t step = key == Qt::Key_Down || key == Qt::Key_Home ? 1 : -1;
            const int32_t row = ModelRowFrom(from, step);
            if (row >= 0 && (row != model.LastMenu || !model.highlighted))
                ModelHighlight(row);
            break;
        }
        case Qt::Key_Return:
        case Qt::Key_Space:
            if (model.highlighted && model.Exists(model.LastMenu)) {
                model.visible = false;
                model.capKind = 0;
                Expect(Event::Click, model.LastMenu, model.elems[size_t(model.LastMenu)].tag);
            }
            break;
        case Qt::Key_Escape:
            ModelHideMenu();  // a failure is the dispatcher's to report
            break;
        default:
            break;
        }
        QTest::keyClick(focus, key);
        Settle();
    }

    // The next shown row from `from` in steps of `step`, round the ends; from no row, Down starts
    // before the first and Up after the last.
    int32_t ModelRowFrom(int32_t from, int32_t step)
    {
        PicPopupPrivate::Controls* c = PicPopupPrivate::LoadedControls(*menu);
        const int32_t rows = model.UBound() + 1;
        if (from < 0 || from >= rows)
            from = step > 0 ? -1 : rows;
        for (int32_t k = 1; k <= rows; ++k) {
            const int32_t i = (((from + k * step) % rows) + rows) % rows;
            // A row AddItem placed is shown; the template's element only as it came.
            if (model.elems[size_t(i)].placed || c->LBLmenu(i).Visible())
                return i;
        }
        return -1;
    }

    void DestroyMenu()
    {
        if (trace)
            std::fprintf(stderr, "op DestroyMenu\n");
        if (avoidActiveDestroy && Active())
            return;
        try {
            menu->DestroyMenu();
        } catch (...) {
            Mismatch(QStringLiteral("DestroyMenu threw"));
        }
        model.life = Model::Life::Destroyed;
        model.visible = false;
        model.capKind = 0;
        model.elems.clear();
        model.seps.clear();
        model.lit.clear();
        model.framesVisible = false;
        Settle();
    }

    // The frontmost visible control under the point that takes the pointer (lines do not).
    struct Hit {
        int kind = 0;  // as Model::capKind
        int index = 0;
    };
    static QRect ModelPixels(const forms::BoxControl& b) { return Box(b).ModelPixels(); }

    Hit HitAt(const QPoint& p)
    {
        PicPopupPrivate::Controls* c = PicPopupPrivate::LoadedControls(*menu);
        Hit best;
        uint64_t bestZ = 0;
        // The control's pixels from its twips, as the model converts them (15 twips a pixel, to
        // nearest): not the rectangle the menu cached, so a geometry fault is caught, not mirrored.
        auto consider = [&](const forms::BoxControl& ctl, int kind, int index) {
            const QRect r = ModelPixels(ctl);
            if (trace && r.contains(p))
                std::fprintf(stderr, "   under: kind %d index %d visible %d z %llu rect %d,%d %dx%d\n", kind, index,
                             ctl.Visible(), static_cast<unsigned long long>(ctl.ZValue()), r.x(), r.y(), r.width(),
                             r.height());
            if (ctl.Visible() && r.contains(p) && (best.kind == 0 || ctl.ZValue() > bestZ)) {
                best = {kind, index};
                bestZ = ctl.ZValue();
            }
        };
        // Rows are placed top to bottom, 285 twips apart: only those near the point can be under
        // it (and element 0, which may still stand where the template put it).
        const int last = c->LBLmenu.UBound();
        const auto near = [&](int i) {
            const Elem& e = model.elems[static_cast<size_t>(i)];
            return i == 0 || !e.placed || std::abs(e.bandTop / 15 - p.y()) <= 40;
        };
        int from = 0;
        if (last > 64) {
            // The first placed row whose band ends below the point, less a margin.
            int lo = 1, hi = last;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                const Elem& e = model.elems[static_cast<size_t>(mid)];
                if (e.placed && e.bandTop / 15 + 40 < p.y())
                    lo = mid + 1;
                else
                    hi = mid;
            }
            from = std::max(1, lo - 2);
            consider(c->LBLmenu(0), 1, 0);
            consider(c->LBLtop(0), 2, 0);
            consider(c->IMenu(0), 3, 0);
        }
        for (int i = from; i <= last; ++i) {
            if (last > 64 && !near(i)) {
                if (model.elems[static_cast<size_t>(i)].placed && model.elems[static_cast<size_t>(i)].bandTop / 15 > p.y() + 40)
                    break;
                continue;
            }
            consider(c->LBLmenu(i), 1, i);
            consider(c->LBLtop(i), 2, i);
            consider(c->IMenu(i), 3, i);
        }
        consider(c->LBLleftUp, 4, 0);
        consider(c->LBLrightDown, 4, 1);
        return best;
    }

    void ExpectRowEntered(int32_t i)
    {
        if (model.LastMenu == i)
            return;
        Expect(Event::MouseMove, i, model.elems[static_cast<size_t>(i)].tag);
        ModelHighlight(i);
    }

    // The highlight moves to row i.
    void ModelHighlight(int32_t i)
    {
        if (!picpopup::NamesColor(model.Back) || !picpopup::NamesColor(model.Fore))
            return;  // refused before anything changes: reported by the dispatcher
        if (IndexError(model, model.LastMenu)) {
            model.highlighted = false;
            return;  // restoring the previous row fails: reported by the dispatcher
        }
        Restored(model.LastMenu);
        model.lit[i] = {model.Back, model.Fore};
        model.LastMenu = i;
        model.highlighted = true;
        const Elem& e = model.elems[static_cast<size_t>(i)];
        model.framesVisible = e.left != 0;
        if (model.framesVisible)
            model.framesTop = e.lblTop - 60.0f;
        pendingHighlight = i;
    }

    int pendingHighlight = -1;
    int pendingRestore = -1;

    void CheckHighlight()
    {
        if (pendingHighlight >= 0) {
            PicPopupPrivate::Controls* c = PicPopupPrivate::LoadedControls(*menu);
            const int i = pendingHighlight;
            EXPECT(c->LBLmenu(i).BackColor() == model.Back && c->LBLmenu(i).ForeColor() == model.Fore &&
                       c->LBLtop(i).BackColor() == model.Back,
                   "highlight moved: row %d not highlighted", i);
            if (pendingRestore >= 0 && pendingRestore != i)
                EXPECT(c->LBLmenu(pendingRestore).BackColor() == kWindowBack &&
                           c->LBLmenu(pendingRestore).ForeColor() == kWindowFore &&
                           c->LBLtop(pendingRestore).BackColor() == kWindowBack,
                       "highlight moved: row %d left highlighted", pendingRestore);
            if (model.visible) {
                // The highlighted row holds the focus in the menu's Text1 (a hidden window is not
                // activated). The focus is the X server's (X11Focus.h): only asking for it gives it.
                QWidget* focus = QApplication::focusWidget();
                EXPECT(focus && focus->window() == Client()->window() && qobject_cast<QLineEdit*>(focus),
                       "highlight on row %d: the focus is in %s", i, focus ? focus->metaObject()->className() : "nothing");
            }
        }
        pendingHighlight = pendingRestore = -1;
    }

    static int16_t ButtonCode(Qt::MouseButton b)
    {
        return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
    }
    static int16_t ButtonsCode(Qt::MouseButtons bs)
    {
        return int16_t((bs & Qt::LeftButton ? 1 : 0) | (bs & Qt::RightButton ? 2 : 0) | (bs & Qt::MiddleButton ? 4 : 0));
    }
    static int16_t ShiftCode(Qt::KeyboardModifiers k)
    {
        return int16_t((k & Qt::ShiftModifier ? 1 : 0) | (k & Qt::ControlModifier ? 2 : 0) |
                       (k & Qt::AltModifier ? 4 : 0));
    }

    void Target(int kind, int index, Event::Kind event, int16_t button, int16_t shift)
    {
        // LBLmenu and LBLtop raise MouseDown/MouseUp; the image and the frame labels do not.
        if (kind == 1 || kind == 2)
            Expect(event, index, model.elems[static_cast<size_t>(index)].tag, button, shift);
    }

    // The model follows the pointer events the client widget really gets: this runs from an
    // event filter, before the menu sees the event.
    void OnPointerEvent(QEvent::Type type, const QMouseEvent& e)
    {
        const QPoint p = e.position().toPoint();
        ++delivered;
        if (p != intended) {
            ++misplaced;
            if (trace) {
                for (QWindow* w : QGuiApplication::topLevelWindows())
                    std::fprintf(stderr, "   window %p %s at %d,%d %dx%d visible %d exposed %d\n", (void*)w,
                                 w->metaObject()->className(), w->x(), w->y(), w->width(), w->height(), w->isVisible(),
                                 w->isExposed());
            }
        }
        if (trace)
            std::fprintf(stderr, "   client got event %d at %d,%d (intended %d,%d)\n", int(type), p.x(), p.y(),
                         intended.x(), intended.y());
        // A hidden window takes what the window system still delivers and raises nothing. (The
        // window's own state: a window being shown gets the pointer before ShowMenu returns.)
        if (!Client()->isVisible())
            return;
        if (type == QEvent::MouseMove) {
            const int16_t held = ButtonsCode(e.buttons());
            if (held == 0)
                model.capKind = 0;
            const Hit h = model.capKind ? Hit{model.capKind, model.capIndex} : HitAt(p);
            if (h.kind >= 1 && h.kind <= 3) {
                pendingRestore = model.LastMenu;
                ExpectRowEntered(h.index);
            }
            return;
        }
        const int16_t b = ButtonCode(e.button());
        const int16_t k = ShiftCode(e.modifiers());
        if (b == 0)
            return;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const Hit h = model.capKind ? Hit{model.capKind, model.capIndex} : HitAt(p);
            if (h.kind) {
                model.capKind = h.kind;
                model.capIndex = h.index;
                Target(h.kind, h.index, Event::MouseDown, b, k);
            }
            return;
        }
        if (type == QEvent::MouseButtonRelease && model.capKind) {
            const Hit target{model.capKind, model.capIndex};
            Target(target.kind, target.index, Event::MouseUp, b, k);
            model.capKind = 0;
            const Hit now = HitAt(p);
            if (b == 1 && target.kind <= 3 && now.kind == target.kind && now.index == target.index) {
                // Clicking hides the window (without Closed) and raises Click.
                model.visible = false;
                Expect(Event::Click, target.index, model.elems[size_t(target.index)].tag);
            }
        }
    }

    QPoint intended;
    long delivered = 0, misplaced = 0;

    // Input that reaches the hidden window, as the window system delivers what was queued
    // before a hide: straight to the widget.
    void SendHidden(QWidget* client, QEvent::Type type, const QPoint& p, Qt::MouseButton b, Qt::KeyboardModifiers k)
    {
        if (trace)
            std::fprintf(stderr, "op hidden input %d at %d,%d\n", int(type), p.x(), p.y());
        intended = p;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::MouseButtons();
        QMouseEvent e(type, QPointF(p), QPointF(client->mapToGlobal(p)), b, held, k);
        QApplication::sendEvent(client, &e);
        Settle();
    }

    void PointerMove(const QPoint& p)
    {
        QWidget* client = Client();
        if (!client)
            return;
        if (!model.visible) {
            SendHidden(client, QEvent::MouseMove, p, Qt::NoButton, {});
            return;
        }
        if (trace)
            std::fprintf(stderr, "op move %d,%d\n", p.x(), p.y());
        intended = p;
        QTest::mouseMove(client, p);
        Settle();
    }

    void PointerPress(const QPoint& p, Qt::MouseButton b, Qt::KeyboardModifiers k)
    {
        QWidget* client = Client();
        if (!client)
            return;
        if (!model.visible) {
            SendHidden(client, QEvent::MouseButtonPress, p, b, k);
            return;
        }
        if (trace)
            std::fprintf(stderr, "op press %d,%d b=%d k=%d\n", p.x(), p.y(), int(b), int(k));
        intended = p;
        QTest::mousePress(client, b, k, p);
        Settle();
    }

    void PointerRelease(const QPoint& p, Qt::MouseButton b, Qt::KeyboardModifiers k)
    {
        QWidget* client = Client();
        if (!client)
            return;
        if (!model.visible) {
            SendHidden(client, QEvent::MouseButtonRelease, p, b, k);
            return;
        }
        if (trace)
            std::fprintf(stderr, "op release %d,%d b=%d k=%d\n", p.x(), p.y(), int(b), int(k));
        intended = p;
        QTest::mouseRelease(client, b, k, p);
        Settle();
    }

    template <class F>
    int Threw(F&& f)
    {
        try {
            f();
        } catch (const picpopup::Error& e) {
            return e.Number();
        } catch (...) {
            Mismatch(QStringLiteral("a failure that is not a picpopup::Error"));
        }
        return 0;
    }
};

Harness* current = nullptr;

// Sees every pointer event before its receiver does; the model follows those to the client.
struct PointerWatch : QObject {
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (current && (t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                        t == QEvent::MouseButtonDblClick)) {
            if (receiver == current->Client())
                current->OnPointerEvent(t, *static_cast<QMouseEvent*>(e));
        }
        return false;
    }
};

// ---- Decoding -----------------------------------------------------------------------------------

const char* const kFixedCaptions[] = {"-", "", " -", "--", "- ", "New", "Open ...", "Save as ...", "Exit", "&File"};

const std::array<QString, 7>& NonAsciiCaptions()
{
    static const std::array<QString, 7> captions = {
        QStringLiteral("Öffnen … ✓"), QStringLiteral("日本語のメニュー"), QStringLiteral("😀 emoji"),
        QStringLiteral("עברית"),      QStringLiteral("e\u0301\u0301"),  QStringLiteral("\u200b\u00a0"),
        QString(QChar(0xD800)),  // a lone surrogate
    };
    return captions;
}

// PICPOPUP_FUZZ_CHECK_WIDTHS=1: every kind of caption DecodeCaption makes, with the paddings
// SetItem gives them, worked out and laid out in full (MeasuredPaddedWidth traps on a difference).
void CheckPaddedWidths()
{
    std::vector<QString> captions;
    for (const char* c : kFixedCaptions)
        captions.push_back(QString::fromLatin1(c));
    for (const QString& c : NonAsciiCaptions())
        captions.push_back(c);
    for (const char16_t ch : u"Wi. ")
        if (ch)
            captions.push_back(QString(300, QChar(ch)));
    // Bytes as the fuzzer gives them, read as UTF-8 and as Latin-1.
    uint32_t state = 1;
    for (int k = 0; k < 200; ++k) {
        QByteArray bytes;
        const int n = 1 + k % 40;
        for (int i = 0; i < n; ++i) {
            state = state * 1103515245u + 12345u;
            bytes += static_cast<char>(state >> 23);
        }
        captions.push_back(k % 2 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));
    }
    const int longPaddings[] = {100, 300, 4095, 4096, 4097, 8193, 65537};
    for (size_t k = 0; k < captions.size(); ++k) {
        for (const int before : {1, 7}) {
            for (int after = 0; after <= kNearSpaces + 8; ++after)
                MeasuredPaddedWidth(before, captions[k], after);
            for (const int after : longPaddings)
                MeasuredPaddedWidth(before, captions[k], after);
            if (k < 60)  // a million spaces take a while to lay out
                MeasuredPaddedWidth(before, captions[k], 1 << 20);
        }
    }
    std::fprintf(stderr, "padded widths: %zu captions checked\n", captions.size());
}

QString DecodeCaption(FuzzedDataProvider& in)
{
    const auto& fixed = kFixedCaptions;
    const auto& nonAscii = NonAsciiCaptions();
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
    case 1:
        return QString::fromLatin1(fixed[in.ConsumeIntegralInRange<size_t>(0, std::size(fixed) - 1)]);
    case 2:
        return nonAscii[in.ConsumeIntegralInRange<size_t>(0, std::size(nonAscii) - 1)];
    case 3:
        return QString(in.ConsumeIntegralInRange(1, 300), QChar(u"Wi. "[in.ConsumeIntegralInRange(0, 3)]));
    case 4:
        return QString::fromUtf8(in.ConsumeRandomLengthString(300));
    default:
        return QString::fromLatin1(in.ConsumeRandomLengthString(40));
    }
}

picpopup::Picture DecodeIcon(FuzzedDataProvider& in)
{
    const int k = in.ConsumeIntegralInRange(0, 5);
    return k < 4 ? icons[static_cast<size_t>(k)] : nullptr;
}

QString DecodeKey(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return QString();
    case 1: return QStringLiteral("exit");
    default: return QString::fromUtf8(in.ConsumeRandomLengthString(12));
    }
}

int32_t DecodeIndex(FuzzedDataProvider& in, int32_t rows)
{
    static const int32_t extreme[] = {-1, 32767, 32768, -32769, 40000, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max(), 99999};
    if (in.ConsumeIntegralInRange(0, 7) == 0)
        return extreme[in.ConsumeIntegralInRange<size_t>(0, std::size(extreme) - 1)];
    return in.ConsumeIntegralInRange<int32_t>(-2, rows + 2);
}

int32_t DecodeSpaces(FuzzedDataProvider& in)
{
    static const int32_t extreme[] = {std::numeric_limits<int32_t>::min(), -1, 1 << 20, (1 << 20) + 1,
                                      std::numeric_limits<int32_t>::max()};
    const int k = in.ConsumeIntegralInRange(0, 63);
    if (k == 0)
        return extreme[in.ConsumeIntegralInRange<size_t>(0, std::size(extreme) - 1)];
    if (k < 8)
        return in.ConsumeIntegralInRange(-3, 300);
    return in.ConsumeIntegralInRange(0, 8);
}

int32_t DecodeTwips(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return -1;
    case 1: return in.ConsumeIntegral<int32_t>();
    default: return in.ConsumeIntegralInRange(-3000, 12000);
    }
}

QPoint DecodePoint(FuzzedDataProvider& in, Harness& h)
{
    QWidget* client = h.Client();
    const QSize size = client ? client->size() : QSize(1, 1);
    const int rows = static_cast<int>(h.model.elems.size());
    if (in.ConsumeBool() && rows > 0) {
        // Aimed at a row: a pixel of its band.
        const Elem& e = h.model.elems[static_cast<size_t>(in.ConsumeIntegralInRange(0, rows - 1))];
        const int y = Nearest(e.bandTop / 15.0) + in.ConsumeIntegralInRange(0, 19);
        const int x = in.ConsumeIntegralInRange(0, 60);
        return QPoint(std::clamp(x, 0, size.width() - 1), std::clamp(y, 0, size.height() - 1));
    }
    return QPoint(in.ConsumeIntegralInRange(0, std::max(0, size.width() - 1)),
                  in.ConsumeIntegralInRange(0, std::max(0, size.height() - 1)));
}

Qt::MouseButton DecodeButton(FuzzedDataProvider& in)
{
    static const Qt::MouseButton b[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                        Qt::BackButton};
    return b[in.ConsumeIntegralInRange<size_t>(0, std::size(b) - 1)];
}

Qt::KeyboardModifiers DecodeModifiers(FuzzedDataProvider& in)
{
    Qt::KeyboardModifiers k;
    const int bits = in.ConsumeIntegralInRange(0, 7);
    if (in.ConsumeIntegralInRange(0, 3) != 0)
        return k;
    if (bits & 1) k |= Qt::ShiftModifier;
    if (bits & 2) k |= Qt::ControlModifier;
    if (bits & 4) k |= Qt::AltModifier;
    return k;
}

void RunOne(Harness& h, FuzzedDataProvider& in)
{
    const char* name = "";
    switch (in.ConsumeIntegralInRange(0, 19)) {
    case 0:
    case 1:
    case 2:
        name = "AddItem";
        if (h.rowsAdded < kMaxRows) {
            ++h.rowsAdded;
            const QString caption = DecodeCaption(in);
            const picpopup::Picture icon = DecodeIcon(in);
            h.AddItem(caption, icon, DecodeKey(in));
        }
        break;
    case 3: {
        name = "SetItem";
        const int32_t index = DecodeIndex(in, h.model.NbItem);
        const QString caption = DecodeCaption(in);
        const picpopup::Picture icon = DecodeIcon(in);
        h.SetItem(index, caption, icon, DecodeKey(in));
        break;
    }
    case 4:
        name = "LastMenu=";
        h.menu->LastMenu = h.model.LastMenu = DecodeIndex(in, h.model.NbItem);
        break;
    case 5:
        name = "NbSpaceAfterCaption=";
        h.menu->NbSpaceAfterCaption = h.model.Spaces = DecodeSpaces(in);
        break;
    case 6:
        name = "colours=";
        if (in.ConsumeBool())
            h.menu->ForeColorOver = h.model.Fore = in.ConsumeIntegral<int32_t>();
        else
            h.menu->BackColorOver = h.model.Back = in.ConsumeIntegral<int32_t>();
        break;
    case 7: {
        name = "ShowMenu";
        const int32_t left = DecodeTwips(in);
        h.ShowMenu(left, DecodeTwips(in));
        break;
    }
    case 8:
        name = "HideMenu";
        h.HideMenu();
        break;
    case 9:
        name = "DestroyMenu";
        if (in.ConsumeIntegralInRange(0, 3) == 0) {
            h.DestroyMenu();
            if (in.ConsumeBool() && !(avoidActiveDestroy && h.Active()))
                h.NewInstance();
        }
        break;
    case 10:
    case 11:
    case 12:
        name = "move";
        h.PointerMove(DecodePoint(in, h));
        break;
    case 13: {
        name = "press";
        const QPoint p = DecodePoint(in, h);
        const Qt::MouseButton b = DecodeButton(in);
        h.PointerPress(p, b, DecodeModifiers(in));
        break;
    }
    case 14: {
        name = "release";
        const QPoint p = DecodePoint(in, h);
        const Qt::MouseButton b = DecodeButton(in);
        h.PointerRelease(p, b, DecodeModifiers(in));
        break;
    }
    case 16: {
        name = "ShowOn";
        const int which = in.ConsumeIntegralInRange(0, 2);
        h.ShowOn(which, in.ConsumeIntegral<int16_t>());
        break;
    }
    case 17:
        name = in.ConsumeBool() ? "close request" : "activate another window";
        if (name[0] == 'c')
            h.CloseRequest();
        else
            // Keys the focused menu leaves to its text box (its own keys are the "key" operation).
            h.ActivateOther(in.PickValueInArray({Qt::Key_A, Qt::Key_Tab, Qt::Key_F5, Qt::Key_Backspace, Qt::Key_Left}));
        break;
    case 18:
        name = "key";
        h.Key(in.PickValueInArray({Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_Return, Qt::Key_Space,
                                   Qt::Key_Escape}));
        break;
    case 19:
        // Now and then a menu of thousands of rows, up to the last index a control array has.
        name = "AddMany";
        // (Gated on values other than 0, the byte a short input runs out into.)
        if (in.ConsumeIntegralInRange(0, 15) == 7)
            h.AddMany(in.ConsumeIntegralInRange(0, 15) == 11 ? in.ConsumeIntegralInRange(32000, 33000)
                                                            : in.ConsumeIntegralInRange(150, 240),
                      DecodeIcon(in));
        break;
    default: {
        name = "click";
        const QPoint p = DecodePoint(in, h);
        const Qt::MouseButton b = in.ConsumeBool() ? Qt::LeftButton : DecodeButton(in);
        const Qt::KeyboardModifiers k = DecodeModifiers(in);
        h.PointerPress(p, b, k);
        h.CheckAll("click (press)");
        h.PointerRelease(p, b, k);
        break;
    }
    }
    h.CheckAll(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc, (void)argv;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu", 0);
    trace = qEnvironmentVariableIntValue("PICPOPUP_FUZZ_TRACE") != 0;
    avoidActiveDestroy = qEnvironmentVariableIntValue("PICPOPUP_FUZZ_AVOID_ACTIVE_DESTROY") != 0;
    bigMenus = qEnvironmentVariableIntValue("PICPOPUP_FUZZ_BIG_MENUS") != 0;
    checkWidths = qEnvironmentVariableIntValue("PICPOPUP_FUZZ_CHECK_WIDTHS") != 0;
    static int qargc = 1;
    static char name[] = "picpopup-fuzz";
    static char* qargv[] = {name, nullptr};
    static QApplication* app = new QApplication(qargc, qargv);
    (void)app;
    app->installEventFilter(new PointerWatch);
    X11Focus::Install();
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg || (type != QtDebugMsg && !text.startsWith(QLatin1String("This plugin does not support"))))
            std::fprintf(stderr, "qt: %s\n", qPrintable(text));
        if (type == QtFatalMsg)
            std::abort();
    });
    labelFont = forms::DefaultFont()->QtFont();
    WarmUp(QStringLiteral("PicPopup 1.00 - icon menu"));
    if (checkWidths)
        CheckPaddedWidths();
    for (char c : {'a', 'b', 'c', 'd'})
        icons.push_back(picpopup::LoadPicture(QStringLiteral(":/picpopup/icon_%1.ico").arg(QChar::fromLatin1(c))));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    QCursor::setPos(0, 0);
    Harness h;
    current = &h;
    h.NewInstance();
    h.CheckAll("new instance");
    for (h.opIndex = 0; h.opIndex < h.opLimit && in.remaining_bytes() > 0; ++h.opIndex)
        RunOne(h, in);
    current = nullptr;
    h.DisposeInstance();
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    if (h.misplaced && trace)
        std::fprintf(stderr, "%ld of %ld pointer events reached the client elsewhere than sent\n", h.misplaced,
                     h.delivered);
    return 0;
}
