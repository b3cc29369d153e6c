// The three windows' widget record: every widget's class, geometry and visibility, and each
// window's focus chain, at the first size, grown, and at a larger font. A refactoring of the
// windows keeps the record; a change of layout rewrites it on purpose:
//   CTIQ_WRITE_WIDGET_RECORD=tests/data/golden/widget_record.txt ctest -R WidgetRecord
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/window_wiring.h"
#include "mtf/mtf_window.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_files.h"
#include "viewer/viewer_window.h"
#include "wiener/spectrum_window.h"

namespace ctiq {
namespace {

// Each widget named by its path of child indices from the window ("3/0/2").
void recordTree(const QWidget* widget, const std::string& path, std::ostringstream& out,
                std::map<const QWidget*, std::string>& paths) {
    paths[widget] = path;
    // The window's own place on the screen is the window system's, not its layout.
    const QRect g = widget->isWindow() ? QRect(QPoint(), widget->size()) : widget->geometry();
    out << path << ' ' << widget->metaObject()->className() << ' ' << g.x() << ',' << g.y() << ' '
        << g.width() << 'x' << g.height() << (widget->isVisible() ? "" : " hidden") << '\n';
    int index = 0;
    for (const QObject* child : widget->children())
        if (const auto* w = qobject_cast<const QWidget*>(child); w && !w->isWindow())
            recordTree(w, path + '/' + std::to_string(index++), out, paths);
}

std::string recordOf(const char* name, QWidget& window) {
    std::ostringstream out;
    out << "# " << name << ' ' << window.width() << 'x' << window.height() << '\n';
    std::map<const QWidget*, std::string> paths;
    recordTree(&window, "0", out, paths);
    out << "focus";
    const QWidget* w = &window;
    for (int steps = 0; steps < 1000; ++steps) {  // the chain is a ring
        w = w->nextInFocusChain();
        if (w == &window) break;
        if (w->focusPolicy() != Qt::NoFocus && paths.count(w)) out << ' ' << paths[w];
    }
    out << '\n';
    return out.str();
}

TEST(WidgetRecord, TheWindowsKeepTheirRecordedLayout) {
    test::ScopedScriptedDialogs dialogs;
    const QFont before = QApplication::font();
    std::string record;
    for (const double fontScale : {1.0, 1.5}) {
        QFont font = before;
        font.setPointSizeF(before.pointSizeF() * fontScale);
        QApplication::setFont(font);
        QApplication::sendPostedEvents();
        ViewerWindow viewer;
        MtfWindow mtf;
        SpectrumWindow spectrum;
        wireWindows(viewer, mtf, spectrum);
        for (auto [name, window] : {std::pair<const char*, QWidget*>{"viewer", &viewer},
                                    {"mtf", &mtf},
                                    {"spectrum", &spectrum}}) {
            window->show();
            QApplication::processEvents();
            record += "## font x" + std::to_string(fontScale).substr(0, 3) + '\n';
            record += recordOf(name, *window);
            window->resize(window->size() + QSize(200, 150));
            QApplication::processEvents();
            record += recordOf(name, *window);
            window->hide();
        }
    }
    QApplication::setFont(before);
    QApplication::sendPostedEvents();

    if (const char* target = std::getenv("CTIQ_WRITE_WIDGET_RECORD")) {
        std::ofstream(target) << record;
        GTEST_SKIP() << "record written to " << target;
    }
    const std::vector<std::uint8_t> stored =
        test::readBytes(test::testData("golden/widget_record.txt"));
    const std::string expected(stored.begin(), stored.end());
    // Line by line, so a failure names the first widget that moved.
    std::istringstream now(record), then(expected);
    std::string a, b;
    int line = 0;
    while (true) {
        const bool moreNow = static_cast<bool>(std::getline(now, a));
        const bool moreThen = static_cast<bool>(std::getline(then, b));
        ++line;
        if (!moreNow && !moreThen) break;
        ASSERT_EQ(a, b) << "line " << line << " of the widget record";
    }
}

}  // namespace
}  // namespace ctiq
