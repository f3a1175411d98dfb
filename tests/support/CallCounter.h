#pragma once
// How often this thread runs one function of a shared library, counted by the processor: a
// hardware breakpoint on the function's first instruction. The count is the amount of work a step
// does, the same on a fast machine and on a loaded one, so a test can say "adding a line costs
// the same at any length" without timing anything.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <linux/hw_breakpoint.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test_counting {

class CallCounter {
public:
    // `symbol` is the function's mangled name, as the dynamic linker knows it.
    explicit CallCounter(const char* symbol)
    {
        void* address = ::dlsym(RTLD_DEFAULT, symbol);
        if (!address) {
            why_ = QStringLiteral("%1 is not in the loaded libraries").arg(QLatin1String(symbol));
            return;
        }
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.type = PERF_TYPE_BREAKPOINT;
        attr.size = sizeof attr;
        attr.bp_type = HW_BREAKPOINT_X;
        attr.bp_addr = reinterpret_cast<std::uintptr_t>(address);
        attr.bp_len = sizeof(long);
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (fd_ < 0)
            why_ = QStringLiteral("the kernel gives no hardware breakpoint counter (%1)")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~CallCounter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    CallCounter(const CallCounter&) = delete;
    CallCounter& operator=(const CallCounter&) = delete;

    bool IsAvailable() const { return fd_ >= 0; }
    QByteArray Why() const { return why_.toLocal8Bit(); }

    // The calls made while `step` runs.
    template <class Step>
    long long Count(Step&& step)
    {
        ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
        ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
        step();
        ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
        long long calls = -1;
        if (::read(fd_, &calls, sizeof calls) != sizeof calls)
            return -1;
        return calls;
    }

private:
    int fd_ = -1;
    QString why_;
};

}  // namespace test_counting
