#pragma once
// What a test looks for when a call fails: the layer error it threw, and what the dispatcher
// wrote to stderr.
#include <picpopup/Error.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TEST_ERRORS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_ERRORS_SANITIZED 1
#endif
#endif
#ifdef TEST_ERRORS_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace test_errors {

// Everything written to fd 2 between construction and Take() (or destruction), and the
// library's messages of that time as Qt's default handler writes them ("picpopup: text"):
// QtTest's own handler would put them in the test log instead. Other Qt messages go on as before.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(2) : -1;
        if (file_ && saved_ < 0) {
            std::fclose(file_);
            file_ = nullptr;
        }
        if (file_) {
            ::dup2(::fileno(file_), 2);
#ifdef TEST_ERRORS_SANITIZED
            // A sanitizer's report ends the process while the capture holds fd 2: it goes to the
            // real stderr, or it would die with the capture's file.
            __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(saved_)));
#endif
            Previous() = qInstallMessageHandler(&Write);
        }
    }
    ~StderrCapture() { Take(); }
    QByteArray Take()
    {
        if (!file_)
            return text_;
        qInstallMessageHandler(Previous());
        std::fflush(stderr);
        ::dup2(saved_, 2);
#ifdef TEST_ERRORS_SANITIZED
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(2)));
#endif
        ::close(saved_);
        std::rewind(file_);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
            text_.append(buf, qsizetype(n));
        std::fclose(file_);
        file_ = nullptr;
        return text_;
    }

private:
    static QtMessageHandler& Previous()
    {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
    static void Write(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (context.category && qstrcmp(context.category, "picpopup") == 0) {
            std::fprintf(stderr, "picpopup: %s\n", qPrintable(text));
            std::fflush(stderr);
        } else if (Previous()) {
            Previous()(type, context, text);
        }
    }

    std::FILE* file_ = nullptr;
    int saved_ = -1;
    QByteArray text_;
};

// Runs f and returns the layer error number it threw, or 0.
template <class F>
int ErrorOf(F&& f)
{
    try {
        f();
    } catch (const picpopup::Error& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace test_errors
