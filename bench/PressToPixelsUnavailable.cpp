// Stands in for the press-to-pixels run where the xcb XTest and DAMAGE libraries were missing at
// configure time, so that the benchmark builds and runs everywhere else.
#include "PressToPixels.h"

using namespace picpopup;

namespace bench {

std::string PressToPixelsMissing()
{
    return "built without the xcb XTest and DAMAGE libraries (libxcb-xtest0-dev, libxcb-damage0-dev)";
}

void RunPressChildIfAsked(const PressPlan&, const picpopup::Picture&, const QIcon&) {}

std::vector<PressSample> RunPressToPixels(const PressPlan&, const picpopup::Picture&, const QIcon&) { return {}; }

std::vector<PressSample> RunStartToMenu(const PressPlan&) { return {}; }

}  // namespace bench
