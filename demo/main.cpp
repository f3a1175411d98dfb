/*
 * Runs the demo form unless the command line already yields an exit status; 0 counts as one too.
 */
#include "CommandLine.h"
#include "Form1.h"

#include <picpopup/forms/Application.h>

using namespace picpopup;

int main(int argc, char** argv)
{
    if (const std::optional<int> status = CommandLine::AnswerEarly(argc, argv))
        return *status;
    return forms::Run(argc, argv, [] { return std::make_unique<Form1>(); }, CommandLine::AnswerRest);
}
