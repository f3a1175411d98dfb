// The baseline of the "first menu of a program" rows: the same program with no menu at all (see
// FirstMenuChild.h). Against its window's first paint, each menu program shows what its menu adds
// to the way to the window.
#include "FirstMenuChild.h"

int main(int argc, char** argv)
{
    return bench::RunFirstMenuProgram(argc, argv, []() -> std::function<void(const QPoint&)> { return {}; });
}
