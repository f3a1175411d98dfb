#pragma once

// Press to pixels: what a user waits for between pressing the right button on a window and
// seeing the menu it pops up. A real press is injected into the X server (XTest) and the clock
// stops when the server reports (DAMAGE) that the menu's whole rectangle on the screen has been
// drawn since the menu began to paint. PicPopup and QMenu, the same rows, in the same run.
// Needs the xcb platform on a display with a window manager; built only where the xcb XTest and
// DAMAGE libraries are present.

#include <picpopup/Picture.h>

#include <QIcon>

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct PressPlan {
    bool enabled = true;
    std::vector<int> sizes{6, 1000, 32767};
    int reps = 9;       // cold shows of each menu at each size; each is followed by `warm` warm ones
    int repsLarge = 5;  // the same for N = 32767
    int warm = 3;
    int firstRuns = 5;  // fresh processes per menu and size for the first show in a process
    int startRuns = 9;  // programs started per menu for process start to the first menu
    bool pic = true, qmenu = true;
    bool warmup = true;  // an unrecorded round first, as the in-process rows have
    bool verbose = false;
    // Set in a child run: the one menu ("picpopup" or "qmenu") and size whose first show it measures.
    std::string childImpl;
    int childN = 0;
};

struct PressSample {
    std::string measure;
    int n = 0;
    std::string impl;  // "PicPopup" or "QMenu" ("none" for the program without a menu)
    double ms = 0;
};

extern const char* const kPressColdMeasure;
extern const char* const kPressWarmMeasure;
extern const char* const kPressFirstMeasure;
extern const char* const kPressColdWorstMeasure;  // the slowest cold sample of each menu and size
extern const char* const kStartShownMeasure;
extern const char* const kStartMenuMeasure;
extern const char* const kStartHeapMeasure;
extern const char* const kStartBaselineMeasure;  // the same program with no menu, under impl "none"
extern const char* const kPressUsage;

// Takes the options of these rows; false for an argument that is not one of them.
bool ParsePressArgument(const std::string& arg, PressPlan& plan);
// The quick check: both menus, N = 6 and 1000, one cold and one warm show each.
void MakeSmokePlan(PressPlan& plan);

// Empty if these rows were built in; otherwise why not.
std::string PressToPixelsMissing();

// Runs the plan on the current display. A failure (no XTest, a menu that never appears within
// its deadline) is reported on stderr and ends the program with status 2, as the other rows do.
std::vector<PressSample> RunPressToPixels(const PressPlan& plan, const picpopup::Picture& picture, const QIcon& icon);
// The slowest cold sample of each menu at each size, as samples of kPressColdWorstMeasure.
std::vector<PressSample> WorstColdSamples(const std::vector<PressSample>& samples);

// Process start to the first menu's pixels (N = 6), in programs of their own with a PicPopup and
// with a QMenu, and when their window had painted; with both menus, also when the same program
// with no menu paints its window (the baseline). Fails as RunPressToPixels does.
std::vector<PressSample> RunStartToMenu(const PressPlan& plan);

// In a child run (childImpl set): measures that one first show, prints it for the parent and
// ends the process. Returns only if this is not a child run.
void RunPressChildIfAsked(const PressPlan& plan, const picpopup::Picture& picture, const QIcon& icon);

// Prints the targets of these rows, met or missed, from the medians `median` finds.
using MedianOf = std::function<bool(const std::string& measure, int n, const std::string& impl, double* value)>;
void PrintPressTargets(const MedianOf& median);

}  // namespace bench
