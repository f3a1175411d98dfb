/*
 * Builds the demo's window and its PicPopup, and writes the menu's events to a list. The controls
 * have to exist before Form_Load, which takes the row icons from Image1 and binds the events. From
 * then on a right press, the File entry or a key opens the same MyMenu, and its events come back
 * through the MyMenu_ handlers, which log by way of AddLog.
 */
#include "Form1.h"

#include <picpopup/Picture.h>
#include <picpopup/forms/Arith.h>
#include <picpopup/forms/Keys.h>

using namespace picpopup;

// Sizes are in twips, at 15 to the pixel in the baseline window of bare_startup.cpp: 6345 by 2505
// is its 423 by 167. A change here needs the same change there, or the two start-up times no
// longer compare like with like.
forms::FormDesign Form1::Design() const
{
    return {
        .caption = QStringLiteral("Try PopUp Menu : Right Click on the Form"),
        .border = forms::BorderStyle::FixedSingle,
        .controlBox = true,
        .minButton = false,
        .maxButton = false,
        .clientWidth = 6345,
        .clientHeight = 2505,
        .startUp = forms::StartUpPosition::CenterScreen,
        .iconPath = QStringLiteral(":/picpopup/app.ico"),
        .keyPreview = true,
    };
}

Form1::Controls::Controls(const forms::Surface& s) : MNFile(s), LST(s), Command1(s), Image1(s.list)
{
    MNFile.setCaption(QStringLiteral("File"));

    // In pixels 156, 4, 265 and 160, the geometry of the list in bare_startup.cpp.
    LST.Move(2340, 60, 3975, 2400);
    LST.setTabIndex(0);
    LST.setAccessibleName(QStringLiteral("Event log"));

    Command1.Move(60, 1860, 1155, 555);
    Command1.setCaption(QStringLiteral("Other Color"));
    Command1.setTabIndex(1);

    // Invisible holders of the four icons handed to the menu.
    static const struct {
        float left, top;
        const char* path;
    } icons[] = {
        {60, 120, ":/picpopup/icon_a.ico"},
        {360, 120, ":/picpopup/icon_b.ico"},
        {720, 120, ":/picpopup/icon_c.ico"},
        {1080, 180, ":/picpopup/icon_d.ico"},
    };
    for (int i = 0; i < 4; ++i) {
        // Element 0 is used without being loaded; only 1 to 3 are added to the array.
        if (i > 0)
            Image1.Load(i);
        Image1(i).Move(icons[i].left, icons[i].top);
        Image1(i).setPicture(picpopup::LoadPicture(QString::fromLatin1(icons[i].path)));
        Image1(i).setVisible(false);
    }
}

std::unique_ptr<forms::ControlSet> Form1::CreateControls(const forms::Surface& surface)
{
    // The handlers capture the form itself, so they may not be called after the form is gone.
    auto c = std::make_unique<Controls>(surface);
    c->MNFile.Click = [this] { MNFile_Click(); };
    c->Command1.Click = [this] { Command1_Click(); };
    return c;
}

void Form1::Form_Load()
{
    MyMenu = std::make_unique<PicPopup>();
    MyMenu->BindEvents(&myMenuEvents_);
    Controls& c = ui();
    // Events identify a row by its index, which follows this order from 0 to 5. The icon numbers
    // do not: rows 3 and 4 have none, so Image1(3) belongs to row 5. Only that row carries a tag.
    MyMenu->AddItem(QStringLiteral("New"), c.Image1(0).GetPicture(), QString());
    MyMenu->AddItem(QStringLiteral("Open ..."), c.Image1(1).GetPicture(), QString());
    MyMenu->AddItem(QStringLiteral("Save"), c.Image1(2).GetPicture(), QString());
    MyMenu->AddItem(QStringLiteral("Save as ..."), nullptr, QString());
    MyMenu->AddItem(QStringLiteral("-"), nullptr, QString());
    MyMenu->AddItem(QStringLiteral("Exit"), c.Image1(3).GetPicture(), QStringLiteral("exit"));
}

void Form1::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    MyMenu->DestroyMenu();
}

void Form1::Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    (void)Shift, (void)X, (void)Y;
    if (Button == 2)
        MyMenu->ShowMenu(-1, -1);
}

// The context-menu key and Shift+F10 open the menu from the keyboard, at the control that has
// the focus; the menu then takes the focus itself, on its first row.
void Form1::Form_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    // Shift is compared for equality, so F10 with any other modifier value is left alone, while
    // the context-menu key opens the menu whatever Shift holds.
    if (KeyCode != forms::KeyApps && !(KeyCode == forms::KeyF10 && Shift == 1))
        return;
    // KeyCode is a reference, so the caller sees 0 in place of the key that was used here.
    KeyCode = 0;
    float x = 0, y = 0;
    FocusPoint(x, y);
    MyMenu->ShowMenu(forms::RoundToInt32(x), forms::RoundToInt32(y));
}

// Just below the menu bar, 30 twips right of the window's outer left edge.
void Form1::MNFile_Click()
{
    const double left = Left();
    const double height = Height();
    const double scaleHeight = ScaleHeight();
    const double top = Top();
    // Bottom edge of the window minus the client height. With left 500, top 1000, height 3000 and
    // client height 2505 the menu opens at 530, 1495.
    MyMenu->ShowMenu(forms::RoundToInt32(left + 30), forms::RoundToInt32((height + top) - scaleHeight));
}

void Form1::Command1_Click()
{
    MyMenu->BackColorOver = 128;
    MyMenu->ForeColorOver = picpopup::RGB(255, 255, 0);
}

// NewIndex is read after AddItem, so the selection moves to the line just added. The stress
// benchmark counts on exactly one line for each hover onto another row and fails otherwise.
void Form1::AddLog(const QString& text)
{
    Controls& c = ui();
    c.LST.AddItem(text);
    c.LST.setListIndex(c.LST.NewIndex());
}

void Form1::MyMenu_Click(int32_t index, QString& Tag)
{
    // Logged before the tag is looked at, since Unload closes the form that owns the list. The
    // comparison is exact and case-sensitive, so the tag must match the one given in Form_Load.
    AddLog(QStringLiteral("Click on ") + QString::number(index));
    if (Tag == QLatin1String("exit"))
        Unload();
}

void Form1::MyMenu_Closed()
{
    AddLog(QStringLiteral("Menu_Closed"));
}

void Form1::MyMenu_MouseDown(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift)
{
    (void)Tag;
    AddLog(QStringLiteral("MouseDown on %1 button: %2 shift: %3").arg(index).arg(Button).arg(Shift));
}

void Form1::MyMenu_MouseMove(int32_t index, QString& Tag)
{
    (void)Tag;
    AddLog(QStringLiteral("MouseMove on ") + QString::number(index));
}

void Form1::MyMenu_MouseUp(int32_t index, QString& Tag, int16_t& Button, int16_t& Shift)
{
    (void)Tag;
    AddLog(QStringLiteral("MouseUp on %1 button: %2 shift: %3").arg(index).arg(Button).arg(Shift));
}
