#include "Form1.h"

#include "forms/Application.h"

int main(int argc, char** argv)
{
    return forms::Run(argc, argv, [] { return std::make_unique<Form1>(); });
}
