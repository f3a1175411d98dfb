/*
 * Reads the process's memory use and waits for paints counted by an event filter. A caller notes
 * the probe's count, causes a repaint and passes the noted count to WaitForPaint, which runs the
 * event loop until the filter has raised it.
 */
#include "Probes.h"

#include <QCoreApplication>
#include <QPaintEvent>

#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace bench {

double HeapBytes()
{
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<double>(mi.uordblks) + static_cast<double>(mi.hblkhd);
}

double RssBytes()
{
    // The kernel gives these figures in pages, hence the multiplication by the page size.
    std::ifstream f("/proc/self/statm");
    long size = 0, resident = 0;
    f >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

bool PaintProbe::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Paint) {
        ++count;
        region += static_cast<QPaintEvent*>(e)->region();
    }
    return QObject::eventFilter(watched, e);
}

bool WaitForPaint(const PaintProbe& probe, int before, double timeoutSeconds)
{
    const auto start = Clock::now();
    while (probe.count == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The count is checked again so that a paint delivered by the last processEvents call
        // still succeeds after the time limit.
        if (probe.count == before && Seconds(start, Clock::now()) > timeoutSeconds)
            return false;
    }
    return true;
}

}  // namespace bench
