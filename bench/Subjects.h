#pragma once

// The two menus behind one interface: Subject, and PicSubject and QMenuSubject, which do the
// same work (N rows with a 16x16 icon and the caption "Item <i>") with PicPopup and with QMenu.
#include "Fail.h"
#include "popup_menu/PicPopup_p.h"

#include <picpopup/PicPopup.h>
#include <picpopup/Picture.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QStyle>
#include <QWidget>

#include <memory>
#include <set>
#include <vector>

namespace bench {

class Subject {
public:
    virtual ~Subject() = default;
    virtual const char* Name() const = 0;
    virtual void Build(int n) = 0;  // timed: create the menu and add n rows
    virtual void Show() = 0;        // timed together with the wait for the first paint
    // As a program's right press shows it (press to pixels): at the press's own point on the
    // screen, in pixels, which the press event carries; neither menu asks the server for it.
    virtual void ShowAt(const QPoint& global) = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    // After Build: the widget that paints the rows and takes the pointer.
    virtual QWidget* Surface() = 0;
    // After Show, in Surface() coordinates.
    virtual QRect RowRect(int i) = 0;
    virtual int VisibleRows() = 0;
    // Whether a pointer at p (in Surface()) would be on row i.
    virtual bool Hits(const QPoint& p, int i) = 0;
};

class PicSubject : public Subject {
public:
    explicit PicSubject(picpopup::Picture icon) : icon_(std::move(icon)) {}
    const char* Name() const override { return "PicPopup"; }

    void Build(int n) override
    {
        menu_ = std::make_unique<picpopup::PicPopup>();
        for (int i = 0; i < n; ++i)
            menu_->AddItem(QStringLiteral("Item %1").arg(i), icon_);
        // Rows added before the menu's window is loaded wait for the program's next idle moment;
        // the build is timed until they are in.
        picpopup::PicPopupPrivate::get(*menu_);
        n_ = n;
    }
    void Show() override { menu_->ShowMenu(0, 0); }
    void ShowAt(const QPoint& global) override { menu_->ShowMenu(global); }
    void Hide() override { menu_->HideMenu(); }
    void Destroy() override
    {
        menu_->DestroyMenu();
        menu_.reset();
        surface_ = nullptr;
    }

    void NoteTopLevels()
    {
        before_.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            before_.insert(w);
    }

    // The menu's window is the new frameless tool window; its client area, at (3,3) inside the
    // raised frame, paints the rows and tracks the pointer.
    QWidget* Surface() override
    {
        if (surface_)
            return surface_;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (before_.count(top) || top->windowType() != Qt::Tool || !(top->windowFlags() & Qt::FramelessWindowHint))
                continue;
            for (QObject* o : top->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w && w->pos() == QPoint(3, 3) && w->hasMouseTracking())
                    surface_ = w;
            }
        }
        if (!surface_)
            Fail("the picpopup::PicPopup window or its client area was not found");
        return surface_;
    }
    QRect RowRect(int i) override { return QRect(0, 19 * i, surface_->width(), 19); }
    int VisibleRows() override { return std::min(n_, surface_->height() / 19); }
    bool Hits(const QPoint& p, int i) override
    {
        return p.y() >= 19 * i && p.y() < 19 * i + 19 && p.y() < surface_->height() && picpopup::PicPopupPrivate::LoadedControls(*menu_) &&
            i <= picpopup::PicPopupPrivate::LoadedControls(*menu_)->LBLmenu.UBound();
    }

private:
    picpopup::Picture icon_;
    std::unique_ptr<picpopup::PicPopup> menu_;
    std::set<QWidget*> before_;
    QWidget* surface_ = nullptr;
    int n_ = 0;
};

class QMenuSubject : public Subject {
public:
    explicit QMenuSubject(QIcon icon) : icon_(std::move(icon)) {}
    const char* Name() const override { return "QMenu"; }

    void Build(int n) override
    {
        menu_ = new QMenu;
        for (int i = 0; i < n; ++i)
            menu_->addAction(icon_, QStringLiteral("Item %1").arg(i));
    }
    void Show() override { menu_->popup(QPoint(0, 0)); }
    void ShowAt(const QPoint& global) override { menu_->popup(global); }
    void Hide() override { menu_->hide(); }
    void Destroy() override
    {
        delete menu_.data();
        actions_.clear();
    }

    QWidget* Surface() override { return menu_; }
    QRect RowRect(int i) override { return menu_->actionGeometry(Actions().at(static_cast<size_t>(i))); }
    // Rows wholly inside the menu, clear of the scroll arrow at the bottom.
    int VisibleRows() override
    {
        const auto& acts = Actions();
        int k = 0;
        const int limit = menu_->height() - 2 * menu_->style()->pixelMetric(QStyle::PM_MenuScrollerHeight, nullptr, menu_);
        while (static_cast<size_t>(k) < acts.size() && menu_->actionGeometry(acts[static_cast<size_t>(k)]).bottom() < limit)
            ++k;
        return k;
    }
    bool Hits(const QPoint& p, int i) override { return menu_->actionAt(p) == Actions().at(static_cast<size_t>(i)); }

private:
    const std::vector<QAction*>& Actions()
    {
        if (actions_.empty()) {
            const QList<QAction*> all = menu_->actions();
            actions_.assign(all.begin(), all.end());
        }
        return actions_;
    }

    QIcon icon_;
    QPointer<QMenu> menu_;
    std::vector<QAction*> actions_;
};

}  // namespace bench
