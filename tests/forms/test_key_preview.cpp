// A form's key preview: with the design's keyPreview, Form_KeyDown sees each key pressed in the
// window once, before the control with the focus, and a key it takes never reaches the control.
#include "forms/FormWindow_p.h"

#include <picpopup/forms/Application.h>
#include <picpopup/forms/CommandButton.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/Keys.h>
#include <picpopup/forms/TextBox.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace picpopup;

namespace {

// Both handlers append to the same list, so one comparison of `seen` checks which of them ran, how
// often and in what order.
class Previewing : public forms::Form {
public:
    struct Controls : forms::ControlSet {
        explicit Controls(const forms::Surface& s) : box(s), button(s)
        {
            box.Move(60, 60, 1500, 300);
            // The box has the lower tab index, so the rows that leave `onButton` false expect it
            // to hold the focus without a setFocus call.
            box.setTabIndex(0);
            button.Move(60, 600, 1500, 400);
            button.setTabIndex(1);
        }
        forms::TextBox box;
        forms::CommandButton button;
    };

    explicit Previewing(bool preview) : preview_(preview) {}
    Controls& ui() { return static_cast<Controls&>(TemplateControls()); }

    QStringList seen;     // "form 88/0", "box 88/0"
    bool take = false;    // the form takes every key it sees

protected:
    forms::FormDesign Design() const override
    {
        forms::FormDesign d;
        d.caption = QStringLiteral("previewing");
        d.keyPreview = preview_;
        return d;
    }
    std::unique_ptr<forms::ControlSet> CreateControls(const forms::Surface& s) override
    {
        auto c = std::make_unique<Controls>(s);
        // Only the box gets a handler. A key sent to the button can therefore log nothing but form
        // entries.
        c->box.KeyDown = [this](int16_t& KeyCode, int16_t Shift) {
            seen << QStringLiteral("box %1/%2").arg(KeyCode).arg(Shift);
        };
        return c;
    }
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override
    {
        // Logged before KeyCode is cleared, so a taken X is still recorded as "form 88/0" and not
        // as "form 0/0".
        seen << QStringLiteral("form %1/%2").arg(KeyCode).arg(Shift);
        // KeyCode is a reference: writing 0 through it is how the form takes the key. The box's
        // handler then adds no entry and its text stays empty.
        if (take)
            KeyCode = 0;
    }

private:
    bool preview_;
};

}  // namespace

class TestKeyPreview : public QObject {
    Q_OBJECT
private slots:
    void preview_data();
    void preview();
};

// `key` and `modifiers` are Qt's values, while `seen` holds the codes the handlers get: Shift with
// Qt::Key_F10 goes in and "form 121/1" is expected back.
void TestKeyPreview::preview_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("take");
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QString>("text");  // the text box's text afterwards
    QTest::addRow("form first, then the box") << true << false << false << int(Qt::Key_X) << 0
                                              << QStringList{"form 88/0", "box 88/0"} << "x";
    QTest::addRow("a key the form takes") << true << true << false << int(Qt::Key_X) << 0
                                          << QStringList{"form 88/0"} << "";
    QTest::addRow("no preview") << false << false << false << int(Qt::Key_X) << 0 << QStringList{"box 88/0"}
                                << "x";
    // The button passes the key on to its parents: the form still hears it once.
    QTest::addRow("on the button, once") << true << false << true << int(Qt::Key_X) << 0
                                         << QStringList{"form 88/0"} << "";
    // The form takes both menu keys, so its entry is the only one expected, with the focus in the
    // box here and on the button in the next row.
    QTest::addRow("Shift+F10") << true << true << false << int(Qt::Key_F10) << int(Qt::ShiftModifier)
                               << QStringList{"form 121/1"} << "";
    QTest::addRow("the context-menu key") << true << true << true << int(Qt::Key_Menu) << 0
                                          << QStringList{"form 93/0"} << "";
    // The expected list is empty even with the preview on: for this key no handler is called, not
    // even with a code of 0.
    QTest::addRow("a key without a code") << true << false << false << int(Qt::Key_F9) << 0 << QStringList{}
                                          << "";
}

void TestKeyPreview::preview()
{
    QFETCH(bool, preview);
    QFETCH(bool, take);
    QFETCH(bool, onButton);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, seen);
    QFETCH(QString, text);
    {
        // The inner block ends the form's life before the last check, which waits until no window
        // is left.
        Previewing form(preview);
        form.take = take;
        form.Show();
        QWidget* top = forms::Application::FromHandle(form.hWnd());
        QVERIFY(top);
        QVERIFY(QTest::qWaitForWindowActive(top));
        QWidget* target = top->findChild<QLineEdit*>();
        if (onButton) {
            target = top->findChild<QPushButton*>();
            target->setFocus(Qt::TabFocusReason);
        }
        // The key is sent straight to `target`, wherever the focus is. This wait makes sure that
        // the target is also the focused control, as the preview's order is about that one.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.seen, seen);
        // Read from the box even when the button got the key: there the text must have stayed
        // empty.
        QCOMPARE(top->findChild<QLineEdit*>()->text(), text);
        form.Unload();
    }
    // topLevelWidgets lists hidden windows too, so a form that was only hidden would fail here.
    // The wait leaves the event loop time for deferred deletion.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

QTEST_MAIN(TestKeyPreview)
#include "test_key_preview.moc"
