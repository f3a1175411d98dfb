// A row with a caption of a million characters: the caption and its measured width stay exact,
// and painting lays out only the part that can show, so it paints what the whole would paint
// there at the cost of that part.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Font.h>

#include <QImage>
#include <QPaintEngine>
#include <QRandomGenerator>
#include <QtTest>

#include <climits>

using namespace picpopup;

namespace {

QString Repeated(const QString& unit, int size)
{
    QString s;
    s.reserve(size + unit.size());
    while (s.size() < size)
        s += unit;
    s.truncate(size);
    return s;
}

QString RandomUtf16(int size)
{
    QRandomGenerator rng(13);
    QString s(size, Qt::Uninitialized);
    for (QChar& ch : s)
        ch = QChar(static_cast<char16_t>(rng.bounded(0x10000)));
    return s;
}

// A paint device that draws nothing and keeps the characters of every text handed to it: the
// text a paint lays out, whatever the clip then shows of it.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    qsizetype Characters() const { return engine_.characters; }
    qsizetype Texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            characters += item.text().size();
            ++texts;
        }
        Type type() const override { return User; }
        qsizetype characters = 0, texts = 0;
    };
    QSize size_;
    mutable Engine engine_;
};

QImage Painted(PicPopup& m)
{
    QWidget* client = sample::MenuClient(m);
    return client ? client->grab().toImage() : QImage();
}

void Texts()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("1 Mi x 'W'") << QString(1 << 20, QLatin1Char('W'));
    QTest::addRow("1 Mi of mixed scripts") << Repeated(QStringLiteral("Öffnen … ✓ 日本語 e\u0301 😀 "), 1 << 20);
    QTest::addRow("1 Mi of random UTF-16") << RandomUtf16(1 << 20);
    QTest::addRow("short") << QStringLiteral("Save as ...");
}

}  // namespace

class TestLongCaption : public QObject {
    Q_OBJECT
private slots:
    void visiblePrefixCoversThePixelsOnly_data() { Texts(); }
    void visiblePrefixCoversThePixelsOnly();
    void captionAndWidthStayExact_data() { Texts(); }
    void captionAndWidthStayExact();
    void paintsWhatTheWholeCaptionPaints_data();
    void paintsWhatTheWholeCaptionPaints();
    void paintLaysOutTheVisiblePartOnly_data() { Texts(); }
    void paintLaysOutTheVisiblePartOnly();
};

void TestLongCaption::visiblePrefixCoversThePixelsOnly()
{
    QFETCH(QString, text);
    const forms::Font font = forms::DefaultFont();
    for (const int pixels : {0, 1, 37, 800, 4000}) {
        const qsizetype k = font->VisiblePrefix(text, pixels);
        QVERIFY(k >= 0 && k <= text.size());
        // Covers the pixels: nothing of what the whole text paints there is left out...
        QVERIFY2(k == text.size() || QFontMetricsF(font->QtFont()).horizontalAdvance(text.first(k)) >= pixels,
                 qPrintable(QStringLiteral("%1 px: prefix of %2").arg(pixels).arg(k)));
        // ... and is of the order of the visible part, whatever the length of the text.
        QVERIFY2(k <= 4 * pixels + 256, qPrintable(QStringLiteral("%1 px: prefix of %2").arg(pixels).arg(k)));
        // Never between a surrogate pair or before a mark that belongs to the last character.
        if (k < text.size())
            QVERIFY(!text[k].isLowSurrogate() && text[k].category() != QChar::Mark_NonSpacing);
    }
}

void TestLongCaption::captionAndWidthStayExact()
{
    QFETCH(QString, text);
    PicPopup m;
    m.AddItem(QStringLiteral("New"));
    m.AddItem(text);
    auto* c = PicPopupPrivate::LoadedControls(m);
    const QString padded = QString(7, QLatin1Char(' ')) + text + QString(5, QLatin1Char(' '));
    QCOMPARE(c->LBLmenu(1).Caption(), padded);
    // The width the text engine gives the whole caption in one piece.
    const int pixels = forms::DefaultFont()->Metrics().horizontalAdvance(padded);
    QCOMPARE(c->LBLmenu(1).Width(), float(pixels * 15));
    // MaxWidth is read from the label's Width, a float: as exact as a float carries it.
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, std::max(int(float(pixels * 15)), 90));
}

void TestLongCaption::paintsWhatTheWholeCaptionPaints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("1 Mi x 'W'") << QString(1 << 20, QLatin1Char('W'));
    QTest::addRow("1 Mi of mixed scripts") << Repeated(QStringLiteral("Öffnen … ✓ 日本語 e\u0301 "), 1 << 20);
}

// The same menu with the caption cut far past the window's right edge paints the same pixels.
void TestLongCaption::paintsWhatTheWholeCaptionPaints()
{
    QFETCH(QString, text);
    PicPopup whole, cut;
    whole.AddItem(text);
    cut.AddItem(text.first(20000));
    whole.ShowMenu(0, 0);
    cut.ShowMenu(0, 0);
    QCOMPARE(sample::MenuTopLevel(whole)->size(), sample::MenuTopLevel(cut)->size());
    const QImage a = Painted(whole), b = Painted(cut);
    QVERIFY(!a.isNull());
    QCOMPARE(a, b);
}

// A repaint hands the text engine only what fits in the window, not the million characters: its
// cost is that of the visible part.
void TestLongCaption::paintLaysOutTheVisiblePartOnly()
{
    QFETCH(QString, text);
    PicPopup m;
    m.AddItem(QStringLiteral("New"));
    m.AddItem(text);
    m.ShowMenu(0, 0);
    QWidget* client = sample::MenuClient(m);
    QVERIFY(client);
    TextRecorder recorder(client->size());
    client->render(&recorder);
    QVERIFY(recorder.Texts() > 0);
    // Each of the two rows shows at most the window's width of text; a few characters a pixel
    // is far more than any font draws, and far less than the caption.
    const qsizetype bound = 2 * (4 * qsizetype(client->width()) + 256);
    QVERIFY2(recorder.Characters() <= bound, qPrintable(QStringLiteral("%1 characters laid out in a window %2 px wide")
                                                            .arg(recorder.Characters())
                                                            .arg(client->width())));
}

QTEST_MAIN(TestLongCaption)
#include "test_long_caption.moc"
