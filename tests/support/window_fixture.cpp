#include "tests/support/window_fixture.h"

#include <QPushButton>

#include "common/ui/radio_group.h"

namespace ctiq::test {

std::string WindowTest::writeFile(const std::string& name,
                                  const std::vector<std::uint8_t>& bytes) const {
    const std::string path = folder.file(name);
    writeBytes(path, bytes);
    return path;
}

std::string WindowTest::copyToFolder(const std::string& relative, const std::string& name) const {
    return writeFile(name, readBytes(testData(relative)));
}

void WindowTest::load(const std::string& path, int mode) {
    viewer.modeGroup->setItemIndex(mode);
    dialogs->openFileAnswers.push_back(QString::fromStdString(path));
    viewer.loadButton->click();
}

void WindowTest::setRoi(int cx, int cy, int w, int h) {
    viewer.roiXField->setText(QString::number(cx));
    viewer.roiYField->setText(QString::number(cy));
    viewer.roiWidthField->setText(QString::number(w));
    viewer.roiHeightField->setText(QString::number(h));
    viewer.displayButton->click();
}

}  // namespace ctiq::test
