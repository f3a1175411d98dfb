// The demo with one addition for window tests: every line the program adds to its event log is
// echoed on stdout, so a test driving it from outside can read the log it shows.
#include "Form1.h"

#include "forms/Application_p.h"
#include "forms/ListBox_p.h"
#include "forms/ListBoxObserver_p.h"

#include <cstdio>

int main(int argc, char** argv)
{
    forms::SetListBoxAddItemObserver([](const QString& item) {
        std::printf("LST: %s\n", item.toUtf8().constData());
        std::fflush(stdout);
    });
    return forms::Run(argc, argv, [] { return std::make_unique<Form1>(); });
}
