#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <utility>

#include "common/ui/event_hook.h"
#include "common/ui/growing_places.h"
#include "common/ui/guarded.h"
#include "common/ui/placement.h"
#include "common/ui/radio_group.h"
#include "common/ui/text.h"
#include "load/dicom/tag_dictionary.h"
#include "viewer/image_view.h"
#include "viewer/title_picture.h"
#include "viewer/viewer_window.h"
#include "viewer/viewer_window_constants.h"

// The viewer's controls at their places, how they follow the window's size and font, and the
// wiring of their events to the handlers.

namespace ctiq {
using namespace viewer_ui;
namespace {

constexpr int kPanelLeft = 580, kPanelWidth = 164;  // the right-hand panels' column
// The image area's side at display scale 1: the 512-pixel area the image is drawn in.
constexpr int kArea = 512;
// The header table's heights below the image area and enlarged over it, and the enlarged one's
// top, at the first size.
constexpr int kSmallTableHeight = 109;
constexpr int kLargeTableHeight = 618;
constexpr int kEnlargedTableTop = 22;

}  // namespace

void ViewerWindow::buildControls() {
    followDesktopFont();
    buildFileRow();
    buildImageArea();
    buildImageButtons();
    buildHeaderTable();
    buildWindowingPanels();
    buildRoiPanel();
    buildCalculationPanel();
    buildListsAndMemos();
    buildParameterRow();
    titlePictureLabel->raise();
    imageOverlay->raise();
    resize(744, 692);
}

// Top row: file name, load, close.
void ViewerWindow::buildFileRow() {
    fileNameField = placeEdit(this, 0, 0, 658, "FileName");
    loadButton = placeButton(this, 660, 0, 40, "⇒", 22);
    closeButton = placeButton(this, 702, 0, 42, "Close", 22);
}

// Image area: the image, the title picture over it and the ROI overlay over both.
void ViewerWindow::buildImageArea() {
    imageArea = new QWidget(this);
    imageArea->setGeometry(0, 24, 578, 512);
    imageView = new ImageView(bitmap_, imageArea);
    imageView->setGeometry(0, 0, 512, 512);
    titlePictureLabel = new QLabel(imageArea);
    titlePictureLabel->setGeometry(0, 0, 512, 512);
    titlePictureLabel->setPixmap(titlePicture(QSize(512, 512)));
    titlePictureLabel->setScaledContents(true);
    imageOverlay = new QWidget(imageArea);
    imageOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageOverlay->setAttribute(Qt::WA_NoSystemBackground);
    imageOverlay->setGeometry(0, 0, 512, 512);
}

// The magnification and image operation buttons beside the image.
void ViewerWindow::buildImageButtons() {
    magnifyButton = placeButton(imageArea, 514, 0, 62, "+", 22);
    magnificationField = placeEdit(imageArea, 514, 24, 62, "1.0");
    reduceButton = placeButton(imageArea, 514, 48, 62, "-", 22);
    flipVerticalButton = placeButton(imageArea, 514, 90, 62, "V", 22);
    flipHorizontalButton = placeButton(imageArea, 514, 114, 62, "H", 22);
    turnLeftButton = placeButton(imageArea, 514, 138, 62, "CCW", 22);
    turnRightButton = placeButton(imageArea, 514, 162, 62, "CW", 22);
    trimButton = placeButton(imageArea, 514, 200, 62, "Trim", 22);
    sizeOriginalButton = new QRadioButton("Org", imageArea);
    sizeOriginalButton->setGeometry(514, 250, 62, 20);
    sizeOriginalButton->setChecked(true);
    size512Button = new QRadioButton("512", imageArea);
    size512Button->setGeometry(514, 272, 62, 20);
    sizeMagnifiedButton = new QRadioButton("Mag", imageArea);
    sizeMagnifiedButton->setGeometry(514, 294, 62, 20);
    wideBox = placeCheck(imageArea, 514, 320, 62, "Wide");
    frameSpin = new QSpinBox(imageArea);
    frameSpin->setGeometry(514, 350, 62, 22);
    frameSpin->setRange(1, 1);
    frameCountLabel = placeLabel(imageArea, 514, 374, 62, "");
    frameSpin->hide();
    frameCountLabel->hide();
    copyPictureButton = placeButton(imageArea, 514, 488, 62, "imgToCB", 22);
}

// Header table below the image.
void ViewerWindow::buildHeaderTable() {
    headerTable = new QTableWidget(2, 17, this);
    headerTable->setGeometry(0, 536, 578, kSmallTableHeight);
    headerTable->horizontalHeader()->hide();
    headerTable->verticalHeader()->hide();
    headerTable->verticalHeader()->setDefaultSectionSize(18);
    headerTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    headerTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 7; c < 17; ++c) headerTable->setColumnHidden(c, true);
    const int widths[7] = {34, 44, 54, 30, 44, 170, 300};
    for (int c = 0; c < 7; ++c) headerTable->setColumnWidth(c, widths[c]);
}

// Right-hand panels: the load mode, then the windowing.
void ViewerWindow::buildWindowingPanels() {
    modeGroup = new RadioGroup("Mode", {" 8bit", "16bit", "DICOM"}, 3, this);
    modeGroup->setGeometry(kPanelLeft, 24, kPanelWidth, 44);
    modeGroup->setItemIndexSilently(kModeDicom);

    auto* panel2 = new QWidget(this);
    panel2->setGeometry(kPanelLeft, 70, kPanelWidth, 160);
    placeLabel(panel2, 0, 0, 80, "Windowing");
    placeLabel(panel2, 0, 22, 40, "Lebel");
    levelField = placeEdit(panel2, 42, 22, 60, "");
    placeLabel(panel2, 0, 46, 40, "Width");
    widthField = placeEdit(panel2, 42, 46, 60, "");
    displayButton = placeButton(panel2, 106, 22, 46, "Disp", 22);
    autoWindowButton = placeButton(panel2, 106, 46, 46, "Auto", 22);
    swapBox = placeCheck(panel2, 0, 70, 55, "Swap");
    invertBox = placeCheck(panel2, 55, 70, 59, "Invert");
    signedBox = placeCheck(panel2, 114, 70, 50, "Sign");
    fileWindowBox = placeCheck(panel2, 0, 138, 164, "File W/L");
    dragStepGroup = new RadioGroup("Range", {"1", "3", "10", "30"}, 4, panel2);
    dragStepGroup->setGeometry(0, 92, kPanelWidth, 44);
    dragStepGroup->setItemIndexSilently(1);
}

// The ROI tools, its place and size fields, and the statistics of its block.
void ViewerWindow::buildRoiPanel() {
    auto* roiPanel = new QWidget(this);
    roiPanel->setGeometry(kPanelLeft, 232, kPanelWidth, 176);
    toolGroup = new RadioGroup("", {"ROI", "Move", "OFF", "Home"}, 2, roiPanel);
    toolGroup->setGeometry(0, 0, kPanelWidth, 44);
    toolGroup->setItemIndexSilently(kToolRoi);
    placeLabel(roiPanel, 0, 46, 30, "Pos");
    roiXField = placeEdit(roiPanel, 32, 46, 58, "64");
    roiYField = placeEdit(roiPanel, 94, 46, 58, "64");
    placeLabel(roiPanel, 0, 70, 30, "Size");
    roiWidthField = placeEdit(roiPanel, 32, 70, 58, "64");
    roiHeightField = placeEdit(roiPanel, 94, 70, 58, "64");
    buildRoiSizeMenu();
    roiLockBox = placeCheck(roiPanel, 0, 94, 60, "Lock");
    roiSetBox = placeCheck(roiPanel, 62, 94, 50, "Use");
    statisticsButton = placeButton(roiPanel, 112, 94, 40, "Stat", 22);
    placeLabel(roiPanel, 0, 118, 50, "Average");
    meanField = placeEdit(roiPanel, 52, 118, 100, "");
    placeLabel(roiPanel, 0, 142, 50, "SD");
    sdField = placeEdit(roiPanel, 52, 142, 100, "");
}

// The sizes the ROI's size fields offer on a right click.
void ViewerWindow::buildRoiSizeMenu() {
    roiSizeMenu = new QMenu(this);
    roiSize64Action = roiSizeMenu->addAction("64");
    roiSize128Action = roiSizeMenu->addAction("128");
    roiSize256Action = roiSizeMenu->addAction("256");
    roiSize512Action = roiSizeMenu->addAction("512");
    roiSize1024Action = roiSizeMenu->addAction("1024");
    roiSize2048Action = roiSizeMenu->addAction("2048");
    for (QLineEdit* sizeField : {roiWidthField, roiHeightField}) {
        sizeField->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(sizeField, &QLineEdit::customContextMenuRequested, this,
                [this, sizeField](const QPoint& at) {
                    roiSizeMenu->popup(sizeField->mapToGlobal(at));
                });
    }
}

// The hand-offs to the analysis windows and the buttons that show them.
void ViewerWindow::buildCalculationPanel() {
    auto* calculation = new QWidget(this);
    calculation->setGeometry(kPanelLeft, 410, kPanelWidth, 48);
    placeLabel(calculation, 0, 0, 80, "Calculation");
    toMtfButton = placeButton(calculation, 0, 22, 46, "toMTF", 22);
    toSpectrumButton = placeButton(calculation, 47, 22, 42, "toWS", 22);
    keepSpectrumRunBox = placeCheck(calculation, 89, 22, 75, "LockPara");
    keepSpectrumRunBox->setChecked(true);
    showMtfButton = placeButton(this, kPanelLeft, 460, 76, "Form2", 22);
    showSpectrumButton = placeButton(this, kPanelLeft + 78, 460, 76, "Form3", 22);
}

// The scan summary, the folder list with its buttons, the header's export and the (hidden) tag
// dictionary.
void ViewerWindow::buildListsAndMemos() {
    summaryMemo = new QPlainTextEdit(this);
    summaryMemo->setGeometry(kPanelLeft, 484, kPanelWidth, 90);
    summaryMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    summaryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    fileListButton = placeButton(this, kPanelLeft, 576, 50, "F.List", 22);
    relistButton = placeButton(this, kPanelLeft + 52, 576, 56, "Button3", 22);
    folderPositionField = placeEdit(this, kPanelLeft + 110, 576, 44, "1");
    folderList = new QListWidget(this);
    folderList->setGeometry(kPanelLeft, 600, kPanelWidth, 46);
    // Long names (GE's all start "1_2_840_113619_2_…") keep their distinguishing end in view.
    folderList->setTextElideMode(Qt::ElideMiddle);
    headerToClipboardButton = placeButton(this, kPanelLeft, 648, 80, "HeaderToCB", 22);
    copiedHeaderMemo = new QPlainTextEdit("M\ne\nm\no\n2", this);
    copiedHeaderMemo->setGeometry(kPanelLeft + 82, 648, 72, 40);

    dictionaryMemo = new QPlainTextEdit(this);
    dictionaryMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    dictionaryMemo->setPlainText(q(TagDictionary::builtIn().text()));
    dictionaryMemo->hide();
}

// Bottom row of image parameters, each caption over its own field.
void ViewerWindow::buildParameterRow() {
    fileSizeField = placeEdit(this, 0, 668, 66, "0");
    headerField = placeEdit(this, 68, 668, 56, "0");
    fovField = placeEdit(this, 126, 668, 56, "0");
    columnsField = placeEdit(this, 184, 668, 56, "0");
    rowsField = placeEdit(this, 242, 668, 56, "0");
    offsetField = placeEdit(this, 300, 668, 56, "0");
    spacingField = placeEdit(this, 358, 668, 64, "0");
    shiftXField = placeEdit(this, 424, 668, 44, "0");
    shiftYField = placeEdit(this, 470, 668, 44, "0");
    fileLabel = placeLabel(this, 0, 648, 66, "File");
    const std::pair<QLineEdit*, const char*> captions[] = {
        {headerField, "Header"}, {fovField, "FOV"},       {columnsField, "Colum"},
        {rowsField, "Row"},      {offsetField, "Offset"}, {spacingField, "Pixel"},
        {shiftXField, "ShiftX"}, {shiftYField, "ShiftY"}};
    for (const auto& [field, caption] : captions)
        placeLabel(this, field->x(), 648, field->width(), caption);
    exchangeRowsColumnsButton = placeButton(this, 516, 668, 40, "<>", 22);
}

// The image area grows as a square, by the smaller of the window's growths across and down, and
// what stands right of it moves with it; the bottom row and the folder list's foot follow the
// window's height. The image control and the header table have places of their own.
void ViewerWindow::placeForFontAndSize() {
    places_ = std::make_unique<GrowingPlaces>(this, GrowingPlaces::Across::Square);
    constexpr Stretch keepRight{1, 0, 1, 0}, keepDown{0, 1, 0, 1}, square{0, 0, 1, 1, true};
    places_->stretchRightOf(imageArea, keepRight);  // the right-hand column, load and close
    places_->stretchRightOf(imageView, keepRight);  // the buttons beside the image
    places_->stretchBelow(headerTable, keepDown);   // the bottom row
    const std::pair<QWidget*, Stretch> stretches[] = {{imageArea, square},
                                                      {titlePictureLabel, square},
                                                      {imageOverlay, square},
                                                      {fileNameField, {0, 0, 1, 0}},
                                                      {folderList, {1, 0, 1, 1}},
                                                      {headerToClipboardButton, {1, 1, 1, 1}},
                                                      {copiedHeaderMemo, {1, 1, 1, 1}}};
    for (const auto& [control, how] : stretches) places_->stretch(control, how);
    places_->placeBy(imageView, [this] {
        imageView->setDisplayScale(displayScale());  // the pointer still maps into the 512 pixels
        return imageControlRect(imageControl_.first, imageControl_.second);
    });
    places_->placeBy(headerTable, [this] { return headerTablePlace(); });
}

double ViewerWindow::displayScale() const {
    const int area = scaled(kArea, places_->scale()) + places_->growth().width();
    return static_cast<double>(area) / kArea;
}

QRect ViewerWindow::imageControlRect(int left, int width) const {
    const double s = displayScale();
    return {static_cast<int>(left * s), 0, static_cast<int>(width * s),
            static_cast<int>(kArea * s)};
}

// Small, the table moves down with the image area and takes the height the image area leaves;
// enlarged, it covers the image area and takes the whole height's growth.
QRect ViewerWindow::headerTablePlace() const {
    const QRect g = places_->smallestPlace(headerTable);
    const QSize grown = places_->growth();
    const int square = grown.width(), down = grown.height();
    const double s = places_->scale();
    return headerTableEnlarged_ ? QRect(g.x(), scaled(kEnlargedTableTop, s), g.width() + square,
                                        scaled(kLargeTableHeight, s) + down)
                                : QRect(g.x(), g.y() + square, g.width() + square,
                                        scaled(kSmallTableHeight, s) + down - square);
}

void ViewerWindow::followDesktopFont() {
    QFont desktop = QApplication::font();
    if (desktop.pointSizeF() > 1) desktop.setPointSizeF(desktop.pointSizeF() - 1);
    setFont(desktop);
}

bool ViewerWindow::event(QEvent* event) {
    // The viewer's own font keeps it from the desktop's; a change there comes back as the
    // viewer's font change, which its places follow.
    if (event->type() == QEvent::ApplicationFontChange) followDesktopFont();
    return QWidget::event(event);
}

void ViewerWindow::connectHandlers() {
    connectClick(loadButton, &QPushButton::clicked, this, &ViewerWindow::loadClicked);
    connectClick(showMtfButton, &QPushButton::clicked, this, &ViewerWindow::showMtfClicked);
    connectClick(showSpectrumButton, &QPushButton::clicked, this,
                 &ViewerWindow::showSpectrumClicked);
    connectClick(displayButton, &QPushButton::clicked, this, &ViewerWindow::displayClicked);
    connectClick(magnifyButton, &QPushButton::clicked, this, &ViewerWindow::magnifyClicked);
    connectClick(reduceButton, &QPushButton::clicked, this, &ViewerWindow::reduceClicked);
    connectClick(exchangeRowsColumnsButton, &QPushButton::clicked, this,
                 &ViewerWindow::exchangeRowsColumnsClicked);
    connectClick(autoWindowButton, &QPushButton::clicked, this, &ViewerWindow::autoWindowClicked);
    connectClick(fileWindowBox, &QCheckBox::clicked, this, &ViewerWindow::fileWindowClicked);
    connectClick(fileListButton, &QPushButton::clicked, this, &ViewerWindow::fileListClicked);
    connectClick(relistButton, &QPushButton::clicked, this, &ViewerWindow::relistClicked);
    // A double click (or Return) on a listed file opens it.
    connect(folderList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        guarded(this, [&] { loadTypedPath(item->data(Qt::UserRole).toString().toStdString()); });
    });
    connectClick(statisticsButton, &QPushButton::clicked, this, &ViewerWindow::statisticsClicked);
    // Typed ROI fields describe another frame than the one measured; Return (or leaving the
    // field, as a click on "Stat" does) draws the frame they describe, which "Stat" measures.
    for (QLineEdit* roiField : {roiXField, roiYField, roiWidthField, roiHeightField}) {
        connect(roiField, &QLineEdit::textEdited, this, [this] { forgetStatistics(); });
        connectGuarded(roiField, &QLineEdit::editingFinished, this, [this] {
            if (hasImage()) drawImage();
        });
    }
    // What the user types holds for files that state none.
    connect(offsetField, &QLineEdit::textEdited, this,
            [this](const QString& typed) { offset_.type(typed); });
    connect(headerField, &QLineEdit::textEdited, this,
            [this](const QString& typed) { header_.type(typed); });
    connectClick(flipVerticalButton, &QPushButton::clicked, this,
                 &ViewerWindow::flipVerticalClicked);
    connectClick(flipHorizontalButton, &QPushButton::clicked, this,
                 &ViewerWindow::flipHorizontalClicked);
    connectClick(turnLeftButton, &QPushButton::clicked, this, &ViewerWindow::turnLeftClicked);
    connectClick(turnRightButton, &QPushButton::clicked, this, &ViewerWindow::turnRightClicked);
    connectClick(trimButton, &QPushButton::clicked, this, &ViewerWindow::trimClicked);
    connectGuarded(frameSpin, &QSpinBox::valueChanged, this,
                   [this] { stepToFrame(frameSpin->value() - 1); });
    connectClick(headerToClipboardButton, &QPushButton::clicked, this,
                 &ViewerWindow::headerToClipboardClicked);
    connectClick(toMtfButton, &QPushButton::clicked, this, &ViewerWindow::toMtfClicked);
    connectClick(copyPictureButton, &QPushButton::clicked, this, &ViewerWindow::copyPictureClicked);
    connectClick(toSpectrumButton, &QPushButton::clicked, this, &ViewerWindow::toSpectrumClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connectClick(roiSize64Action, &QAction::triggered, this, &ViewerWindow::roiSize64Clicked);
    connectClick(roiSize128Action, &QAction::triggered, this, &ViewerWindow::roiSize128Clicked);
    connectClick(roiSize256Action, &QAction::triggered, this, &ViewerWindow::roiSize256Clicked);
    connectClick(roiSize512Action, &QAction::triggered, this, &ViewerWindow::roiSize512Clicked);
    connectClick(roiSize1024Action, &QAction::triggered, this, &ViewerWindow::roiSize1024Clicked);
    connectClick(roiSize2048Action, &QAction::triggered, this, &ViewerWindow::roiSize2048Clicked);
    toolGroup->onClick = [this] { toolClicked(); };
    imageView->onMouseDown = [this](Qt::MouseButton b, int x, int y) { imageMouseDown(b, x, y); };
    imageView->onMouseMove = [this](int x, int y) { imageMouseMove(x, y); };
    imageView->onMouseUp = [this](Qt::MouseButton b, int x, int y) { imageMouseUp(b, x, y); };
    headerTable->viewport()->installEventFilter(new EventHook(this, [this](QObject*, QEvent* e) {
        if (e->type() != QEvent::MouseButtonDblClick) return false;
        guarded(this, [this] { headerTableDoubleClicked(); });
        return true;
    }));
    // `clicked` comes from the user only, so code that sets the boxes runs no handler.
    connectGuarded(swapBox, &QCheckBox::clicked, this, [this] { swapClicked(); });
    connectGuarded(invertBox, &QCheckBox::clicked, this, [this] { invertClicked(); });
}

}  // namespace ctiq
