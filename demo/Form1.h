/*
 * Declares a form in two halves. One is the set of overrides through which the base class asks for
 * the design and the controls and reports loading, unloading, mouse and keys; the other is a small
 * event object that turns the menu's virtual calls back into member functions of the form. The
 * controls live in one nested set that the base class holds, so ui() fetches them from there. The
 * menu is a separate member and is null until one is assigned.
 */
#pragma once

#include <picpopup/PicPopup.h>
#include <picpopup/forms/CommandButton.h>
#include <picpopup/forms/ControlArray.h>
#include <picpopup/forms/Form.h>
#include <picpopup/forms/Image.h>
#include <picpopup/forms/ListBox.h>
#include <picpopup/forms/MenuEntry.h>

#include <memory>

// The demonstration window: owns one PicPopup, pops it up, and logs its events.
class Form1 : public picpopup::forms::Form {
public:
    Form1() = default;

    struct Controls : picpopup::forms::ControlSet {
        explicit Controls(const picpopup::forms::Surface& s);
        picpopup::forms::MenuEntry MNFile;
        picpopup::forms::ListBox LST;
        picpopup::forms::CommandButton Command1;
        picpopup::forms::ControlArray<picpopup::forms::Image> Image1;
    };

    // For tests: the menu, without loading anything (the controls: picpopup::forms::LoadedControls).
    picpopup::PicPopup* Menu() const { return MyMenu.get(); }

protected:
    picpopup::forms::FormDesign Design() const override;
    std::unique_ptr<picpopup::forms::ControlSet> CreateControls(const picpopup::forms::Surface& surface) override;
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;

private:
    // The cast is unchecked, so the set that CreateControls returns has to be a Controls.
    Controls& ui() { return static_cast<Controls&>(TemplateControls()); }

    void MNFile_Click();
    void Command1_Click();
    void AddLog(const QString& text);

    // The menu's events, handled under the menu variable's name.
    void MyMenu_Click(int32_t index, QString& Tag);
    void MyMenu_Closed();
    void MyMenu_MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift);
    void MyMenu_MouseMove(int32_t index, QString& Tag);
    void MyMenu_MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift);

    // Hands each event of MyMenu to the handler above.
    struct MyMenuEvents : picpopup::PicPopupEvents {
        // Tag, Button and Shift are passed on by reference, so a handler's change to them reaches
        // the caller.
        explicit MyMenuEvents(Form1& form) : f(form) {}
        void Click(int32_t index, QString& Tag) override { f.MyMenu_Click(index, Tag); }
        void Closed() override { f.MyMenu_Closed(); }
        void MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override
        {
            f.MyMenu_MouseDown(index, Tag, Button, Shift);
        }
        void MouseMove(int32_t index, QString& Tag) override { f.MyMenu_MouseMove(index, Tag); }
        void MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override
        {
            f.MyMenu_MouseUp(index, Tag, Button, Shift);
        }
        Form1& f;
    };

    // Declared before MyMenu because members are destroyed in reverse order: the menu goes first,
    // while the object that receives its events still exists.
    MyMenuEvents myMenuEvents_{*this};
    std::unique_ptr<picpopup::PicPopup> MyMenu;
};
