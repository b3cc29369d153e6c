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
#include "common/ui/event_hook.h"
#include "common/ui/field_value.h"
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
    placeForFontAndSize();
    roiSizeMenuChanged();  // the toolkit reports the menu's change once it is built
}

ViewerWindow::~ViewerWindow() = default;

QString ViewerWindow::fieldText(ViewerField field) const {
    switch (field) {
        case ViewerField::FileName:
            // The image on screen names the results, not a path typed since that failed to open.
            return q(loadedFileName);
        case ViewerField::ImgSizeX:
            return columnsField->text();
        case ViewerField::ImgSizeY:
            return rowsField->text();
        case ViewerField::PixelSpacing:
            return spacingField->text();
        case ViewerField::ROISizeX:
            return roiWidthField->text();
        case ViewerField::ROISizeY:
            return roiHeightField->text();
        case ViewerField::Header:
            return headerField->text();
        case ViewerField::Offst:
            return offsetField->text();
    }
    return {};
}

ViewerImage ViewerWindow::analysisImage() const {
    ViewerImage image;
    image.bytes = &loadedBytes;
    // An empty offset adds nothing.
    const std::string offset = offsetField->text().toStdString();
    if (!offset.empty()) image.offset = StrToInt(offset);
    image.roiWidth = StrToInt(roiWidthField->text().toStdString());
    image.roiHeight = StrToInt(roiHeightField->text().toStdString());
    image.header = StrToInt(headerField->text().toStdString());
    image.columns = loadedColumns;
    image.rows = loadedRows;
    image.eightBit = sampleFormat() == SampleFormat::Byte8;
    image.swap = swapBox->isChecked();
    // The block under the frame: a magnified or shifted view measures the ROI that is drawn.
    const RoiBlock block = roiBlock(roiFrame, viewLeft, viewTop);
    image.roiCorner = QPoint(block.c0, block.r0);
    image.spacingText = spacingField->text();
    image.fileName = q(loadedFileName);
    return image;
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

void ViewerWindow::setDefaults() {
    loadState = LoadStatus::Empty;
    loadedBytes.clear();
    resize(744, 692);
    move(51, 20);
    dragTopLeft = dragBottomRight = dragMove = false;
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
    // The dialog starts in the folder of the image on screen.
    const std::string chosen =
        loadState != LoadStatus::FromFileField
            ? dialogs()
                  .openFile(this, loadedFileName.empty()
                                      ? QString()
                                      : QFileInfo(q(loadedFileName)).absolutePath())
                  .toStdString()
            : text(fileNameField);
    // Cancelled, or a file that cannot be read (the message says why): nothing changes, the old
    // image, its header and its fields stay together.
    if (chosen.empty()) return;
    ImageBytes bytes;
    readWholeFile(chosen, bytes);

    const std::uint32_t frame = chosen == loadedFileName ? frame_ : 0;
    const LoadPlan plan = planLoad(chosen, bytes, loadMode(), true, frame);
    LoadFields fields = loadFields(plan);
    // A file refused after its header (no rows, a damaged stream) says why; no size is asked.
    const bool prompted = plan.needsSize() && !refusesTheImage(plan);
    if (prompted) {
        // Cancel on either prompt cancels the load; so does an answer that is not a size.
        const std::optional<QString> size =
            dialogs().inputBox(this, "", "Matrix Size x y , ", q(plan.suggestion));
        if (!size) return;
        const std::optional<QString> spacing = dialogs().inputBox(
            this, "InputBox",
            QCoreApplication::translate("ctiq", "ﾋﾟｸｾﾙ間隔(mm)を入力してください。"),
            spacingField->text());
        if (!spacing) return;
        fields.spacing = spacing->toStdString();
        answerSizePrompt(fields, parseSizeAnswer(size->toStdString()));
    }

    // From here on the file is the one on screen: nothing shown belongs to another file.
    frame_ = frame;
    loadedFileName = chosen;
    loadedBytes = std::move(bytes);
    forgetStatistics();  // the statistics of the image that is gone
    fileNameField->setText(q(loadedFileName));
    fileSizeField->setText(q(IntToStr(static_cast<std::int64_t>(loadedBytes.size()))));
    showFrames(plan);
    fileWindow_ = plan.dicom
                      ? fileWindow(plan.dicom->fields.windowLevel, plan.dicom->fields.windowWidth)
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
    if (plan.decoded) loadedBytes = plan.decoded->samples;  // read like a file with header 0
    imageView->show();
    loadedColumns = intIn(columnsField);
    loadedRows = intIn(rowsField);

    requireDrawableBitmap({{}, false, loadedColumns, loadedRows});
    bitmap_.resize(loadedColumns, loadedRows);
    columnsField->setText(q(IntToStr(loadedColumns)));
    rowsField->setText(q(IntToStr(loadedRows)));
    loadState = LoadStatus::Loaded;
    roiSetBox->setChecked(true);
    if (!roiLockBox->isChecked()) {
        const RoiFields roi = defaultRoi(loadedColumns, loadedRows);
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
    if (frame < 0 || frame == static_cast<int>(frame_) || loadedFileName.empty()) return;
    const std::uint32_t before = frame_;
    frame_ = static_cast<std::uint32_t>(frame);
    // The same slice's frames share the ROI: it stays where it is, as with "Lock".
    const bool locked = roiLockBox->isChecked();
    roiLockBox->setChecked(true);
    try {
        loadTypedPath(loadedFileName);
    } catch (...) {
        frame_ = before;
        roiLockBox->setChecked(locked);
        const QSignalBlocker quiet(frameSpin);
        frameSpin->setValue(static_cast<int>(before) + 1);
        throw;
    }
    roiLockBox->setChecked(locked);
}

void ViewerWindow::dropImage() {
    loadState = LoadStatus::Empty;
    loadedColumns = loadedRows = 0;
    loadedBytes.clear();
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
        headerRows_ = r.rows;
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

    const double m = static_cast<double>(floatIn(magnificationField));
    loadedColumns = intIn(columnsField);
    loadedRows = intIn(rowsField);
    GreyWindow window;
    window.level = intIn(levelField);
    window.width = intIn(widthField);
    const std::int32_t shiftX = intIn(shiftXField);
    const std::int32_t shiftY = intIn(shiftYField);
    const ViewLayout layout = computeView(m, loadedColumns, loadedRows, shiftX, shiftY);
    requireDrawableBitmap(layout);
    if (loadedColumns > 0 && loadedRows > 0) requireSamplesShown(layout, m, loadedRows);
    bitmap_.resize(layout.bitmapWidth, layout.bitmapHeight);

    const StoredImageLayout image = storedImage();
    // A central region of one value gives the automatic window a width of 0: it is drawn as
    // width 1 (every step from black to white), and the field keeps what it says.
    if (window.width == 0) window.width = 1;
    PaintOptions options;
    options.offset = intIn(offsetField);
    options.format = image.format;
    options.swap = swapBox->isChecked();
    options.invert = invertBox->isChecked();
    paintView(loadedBytes.data(), loadedBytes.size(), image, layout, window, options, bitmap_);

    const ControlGeometry control = imageControlGeometry(loadedColumns, loadedRows, layout.wide);
    imageControl_ = {control.left, control.width};
    imageView->setGeometry(imageControlRect(control.left, control.width));
    imageView->update();

    if (toolGroup->itemIndex() == kToolRoi) {
        const std::int32_t posX = intIn(roiXField);
        const std::int32_t sizeX = intIn(roiWidthField);
        const std::int32_t posY = intIn(roiYField);
        const std::int32_t sizeY = intIn(roiHeightField);
        roiFrame = toBitmapCoordinates(roiFromFields(posX, sizeX, posY, sizeY), layout.view.left,
                                       layout.view.top);
        showRoiFrame();
    }
    viewLeft = layout.view.left;
    viewRight = layout.view.right;
    viewTop = layout.view.top;
    viewBottom = layout.view.bottom;
    forgetStatisticsOfAnotherFrame();
}

void ViewerWindow::forgetStatisticsOfAnotherFrame() {
    if (!statisticsBlock_) return;
    if (toolGroup->itemIndex() == kToolRoi &&
        roiBlock(roiFrame, viewLeft, viewTop) == *statisticsBlock_)
        return;
    forgetStatistics();
}

void ViewerWindow::forgetStatistics() {
    statisticsBlock_.reset();
    meanField->clear();
    sdField->clear();
}

void ViewerWindow::showRoiFrame() {
    if (!hasImage()) return;
    drawRoiFrame(bitmap_, roiFrame);
    imageView->update();
}

void ViewerWindow::displayClicked() {
    drawImage();
}

void ViewerWindow::magnifyClicked() {
    const long double magnified = floatIn(magnificationField) + 0.1L;
    magnificationField->setText(q(FloatToStr(magnified)));
    if (floatIn(magnificationField) == 1) {
        magnificationField->setText("1.0");
        shiftYField->setText("0");
        shiftXField->setText("0");
    }
    drawImage();
}

void ViewerWindow::reduceClicked() {
    if (floatIn(magnificationField) > 1)
        magnificationField->setText(q(FloatToStr(floatIn(magnificationField) - 0.1L)));
    if (floatIn(magnificationField) == 1) {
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
    if (fileWindowBox->isChecked() && fileWindow_) {
        levelField->setText(q(IntToStr(fileWindow_->level)));
        widthField->setText(q(IntToStr(fileWindow_->width)));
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
            computeAutoWindow(loadedBytes.data(), loadedBytes.size(), image, rule)) {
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
    image.header = intIn(headerField);
    image.columns = loadedColumns;
    image.rows = loadedRows;
    image.format = sampleFormat();
    return image;
}

SampleValueRule ViewerWindow::sampleRule() const {
    SampleValueRule rule;
    rule.format = sampleFormat();
    rule.swap = swapBox->isChecked();
    rule.offset = intIn(offsetField);
    return rule;
}

RoiBlock ViewerWindow::checkedRoiBlock() const {
    if (!hasImage()) throw AppError("No image is loaded yet.");
    const RoiBlock block = roiBlock(roiFrame, viewLeft, viewTop);
    requireBlockInside(block, storedImage(), loadedBytes.size());
    return block;
}

void ViewerWindow::imageMouseDown(Qt::MouseButton button, int x, int y) {
    dragTopLeft = dragBottomRight = dragMove = false;
    const int tool = toolGroup->itemIndex();
    if (tool == kToolRoi && button == Qt::LeftButton) {
        dragButton = DragButtonKind::Left;
        const bool moved = x != lastMouseX || y != lastMouseY;
        const RoiGrip grip = roiGripAt(roiFrame, x, y, mouseScale(), moved);
        dragTopLeft = grip == RoiGrip::TopLeft;
        dragBottomRight = grip == RoiGrip::BottomRight;
        dragMove = grip == RoiGrip::Move;
    }
    if (tool == kToolMove && button == Qt::LeftButton) {
        dragButton = DragButtonKind::Left;
        lastMouseX = x;
        lastMouseY = y;
    }
    if (button == Qt::RightButton) {
        dragButton = DragButtonKind::Right;
        lastMouseX = x;
        lastMouseY = y;
    }
}

double ViewerWindow::mouseScale() const {
    return bitmap_.height / 512.0;
}

void ViewerWindow::imageMouseMove(int x, int y) {
    if (dragButton == DragButtonKind::None) return;
    const double s = mouseScale();
    const int tool = toolGroup->itemIndex();
    if (tool == kToolRoi && dragButton == DragButtonKind::Left) {
        if (dragTopLeft || dragBottomRight) {
            showRoiFrame();
            // The corner that stays is kept in display-bitmap coordinates, the ones the dragged
            // corner is given in, so the frame stays put whatever the view.
            roiFrame = dragRoiCorner(
                roiFrame, dragTopLeft ? RoiGrip::TopLeft : RoiGrip::BottomRight, x, y, s);
            showRoiFrame();
            // Size and centre both follow the frame, so the next rendering draws it here too.
            const std::int64_t width = std::int64_t{roiFrame.right} - roiFrame.left + 1;
            const std::int64_t height = std::int64_t{roiFrame.bottom} - roiFrame.top + 1;
            roiWidthField->setText(q(IntToStr(width)));
            roiHeightField->setText(q(IntToStr(height)));
            roiXField->setText(q(IntToStr(std::int64_t{viewLeft} + roiFrame.left + width / 2)));
            roiYField->setText(q(IntToStr(std::int64_t{viewTop} + roiFrame.top + height / 2)));
        } else if (dragMove) {
            showRoiFrame();
            roiFrame = moveRoiTo(roiFrame, x, y, s);
            roiXField->setText(q(IntToStr(Trunc(x * s + viewLeft))));
            roiYField->setText(q(IntToStr(Trunc(y * s + viewTop))));
            showRoiFrame();
        }
        forgetStatisticsOfAnotherFrame();
    }
    if (tool == kToolMove && dragButton == DragButtonKind::Left) {
        const PanShift pan =
            panShift(intIn(shiftXField), intIn(shiftYField), lastMouseX, lastMouseY, x, y, s,
                     {viewLeft, viewTop, viewRight, viewBottom}, loadedColumns, loadedRows);
        if (pan.shiftX) shiftXField->setText(q(IntToStr(*pan.shiftX)));
        if (pan.shiftY) shiftYField->setText(q(IntToStr(*pan.shiftY)));
        drawImage();
        lastMouseX = x;
        lastMouseY = y;
    }
    if (dragButton == DragButtonKind::Right) {
        static constexpr std::int32_t kSteps[] = {1, 3, 10, 30};
        const std::int32_t step = kSteps[std::clamp(dragStepGroup->itemIndex(), 0, 3)];
        const WindowDrag w =
            dragWindow(intIn(levelField), intIn(widthField), lastMouseX, lastMouseY, x, y, step);
        widthField->setText(q(IntToStr(w.width)));
        levelField->setText(q(IntToStr(w.level)));
        drawImage();
        lastMouseX = x;
        lastMouseY = y;
    }
}

void ViewerWindow::imageMouseUp(Qt::MouseButton button, int, int) {
    const int tool = toolGroup->itemIndex();
    if (tool == kToolRoi && button == Qt::LeftButton) {
        dragTopLeft = dragBottomRight = dragMove = false;
        dragButton = DragButtonKind::None;
        statisticsClicked();
    }
    if (tool == kToolMove && button == Qt::LeftButton) {
        dragTopLeft = dragBottomRight = dragMove = false;
        dragButton = DragButtonKind::None;
    }
    if (button == Qt::RightButton) dragButton = DragButtonKind::None;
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
    const std::int32_t posX = intIn(roiXField);
    const std::int32_t posY = intIn(roiYField);
    const std::int32_t sizeX = intIn(roiWidthField);
    const std::int32_t sizeY = intIn(roiHeightField);
    roiFrame = roiFromFields(posX, sizeX, posY, sizeY);
    drawImage();
}

void ViewerWindow::statisticsClicked() {
    if (toolGroup->itemIndex() != kToolRoi) return;
    const RoiBlock block = checkedRoiBlock();
    const RoiStatistics stats =
        computeRoiStatistics(loadedBytes.data(), storedImage(), block, sampleRule());
    const RoiStatisticsText shown =
        roiStatisticsText(stats, StatisticsDigits::Shown, systemNumberSeparators());
    meanField->setText(q(shown.mean));
    sdField->setText(q(shown.sd));
    statisticsBlock_ = block;
}

}  // namespace ctiq
