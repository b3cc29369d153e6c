#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>

#include "common/app_error.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/safe_file.h"
#include "common/ui/dialogs.h"
#include "common/ui/event_hook.h"
#include "common/ui/guarded.h"
#include "common/ui/radio_group.h"
#include "common/ui/text.h"
#include "viewer/header_export.h"
#include "viewer/image_view.h"
#include "viewer/trimming.h"
#include "viewer/viewer_window.h"
#include "viewer/viewer_window_constants.h"

// The viewer's image operations and hand-offs: flips, turns, trimming, wheel stepping through
// the folder, the header table's size and export, "toMTF" and "imgToCB".

namespace ctiq {
using namespace viewer_ui;

void ViewerWindow::flipVerticalClicked() {
    if (!hasImage()) return;
    flipVertical(state_.bytes.data(), state_.bytes.size(), storedImage());
    forgetStatistics();  // other samples lie under the frame now
    drawImage();
}

void ViewerWindow::flipHorizontalClicked() {
    if (!hasImage()) return;
    flipHorizontal(state_.bytes.data(), state_.bytes.size(), storedImage());
    forgetStatistics();
    drawImage();
}

void ViewerWindow::rotate(Turn turn) {
    if (!hasImage()) return;
    const StoredImageLayout image = storedImage();
    const IntRect square = rotationSquare(state_.view, image, state_.bytes.size());
    rotateSquare(state_.bytes.data(), image, square, turn);
    forgetStatistics();
    drawImage();
}

void ViewerWindow::turnLeftClicked() {
    rotate(Turn::CounterClockwise);
}

void ViewerWindow::turnRightClicked() {
    rotate(Turn::Clockwise);
}

void ViewerWindow::trimClicked() {
    // Checked before the dialog, so nobody picks a file for an ROI that cannot be saved.
    const RoiBlock block = checkedRoiBlock();
    const std::string chosen = dialogs().openFile(this).toStdString();
    if (chosen.empty()) return;
    state_.entries.offset.value();  // the samples are copied unchanged, but it must be a number
    const std::vector<std::uint8_t> samples =
        trimmedSamples(state_.bytes.data(), storedImage(), block);
    const std::string path =
        trimmedFileName(chosen, block.nc, block.nr, state_.entries.spacing.text());
    saveFileSafely(path, samples);
    dialogs().showInformation(
        this, QCoreApplication::translate("ctiq", "トリミングした画像を保存しました。"));
}

namespace {

// The step through the folder list a key stands for: PageDown the next file, PageUp the previous
// one, anywhere in the viewer; the arrow keys the same over the image (elsewhere they move a
// field's cursor); 0 for other keys.
int stepForKey(const QKeyEvent& key, bool overImage) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    switch (key.key()) {
        case Qt::Key_PageUp:
            return -1;
        case Qt::Key_PageDown:
            return 1;
        case Qt::Key_Up:
        case Qt::Key_Left:
            return overImage ? -1 : 0;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return overImage ? 1 : 0;
        default:
            return 0;
    }
}

QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
    const QUrl& url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void ViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    guarded(this, [&] { loadTypedPath(file.toStdString()); });
}

void ViewerWindow::installOpeningKeys() {
    setAcceptDrops(true);
    auto* open = new QShortcut(QKeySequence::Open, this);  // Ctrl+O: "⇒"
    connect(open, &QShortcut::activated, loadButton, &QPushButton::click);
    // Ctrl+PageDown and Ctrl+PageUp step through the frames of a multi-frame file.
    for (const auto& [key, step] :
         {std::pair{Qt::CTRL | Qt::Key_PageDown, 1}, std::pair{Qt::CTRL | Qt::Key_PageUp, -1}}) {
        auto* frameKey = new QShortcut(QKeySequence(key), this);
        connect(frameKey, &QShortcut::activated, this, [this, step = step] {
            if (frameSpin->isVisible()) frameSpin->setValue(frameSpin->value() + step);
        });
    }
    // Return in the file-name field loads the typed path, as a wheel notch loads a listed one.
    connectGuarded(fileNameField, &QLineEdit::returnPressed, this,
                   [this] { loadTypedPath(text(fileNameField)); });
}

void ViewerWindow::installWheelStepping() {
    qApp->installEventFilter(new EventHook(this, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::KeyPress && QApplication::activeWindow() == this) {
            const int step = stepForKey(*static_cast<QKeyEvent*>(event), imageView->underMouse());
            if (step == 0 || headerTableEnlarged_) return false;
            guarded(this, [&] { stepThroughFolder(step); });
            return true;
        }
        if (event->type() != QEvent::Wheel) return false;
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // A horizontal wheel or a scroll phase without vertical travel is no notch.
        if (delta == 0 || QApplication::activeWindow() != this) return false;
        bool handled = false;
        guarded(this, [&] { wheelTurned(delta, handled); });
        return handled || !headerTableEnlarged_;
    }));
}

void ViewerWindow::loadTypedPath(const std::string& path) {
    fileNameField->setText(q(path));
    loadFile(path);
}

void ViewerWindow::openFromOutside(const std::string& path) {
    guarded(this, [&] { openInFittingMode(path); });
}

void ViewerWindow::openInFittingMode(const std::string& path) {
    // A folder or a missing file keeps the mode: its load only says why it cannot be opened.
    std::error_code ec;
    if (std::filesystem::is_regular_file(pathFromUtf8(path), ec))
        modeGroup->setItemIndex(modeForFile(path) == LoadMode::Dicom ? kModeDicom : kModeWord16);
    loadTypedPath(path);
}

void ViewerWindow::wheelTurned(int wheelDelta, bool& handled) {
    if (headerTableEnlarged_) return;  // the enlarged table scrolls instead
    const IntEntry& listPosition = state_.entries.folderPosition;
    const std::int32_t position = listPosition.value();
    if (position < 0 || position >= folderList->count())
        throw AppError(messages::listIndexOutOfRange(position));
    try {
        loadTypedPath(folderList->item(position)->data(Qt::UserRole).toString().toStdString());
    } catch (...) {
        state_.retryTypedPath = true;
        throw;
    }
    const std::int32_t next = listPosition.value();
    if (wheelDelta > 0) {
        if (next < folderList->count() - 1) folderPositionField->setText(q(IntToStr(next + 1)));
    } else if (next > 0) {
        folderPositionField->setText(q(IntToStr(next - 1)));
    }
    handled = true;
}

void ViewerWindow::stepThroughFolder(int step) {
    // From the file on screen, in the list's order; the wheel keeps its own position field.
    int current = -1;
    for (int i = 0; i < folderList->count() && current < 0; ++i)
        if (folderList->item(i)->data(Qt::UserRole).toString().toStdString() == state_.fileName)
            current = i;
    if (current < 0) current = state_.entries.folderPosition.value() - step;  // not listed
    const int target = current + step;
    if (target < 0 || target >= folderList->count()) {
        // At either end nothing loads; a note at the list says why the key did nothing.
        QToolTip::showText(
            folderList->mapToGlobal(QPoint(0, folderList->height())),
            target < 0 ? QCoreApplication::translate("ctiq", "フォルダの最初のファイルです")
                       : QCoreApplication::translate("ctiq", "フォルダの最後のファイルです"),
            folderList);
        return;
    }
    loadTypedPath(folderList->item(target)->data(Qt::UserRole).toString().toStdString());
}

void ViewerWindow::headerTableDoubleClicked() {
    headerTableEnlarged_ = !headerTableEnlarged_;
    headerTable->setGeometry(headerTablePlace());
    if (headerTableEnlarged_) headerTable->raise();
}

void ViewerWindow::headerToClipboardClicked() {
    const QString exported = q(headerTableText(kHeaderTableTitles, state_.headerRows));
    copiedHeaderMemo->setPlainText(exported);
    QGuiApplication::clipboard()->setText(exported);
}

void ViewerWindow::toMtfClicked() {
    const RoiBlock block = checkedRoiBlock();  // reads the header entry before the table is touched
    emit roiHandedToMtf({state_.bytes.data(), state_.bytes.size(), storedImage(), block,
                         state_.roiFrame, sampleRule(), q(state_.entries.spacing.text()),
                         q(state_.fileName)});
}

void ViewerWindow::copyPictureClicked() {
    QGuiApplication::clipboard()->setImage(imageView->toImage());
}

}  // namespace ctiq
