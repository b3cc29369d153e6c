#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ctiq {

// What `ctiq [--help | --version | [--time-steps N] FILE]` asks for. Qt's own options (-platform …)
// are taken out by QApplication before these are read.
struct StartOptions {
    bool help = false;
    bool version = false;
    std::optional<QString> file;
    // --time-steps N: open FILE, step through the next N files of its folder, print the times
    // to the first picture and of each step, and end.
    std::optional<int> timedSteps;
    QString error;  // a usage error, for stderr
};

// Reads the arguments after the program's name. "--" ends the options.
StartOptions parseStartOptions(const QStringList& arguments);

// The text of `ctiq --help`.
QString startUsage();

}  // namespace ctiq
