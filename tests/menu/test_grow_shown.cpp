// A shown menu that widens as rows are added gives its other rows the new width once, later, not
// at each row. Whatever comes next, it must look, answer the pointer and a reader, and read back
// exactly as a menu whose every row took the width at once. The reference is the same menu looked
// at after each step (any look at the menu gives every row its width).
#include "MenuFixture.h"
#include "MenuWindow.h"
#include "popup_menu/PicPopup_p.h"

#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

#include <functional>

using namespace picpopup;

using fixture::Icon;
using fixture::Recorder;

namespace {

QString Rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A shown sample menu, and what it is made of, kept from before the steps so that reading it
// afterwards catches up nothing.
struct Shown {
    PicPopup m;
    Recorder r;
    PicPopupPrivate::Controls* c = nullptr;
    QWidget* window = nullptr;
    QWidget* client = nullptr;

    Shown()
    {
        fixture::AddSampleRows(m);
        m.BindEvents(&r);
        m.ShowMenu(1500, 1500);
        c = PicPopupPrivate::LoadedControls(m);
        window = sample::MenuTopLevel(m);
        client = sample::MenuClient(m);
    }
    ~Shown() { m.DestroyMenu(); }

    // Every row's size and pixels, every separator, the window's size: read from the controls
    // as they are.
    QStringList Snapshot() const
    {
        QStringList s{QStringLiteral("window %1 client %2").arg(Rect(QRect(QPoint(), window->size())),
                                                                Rect(QRect(QPoint(), client->size())))};
        for (int32_t i = 0; i <= c->LBLmenu.UBound(); ++i) {
            const forms::Label& caption = c->LBLmenu(i);
            s << QStringLiteral("row %1 %2x%3 auto=%4 visible=%5 at %6 strip %7 %8 icon %9")
                     .arg(i)
                     .arg(caption.Width())
                     .arg(caption.Height())
                     .arg(caption.AutoSize())
                     .arg(caption.Visible())
                     .arg(Rect(caption.PixelRect()))
                     .arg(c->LBLtop(i).Width())
                     .arg(Rect(c->LBLtop(i).PixelRect()), Rect(c->IMenu(i).PixelRect()));
        }
        for (int32_t j = 0; j <= c->LineUP.UBound(); ++j) {
            for (const forms::Line* line : {&c->LineUP(j), &c->LineDown(j)})
                s << QStringLiteral("line %1 %2,%3 %4,%5 visible=%6")
                         .arg(j)
                         .arg(line->X1())
                         .arg(line->Y1())
                         .arg(line->X2())
                         .arg(line->Y2())
                         .arg(line->Visible());
        }
        return s;
    }
};

// One step of a script: a caption for a row with an icon, "~caption" for one without, "-" a
// separator, "=caption" SetItem of row 1 with an icon, "H" HideMenu, "S" ShowMenu again.
void Step(PicPopup& m, const QString& step)
{
    if (step == QLatin1String("H"))
        m.HideMenu();
    else if (step == QLatin1String("S"))
        m.ShowMenu(1500, 1500);
    else if (step.startsWith(u'='))
        m.SetItem(1, step.mid(1), Icon('c'));
    else if (step.startsWith(u'~') || step == QLatin1String("-"))
        m.AddItem(step == QLatin1String("-") ? step : step.mid(1));
    else
        m.AddItem(step, Icon('b'));
}

// Rows with icons that widen the shown sample menu: every row but the model and the last waits
// for the width.
const QStringList kWidening{"One", "Two", "Three"};

}  // namespace

class TestGrowShown : public QObject {
    Q_OBJECT
private slots:
    void init() { QCursor::setPos(790, 590); }
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }
    void settlesAsIfSizedAtOnce_data();
    void settlesAsIfSizedAtOnce();
    void firstLookSeesEveryRowSized_data();
    void firstLookSeesEveryRowSized();
};

void TestGrowShown::settlesAsIfSizedAtOnce_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addRow("rows with icons") << QStringList{"One", "Two", "Three", "Four", "Five"};
    QTest::addRow("rows without icons") << QStringList{"~One", "~Two", "~A caption wider than the rest"};
    QTest::addRow("icons after plain rows") << QStringList{"~One", "~Two", "Three", "Four"};
    QTest::addRow("separators between") << QStringList{"-", "One", "-", "~Two", "Three", "-"};
    QTest::addRow("SetItem between") << QStringList{"One", "=A longer caption", "~Two", "Three"};
    QTest::addRow("SetItem last") << QStringList{"One", "Two", "=Open"};
    QTest::addRow("hidden and shown between") << QStringList{"One", "Two", "H", "Three", "S", "Four", "Five"};
    QTest::addRow("hidden last") << QStringList{"One", "Two", "H"};
    QTest::addRow("shown again last") << QStringList{"One", "Two", "S"};
}

// Whatever the owner does while the menu grows, once the program has been idle the menu is what
// sizing every row at once gave, row by row, pixel by pixel.
void TestGrowShown::settlesAsIfSizedAtOnce()
{
    QFETCH(QStringList, script);
    Shown later, now;
    for (const QString& step : script) {
        Step(later.m, step);
        Step(now.m, step);
        PicPopupPrivate::LoadedControls(now.m);
    }
    QCoreApplication::processEvents();
    QCOMPARE(later.Snapshot(), now.Snapshot());
    QCOMPARE(later.m.LastMenu, now.m.LastMenu);
    if (later.window->isVisible())
        QCOMPARE(later.client->grab().toImage(), now.client->grab().toImage());
}

void TestGrowShown::firstLookSeesEveryRowSized_data()
{
    // What is looked at right after the growth, the event loop not run in between; what the look
    // saw is compared with what it saw of the menu sized at once.
    QTest::addColumn<std::function<QString(Shown&)>>("look");
    using Look = std::function<QString(Shown&)>;
    // A point at the window's right edge in the first of the new rows: two widenings ago its
    // width ended 40 px short of the last row's, 20 px short of the edge (the rows reach past
    // the window's edge by the icon column).
    const auto widened = [](Shown& s) {
        return QPoint(s.client->width() - 2, s.c->LBLmenu(s.c->LBLmenu.UBound() - 2).PixelRect().center().y());
    };
    QTest::addRow("a paint") << Look([](Shown& s) {
        // The highlight fills the row's whole caption and strip: Up twice takes it to the first
        // of the new rows.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(s.client->window()->findChild<QLineEdit*>(), Qt::Key_Up);
        const QImage image = s.client->grab().toImage();
        return QString::number(qHashBits(image.constBits(), static_cast<size_t>(image.sizeInBytes())));
    });
    QTest::addRow("the pointer") << Look([widened](Shown& s) {
        sample::SendMouse(s.client, QEvent::MouseMove, widened(s));
        return s.r.log.join(u'|');
    });
    QTest::addRow("a reader's hit test") << Look([widened](Shown& s) {
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(s.client->window());
        const QAccessibleInterface* hit = menu->childAt(s.client->mapToGlobal(widened(s)).x(),
                                                        s.client->mapToGlobal(widened(s)).y());
        return hit ? hit->text(QAccessible::Name) : QStringLiteral("nothing");
    });
    QTest::addRow("the program idle") << Look([](Shown&) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return QString();
    });
    QTest::addRow("a method") << Look([](Shown& s) { return QString::number(s.m.hWnd() != 0); });
    QTest::addRow("a test's look") << Look([](Shown& s) { return QString::number(PicPopupPrivate::Inspect(s.m).MaxWidth); });
}

void TestGrowShown::firstLookSeesEveryRowSized()
{
    QFETCH(std::function<QString(Shown&)>, look);
    Shown later, now;
    for (const QString& step : kWidening) {
        Step(later.m, step);
        Step(now.m, step);
        PicPopupPrivate::LoadedControls(now.m);
    }
    // Else this test would see nothing: the rows are still to be sized.
    QVERIFY(later.Snapshot() != now.Snapshot());
    QCOMPARE(look(later), look(now));
    QCOMPARE(later.Snapshot(), now.Snapshot());
}

QTEST_MAIN(TestGrowShown)
#include "test_grow_shown.moc"
