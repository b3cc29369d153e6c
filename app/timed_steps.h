#pragma once

#include <QElapsedTimer>
#include <string>

namespace ctiq {

class ViewerWindow;

// `ctiq --time-steps N FILE`: opens FILE in the viewer as a user would, then steps through the
// next N files of its folder (PageDown), each drawn before the next. Prints the time from the
// program's start to the first picture and the median and range of a step, in ms, to stdout;
// returns the exit status (1 with the message on stderr when a load fails).
int runTimedSteps(ViewerWindow& viewer, const std::string& file, int steps,
                  const QElapsedTimer& sinceStart);

}  // namespace ctiq
