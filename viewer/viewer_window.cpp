#include "viewer/viewer_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QWheelEvent>

#include "common/app_error.h"
#include "common/checked.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/ui/dialogs.h"
#include "common/ui/entry_binding.h"
#include "common/ui/event_hook.h"
#include "common/ui/growing_places.h"
#include "common/ui/guarded.h"
#include "common/ui/radio_group.h"
#include "common/ui/text.h"
#include "load/dicom/dicom_header.h"
#include "load/dicom/tag_dictionary.h"
#include "load/file_reading.h"
#include "load/name_geometry.h"
#include "viewer/auto_window.h"
#include "viewer/file_list.h"
#include "viewer/header_export.h"
#include "viewer/image_view.h"
#include "viewer/load_placement.h"
#include "viewer/mouse_geometry.h"
#include "viewer/roi_statistics.h"
#include "viewer/trimming.h"
#include "viewer/viewer_window_constants.h"

namespace ctiq {
using namespace viewer_ui;
namespace {

void setCell(QTableWidget* grid, int row, int column, const QString& value) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(value);
}

}  // namespace

ViewerWindow::ViewerWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Viewer");
    buildControls();
    connectHandlers();
    setDefaults();
    installWheelStepping();
    installOpeningKeys();
    explainControls();
    bindEntries();
    placeForFontAndSize();
    roiSizeMenuChanged();  // the toolkit reports the menu's change once it is built
}

ViewerWindow::~ViewerWindow() = default;

ViewerImage ViewerWindow::analysisImage() const {
    const ViewerEntries& typed = state_.entries;
    ViewerImage image;
    image.bytes = &state_.bytes;
    // An empty offset adds nothing.
    if (!typed.offset.empty()) image.offset = typed.offset.value();
    image.roiWidth = typed.roiWidth.value();
    image.roiHeight = typed.roiHeight.value();
    image.header = typed.header.value();
    image.columns = state_.columns;
    image.rows = state_.rows;
    image.eightBit = sampleFormat() == SampleFormat::Byte8;
    image.swap = swapBox->isChecked();
    // The block under the frame: a magnified or shifted view measures the ROI that is drawn.
    const RoiBlock block = state_.roiBlock();
    image.roiCorner = QPoint(block.c0, block.r0);
    if (!typed.spacing.empty()) {
        try {
            image.spacing = typed.spacing.value();
        } catch (const AppError&) {
            // not a number: the analysis window's own field stands
        }
    }
    image.spacingText = typed.spacing.text();
    image.fileName = state_.fileName;
    return image;
}

std::string ViewerWindow::imageFileName() const {
    return state_.fileName;
}

void ViewerWindow::showViewer() {
    show();
    raise();
    activateWindow();
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();  // the viewer is the main window: closing it ends the program
}

void ViewerWindow::bindEntries() {
    ViewerEntries& typed = state_.entries;
    bindEntry(headerField, typed.header);
    bindEntry(columnsField, typed.columns);
    bindEntry(rowsField, typed.rows);
    bindEntry(offsetField, typed.offset);
    bindEntry(spacingField, typed.spacing);
    bindEntry(shiftXField, typed.shiftX);
    bindEntry(shiftYField, typed.shiftY);
    bindEntry(levelField, typed.level);
    bindEntry(widthField, typed.width);
    bindEntry(magnificationField, typed.magnification);
    bindEntry(roiXField, typed.roiX);
    bindEntry(roiYField, typed.roiY);
    bindEntry(roiWidthField, typed.roiWidth);
    bindEntry(roiHeightField, typed.roiHeight);
    bindEntry(folderPositionField, typed.folderPosition);
}

void ViewerWindow::setDefaults() {
    state_ = ViewerState{};
    resize(744, 692);
    move(51, 20);
    imageOverlay->resize(512, 512);
    imageView->hide();
    // The titles as the reader's language shows them; the copy keeps the stored ones.
    for (int c = 0; c < 7; ++c)
        setCell(headerTable, 0, c, translatedCaption(kHeaderTableTitles[c].c_str()));
}

LoadMode ViewerWindow::loadMode() const {
    switch (modeGroup->itemIndex()) {
        case kModeByte8:
            return LoadMode::Byte8;
        case kModeDicom:
            return LoadMode::Dicom;
        default:
            return LoadMode::Word16;
    }
}

SampleFormat ViewerWindow::sampleFormat() const {
    return loadFormat(loadMode());
}

void ViewerWindow::showMtfClicked() {
    emit mtfWindowRequested();
}

void ViewerWindow::showSpectrumClicked() {
    emit spectrumWindowRequested();
}

void ViewerWindow::toSpectrumClicked() {
    emit imageHandedToSpectrum(keepSpectrumRunBox->isChecked());
}

void ViewerWindow::loadClicked() {
    if (state_.retryTypedPath) {
        loadFile(text(fileNameField));
        return;
    }
    // The dialog starts in the folder of the image on screen.
    const std::string chosen =
        dialogs()
            .openFile(this, state_.fileName.empty() ? QString()
                                                    : QFileInfo(q(state_.fileName)).absolutePath())
            .toStdString();
    loadFile(chosen);
}

void ViewerWindow::loadFile(const std::string& chosen) {
    // Cancelled, or a file that cannot be read (the message says why): nothing changes, the old
    // image, its header and its fields stay together.
    if (chosen.empty()) return;
    ImageBytes bytes;
    readWholeFile(chosen, bytes);

    const std::uint32_t frame = chosen == state_.fileName ? state_.frame : 0;
    const LoadPlan plan = planLoad(chosen, bytes, loadMode(), true, frame);
    LoadFields fields = loadFields(plan);
    // A file refused after its header (no rows, a damaged stream) says why; no size is asked.
    const bool prompted = plan.needsSize() && !refusesTheImage(plan);
    if (prompted && !askSize(plan, fields)) return;

    // From here on the file is the one on screen: nothing shown belongs to another file.
    state_.frame = frame;
    state_.fileName = chosen;
    state_.bytes = std::move(bytes);
    forgetStatistics();  // the statistics of the image that is gone
    fileNameField->setText(q(state_.fileName));
    fileSizeField->setText(q(IntToStr(static_cast<std::int64_t>(state_.bytes.size()))));
    showFrames(plan);
    state_.fileWindow =
        plan.dicom ? fileWindow(plan.dicom->fields.windowLevel, plan.dicom->fields.windowWidth)
                   : std::nullopt;
    if (plan.noImage) showNoImage();
    keepOrRestoreTypedFields(fields);
    showLoadFields(fields);
    if (prompted) magnificationField->setText("1.0");
    if (plan.dicom) showDicomHeader(plan);
    try {
        requireShowable(plan);
    } catch (...) {
        dropImage();  // its header is shown; no other file's image may stay beside it
        throw;
    }
    if (plan.decoded) state_.bytes = plan.decoded->samples;  // read like a file with header 0
    try {
        state_.columns = state_.entries.columns.value();
        state_.rows = state_.entries.rows.value();
        requireDrawableBitmap({{}, false, state_.columns, state_.rows});
    } catch (...) {
        dropImage();  // nothing of the earlier image stays drawn beside this file's fields
        throw;
    }
    showLoadedImage();
}

bool ViewerWindow::askSize(const LoadPlan& plan, LoadFields& fields) {
    // Cancel on either prompt cancels the load; so does an answer that is not a size.
    const std::optional<QString> size =
        dialogs().inputBox(this, "", "Matrix Size x y , ", q(plan.suggestion));
    if (!size) return false;
    const std::optional<QString> spacing = dialogs().inputBox(
        this, "InputBox", QCoreApplication::translate("ctiq", "ﾋﾟｸｾﾙ間隔(mm)を入力してください。"),
        q(state_.entries.spacing.text()));
    if (!spacing) return false;
    fields.spacing = spacing->toStdString();
    answerSizePrompt(fields, parseSizeAnswer(size->toStdString()));
    return true;
}

void ViewerWindow::showLoadedImage() {
    imageView->show();
    bitmap_.resize(state_.columns, state_.rows);
    columnsField->setText(q(IntToStr(state_.columns)));
    rowsField->setText(q(IntToStr(state_.rows)));
    state_.imageShown = true;
    state_.retryTypedPath = false;
    roiSetBox->setChecked(true);
    if (!roiLockBox->isChecked()) {
        const RoiFields roi = defaultRoi(state_.columns, state_.rows);
        roiXField->setText(q(IntToStr(roi.centreX)));
        roiYField->setText(q(IntToStr(roi.centreY)));
        roiWidthField->setText(q(IntToStr(roi.width)));
        roiHeightField->setText(q(IntToStr(roi.height)));
    }
    levelField->setText(q(IntToStr(kDefaultWindow.level)));
    widthField->setText(q(IntToStr(kDefaultWindow.width)));
    drawImage();
    applyLoadWindow();
    fileListClicked();
}

void ViewerWindow::showFrames(const LoadPlan& plan) {
    const QSignalBlocker quiet(frameSpin);
    const bool several = plan.dicom && plan.frames > 1;
    frameSpin->setRange(1, several ? static_cast<int>(plan.frames) : 1);
    frameSpin->setValue(static_cast<int>(plan.frame) + 1);
    frameCountLabel->setText(several ? QString("/ %1").arg(plan.frames) : QString());
    frameSpin->setVisible(several);
    frameCountLabel->setVisible(several);
}

void ViewerWindow::stepToFrame(int frame) {
    if (frame < 0 || frame == static_cast<int>(state_.frame) || state_.fileName.empty()) return;
    const std::uint32_t before = state_.frame;
    state_.frame = static_cast<std::uint32_t>(frame);
    // The same slice's frames share the ROI: it stays where it is, as with "Lock".
    const bool locked = roiLockBox->isChecked();
    roiLockBox->setChecked(true);
    try {
        loadTypedPath(state_.fileName);
    } catch (...) {
        state_.frame = before;
        roiLockBox->setChecked(locked);
        const QSignalBlocker quiet(frameSpin);
        frameSpin->setValue(static_cast<int>(before) + 1);
        throw;
    }
    roiLockBox->setChecked(locked);
}

void ViewerWindow::dropImage() {
    state_.dropImage();
    imageView->hide();
    forgetStatistics();
}

void ViewerWindow::showNoImage() {
    dropImage();
    for (QLineEdit* e : {columnsField, rowsField, fovField}) e->clear();
}

void ViewerWindow::keepOrRestoreTypedFields(LoadFields& fields) {
    // A file's own header length and offset (a DICOM header, its rescale) hold for that file
    // only; a file that states none takes what the user typed last.
    header_.settle(fields.header);
    offset_.settle(fields.offset);
}

void ViewerWindow::showLoadFields(const LoadFields& fields) {
    columnsField->setText(q(fields.columns));
    rowsField->setText(q(fields.rows));
    spacingField->setText(q(fields.spacing));
    auto show = [](QLineEdit* e, const std::optional<std::string>& v) {
        if (v) e->setText(q(*v));
    };
    show(headerField, fields.header);
    show(offsetField, fields.offset);
    show(fovField, fields.fieldOfView);
    show(levelField, fields.windowLevel);
    show(widthField, fields.windowWidth);
    if (fields.swap) swapBox->setChecked(*fields.swap);  // no click handler: no rendering
}

void ViewerWindow::showDicomHeader(const LoadPlan& plan) {
    const DicomHeaderResult& r = *plan.dicom;
    if (r.walked) {
        state_.headerRows = r.rows;
        headerTable->setUpdatesEnabled(false);
        headerTable->setRowCount(1 + static_cast<int>(r.rows.size()));
        for (int row = 0; row < static_cast<int>(r.rows.size()); ++row)
            for (int c = 0; c < 7; ++c) setCell(headerTable, row + 1, c, q(r.rows[row][c]));
        headerTable->setUpdatesEnabled(true);
        QString summary = q(r.summary);
        summary.replace("\r\n", "\n");
        summaryMemo->setPlainText(summary);
    }
}

void ViewerWindow::drawImage() {
    if (!hasImage()) return;
    imageOverlay->show();
    titlePictureLabel->hide();
    imageView->show();

    const ViewerEntries& typed = state_.entries;
    const double m = static_cast<double>(typed.magnification.value());
    state_.columns = typed.columns.value();
    state_.rows = typed.rows.value();
    GreyWindow window;
    window.level = typed.level.value();
    window.width = typed.width.value();
    const std::int32_t shiftX = typed.shiftX.value();
    const std::int32_t shiftY = typed.shiftY.value();
    const ViewLayout layout = computeView(m, state_.columns, state_.rows, shiftX, shiftY);
    requireDrawableBitmap(layout);
    if (state_.columns > 0 && state_.rows > 0) requireSamplesShown(layout, m, state_.rows);
    bitmap_.resize(layout.bitmapWidth, layout.bitmapHeight);

    const StoredImageLayout image = storedImage();
    // A central region of one value gives the automatic window a width of 0: it is drawn as
    // width 1 (every step from black to white), and the field keeps what it says.
    if (window.width == 0) window.width = 1;
    PaintOptions options;
    options.offset = typed.offset.value();
    options.format = image.format;
    options.swap = swapBox->isChecked();
    options.invert = invertBox->isChecked();
    paintView(state_.bytes.data(), state_.bytes.size(), image, layout, window, options, bitmap_);

    const ControlGeometry control = imageControlGeometry(state_.columns, state_.rows, layout.wide);
    imageControl_ = {control.left, control.width};
    imageView->setGeometry(imageControlRect(control.left, control.width));
    imageView->update();

    if (toolGroup->itemIndex() == kToolRoi) {
        const std::int32_t posX = typed.roiX.value();
        const std::int32_t sizeX = typed.roiWidth.value();
        const std::int32_t posY = typed.roiY.value();
        const std::int32_t sizeY = typed.roiHeight.value();
        state_.roiFrame = toBitmapCoordinates(roiFromFields(posX, sizeX, posY, sizeY),
                                              layout.view.left, layout.view.top);
        showRoiFrame();
    }
    state_.view = layout.view;
    forgetStatisticsOfAnotherFrame();
}

void ViewerWindow::forgetStatisticsOfAnotherFrame() {
    if (!state_.statisticsBlock) return;
    if (toolGroup->itemIndex() == kToolRoi && state_.roiBlock() == *state_.statisticsBlock) return;
    forgetStatistics();
}

void ViewerWindow::forgetStatistics() {
    state_.statisticsBlock.reset();
    meanField->clear();
    sdField->clear();
}

void ViewerWindow::showRoiFrame() {
    if (!hasImage()) return;
    drawRoiFrame(bitmap_, state_.roiFrame);
    imageView->update();
}

void ViewerWindow::displayClicked() {
    drawImage();
}

void ViewerWindow::magnifyClicked() {
    const FloatEntry& magnification = state_.entries.magnification;
    magnificationField->setText(q(FloatToStr(magnification.value() + 0.1L)));
    if (magnification.value() == 1) {
        magnificationField->setText("1.0");
        shiftYField->setText("0");
        shiftXField->setText("0");
    }
    drawImage();
}

void ViewerWindow::reduceClicked() {
    const FloatEntry& magnification = state_.entries.magnification;
    if (magnification.value() > 1)
        magnificationField->setText(q(FloatToStr(magnification.value() - 0.1L)));
    if (magnification.value() == 1) {
        magnificationField->setText("1.0");
        shiftYField->setText("0");
        shiftXField->setText("0");
    }
    drawImage();
}

void ViewerWindow::swapClicked() {
    displayClicked();
}

void ViewerWindow::invertClicked() {
    displayClicked();
}

void ViewerWindow::exchangeRowsColumnsClicked() {
    const QString columns = columnsField->text();
    columnsField->setText(rowsField->text());
    rowsField->setText(columns);
    displayClicked();
    autoWindowClicked();
}

void ViewerWindow::applyLoadWindow() {
    if (fileWindowBox->isChecked() && state_.fileWindow) {
        levelField->setText(q(IntToStr(state_.fileWindow->level)));
        widthField->setText(q(IntToStr(state_.fileWindow->width)));
        drawImage();
        return;
    }
    autoWindowClicked();
}

void ViewerWindow::fileWindowClicked() {
    if (hasImage()) applyLoadWindow();
}

void ViewerWindow::autoWindowClicked() {
    const StoredImageLayout image = storedImage();
    const SampleValueRule rule = sampleRule();
    // Too small an image for a central region keeps the window as it is.
    if (const auto window =
            computeAutoWindow(state_.bytes.data(), state_.bytes.size(), image, rule)) {
        widthField->setText(q(IntToStr(window->width)));
        levelField->setText(q(IntToStr(window->level)));
    }
    drawImage();
}

std::vector<std::string> ViewerWindow::rebuildFileList() {
    folderList->clear();
    std::vector<std::string> files = listFolderFiles(folderPrefix(text(fileNameField)));
    // Items show the file's name; they keep the whole path for the wheel.
    for (const std::string& file : files) {
        auto* item = new QListWidgetItem(QFileInfo(q(file)).fileName(), folderList);
        item->setData(Qt::UserRole, q(file));
        item->setToolTip(q(file));
    }
    return files;
}

void ViewerWindow::relistClicked() {
    rebuildFileList();
}

void ViewerWindow::fileListClicked() {
    const std::vector<std::string> files = rebuildFileList();
    const std::int32_t index = indexInList(files, text(fileNameField));
    folderPositionField->setText(q(IntToStr(index)));
    // The file on screen is the list's current item, in view.
    if (index >= 0 && index < folderList->count()) {
        folderList->setCurrentRow(index);
        folderList->scrollToItem(folderList->item(index));
    }
}

StoredImageLayout ViewerWindow::storedImage() const {
    StoredImageLayout image;
    image.header = state_.entries.header.value();
    image.columns = state_.columns;
    image.rows = state_.rows;
    image.format = sampleFormat();
    return image;
}

SampleValueRule ViewerWindow::sampleRule() const {
    SampleValueRule rule;
    rule.format = sampleFormat();
    rule.swap = swapBox->isChecked();
    rule.offset = state_.entries.offset.value();
    return rule;
}

RoiBlock ViewerWindow::checkedRoiBlock() const {
    if (!hasImage()) throw AppError("No image is loaded yet.");
    const RoiBlock block = state_.roiBlock();
    requireBlockInside(block, storedImage(), state_.bytes.size());
    return block;
}

void ViewerWindow::imageMouseDown(Qt::MouseButton button, int x, int y) {
    ViewerState::Drag& drag = state_.drag;
    drag.topLeft = drag.bottomRight = drag.move = false;
    const int tool = toolGroup->itemIndex();
    if (tool == kToolRoi && button == Qt::LeftButton) {
        drag.button = DragButtonKind::Left;
        const bool moved = x != drag.lastX || y != drag.lastY;
        const RoiGrip grip = roiGripAt(state_.roiFrame, x, y, mouseScale(), moved);
        drag.topLeft = grip == RoiGrip::TopLeft;
        drag.bottomRight = grip == RoiGrip::BottomRight;
        drag.move = grip == RoiGrip::Move;
    }
    if (tool == kToolMove && button == Qt::LeftButton) {
        drag.button = DragButtonKind::Left;
        drag.lastX = x;
        drag.lastY = y;
    }
    if (button == Qt::RightButton) {
        drag.button = DragButtonKind::Right;
        drag.lastX = x;
        drag.lastY = y;
    }
}

double ViewerWindow::mouseScale() const {
    return bitmap_.height / 512.0;
}

void ViewerWindow::imageMouseMove(int x, int y) {
    ViewerState::Drag& drag = state_.drag;
    IntRect& frame = state_.roiFrame;
    const ViewerEntries& typed = state_.entries;
    if (drag.button == DragButtonKind::None) return;
    const double s = mouseScale();
    const int tool = toolGroup->itemIndex();
    if (tool == kToolRoi && drag.button == DragButtonKind::Left) {
        if (drag.topLeft || drag.bottomRight) {
            showRoiFrame();
            // The corner that stays is kept in display-bitmap coordinates, the ones the dragged
            // corner is given in, so the frame stays put whatever the view.
            frame = dragRoiCorner(frame, drag.topLeft ? RoiGrip::TopLeft : RoiGrip::BottomRight, x,
                                  y, s);
            showRoiFrame();
            // Size and centre both follow the frame, so the next rendering draws it here too.
            const std::int64_t width = std::int64_t{frame.right} - frame.left + 1;
            const std::int64_t height = std::int64_t{frame.bottom} - frame.top + 1;
            roiWidthField->setText(q(IntToStr(width)));
            roiHeightField->setText(q(IntToStr(height)));
            roiXField->setText(
                q(IntToStr(std::int64_t{state_.view.left} + frame.left + width / 2)));
            roiYField->setText(q(IntToStr(std::int64_t{state_.view.top} + frame.top + height / 2)));
        } else if (drag.move) {
            showRoiFrame();
            frame = moveRoiTo(frame, x, y, s);
            roiXField->setText(q(IntToStr(Trunc(x * s + state_.view.left))));
            roiYField->setText(q(IntToStr(Trunc(y * s + state_.view.top))));
            showRoiFrame();
        }
        forgetStatisticsOfAnotherFrame();
    }
    if (tool == kToolMove && drag.button == DragButtonKind::Left) {
        const PanShift pan =
            panShift(typed.shiftX.value(), typed.shiftY.value(), drag.lastX, drag.lastY, x, y, s,
                     state_.view, state_.columns, state_.rows);
        if (pan.shiftX) shiftXField->setText(q(IntToStr(*pan.shiftX)));
        if (pan.shiftY) shiftYField->setText(q(IntToStr(*pan.shiftY)));
        drawImage();
        drag.lastX = x;
        drag.lastY = y;
    }
    if (drag.button == DragButtonKind::Right) {
        static constexpr std::int32_t kSteps[] = {1, 3, 10, 30};
        const std::int32_t step = kSteps[std::clamp(dragStepGroup->itemIndex(), 0, 3)];
        const WindowDrag w = dragWindow(typed.level.value(), typed.width.value(), drag.lastX,
                                        drag.lastY, x, y, step);
        widthField->setText(q(IntToStr(w.width)));
        levelField->setText(q(IntToStr(w.level)));
        drawImage();
        drag.lastX = x;
        drag.lastY = y;
    }
}

void ViewerWindow::imageMouseUp(Qt::MouseButton button, int, int) {
    ViewerState::Drag& drag = state_.drag;
    const int tool = toolGroup->itemIndex();
    if (tool == kToolRoi && button == Qt::LeftButton) {
        drag.topLeft = drag.bottomRight = drag.move = false;
        drag.button = DragButtonKind::None;
        statisticsClicked();
    }
    if (tool == kToolMove && button == Qt::LeftButton) {
        drag.topLeft = drag.bottomRight = drag.move = false;
        drag.button = DragButtonKind::None;
    }
    if (button == Qt::RightButton) drag.button = DragButtonKind::None;
}

void ViewerWindow::toolClicked() {
    switch (toolGroup->itemIndex()) {
        case kToolOff:
            drawImage();
            break;
        case kToolHome:
            magnificationField->setText("1.0");
            shiftXField->setText("0");
            shiftYField->setText("0");
            drawImage();
            break;
        default:
            break;  // "ROI" draws its frame at the next rendering; "Move" needs nothing
    }
}

void ViewerWindow::setRoiSizeFromMenu(const char* size) {
    roiWidthField->setText(size);
    roiHeightField->setText(size);
    toolGroup->setItemIndex(kToolOff);
    toolGroup->setItemIndex(kToolRoi);
    drawImage();
}

void ViewerWindow::roiSize64Clicked() {
    setRoiSizeFromMenu("64");
}
void ViewerWindow::roiSize128Clicked() {
    setRoiSizeFromMenu("128");
}
void ViewerWindow::roiSize256Clicked() {
    setRoiSizeFromMenu("256");
}
void ViewerWindow::roiSize512Clicked() {
    setRoiSizeFromMenu("512");
}
void ViewerWindow::roiSize1024Clicked() {
    setRoiSizeFromMenu("1024");
}
void ViewerWindow::roiSize2048Clicked() {
    setRoiSizeFromMenu("2048");
}

void ViewerWindow::roiSizeMenuChanged() {
    const ViewerEntries& typed = state_.entries;
    state_.roiFrame = roiFromFields(typed.roiX.value(), typed.roiWidth.value(), typed.roiY.value(),
                                    typed.roiHeight.value());
    drawImage();
}

void ViewerWindow::statisticsClicked() {
    if (toolGroup->itemIndex() != kToolRoi) return;
    const RoiBlock block = checkedRoiBlock();
    const RoiStatistics stats =
        computeRoiStatistics(state_.bytes.data(), storedImage(), block, sampleRule());
    const RoiStatisticsText shown =
        roiStatisticsText(stats, StatisticsDigits::Shown, systemNumberSeparators());
    meanField->setText(q(shown.mean));
    sdField->setText(q(shown.sd));
    state_.statisticsBlock = block;
}

}  // namespace ctiq
