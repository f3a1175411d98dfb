#include "FormWindow.h"

#include "Dispatch.h"
#include "Screen.h"
#include "X11Hints.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace forms {

namespace {

std::vector<FormWindow*>& Registry()
{
    static std::vector<FormWindow*> windows;
    return windows;
}

bool quitWhenNoneLoaded = false;

int16_t ButtonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int16_t ButtonsOf(Qt::MouseButtons bs)
{
    int16_t v = 0;
    if (bs & Qt::LeftButton) v |= 1;
    if (bs & Qt::RightButton) v |= 2;
    if (bs & Qt::MiddleButton) v |= 4;
    return v;
}

int16_t ShiftOf(Qt::KeyboardModifiers m)
{
    int16_t v = 0;
    if (m & Qt::ShiftModifier) v |= 1;
    if (m & Qt::ControlModifier) v |= 2;
    if (m & Qt::AltModifier) v |= 4;
    return v;
}

Qt::WindowFlags FlagsFor(const FormDesign& d)
{
    Qt::WindowFlags f = d.showInTaskbar ? Qt::Window : Qt::Tool;
    switch (d.border) {
    case BorderStyle::None:
    case BorderStyle::FixedDialog:
        if (d.caption.isEmpty() && !d.controlBox)
            return f | Qt::FramelessWindowHint;
        f |= Qt::WindowTitleHint;
        break;
    case BorderStyle::FixedSingle:
        f |= Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    case BorderStyle::Sizable:
        f |= Qt::WindowTitleHint;
        break;
    }
    if (d.controlBox) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (d.minButton) f |= Qt::WindowMinimizeButtonHint;
        if (d.maxButton && d.border == BorderStyle::Sizable) f |= Qt::WindowMaximizeButtonHint;
    }
    return f | Qt::CustomizeWindowHint;
}

}  // namespace

// ---- Canvas ---------------------------------------------------------------------------------

Canvas::Canvas(FormWindow& window) : QWidget(&window), window_(window), list_(this)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::paintEvent(QPaintEvent* e)
{
    // Rectangle by rectangle: a hover dirties two rows that may lie far apart, and painting
    // their bounding box would repaint every row in between.
    QPainter p(this);
    const QColor back = ResolveColor(window_.BackColor());
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.fillRect(r, back);
        list_.Paint(p, r);
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int16_t buttons = ButtonsOf(e->buttons());
    const int16_t shift = ShiftOf(e->modifiers());
    if (!window_.Owner() || childAt(pos))
        return;
    Dispatch("MouseMove", [&] { list_.PointerMove(pos, buttons, shift); });
}

void Canvas::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int16_t button = ButtonOf(e->button());
    const int16_t shift = ShiftOf(e->modifiers());
    // A press a windowed control passed on (a button ignores the right button) is not a press on
    // the surface.
    if (button == 0 || !window_.Owner() || childAt(pos))
        return;
    Dispatch("MouseDown", [&] {
        if (!list_.PointerPress(pos, button, shift))
            window_.SurfaceMouseDown(button, shift, pos);
    });
}

void Canvas::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int16_t button = ButtonOf(e->button());
    const int16_t shift = ShiftOf(e->modifiers());
    if (button == 0 || !window_.Owner() || childAt(pos))
        return;
    Dispatch("MouseUp", [&] { list_.PointerRelease(pos, button, shift); });
}

void Canvas::hideEvent(QHideEvent* e)
{
    list_.CancelCapture();
    QWidget::hideEvent(e);
}

// ---- FormWindow -----------------------------------------------------------------------------

FormWindow::FormWindow(Form& form, const FormDesign& design)
    : QWidget(nullptr, FlagsFor(design)), form_(&form), font_(forms::DefaultFont()),
      startUp_(design.startUp), backColor_(design.backColor), foreColor_(design.foreColor),
      showInTaskbar_(design.showInTaskbar), controlBox_(design.controlBox)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(design.caption);
    setFont(font_->QtFont());
    if (!design.iconPath.isEmpty())
        setWindowIcon(QIcon(design.iconPath));
    if (windowFlags() & Qt::FramelessWindowHint)
        inset_ = design.border == BorderStyle::FixedDialog ? 3 : 0;
    fixedSize_ = design.border != BorderStyle::Sizable;
    canvas_ = new Canvas(*this);
    const QSize client(TwipsToPixelsX(design.clientWidth), TwipsToPixelsY(design.clientHeight));
    const QSize outer = client + Chrome();
    ApplySize(outer);
    Registry().push_back(this);
}

FormWindow::~FormWindow()
{
    // Controls first: windowless ones leave the display list, which lives in the canvas.
    controls_.reset();
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

QSize FormWindow::Chrome() const
{
    const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    return QSize(2 * inset_, 2 * inset_ + menu);
}

QMenuBar& FormWindow::MenuBar()
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
    }
    return *menuBar_;
}

// The menu bar takes its height from its entries: the window grows so the client area keeps
// its size.
void FormWindow::MenuBarChanged()
{
    const QSize client = ClientPixels();
    const QSize outer = client + Chrome();
    ApplySize(outer);
}

// A fixed border keeps the user from resizing: the size is both minimum and maximum.
void FormWindow::ApplySize(const QSize& size)
{
    if (fixedSize_)
        setFixedSize(size);
    else
        resize(size);
    Layout();
}

void FormWindow::Layout()
{
    int top = inset_;
    if (menuBar_) {
        const int h = menuBar_->sizeHint().height();
        menuBar_->setGeometry(inset_, top, width() - 2 * inset_, h);
        top += h;
    }
    canvas_->setGeometry(inset_, top, std::max(0, width() - 2 * inset_), std::max(0, height() - top - inset_));
}

void FormWindow::resizeEvent(QResizeEvent* e)
{
    Layout();
    QWidget::resizeEvent(e);
}

QSize FormWindow::ClientPixels() const
{
    return canvas_->size();
}

void FormWindow::setBackColor(ColorValue v)
{
    if (v == backColor_)
        return;
    backColor_ = v;
    canvas_->update();
}

QRect FormWindow::OuterPixels() const
{
    if (windowFlags() & Qt::FramelessWindowHint)
        return geometry();
    return frameGeometry();
}

void FormWindow::MoveOuter(const QPoint& topLeft)
{
    // For a top-level window, move() places the frame's corner. X11 carries positions as 16-bit
    // signed pixels and wraps anything past them (65536 px lands at 0): clamped, the window is
    // where Left and Top say, and a position off the screen stays off the screen.
    move(std::clamp(topLeft.x(), -32768, 32767), std::clamp(topLeft.y(), -32768, 32767));
}

bool FormWindow::ResizeOuter(QSize outer)
{
    const QSize decoration = (windowFlags() & Qt::FramelessWindowHint) ? QSize(0, 0) : frameGeometry().size() - size();
    QSize inner = outer - decoration;
    // A window may not be larger than the whole desktop: X11 refuses windows past 32767 pixels,
    // and a taller window could never show more than one screen height of its rows anyway.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize limit = screen ? screen->virtualSize() : QSize(32767, 32767);
    inner = inner.boundedTo(limit.boundedTo(QSize(32767, 32767))).expandedTo(QSize(1, 1));
    if (inner == size())
        return false;
    ApplySize(inner);
    return true;
}

void FormWindow::ShowFirstTime()
{
    if (!shownOnce_ && startUp_ == StartUpPosition::CenterScreen) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect s = screen->geometry();
            const QSize outer = OuterPixels().size();
            move(s.left() + (s.width() - outer.width()) / 2, s.top() + (s.height() - outer.height()) / 2);
        }
    }
    shownOnce_ = true;
    ShowWindow(true);
}

void FormWindow::ShowWindow(bool activate)
{
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (!isVisible()) {
        // The first show runs the Resize handler whatever the size: a window first shown at its
        // design size has had no size change to run it.
        if (!resizedAtShow_) {
            resizedAtShow_ = true;
            NotifyResized();
        }
        show();
        if (!showInTaskbar_)
            HintSkipTaskbar(*this);
    }
    if (activate) {
        raise();
        activateWindow();
    }
}

void FormWindow::SetTopmost(bool topmost)
{
    const Qt::WindowFlags flags = windowFlags();
    if (bool(flags & Qt::WindowStaysOnTopHint) == topmost)
        return;
    const Qt::WindowFlags wanted = topmost ? (flags | Qt::WindowStaysOnTopHint) : (flags & ~Qt::WindowStaysOnTopHint);
    // Qt may give the window a new native window for this; its handle stays the one it had.
    const bool visible = isVisible();
    setWindowFlags(wanted);
    if (visible)
        ShowWindow(false);
}

void FormWindow::SurfaceMouseDown(int16_t button, int16_t shift, const QPoint& p)
{
    if (!form_)
        return;
    form_->Form_MouseDown(button, shift, PixelsToTwipsX(p.x()), PixelsToTwipsY(p.y()));
}

void FormWindow::NotifyResized()
{
    if (form_)
        form_->Form_Resize();
}

void FormWindow::paintEvent(QPaintEvent*)
{
    if (inset_ <= 0)
        return;
    // A raised dialog frame: light outer top-left, dark outer bottom-right, then a face band.
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, ResolveColor(sys::ButtonFace));
    const QColor light = ResolveColor(sys::Light3D), hilight = ResolveColor(sys::Highlight3D);
    const QColor shadow = ResolveColor(sys::ButtonShadow), dark = ResolveColor(sys::DarkShadow3D);
    const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    p.setPen(light);
    p.drawLine(x0, y0, x1 - 1, y0);
    p.drawLine(x0, y0, x0, y1 - 1);
    p.setPen(dark);
    p.drawLine(x0, y1, x1, y1);
    p.drawLine(x1, y0, x1, y1);
    if (inset_ >= 2) {
        p.setPen(hilight);
        p.drawLine(x0 + 1, y0 + 1, x1 - 2, y0 + 1);
        p.drawLine(x0 + 1, y0 + 1, x0 + 1, y1 - 2);
        p.setPen(shadow);
        p.drawLine(x0 + 1, y1 - 1, x1 - 1, y1 - 1);
        p.drawLine(x1 - 1, y0 + 1, x1 - 1, y1 - 1);
    }
}

void FormWindow::closeEvent(QCloseEvent* e)
{
    // The window manager asks; the form decides through its Unload handler. A window without a
    // control box offers no way to close it: the request (Alt+F4 on an active menu) only hides it.
    e->ignore();
    if (!controlBox_) {
        hide();
        return;
    }
    Dispatch("Unload", [&] {
        if (form_)
            form_->Unload();
    });
}

void FormWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && form_ && !HasFocusableControl()) {
        // A window holds the focus itself only when none of its controls can take it.
        Dispatch("LostFocus", [&] {
            if (form_)
                form_->Form_LostFocus();
        });
    }
    QWidget::changeEvent(e);
}

bool FormWindow::HasFocusableControl() const
{
    const auto children = canvas_->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [](const QWidget* w) { return w->focusPolicy() != Qt::NoFocus && w->isEnabled(); });
}

void FormWindow::Dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    form_ = nullptr;
    canvas_->List().CancelCapture();
    hide();
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (DispatchDepth() > 0)
        deleteLater();
    else
        delete this;
    if (all.empty() && quitWhenNoneLoaded)
        QCoreApplication::exit(0);
}

const std::vector<FormWindow*>& FormWindow::All() { return Registry(); }

int32_t FormWindow::Handle()
{
    if (handle_ == 0)
        handle_ = static_cast<int32_t>(winId());  // creates the native window
    return handle_;
}

FormWindow* FormWindow::FromHandle(int32_t hWnd)
{
    if (hWnd == 0)
        return nullptr;
    for (FormWindow* w : Registry()) {
        if (w->handle_ == hWnd)
            return w;
    }
    return nullptr;
}

void FormWindow::setQuitWhenNoneLoaded(bool on) { quitWhenNoneLoaded = on; }

}  // namespace forms
