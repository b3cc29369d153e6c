#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "app/start_options.h"
#include "app/timed_steps.h"
#include "app/window_wiring.h"
#include "common/freed_memory.h"
#include "common/language.h"
#include "common/version.h"
#include "mtf/mtf_window.h"
#include "viewer/viewer_window.h"
#include "wiener/spectrum_window.h"

namespace {

int printed(FILE* stream, const QString& text, int status) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // --help and --version answer before Qt starts: they need no display.
    QStringList raw;
    for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    const ctiq::StartOptions early = ctiq::parseStartOptions(raw);
    if (early.help) return printed(stdout, ctiq::startUsage(), 0);
    if (early.version) return printed(stdout, QString("ctiq ") + ctiq::programVersion() + "\n", 0);

    ctiq::keepFreedMemoryForReuse();  // each folder step reads a slice of the last one's size
    QApplication app(argc, argv);
    QApplication::setApplicationName("ctiq");
    QApplication::setApplicationVersion(ctiq::programVersion());
    ctiq::installTranslations(app);
    const ctiq::StartOptions options = ctiq::parseStartOptions(QApplication::arguments().mid(1));
    if (!options.error.isEmpty())
        return printed(stderr, "ctiq: " + options.error + "\n" + ctiq::startUsage(), 2);

    // Created in this order; the viewer is the main window, the analysis windows start hidden.
    ctiq::ViewerWindow form1;
    ctiq::MtfWindow form2;
    ctiq::SpectrumWindow form3;
    ctiq::wireWindows(form1, form2, form3);
    form1.show();
    if (options.timedSteps) {
        const std::string file = options.file->toStdString();
        int status = 0;
        QTimer::singleShot(0, &form1, [&] {
            status = ctiq::runTimedSteps(form1, file, *options.timedSteps, sinceStart);
            QApplication::exit(status);
        });
        QApplication::exec();
        return status;
    }
    // The file loads once the window is up, so that a message about it has its window.
    if (options.file)
        QTimer::singleShot(
            0, &form1, [&form1, &options] { form1.openFromOutside(options.file->toStdString()); });
    return QApplication::exec();
}
