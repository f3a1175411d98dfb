// The window and control layer: control arrays, arithmetic, colours, painting and hit-testing.
#include <picpopup/Color.h>
#include <picpopup/Error.h>
#include <picpopup/Picture.h>
#include <picpopup/forms/Arith.h>
#include <picpopup/forms/Color.h>
#include <picpopup/forms/ControlArray.h>
#include <picpopup/forms/Error.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/Label.h>
#include <picpopup/forms/Line.h>
#include <picpopup/forms/Screen.h>
#include <picpopup/forms/SharedPicture.h>
#include <picpopup/forms/StepOver.h>

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QWidget>
#include <QtTest>

using namespace picpopup;

namespace {

// A form with one label array and one line, enough to exercise the layer.
class Probe : public forms::Form {
public:
    // Label 0 covers 600 by 300 twips, which is 40 by 20 pixels. The mouse tests rely on this:
    // (10, 10) lies inside it and (100, 100) outside.
    struct Controls : forms::ControlSet {
        explicit Controls(const forms::Surface& s) : Labels(s.list, s.font), Rule(s.list, 0)
        {
            Labels(0).Move(0, 0, 600, 300);
            Labels(0).setCaption(QStringLiteral("model"));
            Rule.Move(0, 1000, 1500, 1000);
        }
        forms::ControlArray<forms::Label> Labels;
        forms::Line Rule;
    };
    // The first call loads the form, so a test need not call Load(). After an unload it throws
    // ErrObjectUnloaded instead of loading again.
    Controls& ui() { return static_cast<Controls&>(TemplateControls()); }
    int loads = 0;
    int unloads = 0;
    int16_t cancel = 0;

protected:
    forms::FormDesign Design() const override
    {
        // The client area is 3000 twips, or 200 pixels, each way. The fixed dialog frame adds to
        // it, which the outer width in formLoadsOnFirstUseAndStaysUnloaded() depends on.
        forms::FormDesign d;
        d.border = forms::BorderStyle::FixedDialog;
        d.controlBox = false;
        d.showInTaskbar = false;
        d.clientWidth = 3000;
        d.clientHeight = 3000;
        return d;
    }
    std::unique_ptr<forms::ControlSet> CreateControls(const forms::Surface& s) override
    {
        return std::make_unique<Controls>(s);
    }
    void Form_Load() override { ++loads; }
    void Form_Unload(int16_t& Cancel) override
    {
        // The attempt is counted before the answer is given, so unloads also grows when the unload
        // is cancelled.
        ++unloads;
        Cancel = cancel;
    }
};

// Gives the first top-level window, or null when there is none, so it suits only tests with a
// single form loaded.
QWidget* TopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        return w;
    return nullptr;
}

// Relies on the client surface being the first widget found under the window. Mouse positions and
// grabbed images are relative to that surface, not to the window's frame.
QWidget* Client()
{
    QWidget* top = TopLevel();
    return top ? top->findChild<QWidget*>() : nullptr;
}

}  // namespace

// There is no init() or cleanup(): a test that needs a form keeps it as a local Probe, whose
// window goes when the scope ends. Tests that expect no top-level windows at their start depend on
// this.
class TestForms : public QObject {
    Q_OBJECT
private slots:
    void twipsPerPixel();
    void arithmetic_data();
    void arithmetic();
    void narrowing();
    void stepOverSwallowsOnlyLayerErrors();
    void loadCopiesCurrentPropertiesInvisible();
    void controlArrayErrors_data();
    void controlArrayErrors();
    void formLoadsOnFirstUseAndStaysUnloaded();
    void unloadCanBeCancelled();
    void systemColoursResolveAtPaintTime();
    void plainColoursAreRgb();
    void autoSizeFollowsCaption();
    void measuredWidthIsTheLaidOutWidth();
    void paddedCaptionIsTheWrittenOutText_data();
    void paddedCaptionIsTheWrittenOutText();
    void hitTestFrontToBackVisibleOnly();
    void pixelRectFollowsGeometry();
    void frameGlyphsDrawEdges();
    void pictureSizeAndLoadFailure();
    void largerCopyLoadsNoOtherReader();
    void sharedPictureOncePerPath();
};

void TestForms::twipsPerPixel()
{
    QCOMPARE(forms::Screen::TwipsPerPixelX(), 15.0f);
    QCOMPARE(forms::Screen::TwipsPerPixelY(), 15.0f);
    // Each value is divided by 15: 300 gives 20, 60 gives 4, 1455 gives 97 and 225 gives 15.
    QCOMPARE(forms::TwipsToPixels(300, 60, 1455, 225), QRect(20, 4, 97, 15));
}

void TestForms::arithmetic_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // Exact halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Adding a half and
    // truncating would give 3 for the first.
    QTest::addRow("half down to even") << 2.5 << 2;
    QTest::addRow("half up to even") << 3.5 << 4;
    QTest::addRow("negative half") << -2.5 << -2;
    QTest::addRow("below half") << 1234.49 << 1234;
    QTest::addRow("above half") << 1234.51 << 1235;
    QTest::addRow("largest") << 2147483647.0 << 2147483647;
}

void TestForms::arithmetic()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(forms::RoundToInt32(value), rounded);
}

void TestForms::narrowing()
{
    QCOMPARE(forms::Add32(2147483600, 47), 2147483647);
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, and
    // the minus sign is applied only after the literal is read.
    for (auto bad : {std::pair{2147483647, 1}, std::pair{-2147483647 - 1, -1}}) {
        try {
            forms::Add32(bad.first, bad.second);
            QFAIL("no overflow");
        } catch (const picpopup::Error& e) {
            QCOMPARE(e.Number(), int(picpopup::ErrOverflow));
        }
    }
    // The sum is 2147483648.5, past the largest int however it is rounded.
    QVERIFY_THROWS_EXCEPTION(picpopup::Error, forms::RoundToInt32(2147483647.5 + 1));
    // NaN compares false with both limits, so a check that looks only for values too small or too
    // large would let it through.
    QVERIFY_THROWS_EXCEPTION(picpopup::Error, forms::RoundToInt32(std::nan("")));
    QCOMPARE(forms::ToInt16(32767), int16_t(32767));
    QCOMPARE(forms::ToInt16(-32768), int16_t(-32768));
    QVERIFY_THROWS_EXCEPTION(picpopup::Error, forms::ToInt16(32768));
    QVERIFY_THROWS_EXCEPTION(picpopup::Error, forms::ToInt16(-32769));
}

void TestForms::stepOverSwallowsOnlyLayerErrors()
{
    // Only the layer's own error is swallowed. Any other exception is a programming error and must
    // still reach the caller.
    QVERIFY_THROWS_NO_EXCEPTION(forms::StepOver([] { forms::Raise(picpopup::ErrOverflow); }));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, forms::StepOver([] { throw std::logic_error("bug"); }));
}

void TestForms::loadCopiesCurrentPropertiesInvisible()
{
    Probe f;
    auto& a = f.ui().Labels;
    // Element 0 is the model for new elements. It is changed before the Load() so that the copy
    // shows whether current values are taken or those the form was designed with.
    a(0).setCaption(QStringLiteral("changed"));
    a(0).setTag(QStringLiteral("tag"));
    a(0).setBackColor(picpopup::RGB(1, 2, 3));
    a(0).setForeColor(picpopup::sys::Highlight);
    a(0).setBackStyle(forms::Label::Transparent);
    a(0).setAutoSize(true);
    a(0).setLeft(45);
    // Loading 3 straight after 0 leaves a gap: the upper bound becomes 3 while elements 1 and 2 do
    // not exist.
    a.Load(3);
    const forms::Label& copy = a(3);
    QCOMPARE(copy.Index(), int16_t(3));
    // The model is visible and the copy is not: visibility is the one property here that is not
    // carried over, so a caller must show each new element itself.
    QVERIFY(!copy.Visible());
    QCOMPARE(copy.Caption(), QStringLiteral("changed"));
    QCOMPARE(copy.Tag(), QStringLiteral("tag"));
    QCOMPARE(copy.BackColor(), picpopup::RGB(1, 2, 3));
    QCOMPARE(copy.ForeColor(), picpopup::sys::Highlight);
    QCOMPARE(copy.BackStyle(), int16_t(forms::Label::Transparent));
    QVERIFY(copy.AutoSize());
    QCOMPARE(copy.Left(), 45.0f);
    QCOMPARE(copy.Width(), a(0).Width());
    QVERIFY(copy.GetFont() == a(0).GetFont());  // shared, not copied
    QCOMPARE(a.LBound(), int16_t(0));
    QCOMPARE(a.UBound(), int16_t(3));
    QVERIFY(!a.Exists(2));
}

void TestForms::controlArrayErrors_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("load");
    QTest::addColumn<int>("error");
    QTest::addRow("load existing") << 0 << true << int(picpopup::ErrAlreadyLoaded);
    QTest::addRow("load negative") << -1 << true << int(picpopup::ErrElementMissing);
    // An index that does not fit 16 bits is an overflow, not a missing element, so the range is
    // checked before the lookup.
    QTest::addRow("load past 16 bits") << 32768 << true << int(picpopup::ErrOverflow);
    QTest::addRow("read missing") << 1 << false << int(picpopup::ErrElementMissing);
    QTest::addRow("read negative") << -3 << false << int(picpopup::ErrElementMissing);
    // Cut to 16 bits, 65536 would become 0 and quietly reach the existing element, which is why
    // the index must be checked before it is narrowed.
    QTest::addRow("read past 16 bits") << 65536 << false << int(picpopup::ErrOverflow);
}

void TestForms::controlArrayErrors()
{
    QFETCH(int, index);
    QFETCH(bool, load);
    QFETCH(int, error);
    Probe f;
    auto& a = f.ui().Labels;
    const QString caption = a(0).Caption();
    try {
        if (load)
            a.Load(index);
        else
            a(index);
        QFAIL("no error");
    } catch (const picpopup::Error& e) {
        QCOMPARE(e.Number(), error);
    }
    // A failed load or read leaves the array as it was: same model caption, still only element 0
    // at the top.
    QCOMPARE(a(0).Caption(), caption);
    QCOMPARE(a.UBound(), int16_t(0));
}

void TestForms::formLoadsOnFirstUseAndStaysUnloaded()
{
    {
        Probe f;
        // Constructing the object creates no window; the first use of its controls does, and runs
        // Form_Load() once without showing the form.
        QVERIFY(!f.IsLoaded());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        f.ui();
        QVERIFY(f.IsLoaded());
        QCOMPARE(f.loads, 1);
        QVERIFY(!f.Visible());
        QCOMPARE(f.ScaleWidth(), 3000.0f);
        // The frame takes 3 pixels, or 45 twips, on each side: 3000 + 2 * 45 = 3090.
        QCOMPARE(f.Width(), 3090.0f);  // a 3-pixel frame on each side
        f.Unload();
        QCOMPARE(f.unloads, 1);
        QVERIFY(f.WasUnloaded());
        try {
            f.ui();
            QFAIL("an unloaded form loaded again");
        } catch (const picpopup::Error& e) {
            QCOMPARE(e.Number(), int(picpopup::ErrObjectUnloaded));
        }
        // The window is gone while the form object is still in scope, so it was Unload() that
        // removed it, not the destructor.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
    // Destroying a loaded form's object takes its window along.
    {
        Probe f;
        f.ui();
    }
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestForms::unloadCanBeCancelled()
{
    Probe f;
    f.ui();
    f.cancel = 1;
    f.Unload();
    QVERIFY(f.IsLoaded());
    // A cancelled unload is not remembered: the same form stays usable and can be unloaded as soon
    // as the handler lets it.
    f.cancel = 0;
    f.Unload();
    QVERIFY(!f.IsLoaded());
}

void TestForms::systemColoursResolveAtPaintTime()
{
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 30));
    QApplication::setPalette(p);
    QCOMPARE(forms::ResolveColor(picpopup::sys::Highlight), QColor(10, 20, 30));
    // The same colour value is resolved again after the palette changes. A result cached from the
    // first call would still be (10, 20, 30).
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(40, 50, 60));
    QApplication::setPalette(p);
    // System colour 13 is the highlight colour given by number, so it must follow the palette just
    // as the named constant does.
    QCOMPARE(forms::ResolveColor(picpopup::SystemColor(13)), QColor(40, 50, 60));
    QCOMPARE(forms::ResolveColor(picpopup::sys::ButtonFace), p.color(QPalette::Button));
    QCOMPARE(forms::ResolveColor(picpopup::sys::Highlight3D), p.color(QPalette::Light));
    QCOMPARE(forms::ResolveColor(picpopup::sys::ButtonShadow), p.color(QPalette::Dark));
    QApplication::setPalette(saved);
}

void TestForms::plainColoursAreRgb()
{
    // Red is in the low byte, so 128 is a dark red. 65535 is 255 + 255 * 256, which is full red
    // and green with no blue: yellow.
    QCOMPARE(forms::ResolveColor(128), QColor(128, 0, 0));
    QCOMPARE(forms::ResolveColor(65535), QColor(255, 255, 0));
    QCOMPARE(picpopup::RGB(255, 255, 0), 65535);
}

void TestForms::autoSizeFollowsCaption()
{
    Probe f;
    forms::Label& l = f.ui().Labels(0);
    l.setAutoSize(true);
    l.setCaption(QStringLiteral(" New     "));
    // 13 pixels at 15 twips each make 195.
    QCOMPARE(l.Height(), 195.0f);  // 13 px of the 8 pt window font
    const float shortWidth = l.Width();
    l.setCaption(QStringLiteral(" New and much longer     "));
    QVERIFY(l.Width() > shortWidth);
    // Sizing is turned off before the caption is shortened; in the other order the label would
    // shrink to fit the single letter.
    l.setAutoSize(false);
    l.setCaption(QStringLiteral("x"));
    QVERIFY(l.Width() > shortWidth);  // keeps the size it has
}

// Captions are measured from a table of character advances; the text engine must agree, or
// labels would be sized differently from the text they paint.
void TestForms::measuredWidthIsTheLaidOutWidth()
{
    // The texts are picked for what can make a plain sum of advances differ from laid-out text:
    // kerning pairs (AVAWAY, To), ligatures (fi, fl, ffi), accents, characters outside Latin,
    // nothing at all, and spaces alone.
    const forms::Font font = forms::DefaultFont();
    QStringList texts = {QStringLiteral(" New     "), QStringLiteral("       Save as ...     "),
                         QStringLiteral("AVAWAY To Ta fi fl ffi"), QStringLiteral("Ünïcödé façade œuvre ß"),
                         QStringLiteral("Öffnen … ✓"), QString(), QStringLiteral("                    ")};
    // The numbers run from 0 to 1995 * 131 = 261345, so the captions hold between one and six
    // digits in many combinations.
    for (int i = 0; i < 2000; i += 7)
        texts << QStringLiteral(" Item %1     ").arg(i * 131);
    QString all;
    for (char16_t c = 0x20; c < 0x300; ++c)
        all += QChar(c);
    // The first 95 characters, from 0x20 to 0x7E, are printable ASCII; the full string goes on
    // through the accented letters up to 0x2FF.
    texts << all << all.left(95);
    for (const QString& t : texts)
        QVERIFY2(font->TextWidth(t) == font->Metrics().horizontalAdvance(t), qPrintable(t));
    // Every character on its own, controls and the soft hyphen included.
    for (char16_t c = 0; c < 0x340; ++c) {
        // The character stands between two letters so that its effect on its neighbours is
        // measured too. The range runs past 0x300, which brings in combining marks.
        const QString t = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        QVERIFY2(font->TextWidth(t) == font->Metrics().horizontalAdvance(t), qPrintable(QString::number(c, 16)));
    }
}

// A caption given with counts of spaces around it reads, measures and copies as the text with
// those spaces written out, the text engine's cases (a combining mark) included.
void TestForms::paddedCaptionIsTheWrittenOutText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addRow("row with an icon") << QStringLiteral("Item 5") << 1 << 5;
    QTest::addRow("row without an icon") << QStringLiteral("Save as ...") << 7 << 0;
    QTest::addRow("empty text") << QString() << 1 << 5;
    // The accents are separate characters that join the letter before them, and the last one comes
    // right before the added spaces, where measuring the parts separately could differ from
    // measuring the whole.
    QTest::addRow("combining mark") << QStringLiteral("Cafe\u0301 e\u0300") << 1 << 3;
    QTest::addRow("no spaces") << QStringLiteral("x") << 0 << 0;
}

void TestForms::paddedCaptionIsTheWrittenOutText()
{
    QFETCH(QString, text);
    QFETCH(int, before);
    QFETCH(int, after);
    // The expected text with the spaces written out, such as one space, "Item 5" and five spaces
    // for the first row. A count of 0 adds nothing.
    const QString whole = QString(before, QLatin1Char(' ')) + text + QString(after, QLatin1Char(' '));
    Probe f;
    auto& a = f.ui().Labels;
    // Set on the model before the loads, so elements 1 and 2 inherit it and their widths follow
    // their captions.
    a(0).setAutoSize(true);
    a.Load(1);
    a.Load(2);
    a(1).setCaption(text, before, after);
    a(2).setCaption(whole);
    QCOMPARE(a(1).Width(), a(2).Width());
    // Equal widths alone could both be wrong in the same way, so the width is also checked against
    // the text engine's own measure, turned into twips.
    QCOMPARE(a(1).Width(), forms::PixelsToTwipsX(a(1).GetFont()->Metrics().horizontalAdvance(whole)));
    QCOMPARE(a(1).Caption(), whole);
    // Element 0 is the model a new element copies, spaces kept as counts and all.
    a(0).setCaption(text, before, after);
    a.Load(3);
    QCOMPARE(a(3).Width(), a(2).Width());
    QCOMPARE(a(3).Caption(), whole);
    QCOMPARE(a(0).Caption(), whole);
}

void TestForms::hitTestFrontToBackVisibleOnly()
{
    Probe f;
    auto& a = f.ui().Labels;
    a.Load(1);
    a.Load(2);
    // Both copies are laid over element 0, so a click at (10, 10) is inside all three, and only
    // order and visibility decide which one gets it.
    a(1).Move(0, 0, 600, 300);
    a(2).Move(0, 0, 600, 300);
    a(1).setVisible(true);
    int last = -1;
    // One handler serves the whole array and is told which element was hit.
    a.Handlers().MouseDown = [&](int16_t Index, int16_t, int16_t, float, float) { last = Index; };
    f.Show();
    QWidget* client = Client();
    QVERIFY(client);
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(last, 1);  // element 2 is in front but invisible
    // Brings element 0 in front of element 1, so the same click now goes to it.
    a(0).ZOrder();
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(last, 0);
    // Cleared first, because the 0 left from the last click would otherwise look like a hit.
    last = -1;
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(100, 100));  // nothing there
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(last, -1);
}

// Painting and hit-testing read the cached pixel rectangle: it must follow every change.
void TestForms::pixelRectFollowsGeometry()
{
    Probe f;
    forms::Label& l = f.ui().Labels(0);
    const QRect before = l.PixelRect();
    // Setting the value it already has must leave the rectangle alone; the next step moves it by
    // 150 / 15 = 10 pixels and must show at once.
    l.setLeft(l.Left());
    QCOMPARE(l.PixelRect(), before);
    l.setLeft(l.Left() + 150);
    QCOMPARE(l.PixelRect(), before.translated(10, 0));
}

void TestForms::frameGlyphsDrawEdges()
{
    Probe f;
    auto& a = f.ui().Labels;
    // In this font the letters "c" and "d" draw the top-left and the bottom-right edges of a
    // square frame. Laid over each other in different colours, they show which glyph painted which
    // pixel.
    a(0).setFont(forms::MakeFont(QStringLiteral("Marlett"), 14.25, 500, 2));
    a(0).setBackStyle(forms::Label::Transparent);
    a(0).setAutoSize(true);
    a(0).setCaption(QStringLiteral("c"));
    a(0).setForeColor(picpopup::RGB(255, 0, 0));
    a(0).Move(0, 0, a(0).Width(), a(0).Height());
    // 285 / 15 = 19 pixels, so the last row and column of the square are number 18, where the
    // bottom and right edges are looked for below.
    QCOMPARE(a(0).Width(), 285.0f);
    QCOMPARE(a(0).Height(), 285.0f);
    // The copy takes over font, transparency, automatic size and position, so the second glyph
    // falls exactly on the first. It has to be made visible separately.
    a.Load(1);
    a(1).setCaption(QStringLiteral("d"));
    a(1).setForeColor(picpopup::RGB(0, 0, 255));
    a(1).setVisible(true);
    f.setBackColor(picpopup::RGB(0, 255, 0));
    f.Show();
    QWidget* client = Client();
    const QImage img = client->grab().toImage();
    QCOMPARE(img.pixelColor(5, 0), QColor(255, 0, 0));    // top edge
    QCOMPARE(img.pixelColor(0, 5), QColor(255, 0, 0));    // left edge
    QCOMPARE(img.pixelColor(5, 18), QColor(0, 0, 255));   // bottom edge
    QCOMPARE(img.pixelColor(18, 5), QColor(0, 0, 255));   // right edge
    QCOMPARE(img.pixelColor(9, 9), QColor(0, 255, 0));    // transparent inside
    QCOMPARE(img.pixelColor(25, 5), QColor(0, 255, 0));   // nothing outside the square
}

void TestForms::pictureSizeAndLoadFailure()
{
    const picpopup::Picture icon = picpopup::LoadPicture(QStringLiteral(":/picpopup/icon_a.ico"));
    QCOMPARE(icon->SizePixels(), QSize(16, 16));
    // A missing file is reported by an exception, not by an empty picture.
    QVERIFY_THROWS_EXCEPTION(picpopup::Error, picpopup::LoadPicture(QStringLiteral(":/no/such.ico")));
}

// A picture's copy for 2x screens ("name@2x.png" beside it) is read as PNG by Qt itself: no other
// image reader is asked about it, so none is loaded into the program.
void TestForms::largerCopyLoadsNoOtherReader()
{
    const picpopup::Picture icon = picpopup::LoadPicture(QStringLiteral(":/picpopup/icon_b.ico"));
    // Asking for 32 by 32 is what makes the larger copy be read, so it has to come before the list
    // of loaded libraries is taken.
    QCOMPARE(icon->PixmapFor(QSize(32, 32)).size(), QSize(32, 32));
    // On Linux this file lists every library mapped into the process, so it also shows readers
    // loaded by earlier tests in the same run.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    // The icon reader must be in the list; otherwise the list proves nothing, and the absence of
    // the others would mean nothing either.
    QVERIFY(loaded.contains("libqico"));
    for (const char* other : {"libqgif", "libqjpeg", "libjpeg", "libqsvg", "libqwebp", "libqtiff"})
        QVERIFY2(!loaded.contains(other), other);
}

void TestForms::sharedPictureOncePerPath()
{
    const QString a = QStringLiteral(":/picpopup/icon_a.ico");
    const picpopup::Picture first = forms::SharedPicture(a);
    QVERIFY(first);
    // The same path gives the same picture object, not just an equal one, while another path gives
    // a different object.
    QCOMPARE(forms::SharedPicture(a), first);
    QVERIFY(forms::SharedPicture(QStringLiteral(":/picpopup/icon_b.ico")) != first);
    // A path that fails keeps nothing: it fails again.
    for (int i = 0; i < 2; ++i)
        QVERIFY_THROWS_EXCEPTION(picpopup::Error, forms::SharedPicture(QStringLiteral(":/no/such.ico")));
}

QTEST_MAIN(TestForms)
#include "test_forms.moc"
