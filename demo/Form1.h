#pragma once

#include "PicPopup.h"

#include "forms/CommandButton.h"
#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/ListBox.h"
#include "forms/MenuEntry.h"

#include <memory>

// The demonstration window: owns one PicPopup, pops it up, and logs its events.
class Form1 : public forms::Form, private PicPopupEvents {
public:
    Form1() = default;

    struct Controls : forms::ControlSet {
        explicit Controls(const forms::Surface& s);
        forms::MenuEntry MNFile;
        forms::ListBox LST;
        forms::CommandButton Command1;
        forms::ControlArray<forms::Image> Image1;
    };

    // For tests: the menu and the controls, without loading anything.
    PicPopup* Menu() const { return MyMenu.get(); }
    Controls* LoadedControls() { return static_cast<Controls*>(LoadedControlSet()); }

protected:
    forms::FormDesign Design() const override;
    std::unique_ptr<forms::ControlSet> CreateControls(const forms::Surface& surface) override;
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;

private:
    Controls& ui() { return static_cast<Controls&>(TemplateControls()); }

    void MNFile_Click();
    void Command1_Click();
    void AddLog(const QString& text);

    void MyMenu_Click(int32_t index, QString& Tag) override;
    void MyMenu_Closed() override;
    void MyMenu_MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override;
    void MyMenu_MouseMove(int32_t index, QString& Tag) override;
    void MyMenu_MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift) override;

    std::unique_ptr<PicPopup> MyMenu;
};
