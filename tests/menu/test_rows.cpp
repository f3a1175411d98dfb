// Building rows and separators: geometry, texts, counters and the failure rules of AddItem.
#include "MenuFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/Error.h>

#include <QtTest>

using namespace picpopup;

using fixture::AddSampleRows;
using fixture::Icon;

// Builds menus with AddItem and SetItem and checks the resulting controls and running counters,
// mostly without showing a window. Positions are in twips, 15 to the pixel: a row advances NextTop
// by 285 and a separator by 150, and the expected numbers follow from these two steps. The first
// AddItem loads the window, whose template already holds element 0 of the row controls; later rows
// are copied from that element, so its state shows through in them. Failures follow two rules:
// AddItem carries on past a failed step, SetItem throws.
class TestRows : public QObject {
    Q_OBJECT
private slots:
    void newInstanceHasDefaultsAndNoWindow();
    void sampleMenuGeometry_data();
    void sampleMenuGeometry();
    void sampleMenuTexts();
    void sampleMenuCounters();
    void separatorBeforeAnyRow();
    void captionsThatAreNotSeparators_data();
    void captionsThatAreNotSeparators();
    void maxWidthOnlyGrows();
    void setItemMovesRowBetweenIconAndNoIcon();
    void spacesSetting();
    void negativeSpacesInsideAddItem();
    void setItemFailures_data();
    void setItemFailures();
    void rowsAfterShowDoNotResize();
    void beyondSixteenBitIndexes();
    void destroyMenuKeepsVariables();
    void templatePlaceholderDecodedOnce();
};

void TestRows::newInstanceHasDefaultsAndNoWindow()
{
    PicPopup m;
    QCOMPARE(m.LastMenu, 0);
    QCOMPARE(m.NbSpaceAfterCaption, 5);
    QCOMPARE(m.ForeColorOver, picpopup::ColorValue(0x8000000E));
    QCOMPARE(m.BackColorOver, picpopup::ColorValue(0x8000000D));
    const auto s = PicPopupPrivate::Inspect(m);
    // The width starts at 90 twips (6 px) and not at 0, so a menu without rows still has a width.
    QCOMPARE(s.MaxWidth, 90);
    QCOMPARE(s.NextTop, 0);
    QCOMPARE(s.NbItem, 0);
    QCOMPARE(s.NbSeparator, 0);
    // Reading the fields and the counters does not load the window. LoadedControls gives null
    // until something does, such as AddItem or hWnd().
    QVERIFY(!PicPopupPrivate::get(m).IsLoaded());
    QVERIFY(PicPopupPrivate::LoadedControls(m) == nullptr);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestRows::sampleMenuGeometry_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<float>("bandTop");
    QTest::addColumn<float>("left");
    QTest::addRow("New") << 0 << 0.0f << 300.0f;
    QTest::addRow("Open ...") << 1 << 285.0f << 300.0f;
    QTest::addRow("Save") << 2 << 570.0f << 300.0f;
    // No icon, so the caption starts at 0 instead of 300.
    QTest::addRow("Save as ...") << 3 << 855.0f << 0.0f;
    // Row 3 ends at 855 + 285 = 1140; the separator takes 150, which puts this band at 1290.
    QTest::addRow("Exit") << 4 << 1290.0f << 300.0f;
}

void TestRows::sampleMenuGeometry()
{
    QFETCH(int, row);
    QFETCH(float, bandTop);
    QFETCH(float, left);
    PicPopup m;
    AddSampleRows(m);
    auto* c = PicPopupPrivate::LoadedControls(m);
    QVERIFY(c);
    // LBLtop is a strip 60 twips high at the top of the band, and the caption begins right where
    // it ends. A change to one of the two offsets has to be matched in the other, or a gap or an
    // overlap appears between them.
    QCOMPARE(c->LBLtop(row).Top(), bandTop);
    QCOMPARE(c->LBLmenu(row).Top(), bandTop + 60);
    QCOMPARE(c->IMenu(row).Top(), bandTop + 15);
    QCOMPARE(c->IMenu(row).Left(), 15.0f);
    QCOMPARE(c->LBLmenu(row).Left(), left);
    QCOMPARE(c->LBLtop(row).Left(), left);
    QCOMPARE(c->LBLtop(row).Height(), 60.0f);
    QVERIFY(c->LBLmenu(row).Visible() && c->LBLtop(row).Visible() && c->IMenu(row).Visible());
    QCOMPARE(bool(c->IMenu(row).GetPicture()), left == 300.0f);
    QCOMPARE(c->LBLmenu(row).Tag(), row == 4 ? QStringLiteral("exit") : QString());
    // The separator between rows 3 and 4.
    QCOMPARE(c->LineUP(0).Y1(), 1200.0f);
    QCOMPARE(c->LineUP(0).Y2(), 1200.0f);
    // The lines lie 60 and 75 twips below the end of row 3 at 1140, which gives 1200 and 1215: one
    // pixel apart.
    QCOMPARE(c->LineDown(0).Y1(), 1215.0f);
    QCOMPARE(c->LineDown(0).Y2(), 1215.0f);
    QCOMPARE(c->LineUP(0).X1(), 15.0f);
    QVERIFY(c->LineUP(0).Visible() && c->LineDown(0).Visible());
}

void TestRows::sampleMenuTexts()
{
    PicPopup m;
    AddSampleRows(m);
    auto* c = PicPopupPrivate::LoadedControls(m);
    // An icon row gets one leading space and a row without icon seven; the five behind the text
    // come from NbSpaceAfterCaption.
    QCOMPARE(c->LBLmenu(0).Caption(), QStringLiteral(" New     "));
    QCOMPARE(c->LBLmenu(1).Caption(), QStringLiteral(" Open ...     "));
    QCOMPARE(c->LBLmenu(3).Caption(), QStringLiteral("       Save as ...     "));
    QCOMPARE(c->LBLmenu(4).Caption(), QStringLiteral(" Exit     "));
    // Auto-sized to one line of the window font: 13 px high, as wide as the text.
    QCOMPARE(c->LBLmenu(0).Height(), 195.0f);
    QVERIFY(c->LBLmenu(3).Width() > c->LBLmenu(0).Width());
    // What counts is the right edge, Left plus Width, and not the label's width: icon rows start
    // at 300, row 3 at 0.
    const float extent = std::max({c->LBLmenu(0).Width() + 300, c->LBLmenu(1).Width() + 300,
                                   c->LBLmenu(2).Width() + 300, c->LBLmenu(3).Width(), c->LBLmenu(4).Width() + 300});
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, int32_t(extent));
}

void TestRows::sampleMenuCounters()
{
    PicPopup m;
    AddSampleRows(m);
    const auto s = PicPopupPrivate::Inspect(m);
    // Five rows and one separator: 5 * 285 + 150 = 1575.
    QCOMPARE(s.NextTop, 1575);
    QCOMPARE(s.NbItem, 5);
    QCOMPARE(s.NbSeparator, 1);
    QCOMPARE(m.LastMenu, 4);
    auto* c = PicPopupPrivate::LoadedControls(m);
    // Row controls and separator lines are counted apart: five rows end at index 4, and the one
    // separator is element 0 of its own arrays.
    QCOMPARE(c->LBLmenu.UBound(), int16_t(4));
    QCOMPARE(c->IMenu.UBound(), int16_t(4));
    QCOMPARE(c->LBLtop.UBound(), int16_t(4));
    QCOMPARE(c->LineUP.UBound(), int16_t(0));
    QCOMPARE(c->LineDown.UBound(), int16_t(0));
    // Building never shows the window.
    QVERIFY(PicPopupPrivate::get(m).IsLoaded());
    QVERIFY(!PicPopupPrivate::get(m).Visible());
}

void TestRows::separatorBeforeAnyRow()
{
    PicPopup m;
    m.LastMenu = 0;
    // A separator takes neither the icon nor the key, and it leaves the row count, the width and
    // LastMenu as they were.
    m.AddItem(QStringLiteral("-"), Icon('a'), QStringLiteral("ignored"));
    auto* c = PicPopupPrivate::LoadedControls(m);
    QCOMPARE(c->LineUP(0).Y1(), 60.0f);
    QCOMPARE(c->LineDown(0).Y1(), 75.0f);
    QCOMPARE(PicPopupPrivate::Inspect(m).NbItem, 0);
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, 90);
    QCOMPARE(m.LastMenu, 0);
    // The template's credits row is still element 0 until the first item arrives.
    QCOMPARE(c->LBLmenu.UBound(), int16_t(0));
    m.AddItem(QStringLiteral("First"));
    // The first row starts below the separator's 150 twips: its caption is at 150 + 60 = 210, and
    // the next entry goes to 150 + 285 = 435.
    QCOMPARE(c->LBLtop(0).Top(), 150.0f);
    QCOMPARE(c->LBLmenu(0).Top(), 210.0f);
    QCOMPARE(PicPopupPrivate::Inspect(m).NextTop, 435);
}

void TestRows::captionsThatAreNotSeparators_data()
{
    // A separator is a caption of exactly one dash. These near misses, the empty caption among
    // them, become ordinary rows.
    QTest::addColumn<QString>("caption");
    QTest::addRow("space dash") << QStringLiteral(" -");
    QTest::addRow("two dashes") << QStringLiteral("--");
    QTest::addRow("empty") << QString();
    QTest::addRow("dash space") << QStringLiteral("- ");
    QTest::addRow("non-ASCII") << QStringLiteral("Öffnen … ✓");
}

void TestRows::captionsThatAreNotSeparators()
{
    QFETCH(QString, caption);
    PicPopup m;
    m.AddItem(caption);
    QCOMPARE(PicPopupPrivate::Inspect(m).NbItem, 1);
    QCOMPARE(PicPopupPrivate::Inspect(m).NbSeparator, 0);
    QCOMPARE(PicPopupPrivate::Inspect(m).NextTop, 285);
    auto* c = PicPopupPrivate::LoadedControls(m);
    QCOMPARE(c->LBLmenu(0).Caption(), QStringLiteral("       ") + caption + QStringLiteral("     "));
    QCOMPARE(c->LBLmenu(0).Tag(), QString());
    QCOMPARE(c->LBLmenu(0).Left(), 0.0f);
    QVERIFY(!c->IMenu(0).GetPicture());
}

void TestRows::maxWidthOnlyGrows()
{
    PicPopup m;
    m.AddItem(QStringLiteral("A rather long caption for a menu row"));
    auto* c = PicPopupPrivate::LoadedControls(m);
    const int32_t wide = PicPopupPrivate::Inspect(m).MaxWidth;
    // Without an icon the label starts at 0, so its width alone is the extent.
    QCOMPARE(wide, int32_t(c->LBLmenu(0).Width()));
    m.AddItem(QStringLiteral("Short"));
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, wide);
    // Shortening the widest row does not make SetItem look for a new maximum, so the menu keeps
    // its width.
    m.SetItem(0, QStringLiteral("x"));
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, wide);
    // An extent equal to MaxWidth leaves it as it is; one past it raises it.
    m.SetItem(1, QStringLiteral("A rather long caption for a menu row"));
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, wide);
    m.SetItem(1, QStringLiteral("A rather long caption for a menu row, longer"), Icon('a'));
    // The new caption comes with an icon, so the extent is the label's width plus the 300 it is
    // moved right.
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, int32_t(c->LBLmenu(1).Width() + 300));
    QVERIFY(PicPopupPrivate::Inspect(m).MaxWidth > wide);
}

void TestRows::setItemMovesRowBetweenIconAndNoIcon()
{
    PicPopup m;
    AddSampleRows(m);
    auto* c = PicPopupPrivate::LoadedControls(m);
    // SetItem accepts a key but does not store it: row 3 still has an empty Tag at the end of the
    // test.
    m.SetItem(3, QStringLiteral("Save as ..."), Icon('c'), QStringLiteral("ignored key"));
    QCOMPARE(c->LBLmenu(3).Left(), 300.0f);
    QCOMPARE(c->LBLtop(3).Left(), 300.0f);
    QVERIFY(c->IMenu(3).GetPicture());
    QCOMPARE(c->LBLmenu(3).Caption(), QStringLiteral(" Save as ...     "));
    m.SetItem(4, QStringLiteral("Exit"), nullptr);
    QCOMPARE(c->LBLmenu(4).Left(), 0.0f);
    QVERIFY(!c->IMenu(4).GetPicture());
    QCOMPARE(c->LBLmenu(4).Caption(), QStringLiteral("       Exit     "));
    // Place, visibility and key stay.
    QCOMPARE(c->LBLmenu(4).Top(), 1350.0f);
    QCOMPARE(c->LBLmenu(4).Tag(), QStringLiteral("exit"));
    QVERIFY(c->LBLmenu(4).Visible());
    QCOMPARE(c->LBLmenu(3).Tag(), QString());
}

void TestRows::spacesSetting()
{
    PicPopup m;
    m.NbSpaceAfterCaption = 0;
    m.AddItem(QStringLiteral("A"), Icon('a'));
    // The setting is read when a row is added. Changing it afterwards leaves row 0 as it was
    // built.
    m.NbSpaceAfterCaption = 2;
    m.AddItem(QStringLiteral("B"));
    auto* c = PicPopupPrivate::LoadedControls(m);
    QCOMPARE(c->LBLmenu(0).Caption(), QStringLiteral(" A"));
    QCOMPARE(c->LBLmenu(1).Caption(), QStringLiteral("       B  "));
}

// The caption step fails; the icon is already set and AddItem goes on with the row's place.
void TestRows::negativeSpacesInsideAddItem()
{
    PicPopup m;
    m.AddItem(QStringLiteral("Good"));
    auto* c = PicPopupPrivate::LoadedControls(m);
    const QString modelText = c->LBLmenu(0).Caption();
    const int32_t width = PicPopupPrivate::Inspect(m).MaxWidth;
    // A negative count fails the caption step. AddItem does not pass the error on, whereas SetItem
    // throws ErrInvalidCall for the same setting.
    m.NbSpaceAfterCaption = -1;
    m.AddItem(QStringLiteral("Much longer caption than before"), Icon('a'), QStringLiteral("k"));
    QCOMPARE(PicPopupPrivate::Inspect(m).NbItem, 2);
    // The row still takes its place: two rows give 2 * 285 = 570, and its caption is at 285 + 60 =
    // 345.
    QCOMPARE(PicPopupPrivate::Inspect(m).NextTop, 570);
    QCOMPARE(m.LastMenu, 1);
    QCOMPARE(c->LBLmenu(1).Caption(), modelText);   // copied from element 0
    QCOMPARE(c->LBLmenu(1).Left(), 0.0f);            // element 0's
    QVERIFY(c->IMenu(1).GetPicture());                // step 1 was done
    QCOMPARE(c->LBLmenu(1).Tag(), QStringLiteral("k"));
    QCOMPARE(c->LBLmenu(1).Top(), 345.0f);
    QVERIFY(c->LBLmenu(1).Visible());
    // The width is not updated either, although the new caption would have been wider.
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, width);

    // The same rule on row 0: the template's credits text and Left stay.
    PicPopup fresh;
    fresh.NbSpaceAfterCaption = -5;
    fresh.AddItem(QStringLiteral("X"));
    auto* f = PicPopupPrivate::LoadedControls(fresh);
    // A row without icon would normally move to 0; since the failure comes before that, the
    // template's 300 remains.
    QCOMPARE(f->LBLmenu(0).Left(), 300.0f);
    QVERIFY(!f->LBLmenu(0).Caption().contains(QLatin1Char('X')));
    QCOMPARE(PicPopupPrivate::Inspect(fresh).NbItem, 1);
}

void TestRows::setItemFailures_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("spaces");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("pictureChanged");
    QTest::addRow("missing row") << 7 << 5 << int(picpopup::ErrElementMissing) << false;
    QTest::addRow("negative index") << -1 << 5 << int(picpopup::ErrElementMissing) << false;
    // The range is checked before the row is looked up: 40000 does not fit in a signed 16-bit
    // index and is an overflow, while 7 and -1 fit and are merely missing.
    QTest::addRow("above 16 bits") << 40000 << 5 << int(picpopup::ErrOverflow) << false;
    QTest::addRow("below 16 bits") << -40000 << 5 << int(picpopup::ErrOverflow) << false;
    // Row 1 exists, so the picture is replaced before the caption step fails, and it is not put
    // back.
    QTest::addRow("negative spaces") << 1 << -1 << int(picpopup::ErrInvalidCall) << true;
}

void TestRows::setItemFailures()
{
    QFETCH(int, index);
    QFETCH(int, spaces);
    QFETCH(int, error);
    QFETCH(bool, pictureChanged);
    PicPopup m;
    AddSampleRows(m);
    auto* c = PicPopupPrivate::LoadedControls(m);
    const auto before = PicPopupPrivate::Inspect(m);
    const QString text = c->LBLmenu(1).Caption();
    m.NbSpaceAfterCaption = spaces;
    const picpopup::Picture icon = Icon('d');
    try {
        m.SetItem(index, QStringLiteral("A caption much wider than any row so far"), icon);
        QFAIL("SetItem did not fail");
    } catch (const picpopup::Error& e) {
        QCOMPARE(e.Number(), error);
    }
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, before.MaxWidth);
    QCOMPARE(c->LBLmenu(1).Caption(), text);
    QCOMPARE(c->LBLmenu(1).Left(), 300.0f);
    // Row 1 had an icon from the start, so having a picture proves nothing. Comparing with the one
    // passed in tells whether it was replaced.
    QCOMPARE(c->IMenu(1).GetPicture() == icon, pictureChanged);
}

// Rows added after a show copy a label that no longer sizes itself to its text.
void TestRows::rowsAfterShowDoNotResize()
{
    PicPopup m;
    AddSampleRows(m);
    // Showing the menu switches off the labels' automatic sizing, and hiding it does not switch it
    // back on.
    m.ShowMenu(0, 0);
    m.HideMenu();
    const int32_t width = PicPopupPrivate::Inspect(m).MaxWidth;
    m.AddItem(QStringLiteral("A caption much wider than any row before it"));
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, width);
    m.AddItem(QStringLiteral("Another wide caption, this time with an icon"), Icon('a'));
    // The copied label is as wide as the menu was, whatever its text. At Left 0 the previous row
    // therefore changed nothing; with an icon this one ends at width + 300.
    QCOMPARE(PicPopupPrivate::Inspect(m).MaxWidth, width + 300);
    QVERIFY(!PicPopupPrivate::LoadedControls(m)->LBLmenu(6).AutoSize());
}

// Past 32767 entries of one kind no control is created, while the counters go on.
void TestRows::beyondSixteenBitIndexes()
{
    PicPopup m;
    m.NbSpaceAfterCaption = 0;
    for (int i = 0; i < 32768; ++i)
        m.AddItem(QString());
    auto* c = PicPopupPrivate::LoadedControls(m);
    // 32768 rows fill the indexes 0 to 32767, the largest a signed 16-bit number holds.
    QCOMPARE(c->LBLmenu.UBound(), int16_t(32767));
    QCOMPARE(m.LastMenu, 32767);
    m.AddItem(QStringLiteral("one too many"));
    QCOMPARE(PicPopupPrivate::Inspect(m).NbItem, 32769);
    // The row without a control still advances NextTop by 285, while LastMenu stays on the last
    // row that has one.
    QCOMPARE(PicPopupPrivate::Inspect(m).NextTop, 32769 * 285);
    QCOMPARE(c->LBLmenu.UBound(), int16_t(32767));
    QCOMPARE(m.LastMenu, 32767);
    // 32767 * 285 + 60 = 9338655 is below 2^24, so a float holds it exactly and the comparison
    // needs no tolerance.
    QCOMPARE(c->LBLmenu(32767).Top(), float(32767 * 285 + 60));
}

void TestRows::destroyMenuKeepsVariables()
{
    PicPopup m;
    AddSampleRows(m);
    fixture::Recorder events;
    m.BindEvents(&events);
    m.ShowMenu(1500, 1500);
    QVERIFY(PicPopupPrivate::get(m).Visible());
    const auto before = PicPopupPrivate::Inspect(m);
    m.DestroyMenu();
    QVERIFY(!PicPopupPrivate::get(m).IsLoaded());
    // Destroying a shown menu gives the receiver neither a click nor a Closed.
    QVERIFY(events.log.isEmpty());
    // The counters belong to the menu object and not to its window, so they outlast the controls
    // they counted.
    QCOMPARE(PicPopupPrivate::Inspect(m).NbItem, before.NbItem);
    QCOMPARE(PicPopupPrivate::Inspect(m).NextTop, before.NextTop);
    QCOMPARE(m.LastMenu, 4);
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Every load of the window, of any menu, shows the one placeholder picture decoded for the
// program, not a picture decoded again.
void TestRows::templatePlaceholderDecodedOnce()
{
    PicPopup a, b;
    a.hWnd();  // loads the window from its template
    b.hWnd();
    // Held for the whole test, so that the last comparison still has the first picture after both
    // menus are gone.
    const Picture placeholder = PicPopupPrivate::LoadedControls(a)->IMenu(0).GetPicture();
    QVERIFY(placeholder);
    QCOMPARE(placeholder->SizePixels(), QSize(16, 16));
    QCOMPARE(PicPopupPrivate::LoadedControls(b)->IMenu(0).GetPicture(), placeholder);
    // With both windows unloaded no menu is left to supply the picture, so the third load shows
    // that it outlives them.
    a.DestroyMenu();
    b.DestroyMenu();
    PicPopup later;
    later.hWnd();
    QCOMPARE(PicPopupPrivate::LoadedControls(later)->IMenu(0).GetPicture(), placeholder);
}

QTEST_MAIN(TestRows)
#include "test_rows.moc"
