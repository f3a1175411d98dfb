// Colour values that name no colour: every colour setter refuses them with "Invalid property
// value" and keeps its colour; a highlight colour that names none makes the hover fail, which
// the dispatcher reports, instead of painting an invisible or black highlight without a word.
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "TestErrors.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/Error.h>

#include <QtTest>

using namespace picpopup;

using sample::CaptionOf;

namespace {

using test_errors::ErrorOf;
using test_errors::StderrCapture;

// A colour names one if it is a plain value from 0 to 0x00FFFFFF, or has the top bit set and an
// index from 0 to 24 (0x18) in the rest. The rows sit on both sides of each limit, such as
// 0x80000018 and 0x80000019.
void Values()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("names");
    const struct {
        const char* name;
        uint32_t value;
        bool names;
    } rows[] = {
        {"black", 0x00000000u, true},
        {"white", 0x00FFFFFFu, true},
        {"the first system colour", 0x80000000u, true},
        {"the last system colour (24)", 0x80000018u, true},
        {"the highlight system colour", 0x8000000Du, true},
        {"system index 25", 0x80000019u, false},
        {"system index 255", 0x800000FFu, false},
        {"system bit with bits above the index", 0x80000100u, false},
        {"a high byte without the system bit", 0x01000000u, false},
        {"0x7FFFFFFF", 0x7FFFFFFFu, false},
        {"0xFFFFFFFF (-1)", 0xFFFFFFFFu, false},
    };
    // Through int32_t a value with the top bit set turns negative: 0xFFFFFFFF goes into the table
    // as -1, not as 4294967295.
    for (const auto& r : rows)
        QTest::addRow("%s", r.name) << qint64(int32_t(r.value)) << r.names;
}

}  // namespace

// Qt Test pairs each test with the slot of the same name plus _data and runs it once per row, so
// both tests meet the same eleven values.
class TestColours : public QObject {
    Q_OBJECT
private slots:
    void settersRefuseValuesThatNameNoColour_data() { Values(); }
    void settersRefuseValuesThatNameNoColour();
    void highlightInAColourThatNamesNone_data() { Values(); }
    void highlightInAColourThatNamesNone();
};

void TestColours::settersRefuseValuesThatNameNoColour()
{
    QFETCH(qint64, value);
    QFETCH(bool, names);
    const auto v = picpopup::ColorValue(value);
    // Checked before any setter, so a wrong predicate fails here and is not mistaken for a
    // setter's failure.
    QCOMPARE(picpopup::NamesColor(v), names);
    PicPopup m;
    fixture::AddSampleRows(m);
    auto* c = PicPopupPrivate::LoadedControls(m);
    QVERIFY(c);
    const int want = names ? 0 : int(picpopup::ErrInvalidPropertyValue);
    forms::Label& label = c->LBLmenu(1);
    // Copies taken before the setters run; label is a reference to the live control and shows the
    // new colour afterwards.
    const picpopup::ColorValue back = label.BackColor(), fore = label.ForeColor();
    const picpopup::ColorValue line = c->LineUP(0).BorderColor(), form = PicPopupPrivate::get(m).BackColor(), formFore = PicPopupPrivate::get(m).ForeColor();
    // ErrorOf hands back the number of the error raised, 0 for none, so one comparison serves both
    // accepted and refused values.
    QCOMPARE(ErrorOf([&] { label.setBackColor(v); }), want);
    QCOMPARE(ErrorOf([&] { label.setForeColor(v); }), want);
    QCOMPARE(ErrorOf([&] { c->LineUP(0).setBorderColor(v); }), want);
    QCOMPARE(ErrorOf([&] { PicPopupPrivate::get(m).setBackColor(v); }), want);
    QCOMPARE(ErrorOf([&] { PicPopupPrivate::get(m).setForeColor(v); }), want);
    // Refused, each keeps the colour it had; accepted, each has the new one.
    QCOMPARE(label.BackColor(), names ? v : back);
    QCOMPARE(label.ForeColor(), names ? v : fore);
    QCOMPARE(c->LineUP(0).BorderColor(), names ? v : line);
    QCOMPARE(PicPopupPrivate::get(m).BackColor(), names ? v : form);
    QCOMPARE(PicPopupPrivate::get(m).ForeColor(), names ? v : formFore);
}

// The highlight colours take the bad value without an error; it comes to light only when the next
// row entry applies it to a caption.
void TestColours::highlightInAColourThatNamesNone()
{
    QFETCH(qint64, value);
    QFETCH(bool, names);
    const auto v = picpopup::ColorValue(value);
    // Each pass builds its own menu, so the other highlight colour still has its default.
    for (const bool back : {true, false}) {  // BackColorOver, then ForeColorOver
        PicPopup m;
        fixture::AddSampleRows(m);
        fixture::Recorder r;
        m.BindEvents(&r);
        m.ShowMenu(3000, 1500);
        QWidget* client = sample::MenuClient(m);
        QVERIFY(client);
        QVERIFY(QTest::qWaitForWindowExposed(client->window()));
        // Row 1 is entered while both colours are good, which gives the failing hover a highlight
        // to leave in place.
        QTest::mouseMove(client, CaptionOf(1));
        QCOMPARE(m.LastMenu, 1);
        (back ? m.BackColorOver : m.ForeColorOver) = v;

        StderrCapture err;
        QTest::mouseMove(client, CaptionOf(2));
        const QString reported = QString::fromLocal8Bit(err.Take());
        auto* c = PicPopupPrivate::LoadedControls(m);
        // The owner hears of row 2 in either case: a failed highlight does not cost the event.
        QCOMPARE(r.log.last(), QStringLiteral("MouseMove 2 tag="));
        if (names) {
            QCOMPARE(reported, QString());
            QCOMPARE(m.LastMenu, 2);
            QCOMPARE(c->LBLmenu(2).BackColor(), m.BackColorOver);
            QCOMPARE(c->LBLmenu(2).ForeColor(), m.ForeColorOver);
        } else {
            // Reported once; nothing changed: row 1 keeps the highlight LastMenu names.
            QCOMPARE(reported.count(QLatin1Char('\n')), 1);
            QVERIFY2(reported.contains(QLatin1String("run-time error 380 in MouseMove: Invalid property value")),
                     qPrintable(reported));
            QCOMPARE(m.LastMenu, 1);
            // Both colours are checked because a hover could stop halfway: with only ForeColorOver
            // bad, row 2 might already have taken BackColorOver.
            QCOMPARE(c->LBLmenu(2).BackColor(), PicPopupPrivate::get(m).BackColor());
            QCOMPARE(c->LBLmenu(2).ForeColor(), PicPopupPrivate::get(m).ForeColor());
            // Compared with the form's colour, not with BackColorOver, which in the first pass now
            // holds the refused value.
            QVERIFY(c->LBLmenu(1).BackColor() != PicPopupPrivate::get(m).BackColor());
        }
        // The menu goes on: HideMenu restores the highlighted row and closes.
        QCOMPARE(ErrorOf([&] { m.HideMenu(); }), 0);
        QCOMPARE(r.log.last(), QStringLiteral("Closed"));
    }
}

QTEST_MAIN(TestColours)
#include "test_colours.moc"
