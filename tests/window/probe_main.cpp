// The demo with two additions for window tests: every line the program adds to its event log is
// echoed on stdout, so a test driving it from outside can read the log it shows; and, when
// PROBE_ADD_ROW_FILE names a file, the menu gets one more row ("Added", key "added") each time
// that file appears (the probe deletes it), also while the menu is shown.
#include "Form1.h"

#include "forms/Application_p.h"
#include "forms/ListBox_p.h"
#include "forms/ListBoxObserver_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    forms::SetListBoxAddItemObserver([](const QString& item) {
        std::printf("LST: %s\n", item.toUtf8().constData());
        std::fflush(stdout);
    });
    const QString addRowFile = qEnvironmentVariable("PROBE_ADD_ROW_FILE");
    return forms::Run(argc, argv, [addRowFile] {
        auto form = std::make_unique<Form1>();
        if (!addRowFile.isEmpty()) {
            Form1* f = form.get();
            auto* poll = new QTimer(QCoreApplication::instance());
            QObject::connect(poll, &QTimer::timeout, [f, addRowFile] {
                if (QFile::exists(addRowFile) && QFile::remove(addRowFile) && f->Menu())
                    f->Menu()->AddItem(QStringLiteral("Added"), nullptr, QStringLiteral("added"));
            });
            poll->start(20);
        }
        return form;
    });
}
