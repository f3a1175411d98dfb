// The program's own windows going up: whether one still waits for its first paint, and a call
// made once none does.
#include <picpopup/forms/ShownWindows.h>

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace picpopup::forms {

namespace {

constexpr int kLongestWaitMs = 250;

QWindow* AwaitedWindow()
{
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = w->type();
        if (w->isVisible() && !w->isExposed() && type != Qt::Popup && type != Qt::ToolTip)
            return w;
    }
    return nullptr;
}

// Watches one awaited window at a time until none is left, then calls once and goes.
class PaintWaiter : public QObject {
public:
    PaintWaiter(QObject* context, std::function<void()> then) : QObject(context), then_(std::move(then))
    {
        QTimer::singleShot(kLongestWaitMs, this, [this] { Finish(); });
        Next();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The expose paints the window while it is handled, after this filter: the next turn of
        // the loop comes after that paint, and one more after what the paint posted, such as the
        // program's own answer to its window being up. A window hidden before it was exposed
        // waits for nothing any more.
        if ((e->type() == QEvent::Expose || e->type() == QEvent::Hide) && !settling_) {
            settling_ = true;
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    settling_ = false;
                    Next();
                });
            });
        }
        return false;
    }

private:
    void Next()
    {
        Unwatch();
        watched_ = AwaitedWindow();
        if (!watched_)
            return Finish();
        watched_->installEventFilter(this);
        gone_ = connect(watched_, &QObject::destroyed, this, [this] { Next(); });
    }

    void Unwatch()
    {
        disconnect(gone_);
        if (watched_)
            watched_->removeEventFilter(this);
    }

    void Finish()
    {
        if (done_)
            return;
        done_ = true;
        Unwatch();
        deleteLater();
        then_();
    }

    std::function<void()> then_;
    QPointer<QWindow> watched_;
    QMetaObject::Connection gone_;
    bool settling_ = false;
    bool done_ = false;
};

}  // namespace

bool ShownWindowAwaitsPaint() { return AwaitedWindow() != nullptr; }

void ReadyApplicationFont() { (void)QFontMetrics(QGuiApplication::font()).height(); }

void AfterShownWindowsPaint(QObject* context, std::function<void()> then)
{
    if (!ShownWindowAwaitsPaint()) {
        QTimer::singleShot(0, context, std::move(then));
        return;
    }
    new PaintWaiter(context, std::move(then));
}

}  // namespace picpopup::forms
