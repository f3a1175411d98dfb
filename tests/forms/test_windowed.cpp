// The windowed controls once their widgets are gone: one failure for every control and method.
#include "forms/FormWindow_p.h"

#include <picpopup/Error.h>
#include <picpopup/forms/Application.h>
#include <picpopup/forms/CommandButton.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/ListBox.h>
#include <picpopup/forms/MenuEntry.h>
#include <picpopup/forms/TextBox.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace picpopup;

namespace {

// The form can lose its widgets while its control objects live on, which is the state the failure
// test needs.
class Windowed : public forms::Form {
public:
    struct Controls : forms::ControlSet {
        explicit Controls(const forms::Surface& s) : box(s), button(s), list(s), entry(s)
        {
            // With one row in the list, List(0) and setListIndex(0) have a valid index, so an
            // error from them is not about the range.
            list.AddItem(QStringLiteral("first"));
            entry.setCaption(QStringLiteral("File"));
        }
        forms::TextBox box;
        forms::CommandButton button;
        forms::ListBox list;
        forms::MenuEntry entry;
    };
    // The cast is unchecked and relies on CreateControls making exactly this type.
    Controls& ui() { return static_cast<Controls&>(TemplateControls()); }

    // What Qt destroys with a window: the controls' widgets and the menu bar's actions.
    void DestroyWidgets()
    {
        QWidget* top = forms::Application::FromHandle(hWnd());
        // Deleting a child widget takes it out of its parent, so the window does not delete it a
        // second time later. Deleting a null result would do nothing, and the operations on that
        // control would then end in "no error".
        delete top->findChild<QLineEdit*>();
        delete top->findChild<QPushButton*>();
        delete top->findChild<QTableWidget*>();
        // actions() returns a list of its own, so the loop can go on although each deleted action
        // leaves the menu bar.
        for (QAction* a : top->findChild<QMenuBar*>()->actions())
            delete a;
    }

protected:
    forms::FormDesign Design() const override { return {}; }
    std::unique_ptr<forms::ControlSet> CreateControls(const forms::Surface& s) override
    {
        return std::make_unique<Controls>(s);
    }
};

// One call on the controls. It takes the controls and not the form, so the same entry runs on an
// intact form and on one without widgets.
struct Operation {
    const char* name;
    std::function<void(Windowed::Controls&)> run;
};

// The list is built on the first call and then stays the same, so an index stored in a data row
// keeps naming the same operation. A new entry is picked up by both tests.
const std::vector<Operation>& Operations()
{
    // Results are cast to void because only whether the call throws matters. The WindowedControl
    // methods are each tried through one control, such as Move through the box and Visible through
    // the button.
    static const std::vector<Operation> all = {
        {"TextBox::Text", [](auto& c) { (void)c.box.Text(); }},
        {"TextBox::setText", [](auto& c) { c.box.setText(QStringLiteral("x")); }},
        {"TextBox::setEditMenu", [](auto& c) { c.box.setEditMenu(false); }},
        {"CommandButton::Caption", [](auto& c) { (void)c.button.Caption(); }},
        {"CommandButton::setCaption", [](auto& c) { c.button.setCaption(QStringLiteral("x")); }},
        {"WindowedControl::Move", [](auto& c) { c.box.Move(0, 0, 600, 300); }},
        {"WindowedControl::Visible", [](auto& c) { (void)c.button.Visible(); }},
        {"WindowedControl::setVisible", [](auto& c) { c.list.setVisible(false); }},
        {"WindowedControl::setTabIndex", [](auto& c) { c.button.setTabIndex(1); }},
        {"WindowedControl::SetFocus", [](auto& c) { c.box.SetFocus(); }},
        {"WindowedControl::setAccessibleName", [](auto& c) { c.box.setAccessibleName(QStringLiteral("x")); }},
        {"WindowedControl::setAccessibleHidden", [](auto& c) { c.box.setAccessibleHidden(true); }},
        {"ListBox::AddItem", [](auto& c) { c.list.AddItem(QStringLiteral("x")); }},
        {"ListBox::ListCount", [](auto& c) { (void)c.list.ListCount(); }},
        {"ListBox::List", [](auto& c) { (void)c.list.List(0); }},
        {"ListBox::ListIndex", [](auto& c) { (void)c.list.ListIndex(); }},
        {"ListBox::setListIndex", [](auto& c) { c.list.setListIndex(0); }},
        {"MenuEntry::Caption", [](auto& c) { (void)c.entry.Caption(); }},
        {"MenuEntry::setCaption", [](auto& c) { c.entry.setCaption(QStringLiteral("x")); }},
    };
    return all;
}

}  // namespace

class TestWindowed : public QObject {
    Q_OBJECT

private slots:
    void operations_data()
    {
        QTest::addColumn<int>("operation");
        // Rows carry the method's name, so a failure report says which call went wrong.
        for (size_t i = 0; i < Operations().size(); ++i)
            QTest::newRow(Operations()[i].name) << static_cast<int>(i);
    }

    // The same calls work while the widgets live (so the failure below is the widget's absence).
    void operations()
    {
        QFETCH(int, operation);
        Windowed form;
        // There is no comparison: an exception that leaves the call is the failure. The form is
        // new for each row, so a change such as setVisible(false) does not reach the next one.
        Operations()[static_cast<size_t>(operation)].run(form.ui());
    }

    void goneWidgetFailsUnloaded_data() { operations_data(); }

    // Every method of every windowed control fails the same way once its widget is gone, and
    // the controls are then destroyed without touching what is gone.
    void goneWidgetFailsUnloaded()
    {
        QFETCH(int, operation);
        auto form = std::make_unique<Windowed>();
        form->DestroyWidgets();
        try {
            // Only a picpopup::Error is caught, and its number is compared as well, so a call that
            // fails for another reason does not pass.
            Operations()[static_cast<size_t>(operation)].run(form->ui());
            QFAIL("no error");
        } catch (const picpopup::Error& e) {
            QCOMPARE(e.Number(), int(picpopup::ErrObjectUnloaded));
        }
        // Destroys the control objects after their widgets, inside the test function, so a crash
        // there falls in the row that caused it.
        form.reset();
    }
};

QTEST_MAIN(TestWindowed)
#include "test_windowed.moc"
