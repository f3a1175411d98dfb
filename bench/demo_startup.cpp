// picpopup-demo as built from its own sources, except that it exits after Form1's first paint.
#include "FirstPaintExit.h"
#include "Form1.h"

#include <picpopup/forms/Application.h>

#include <QApplication>

using namespace picpopup;

int main(int argc, char** argv)
{
    return forms::Run(argc, argv, [] {
        // The factory runs once QApplication exists, before the form loads and shows.
        qApp->installEventFilter(new bench::FirstPaintExit(QString::fromLatin1(bench::kForm1Title)));
        return std::make_unique<Form1>();
    });
}
