#pragma once

// How a phase is measured: the clock, the heap and the resident set, and the paints of a widget.
#include <QObject>
#include <QRegion>

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Heap bytes in use: small chunks plus the mmapped large ones (row vectors, backing stores).
double HeapBytes();
double RssBytes();

// Counts the paint events of one widget and collects what they covered.
class PaintProbe : public QObject {
public:
    int count = 0;
    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// Runs the event loop until the probed widget has been painted once more. The filter sees the
// paint event before the widget handles it; the processEvents call that delivered it returns
// only after the paint pass and the flush of the backing store, so the paint is complete then.
bool WaitForPaint(const PaintProbe& probe, int before, double timeoutSeconds = 20.0);

}  // namespace bench
