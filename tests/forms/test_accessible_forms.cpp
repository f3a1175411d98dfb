// The forms layer's accessible tree for windowless controls: roles, names, rectangles and
// states asked for as needed, and interfaces that go with their controls.
#include "forms/DisplayList_p.h"
#include "forms/FormWindow_p.h"

#include <picpopup/Picture.h>
#include <picpopup/forms/Accessibility.h>
#include <picpopup/forms/AccessibleSource.h>
#include <picpopup/forms/Application.h>
#include <picpopup/forms/Dispatch.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/Image.h>
#include <picpopup/forms/Label.h>
#include <picpopup/forms/TextBox.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace picpopup;

namespace {

// A form exposing a label and an image the test may delete at any time, and a text box hidden
// from assistive technologies whose focus the label stands for.
class Exposing : public forms::Form, public forms::AccessibleSource {
public:
    // The label and the image sit behind unique_ptr so that a test can delete or replace either on
    // its own, while the text box is a plain member and lasts as long as the set.
    struct Controls : forms::ControlSet {
        explicit Controls(const forms::Surface& s)
            : caption(std::make_unique<forms::Label>(s.list, 0, s.font)),
              icon(std::make_unique<forms::Image>(s.list, 0)), box(s)
        {
            // Geometry is in twips, 15 to a pixel: 150, 300, 1500, 225 is a 100 by 15 pixel
            // rectangle at (10, 20), the one statesFollowVisibility() expects.
            caption->Move(150, 300, 1500, 225);
            // The outer spaces are part of the test: the accessible name must come out without
            // them.
            caption->setCaption(QStringLiteral("  Hello world "));
            icon->Move(1800, 300);
            icon->setPicture(picpopup::LoadPicture(QStringLiteral(":/picpopup/icon_a.ico")));
            // The box ends at -600 + 495 = -105 twips, left of the client area, so it is out of
            // sight although it is a real QLineEdit that can take the focus.
            box.Move(-600, 0, 495, 285);
            box.setAccessibleHidden(true);
        }
        std::unique_ptr<forms::Label> caption;
        std::unique_ptr<forms::Image> icon;
        forms::TextBox box;
    };
    // The cast holds because CreateControls() below makes the set, and makes it as this type.
    Controls& ui() { return static_cast<Controls&>(TemplateControls()); }
    bool focusOnCaption = false;

    int32_t AccessibleCount() override { return static_cast<int32_t>(Live().size()); }
    const forms::Control* AccessibleChild(int32_t position) override
    {
        // Live() is asked once so that the range check and the lookup see the same list. A
        // negative position, or one equal to the count, gives null.
        const auto live = Live();
        return position >= 0 && position < static_cast<int32_t>(live.size()) ? live[static_cast<size_t>(position)]
                                                                          : nullptr;
    }
    int32_t AccessiblePosition(const forms::Control& control) override
    {
        // Controls are matched by address. One that Live() leaves out, such as the text box, gets
        // -1.
        const auto live = Live();
        for (size_t i = 0; i < live.size(); ++i) {
            if (live[i] == &control)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    forms::AccessibleNode AccessibleDescribe(const forms::Control& control) override
    {
        return forms::DescribeControl(control);
    }
    // With the caption deleted this gives null even while focusOnCaption is set, since the empty
    // unique_ptr yields a null pointer.
    const forms::Control* AccessibleFocus() override { return focusOnCaption ? ui().caption.get() : nullptr; }

protected:
    forms::FormDesign Design() const override
    {
        forms::FormDesign d;
        d.caption = QStringLiteral("Exposing");
        d.clientWidth = 3000;
        d.clientHeight = 1500;
        return d;
    }
    std::unique_ptr<forms::ControlSet> CreateControls(const forms::Surface& s) override
    {
        return std::make_unique<Controls>(s);
    }

private:
    // The list is built afresh on each call, so a deleted control drops out at once and the ones
    // after it move up: without the caption, the icon is at position 0 instead of 1. Count, child
    // and position all rest on this order and must keep agreeing.
    std::vector<const forms::Control*> Live()
    {
        std::vector<const forms::Control*> out;
        if (ui().caption)
            out.push_back(ui().caption.get());
        if (ui().icon)
            out.push_back(ui().icon.get());
        return out;
    }
};

// Qt's accessibility cache owns the interface, so callers must not delete it. The form has to be
// loaded first, as init() sees to, for its window to exist.
QAccessibleInterface* WindowOf(forms::Form& f)
{
    return QAccessible::queryAccessibleInterface(forms::Application::FromHandle(f.hWnd()));
}

}  // namespace

class TestAccessibleForms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void childrenAreTheExposedControls();
    void statesFollowVisibility();
    void aDeletedControlCannotBeReached();
    void anUnloadedWindowOffersNothing();
    void hiddenTextBoxLendsItsFocus();

private:
    std::unique_ptr<Exposing> f;
};

void TestAccessibleForms::init()
{
    f = std::make_unique<Exposing>();
    // The form is loaded but not shown: the controls and their interfaces exist, yet they must
    // still report themselves invisible.
    f->Load();
}

void TestAccessibleForms::cleanup()
{
    f.reset();
    // Deferred deletions are delivered by hand because no event loop may be running to do it. The
    // check after it makes sure no window is left over for the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The window lists the two windowless controls; the client surface, whose only widget is hidden,
// is no child, so the text box appears nowhere.
void TestAccessibleForms::childrenAreTheExposedControls()
{
    QAccessibleInterface* w = WindowOf(*f);
    QVERIFY(w);
    QCOMPARE(w->role(), QAccessible::Window);
    QCOMPARE(w->text(QAccessible::Name), QStringLiteral("Exposing"));
    QCOMPARE(w->childCount(), 2);
    QAccessibleInterface* label = w->child(0);
    QAccessibleInterface* image = w->child(1);
    QVERIFY(label && image);
    QCOMPARE(label->role(), QAccessible::StaticText);
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Hello world"));
    QCOMPARE(image->role(), QAccessible::Graphic);
    QVERIFY(image->imageInterface());
    QCOMPARE(image->imageInterface()->imageSize(), QSize(16, 16));
    QVERIFY(!label->imageInterface());
    // Interfaces are compared as pointers, so parent, index and child must lead back to the very
    // same objects in both directions.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w->child(i)->parent(), w);
        QCOMPARE(w->indexOfChild(w->child(i)), i);
        QCOMPARE(w->child(i), w->child(i));  // one interface per control, not one per question
    }
    // With two children the valid positions are 0 and 1; one past the end and a negative position
    // give null instead of failing.
    QCOMPARE(w->child(2), nullptr);
    QCOMPARE(w->child(-1), nullptr);
    QCOMPARE(w->indexOfChild(nullptr), -1);
}

void TestAccessibleForms::statesFollowVisibility()
{
    QAccessibleInterface* w = WindowOf(*f);
    QAccessibleInterface* label = w->child(0);
    QVERIFY(label->state().invisible);  // the window is not shown yet
    f->Show();
    QWidget* client = &forms::Application::FromHandle(f->hWnd())->Client();
    QTRY_VERIFY(client->isVisible());
    QVERIFY(!label->state().invisible);
    // The caption's twips become pixels, and the client's origin turns them into screen
    // coordinates: 150 / 15 = 10, 300 / 15 = 20, 1500 / 15 = 100, 225 / 15 = 15. The point given
    // to childAt() is on the screen as well.
    QCOMPARE(label->rect(), QRect(client->mapToGlobal(QPoint(10, 20)), QSize(100, 15)));
    QCOMPARE(w->childAt(label->rect().center().x(), label->rect().center().y()), label);
    // Hiding the caption takes it out of hit-testing, but its interface lives on and still
    // answers.
    f->ui().caption->setVisible(false);
    QVERIFY(label->state().invisible);
    QCOMPARE(w->childAt(label->rect().center().x(), label->rect().center().y()), nullptr);
    // The caption is made visible again before the form is hidden, so the invisible state at the
    // end can come only from the window.
    f->ui().caption->setVisible(true);
    f->Hide();
    QVERIFY(label->state().invisible);
}

// The interface goes when its control goes: its id leads nowhere, the window lists the rest.
void TestAccessibleForms::aDeletedControlCannotBeReached()
{
    QAccessibleInterface* w = WindowOf(*f);
    // Ids are kept instead of pointers because an id can still be looked up after its interface is
    // deleted, where a kept pointer would dangle.
    const QAccessible::Id labelId = QAccessible::uniqueId(w->child(0));
    const QAccessible::Id imageId = QAccessible::uniqueId(w->child(1));
    QVERIFY(QAccessible::accessibleInterface(labelId));
    f->ui().caption.reset();
    QCOMPARE(QAccessible::accessibleInterface(labelId), nullptr);
    QCOMPARE(w->childCount(), 1);
    // The image's interface is the same object as before, now at position 0 instead of 1:
    // interfaces belong to controls, not to positions.
    QCOMPARE(w->child(0), QAccessible::accessibleInterface(imageId));
    QCOMPARE(w->child(0)->role(), QAccessible::Graphic);
    // A new control, possibly at the freed address, gets an interface of its own.
    f->ui().caption = std::make_unique<forms::Label>(forms::DisplayList::Of(*f->ui().icon), 0,
                                                    forms::DefaultFont());
    f->ui().caption->setCaption(QStringLiteral("Again"));
    // The new caption takes the first place in Live() again, which pushes the image back to
    // position 1.
    QCOMPARE(w->childCount(), 2);
    QCOMPARE(w->child(0)->text(QAccessible::Name), QStringLiteral("Again"));
}

// Unloaded from inside a dispatch, the window lingers until the dispatch ends: its interfaces
// say they are invalid and answer nothing, then they are gone.
void TestAccessibleForms::anUnloadedWindowOffersNothing()
{
    QAccessibleInterface* w = WindowOf(*f);
    const QAccessible::Id windowId = QAccessible::uniqueId(w);
    QAccessibleInterface* label = w->child(0);
    const QAccessible::Id labelId = QAccessible::uniqueId(label);
    // The dispatch keeps the window's objects alive after Unload(), so the raw pointers label and
    // w may be used inside the lambda but not after it. From there on the ids are used.
    forms::Dispatch("test", [&] {
        f->Unload();
        QVERIFY(!label->isValid());
        QCOMPARE(label->role(), QAccessible::NoRole);
        QCOMPARE(label->text(QAccessible::Name), QString());
        QCOMPARE(label->parent(), nullptr);
        QVERIFY(label->state().invalid);
        // A screen reader may still press a control that has just gone; the call must do nothing
        // and must not touch the control.
        label->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!w->isValid());
        QCOMPARE(w->childCount(), 0);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QAccessible::accessibleInterface(labelId), nullptr);
    QCOMPARE(QAccessible::accessibleInterface(windowId), nullptr);
}

void TestAccessibleForms::hiddenTextBoxLendsItsFocus()
{
    QAccessibleInterface* w = WindowOf(*f);
    QLineEdit* box = forms::Application::FromHandle(f->hWnd())->findChild<QLineEdit*>();
    QVERIFY(box);
    // The target starts out as the window, so the null found afterwards must have been written by
    // RedirectFocus().
    QAccessibleInterface* target = w;
    QVERIFY(forms::RedirectFocus(box, target));
    QCOMPARE(target, nullptr);  // nothing stands for it: the focus is not announced
    f->focusOnCaption = true;
    QVERIFY(forms::RedirectFocus(box, target));
    QCOMPARE(target, w->child(0));
    // The window is not a hidden text box, so its focus is not redirected. The same holds for the
    // box itself once its hidden mark is taken away below.
    QVERIFY(!forms::RedirectFocus(forms::Application::FromHandle(f->hWnd()), target));
    box->setProperty("forms_accessibleHidden", false);
    QVERIFY(!forms::RedirectFocus(box, target));
}

QTEST_MAIN(TestAccessibleForms)
#include "test_accessible_forms.moc"
