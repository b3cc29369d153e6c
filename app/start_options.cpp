#include "app/start_options.h"

#include "common/language.h"

namespace ctiq {

StartOptions parseStartOptions(const QStringList& arguments) {
    StartOptions options;
    bool optionsEnded = false;
    for (qsizetype k = 0; k < arguments.size(); ++k) {
        const QString& argument = arguments[k];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            options.help = true;
        } else if (!optionsEnded && argument == "--version") {
            options.version = true;
        } else if (!optionsEnded && argument == "--time-steps") {
            bool number = false;
            const int steps = k + 1 < arguments.size() ? arguments[++k].toInt(&number) : 0;
            if (!number || steps < 0)
                options.error = QString::fromStdString(
                    inUserLanguage("--time-steps needs a number of files, 0 or more"));
            options.timedSteps = steps;
        } else if (!optionsEnded && argument.startsWith('-') && argument != "-") {
            options.error = QString::fromStdString(
                inUserLanguage("unknown option '%1'", {argument.toStdString()}));
        } else if (options.file) {
            options.error = QString::fromStdString(
                inUserLanguage("one file at a time: '%1' and '%2'",
                               {options.file->toStdString(), argument.toStdString()}));
        } else {
            options.file = argument;
        }
    }
    if (options.timedSteps && !options.file && options.error.isEmpty())
        options.error = QString::fromStdString(inUserLanguage("--time-steps needs a file to open"));
    return options;
}

QString startUsage() {
    return "Usage: ctiq [FILE]\n"
           "Opens the viewer of ctiq, the CT image quality tool, and loads FILE if given: as "
           "DICOM when it looks like DICOM (\"DICM\" at byte 128 or a data set at byte 0), "
           "otherwise as 16-bit raw samples (the size from the name, e.g. 'noise 512 512 "
           "0p5.raw', or asked for).\n"
           "  -h, --help     this text\n"
           "  --version      the version\n"
           "  --time-steps N open FILE, step through the next N files of its folder, print the\n"
           "                 time to the first picture and of each step (ms), and end\n"
           "ctiq-cli gives the same measurements without a display.\n";
}

}  // namespace ctiq
