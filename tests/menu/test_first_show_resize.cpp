// The first show of a window runs its Resize handler whatever its size: a menu whose first size
// equals the template's design size (5040 x 4800 twips) gets its separators stretched too.
#include "MenuFixture.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/forms/Font.h>

#include <QApplication>
#include <QtTest>

using namespace picpopup;

namespace {

// A caption that makes a row without icon exactly `pixels` wide as the menu pads it (7 spaces
// before, NbSpaceAfterCaption = 5 after), from narrow and wide letters; empty if none does.
QString CaptionOfWidth(int pixels)
{
    const forms::Font font = forms::DefaultFont();
    for (int wide = 0; wide < 80; ++wide) {
        for (int narrow = 0; narrow < 80; ++narrow) {
            const QString caption = QString(wide, QLatin1Char('m')) + QString(narrow, QLatin1Char('i'));
            const QString padded = QString(7, QLatin1Char(' ')) + caption + QString(5, QLatin1Char(' '));
            if (font->TextWidth(padded) == pixels)
                return caption;
        }
    }
    return QString();
}

}  // namespace

class TestFirstShowResize : public QObject {
    Q_OBJECT
private slots:
    void firstShowAtTheDesignSize_data();
    void firstShowAtTheDesignSize();
};

void TestFirstShowResize::firstShowAtTheDesignSize_data()
{
    QTest::addColumn<bool>("designSize");
    QTest::addRow("first size equals the design size") << true;
    QTest::addRow("first size differs from it") << false;
}

void TestFirstShowResize::firstShowAtTheDesignSize()
{
    QFETCH(bool, designSize);
    // 15 rows, a separator and a last row: NextTop 4710, so the window is 4800 twips high; the
    // last row's width makes MaxWidth 4950 (330 px), so it is 5040 wide.
    const QString widest = CaptionOfWidth(designSize ? 330 : 300);
    QVERIFY2(!widest.isEmpty(), "no caption of the wanted width in this font");
    PicPopup m;
    for (int i = 0; i < 15; ++i)
        m.AddItem(QStringLiteral("Row %1").arg(i));
    m.AddItem(QStringLiteral("-"));
    m.AddItem(widest);
    m.ShowMenu(1500, 1500);
    QCOMPARE(PicPopupPrivate::get(m).Height(), 4800.0f);
    QCOMPARE(PicPopupPrivate::get(m).Width(), designSize ? 5040.0f : 4590.0f);
    auto* c = PicPopupPrivate::LoadedControls(m);
    QVERIFY(c);
    QCOMPARE(c->LineUP(0).X2(), PicPopupPrivate::get(m).ScaleWidth() - 30);
    QCOMPARE(c->LineDown(0).X2(), PicPopupPrivate::get(m).ScaleWidth() - 30);
}

QTEST_MAIN(TestFirstShowResize)
#include "test_first_show_resize.moc"
