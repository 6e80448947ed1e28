#include "WCLKPrintWindowController.h"

#include "WCLKStrings.h"

#include "platform/ui/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/ui/LocalePaper.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/HelpURL.h"
#include "platform/pdf/PdfView.h"
#include "platform/foundation/Paths.h"
#include "WCLKCardsPrintController.h"
#include "WCLKPageStepper.h"
#include "WCLKPageWritingHeap.h"
#include "WCLKPrintRendering.h"
#include "WTKPDFView.h"
#include "WTKWindowAdditions.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "WCLKPrintTemplateModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "WCLKTemplateMenuImage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QStyle>
#include <QEvent>
#include <QWindow>
#include <QCheckBox>
#include <QIcon>
#include <QProgressBar>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>
#include <QUrl>
#include <QDoubleValidator>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <memory>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <functional>

namespace {

// The template pop-up lists the store's templates as they are when it opens:
// another print window may have saved one meanwhile.
class WCLKTemplatePopUp : public QComboBox
{
public:
    std::function<void()> aboutToShow;
    void showPopup() override
    {
        if (aboutToShow)
            aboutToShow();
        QComboBox::showPopup();
    }
};

} // namespace

struct WCLKPrintWindowController::Private
{
    WCLKPrintWindowController *q = nullptr;
    std::unique_ptr<QWidget> window;
    Setup setup;
    int style = 0;
    // The card pages of the last preview or print.
    std::unique_ptr<WEKPrintCanvas> canvas;
    QStackedWidget *tabs = nullptr;
    QPageLayout layout;
    QList<WCLKCustomPaper> customPapers;

    QComboBox *paper = nullptr;
    QButtonGroup *orientation = nullptr;
    std::array<QLineEdit *, 4> marginFields{};
    std::array<QComboBox *, 4> unitPopups{};
    std::array<WCLKMarginUnit, 4> units{};
    // Why the margins last typed were refused; hidden while they fit.
    QLabel *marginMessage = nullptr;
    QComboBox *stylePopup = nullptr;
    QCheckBox *centreHorizontally = nullptr;
    QCheckBox *centreVertically = nullptr;
    bool building = false;
    QProgressBar *progress = nullptr;
    QPushButton *smallestZoom = nullptr;
    QPushButton *largestZoom = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *cancelButton = nullptr;
    // Templates.
    platform::ManagedObjectContext *dataSource = nullptr;
    QComboBox *templatePopup = nullptr;
    QPointer<platform::ManagedObject> applied;
    QSet<platform::ManagedObject *> modified;
    bool lockModified = false;
    // True while the preview only moves to another page: the card pages
    // laid out for the preview are kept, not laid out again.
    bool paging = false;
    QList<QPointer<platform::ManagedObject>> listed; // newest first, as the pop-up shows them
    std::unique_ptr<QDialog> sheet;
    QLineEdit *sheetName = nullptr;
    QLabel *sheetMessage = nullptr;
    QLabel *sheetMessageImage = nullptr;
    QPushButton *sheetOk = nullptr;

    void refreshTemplateMenu();
    QVariantMap valuesOf(const platform::ManagedObject &object) const
    {
        QVariantMap values;
        for (const platform::AttributeDescription &attribute : object.entity()->attributes())
            values.insert(attribute.name, object.valueForKey(attribute.name));
        return values;
    }
    // Writes the window's and the style's settings into the template and saves the store.
    // `operation` names the action in the log line of a failed save.
    bool writeSettings(platform::ManagedObject &object, const char *operation);
    // The page shown, read back from the preview file.
    std::unique_ptr<platform::PdfView> preview;
    // Or the toolkit's page view, which the zoom slider drives from the
    // page fitted (1) to five steps (Setup::toolkitPreview).
    WTKPDFView *toolkitPreview = nullptr;
    QSlider *zoom = nullptr;
    WCLKPageStepper *pageStepper = nullptr;
    QLabel *ofLabel = nullptr;
    QString previewFolder;
    QString previewPath;

    QRectF pageRect() const { return WCLKPageRect(layout); }
    int pageCount() const { return q->stylePageCount(); }
    void updateStepper()
    {
        const QSignalBlocker blocker(pageStepper);
        pageStepper->setRange(1, std::max(1, pageCount()));
        ofLabel->setText(WCLKTranslated("of %1").arg(pageCount()));
    }
    double pointsOfField(int index) const
    {
        return WCLKConvertMargin(QLocale().toDouble(marginFields[std::size_t(index)]->text()), units[std::size_t(index)],
                                 WCLKMarginUnit::Points);
    }
    void showMargin(int index)
    {
        const qreal points = WCLKMarginOnSide(layout.margins(QPageLayout::Point), WCLKMarginSides[std::size_t(index)]);
        marginFields[std::size_t(index)]->setText(
            QLocale().toString(WCLKConvertMargin(points, WCLKMarginUnit::Points, units[std::size_t(index)]), 'g', 6));
    }
    void showMarginFault(WCLKMarginFault fault)
    {
        marginMessage->setText(WCLKMarginFaultText(fault));
        marginMessage->setVisible(fault != WCLKMarginFault::None);
    }
    void resetUnitsToPoints()
    {
        for (int i = 0; i < 4; ++i) {
            units[std::size_t(i)] = WCLKMarginUnit::Points;
            const QSignalBlocker blocker(unitPopups[std::size_t(i)]);
            unitPopups[std::size_t(i)]->setCurrentIndex(0);
            showMargin(i);
        }
    }
    void build();
    // The page label in the bottom margin; the painter's origin is at the
    // page's top-left corner.
    void drawPageLabel(QPainter &painter, int index, int count) const
    {
        const QString label = q->pageLabel(index, count);
        if (label.isEmpty())
            return;
        const QRectF page = pageRect();
        const QSizeF paper = WCLKPaperSize(layout);
        painter.save();
        painter.setClipping(false);
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const qreal bottom = paper.height() - page.bottom();
        painter.drawText(QRectF(-page.left(), page.height(), paper.width(), std::max<qreal>(bottom, 12)),
                         Qt::AlignCenter, label);
        painter.restore();
    }
    bool isCardStyle() const
    {
        const int index = stylePopup->findData(style);
        return index >= 0 && setup.styles.value(index).cards;
    }
    Qt::Orientations centring() const
    {
        Qt::Orientations centred;
        if (!isCardStyle())
            return centred;
        if (centreHorizontally->isChecked())
            centred |= Qt::Horizontal;
        if (centreVertically->isChecked())
            centred |= Qt::Vertical;
        return centred;
    }
    void setBuilding(bool on)
    {
        building = on;
        for (QWidget *control : std::initializer_list<QWidget *>{zoom, smallestZoom, largestZoom, printButton, cancelButton})
            control->setEnabled(!on);
        if (!isCardStyle())
            pageStepper->setEnabled(!on);
        progress->setVisible(on);
        Q_EMIT q->previewBuildingChanged(on);
    }
    void removePreview()
    {
        if (!previewPath.isEmpty())
            QFile::remove(previewPath);
    }
};



void WCLKPrintWindowController::Private::build()
{
    window = std::make_unique<QWidget>();
    window->setObjectName(setup.windowName);
    window->setWindowTitle(WCLKTranslated("Print"));
    auto *top = new QHBoxLayout(window.get());
    auto *settings = new QVBoxLayout;
    top->addLayout(settings);

    auto *form = new QFormLayout;
    settings->addLayout(form);
    stylePopup = new QComboBox;
    stylePopup->setObjectName(QStringLiteral("stylePopup"));
    tabs = new QStackedWidget;
    for (const Setup::StyleItem &item : setup.styles) {
        // Each style wears the picture its templates wear.
        const QImage picture = q->templateMenuImage(q->templateEntityForStyle(item.tag), false);
        stylePopup->addItem(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)), item.title, item.tag);
        tabs->addWidget(item.settingsView);
    }
    form->addRow(WCLKTranslated("Style:"), stylePopup);
    auto *templates = new WCLKTemplatePopUp;
    templates->aboutToShow = [this] { refreshTemplateMenu(); };
    templatePopup = templates;
    templatePopup->setObjectName(QStringLiteral("templatePopup"));
    form->addRow(WCLKTranslated("Template:"), templatePopup);
    QObject::connect(templatePopup, &QComboBox::activated, q, [this](int index) {
        const int fixed = int(listed.size()) + (listed.isEmpty() ? 2 : 3);
        if (index == 0)
            q->detachTemplate();
        else if (index >= 2 && index < 2 + listed.size())
            q->applyTemplate(listed[index - 2]);
        else if (index == fixed)
            q->beginSaveAs();
        else if (index == fixed + 1)
            q->saveTemplate();
        refreshTemplateMenu();
    });
    paper = new QComboBox;
    for (const WCLKNamedPaper &named : WCLKNamedPapers())
        paper->addItem(named.title);
    if (!customPapers.isEmpty()) {
        paper->insertSeparator(paper->count());
        for (const WCLKCustomPaper &custom : customPapers)
            paper->addItem(custom.title);
    }
    form->addRow(WCLKTranslated("Paper:"), paper);
    auto *orientationRow = new QHBoxLayout;
    orientation = new QButtonGroup(window.get());
    auto *portrait = new QRadioButton(WCLKTranslated("Portrait"));
    auto *landscape = new QRadioButton(WCLKTranslated("Landscape"));
    orientation->addButton(portrait, 0);
    orientation->addButton(landscape, 1);
    portrait->setChecked(true);
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    form->addRow(WCLKTranslated("Orientation:"), orientationRow);

    auto *margins = new QGridLayout;
    const char *titles[] = {"Left:", "Top:", "Right:", "Bottom:"};
    for (int i = 0; i < 4; ++i) {
        auto *field = new QLineEdit;
        field->setValidator(new QDoubleValidator(field));
        auto *unit = new QComboBox;
        for (WCLKMarginUnit u : {WCLKMarginUnit::Points, WCLKMarginUnit::Centimeters, WCLKMarginUnit::Inches})
            unit->addItem(WCLKMarginUnitTitle(u));
        marginFields[std::size_t(i)] = field;
        unitPopups[std::size_t(i)] = unit;
        margins->addWidget(new QLabel(WCLKTranslated(titles[i])), i, 0);
        margins->addWidget(field, i, 1);
        margins->addWidget(unit, i, 2);
        QObject::connect(field, &QLineEdit::editingFinished, q,
                         [this, i] { q->editMargin(WCLKMarginSides[std::size_t(i)], marginFields[std::size_t(i)]->text()); });
        QObject::connect(unit, &QComboBox::activated, q, [this, i](int index) {
            q->setMarginUnit(WCLKMarginSides[std::size_t(i)], WCLKMarginUnit(index));
        });
    }
    settings->addLayout(margins);
    marginMessage = new QLabel;
    marginMessage->setObjectName(QStringLiteral("marginMessage"));
    marginMessage->setWordWrap(true);
    marginMessage->setVisible(false);
    settings->addWidget(marginMessage);
    centreHorizontally = new QCheckBox(WCLKTranslated("Center Horizontally"));
    centreVertically = new QCheckBox(WCLKTranslated("Center Vertically"));
    centreHorizontally->setObjectName(QStringLiteral("centreHorizontally"));
    centreVertically->setObjectName(QStringLiteral("centreVertically"));
    settings->addWidget(centreHorizontally);
    settings->addWidget(centreVertically);
    for (QCheckBox *box : {centreHorizontally, centreVertically})
        QObject::connect(box, &QCheckBox::toggled, q, &WCLKPrintWindowController::reloadPreview);
    settings->addWidget(tabs);
    settings->addStretch();
    auto *count = new QLabel(setup.countText);
    count->setObjectName(QStringLiteral("numberOfTextField"));
    settings->addWidget(count);

    auto *previewSide = new QVBoxLayout;
    top->addLayout(previewSide, 1);
    QWidget *previewWidget = nullptr;
    if (setup.toolkitPreview) {
        toolkitPreview = new WTKPDFView;
        toolkitPreview->setObjectName(QStringLiteral("pdfView"));
        previewWidget = toolkitPreview;
    } else {
        preview = std::make_unique<platform::PdfView>(platform::PdfView::Pages::One, platform::PdfView::Zoom::Custom);
        previewWidget = preview->widget();
    }
    previewWidget->setMinimumSize(320, 400);
    previewSide->addWidget(previewWidget, 1);
    auto *controls = new QHBoxLayout;
    auto *smallest = smallestZoom = new QPushButton(QStringLiteral("−"));
    zoom = new QSlider(Qt::Horizontal);
    zoom->setObjectName(QStringLiteral("zoomSlider"));
    zoom->setRange(25, 200);
    zoom->setValue(50);
    auto *largest = largestZoom = new QPushButton(QStringLiteral("+"));
    pageStepper = new WCLKPageStepper;
    pageStepper->setObjectName(QStringLiteral("pageStepper"));
    // A small spinner, hidden while no preview is being made.
    progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("progressBuildIndicator"));
    progress->setRange(0, 0); // busy, no figure
    progress->setFixedSize(16, 16);
    progress->setTextVisible(false);
    progress->setVisible(false);
    ofLabel = new QLabel;
    controls->addWidget(smallest);
    controls->addWidget(zoom, 1);
    controls->addWidget(largest);
    controls->addWidget(pageStepper);
    controls->addWidget(ofLabel);
    controls->addWidget(progress);
    previewSide->addLayout(controls);
    auto *buttons = new QHBoxLayout;
    auto *help = new QPushButton(WCLKTranslated("Help"));
    help->setObjectName(QStringLiteral("helpButton"));
    if (setup.roundHelpButton) {
        // The round question-mark button: a picture, no title.
        help->setText(QString());
        help->setIcon(help->style()->standardIcon(QStyle::SP_MessageBoxQuestion));
        help->setIconSize(QSize(20, 20));
        help->setFlat(true);
        help->setFixedSize(26, 26);
        help->setToolTip(WCLKTranslated("Help"));
        help->setAccessibleName(WCLKTranslated("Help"));
    }
    auto *cancel = cancelButton = new QPushButton(WCLKTranslated("Cancel"));
    printButton = new QPushButton(WCLKTranslated("Print"));
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setDefault(true);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(printButton);
    previewSide->addLayout(buttons);

    if (toolkitPreview) {
        // The slider's zoom from 1 to 5, applied again to every new preview.
        toolkitPreview->defineSlider(zoom);
    } else {
        QObject::connect(zoom, &QSlider::valueChanged, preview->widget(),
                         [this](int value) { preview->setZoomFactor(value / 100.0); });
        preview->setZoomFactor(zoom->value() / 100.0);
    }
    QObject::connect(smallest, &QPushButton::clicked, zoom, [this] { zoom->setValue(zoom->minimum()); });
    QObject::connect(largest, &QPushButton::clicked, zoom, [this] { zoom->setValue(zoom->maximum()); });
    // Moving between pages never marks the applied template modified.
    QObject::connect(pageStepper, &QSpinBox::valueChanged, q, [this](int) {
        const QScopedValueRollback lock(lockModified, true);
        const QScopedValueRollback turning(paging, true);
        q->reloadPreview();
    });
    QObject::connect(paper, &QComboBox::activated, q, [this] { q->selectPaper(paper->currentText()); });
    QObject::connect(orientation, &QButtonGroup::idClicked, q, [this](int id) {
        q->setOrientation(id == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    });
    QObject::connect(help, &QPushButton::clicked, q, &WCLKPrintWindowController::showHelp);
    QObject::connect(cancel, &QPushButton::clicked, window.get(), &QWidget::close);
    platform::closeOnEscape(window.get(), [cancel] { cancel->click(); });
    QObject::connect(printButton, &QPushButton::clicked, q, &WCLKPrintWindowController::print);
    // The window's own Save command: its menu item through the window's
    // controller, its key on the window itself.
    platform::ResponderChain::setWindowController(window.get(), q);
    QObject::connect(new QShortcut(QKeySequence::Save, window.get()), &QShortcut::activated, q,
                     [this] { q->saveDocument(); });
    QObject::connect(stylePopup, &QComboBox::activated, q,
                     [this](int index) { q->selectStyleTag(stylePopup->itemData(index).toInt()); });
    window->installEventFilter(q);
}


WCLKPrintWindowController::~WCLKPrintWindowController()
{
    if (d->window)
        d->window->removeEventFilter(this);
    // However the window goes, its preview file goes with it.
    if (d->preview)
        d->preview->close();
    d->removePreview();
    if (!d->previewFolder.isEmpty())
        QDir().rmdir(d->previewFolder);
}

QWidget *WCLKPrintWindowController::window() const
{
    return d->window.get();
}

void WCLKPrintWindowController::showWindow()
{
    QWidget *w = d->window.get();
    w->adjustSize();
    // Over the window the print was asked from, not over the menu bar.
    WTKWindowAdditions::centerOnParent(w, QApplication::activeWindow());
    w->show();
    w->raise();
    w->activateWindow();
    reloadPreview();
}

void WCLKPrintWindowController::showWindowWithParentWindow(QWidget *parent)
{
    QWidget *w = d->window.get();
    if (parent) {
        // Modal for the parent's window without being owned by it: the
        // controller owns its window, and goes when the parent goes.
        w->winId();
        if (QWidget *top = parent->window(); top->windowHandle())
            w->windowHandle()->setTransientParent(top->windowHandle());
        WTKWindowAdditions::centerOnParent(w, parent->window());
        w->setWindowModality(Qt::WindowModal);
        connect(parent, &QObject::destroyed, this, &QObject::deleteLater);
    }
    w->show();
    reloadPreview();
}

bool WCLKPrintWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the window is destroyed it still sends events.
    if (event->type() == QEvent::Close && d->window && watched == d->window.get()) {
        // No closing while a preview is being made (Cancel is off then).
        if (d->building) {
            event->ignore();
            return true;
        }
        // Cancel and the close control both end the window: the controller
        // and its preview file go once the close has run its course.
        if (event->isAccepted())
            deleteLater();
    }
    return QObject::eventFilter(watched, event);
}


QPageLayout WCLKPrintWindowController::pageLayout() const
{
    return d->layout;
}

bool WCLKPrintWindowController::selectPaper(const QString &title)
{
    if (const auto named = WCLKPaperWithTitle(title)) {
        QPageLayout next = d->layout;
        next.setPageSize(QPageSize(named->sizeId));
        // A smaller paper keeps the margins only as far as they still fit.
        next.setMargins(WCLKClampMargins(WCLKPaperSize(next), d->layout.margins(QPageLayout::Point)));
        d->layout = next;
    } else {
        const auto custom = std::find_if(d->customPapers.cbegin(), d->customPapers.cend(),
                                         [&title](const WCLKCustomPaper &paper) { return paper.title == title; });
        if (custom == d->customPapers.cend())
            return false;
        d->layout.setPageSize(QPageSize(custom->size, QPageSize::Point, custom->title, QPageSize::ExactMatch));
        d->layout.setMargins(WCLKClampMargins(WCLKPaperSize(d->layout), custom->margins));
    }
    d->paper->setCurrentText(title);
    d->resetUnitsToPoints();
    // A new paper is shown whole, and the orientation is applied again on it.
    d->zoom->setValue(d->zoom->minimum());
    setOrientation(d->layout.orientation());
    return true;
}

void WCLKPrintWindowController::setOrientation(QPageLayout::Orientation orientation)
{
    // The margins are shown anew on the paper as it now lies.
    d->showMarginFault(WCLKMarginFault::None);
    d->zoom->setValue(d->zoom->minimum());
    d->layout.setOrientation(orientation);
    d->layout.setMargins(WCLKClampMargins(WCLKPaperSize(d->layout), d->layout.margins(QPageLayout::Point)));
    d->orientation->button(orientation == QPageLayout::Landscape ? 1 : 0)->setChecked(true);
    for (int i = 0; i < 4; ++i)
        d->showMargin(i);
    reloadPreview();
}

WCLKMarginFault WCLKPrintWindowController::editMargin(Qt::Edge side, const QString &text)
{
    const int edited = WCLKMarginSideIndex(side);
    d->marginFields[std::size_t(edited)]->setText(text);
    const QMarginsF margins(d->pointsOfField(0), d->pointsOfField(1), d->pointsOfField(2), d->pointsOfField(3));
    const WCLKMarginFault fault = WCLKApplyMargins(d->layout, margins);
    // A refused margin: the field shows its margin again and the reason is
    // written under the fields (and to the log), without stopping the user.
    d->showMarginFault(fault);
    if (fault != WCLKMarginFault::None) {
        d->showMargin(edited);
        platform::log(WCLKMarginFaultText(fault));
        return fault;
    }
    reloadPreview();
    return fault;
}

void WCLKPrintWindowController::setMarginUnit(Qt::Edge side, WCLKMarginUnit unit)
{
    const auto index = std::size_t(WCLKMarginSideIndex(side));
    const double value = QLocale().toDouble(d->marginFields[index]->text());
    d->marginFields[index]->setText(QLocale().toString(WCLKConvertMargin(value, d->units[index], unit), 'g', 6));
    d->units[index] = unit;
    const QSignalBlocker blocker(d->unitPopups[index]);
    d->unitPopups[index]->setCurrentIndex(int(unit));
}

QString WCLKPrintWindowController::marginMessage() const
{
    return d->marginMessage->isVisibleTo(d->window.get()) ? d->marginMessage->text() : QString();
}

QString WCLKPrintWindowController::marginText(Qt::Edge side) const
{
    return d->marginFields[std::size_t(WCLKMarginSideIndex(side))]->text();
}







int WCLKPrintWindowController::pageCount() const
{
    return d->pageCount();
}

int WCLKPrintWindowController::currentPage() const
{
    return d->pageStepper->value();
}

void WCLKPrintWindowController::setCurrentPage(int page)
{
    // As if typed into the page field: beyond the card pages is the first.
    d->pageStepper->setValue(d->pageStepper->pageForTypedNumber(page));
}

bool WCLKPrintWindowController::isBuildingPreview() const
{
    return d->building;
}

void WCLKPrintWindowController::setCentred(Qt::Orientation direction, bool flag)
{
    (direction == Qt::Horizontal ? d->centreHorizontally : d->centreVertically)->setChecked(flag);
}

bool WCLKPrintWindowController::isCentred(Qt::Orientation direction) const
{
    return (direction == Qt::Horizontal ? d->centreHorizontally : d->centreVertically)->isChecked();
}

bool WCLKPrintWindowController::mayCentre() const
{
    return d->isCardStyle();
}

QString WCLKPrintWindowController::previewPath() const
{
    return d->previewPath;
}

int WCLKPrintWindowController::previewPageCount() const
{
    return d->toolkitPreview ? d->toolkitPreview->pageCount() : d->preview->pageCount();
}

void WCLKPrintWindowController::reloadPreview()
{
    if (d->applied && !d->lockModified && !d->modified.contains(d->applied.data())) {
        d->modified.insert(d->applied.data());
        d->refreshTemplateMenu(); // the item shows the mark
    }
    if (d->building)
        return; // one preview at a time; a request meanwhile is dropped
    d->setBuilding(true);
    struct Finish {
        Private *d;
        ~Finish() { d->setBuilding(false); }
    } finish{d.get()};
    if (!d->paging || !d->canvas)
        prepareStylePages();
    d->updateStepper();
    const int count = d->pageCount();
    if (count == 0)
        return; // nothing to show: the preview keeps what it had
    if (d->previewPath.isEmpty()) {
        QString error;
        d->previewFolder = platform::paths::privateTemporaryFolder(&error);
        if (!d->previewFolder.isEmpty())
            d->previewPath = platform::paths::createExclusiveTemporaryFile(d->setup.previewPrefix + QStringLiteral("-XXXXXX.pdf"), &error);
        if (d->previewPath.isEmpty()) {
            qWarning("Cannot create the print preview file: %s", qPrintable(error));
            return;
        }
    }
    // New card pages are shown from the first; moving between pages keeps
    // the one asked for.
    if (d->isCardStyle() && !d->paging) {
        const QSignalBlocker blocker(d->pageStepper);
        d->pageStepper->setValue(1);
    }
    const int index = WCLKPageToShow(d->pageStepper->value(), count) - 1;
    {
        // The field shows the page the preview is made of.
        const QSignalBlocker blocker(d->pageStepper);
        d->pageStepper->setValue(index + 1);
    }
    const QSizeF size = d->pageRect().size();
    // The page is written beside the one on view and takes its place only
    // once whole: a page that cannot be made leaves the last good one shown.
    QString error;
    const QString next = platform::paths::createExclusiveTemporaryFile(
        d->setup.previewPrefix + QStringLiteral("-next-XXXXXX.part"), &error);
    const bool written = !next.isEmpty()
        && WCLKWritePdf(next, d->layout, 1,
                        [&](int, QPainter &painter) {
                            drawStylePage(index, size, painter);
                            d->drawPageLabel(painter, index, count);
                        }, true)
        && std::rename(QFile::encodeName(next).constData(), QFile::encodeName(d->previewPath).constData()) == 0;
    if (!written) {
        if (!next.isEmpty())
            QFile::remove(next);
        qWarning("Cannot write the print preview: %s", qPrintable(error.isEmpty() ? d->previewPath : error));
        platform::AlertRequest request;
        request.messageText = WCLKTranslated("Cannot create preview.");
        request.informativeText = WCLKTranslated("Please, try again.");
        platform::Alert::show(request, nullptr);
        return;
    }
    // The file on view was replaced, not rewritten: the view lets go of the
    // old one and reads the new.
    if (d->preview)
        d->preview->close();
    if (d->toolkitPreview)
        d->toolkitPreview->loadImageFromPath(d->previewPath);
    else
        d->preview->load(d->previewPath);
}

bool WCLKPrintWindowController::printAll(QPrinter &printer)
{
    printer.setFullPage(true);
    QPageLayout full = d->layout;
    full.setMargins({});
    printer.setPageLayout(full);
    printer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = WCLKPrintedPageRect(d->layout, d->centring());
    prepareStylePages();
    const int count = d->pageCount();
    // Made once the pages are laid out, so the layout does not fill it.
    const WCLKPageWritingHeap heap;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.translate(page.topLeft());
        // The page label belongs to the preview: the paper never carries it.
        drawStylePage(i, page.size(), painter);
        painter.restore();
    }
    return painter.end();
}

void WCLKPrintWindowController::print()
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer, d->window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, printer](int result) {
        if (result == QDialog::Accepted && !printAll(*printer))
            qWarning("WCLKPrintWindowController: the printer could not be painted on");
        delete printer;
        // Printed or cancelled, the window stays for another printout and
        // its preview is made again. Printing changed no setting: the
        // applied template stays unmarked.
        const QScopedValueRollback lock(d->lockModified, true);
        if (d->setup.firstPageAfterPrinting) {
            const QSignalBlocker blocker(d->pageStepper);
            d->pageStepper->setValue(1);
        }
        reloadPreview();
    });
    dialog->open();
}

void WCLKPrintWindowController::showHelp()
{
    platform::showHelpForKey(d->setup.helpKey, WCLKTranslated("Help not yet available"), WCLKTranslated("OK"),
                             d->setup.helpAlertApart ? nullptr : d->window.get());
}

WCLKPrintWindowController::WCLKPrintWindowController(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    d->customPapers = WCLKReadCustomPapers();
    d->layout = WCLKPageLayout(platform::localePaperSize(), QPageLayout::Portrait, {36, 36, 36, 36});
}

void WCLKPrintWindowController::setCustomPapers(const QList<WCLKCustomPaper> &papers)
{
    Q_ASSERT(!d->window);
    d->customPapers = papers;
}

void WCLKPrintWindowController::setUp(const Setup &setup)
{
    d->setup = setup;
    d->build();
    d->layout.setOrientation(setup.orientation);
    d->layout.setMargins(WCLKClampMargins(WCLKPaperSize(d->layout), d->layout.margins(QPageLayout::Point)));
    d->orientation->button(setup.orientation == QPageLayout::Landscape ? 1 : 0)->setChecked(true);
    d->resetUnitsToPoints();
    if (const auto paper = WCLKPaperWithName(WCLKPaperNameOfSize(platform::localePaperSize())))
        d->paper->setCurrentText(paper->title);
    if (!setup.styles.isEmpty())
        selectStyleTag(setup.styles.first().tag);
}

int WCLKPrintWindowController::styleTag() const
{
    return d->style;
}

void WCLKPrintWindowController::selectStyleTag(int tag)
{
    const int index = d->stylePopup->findData(tag);
    if (index < 0)
        return; // a tag no style has selects nothing
    d->style = tag;
    d->stylePopup->setCurrentIndex(index);
    d->tabs->setCurrentIndex(index);
    // Only the card style's pages may be centred on the paper.
    const bool cards = d->setup.styles.value(index).cards;
    // A card page number typed beyond the pages shows the first card page;
    // the other styles keep it within their pages.
    d->pageStepper->setFirstPageWhenOutside(cards);
    d->centreHorizontally->setEnabled(cards);
    d->centreVertically->setEnabled(cards);
    d->zoom->setValue(d->zoom->minimum());
    for (int i = 0; i < 4; ++i)
        d->showMargin(i);
    // Card pages and pages keyed for the first time start on the first page;
    // pages keyed before show the page the stepper holds, within their count.
    const bool fromFirst = cards || !hasKeyedStylePages();
    d->updateStepper();
    if (fromFirst) {
        const QSignalBlocker blocker(d->pageStepper);
        d->pageStepper->setValue(1);
    }
    reloadPreview();
}

QRectF WCLKPrintWindowController::pageRect() const
{
    return d->pageRect();
}

WEKPrintCanvas *WCLKPrintWindowController::layOutCards(const WCLKCardsPrintController &cards)
{
    d->canvas = cards.createCardsCanvasView(QRectF(QPointF(), d->pageRect().size()));
    return d->canvas.get();
}

int WCLKPrintWindowController::cardPageCount() const
{
    return d->canvas ? int(d->canvas->pageCount()) : 0;
}

void WCLKPrintWindowController::drawCardPage(const WCLKCardsPrintController &cards, int index, const QSizeF &size,
                                             QPainter &painter) const
{
    const WEKPrintCanvas *page = d->canvas ? d->canvas->pageAtIndex(index) : nullptr;
    if (!page)
        return;
    page->drawPage(painter);
    if (cards.displayPageNumber()) {
        painter.save();
        painter.setFont(WCLKCardsPrintController::fontsFor(cards.indexFont()).normal);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(QPointF(), size), Qt::AlignRight | Qt::AlignBottom, QString::number(index + 1));
        painter.restore();
    }
}

WEKPrintCanvas *WCLKPrintWindowController::cardPage(int index) const
{
    return d->canvas ? d->canvas->pageAtIndex(index) : nullptr;
}

QStringList WCLKPrintWindowController::templateEntityNames() const
{
    return {QStringLiteral("CalendarElementTemplate")};
}

QString WCLKPrintWindowController::templateEntityForStyle(int styleTag) const
{
    return WCLKTemplateEntityForStyle(styleTag);
}

int WCLKPrintWindowController::styleForTemplateEntity(const QString &entity) const
{
    return WCLKStyleForTemplateEntity(entity);
}

QImage WCLKPrintWindowController::templateMenuImage(const QString &entity, bool modified) const
{
    return WCLKTemplateMenuImage(entity, modified);
}

QString WCLKPrintWindowController::pageLabel(int, int) const
{
    return {};
}

void WCLKPrintWindowController::Private::refreshTemplateMenu()
{
    listed.clear();
    if (dataSource) {
        QList<platform::ManagedObject *> found;
        for (const QString &entity : q->templateEntityNames())
            found += dataSource->executeFetchRequest(platform::FetchRequest(entity));
        // Oldest first, then the newest at the top; of two saved in the same
        // instant the later one comes first.
        std::stable_sort(found.begin(), found.end(), [](const platform::ManagedObject *a, const platform::ManagedObject *b) {
            return a->valueForKey(QStringLiteral("date")).toDateTime() < b->valueForKey(QStringLiteral("date")).toDateTime();
        });
        for (auto it = found.crbegin(); it != found.crend(); ++it)
            listed.append(*it);
    }
    const QSignalBlocker blocker(templatePopup);
    templatePopup->clear();
    templatePopup->addItem(WCLKTranslated("No Settings"));
    templatePopup->insertSeparator(1);
    int selected = 0;
    for (const QPointer<platform::ManagedObject> &object : listed) {
        const QString title = object->valueForKey(QStringLiteral("name")).toString();
        // The picture tells the style, and whether the template changed since it was saved.
        const QImage picture = q->templateMenuImage(object->entity()->name(), modified.contains(object.data()));
        if (object == applied)
            selected = templatePopup->count();
        templatePopup->addItem(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)), title);
    }
    if (!listed.isEmpty())
        templatePopup->insertSeparator(templatePopup->count());
    templatePopup->addItem(WCLKTranslated("Save As…"));
    templatePopup->addItem(WCLKTranslated("Save"));
    // Save only with a template applied; nothing to save without a store.
    auto *items = qobject_cast<QStandardItemModel *>(templatePopup->model());
    if (items) {
        items->item(templatePopup->count() - 1)->setEnabled(applied != nullptr);
        items->item(templatePopup->count() - 2)->setEnabled(dataSource != nullptr);
    }
    templatePopup->setCurrentIndex(selected);
}

bool WCLKPrintWindowController::Private::writeSettings(platform::ManagedObject &object, const char *operation)
{
    for (int i = 0; i < 4; ++i) {
        static const char *sides[] = {"left", "top", "right", "bottom"};
        object.setValueForKey(QLocale().toDouble(marginFields[std::size_t(i)]->text()),
                              QString::fromLatin1(sides[i]) + QStringLiteral("Margin"));
        object.setValueForKey(int(units[std::size_t(i)]), QString::fromLatin1(sides[i]) + QStringLiteral("Unit"));
    }
    object.setValueForKey(centreHorizontally->isChecked(), QStringLiteral("isHorizontallyCentered"));
    object.setValueForKey(centreVertically->isChecked(), QStringLiteral("isVerticallyCentered"));
    // True means portrait.
    object.setValueForKey(layout.orientation() == QPageLayout::Portrait, QStringLiteral("paperOrientationIsHorizontal"));
    object.setValueForKey(paper->currentText(), QStringLiteral("paperSize"));
    const int tag = q->styleForTemplateEntity(object.entity()->name());
    if (tag != 0) {
        QVariantMap values;
        q->saveStyleSettings(tag, values);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (object.entity()->attribute(it.key()))
                object.setValueForKey(it.value(), it.key());
        }
    }
    platform::ObjectStoreError error;
    if (!dataSource->save(&error)) {
        q->templateSaveFailed(operation, error);
        return false;
    }
    return true;
}

void WCLKPrintWindowController::templateSaveFailed(const char *operation, const platform::ObjectStoreError &error)
{
    platform::log(QStringLiteral("%1 %2: saving the template failed: %3")
                      .arg(QLatin1String(metaObject()->className()), QLatin1String(operation), error.description()));
    // The store's own error, as the program presents every failed save: in
    // an alert on no window (the print window may be a sheet on a card), and
    // once: a store that did not take the changes is told by its own handler.
    WFKManagedObjectContextAdditions::presentSaveError(error);
}

platform::ManagedObjectContext *WCLKPrintWindowController::templateContextOf(QObject *store)
{
    if (!store)
        return nullptr;
    if (auto *context = qobject_cast<platform::ManagedObjectContext *>(store))
        return context;
    platform::ManagedObjectContext *context = nullptr;
    if (store->metaObject()->indexOfMethod("managedObjectContext()") >= 0)
        QMetaObject::invokeMethod(store, "managedObjectContext", Qt::DirectConnection,
                                  Q_RETURN_ARG(platform::ManagedObjectContext *, context));
    return context;
}

void WCLKPrintWindowController::setDataSource(platform::ManagedObjectContext *context)
{
    d->dataSource = context;
    d->refreshTemplateMenu();
}

platform::ManagedObjectContext *WCLKPrintWindowController::managedObjectContext() const
{
    return d->dataSource;
}

std::shared_ptr<platform::PersistentStoreCoordinator> WCLKPrintWindowController::persistentStoreCoordinator() const
{
    return d->dataSource ? d->dataSource->persistentStoreCoordinator() : nullptr;
}

std::shared_ptr<const platform::ManagedObjectModel> WCLKPrintWindowController::managedObjectModel() const
{
    const std::shared_ptr<platform::PersistentStoreCoordinator> coordinator = persistentStoreCoordinator();
    return coordinator ? coordinator->managedObjectModel() : nullptr;
}

QList<platform::ManagedObject *> WCLKPrintWindowController::templates() const
{
    d->refreshTemplateMenu();
    QList<platform::ManagedObject *> result;
    for (const QPointer<platform::ManagedObject> &object : d->listed)
        result.append(object.data());
    return result;
}

QStringList WCLKPrintWindowController::templateMenuTitles() const
{
    QStringList titles;
    for (int i = 0; i < d->templatePopup->count(); ++i)
        titles.append(d->templatePopup->itemText(i));
    return titles;
}

platform::ManagedObject *WCLKPrintWindowController::appliedTemplate() const
{
    return d->applied.data();
}

bool WCLKPrintWindowController::isModified(const platform::ManagedObject *object) const
{
    return d->modified.contains(const_cast<platform::ManagedObject *>(object));
}

void WCLKPrintWindowController::applyTemplate(platform::ManagedObject *object)
{
    if (!object)
        return;
    const QScopedValueRollback lock(d->lockModified, true);
    d->applied = object;
    // A template's page is shown whole, whatever it changes.
    d->zoom->setValue(d->zoom->minimum());
    const QVariantMap values = d->valuesOf(*object);
    // Paper first: choosing a paper shows the margins in points.
    const QString paperTitle = values.value(QStringLiteral("paperSize")).toString();
    if (d->paper->findText(paperTitle) >= 0)
        selectPaper(paperTitle);
    d->layout.setOrientation(values.value(QStringLiteral("paperOrientationIsHorizontal")).toBool()
                                 ? QPageLayout::Portrait
                                 : QPageLayout::Landscape);
    d->orientation->button(d->layout.orientation() == QPageLayout::Landscape ? 1 : 0)->setChecked(true);
    for (auto [box, key] : {std::pair{d->centreHorizontally, "isHorizontallyCentered"},
                            std::pair{d->centreVertically, "isVerticallyCentered"}}) {
        const QSignalBlocker blocker(box);
        box->setChecked(values.value(QString::fromLatin1(key)).toBool());
    }
    static const char *sides[] = {"left", "top", "right", "bottom"};
    std::array<qreal, 4> points{};
    for (int i = 0; i < 4; ++i) {
        const auto index = std::size_t(i);
        const int unit = std::clamp(values.value(QString::fromLatin1(sides[i]) + QStringLiteral("Unit")).toInt(), 0, 2);
        d->units[index] = WCLKMarginUnit(unit);
        const QSignalBlocker blocker(d->unitPopups[index]);
        d->unitPopups[index]->setCurrentIndex(unit);
        points[index] = WCLKConvertMargin(values.value(QString::fromLatin1(sides[i]) + QStringLiteral("Margin")).toDouble(),
                                          d->units[index], WCLKMarginUnit::Points);
    }
    // A template's margins are fitted to the paper, never a negative page;
    // the log says they did not fit, as an edited margin that does not.
    const QMarginsF stored(points[0], points[1], points[2], points[3]);
    for (const QMarginsF &pair : {QMarginsF(stored.left(), 0, stored.right(), 0),
                                  QMarginsF(0, stored.top(), 0, stored.bottom())}) {
        const WCLKMarginFault fault = WCLKCheckMargins(WCLKPaperSize(d->layout), pair);
        if (fault == WCLKMarginFault::TooWide || fault == WCLKMarginFault::TooHigh)
            platform::log(WCLKMarginFaultText(fault));
    }
    d->layout.setMargins(WCLKClampMargins(WCLKPaperSize(d->layout), stored));
    d->showMarginFault(WCLKMarginFault::None);
    for (int i = 0; i < 4; ++i)
        d->showMargin(i);
    const QString entity = object->entity()->name();
    const int tag = styleForTemplateEntity(entity);
    if (tag != 0 && d->stylePopup->findData(tag) >= 0) {
        reloadStyleWidgets(tag, values);
        d->stylePopup->setEnabled(false);
        selectStyleTag(tag);
    } else if (entity == QLatin1String("CEListTemplate")) {
        // No style reads a list template: its common settings apply, the
        // selected style stays, and the template holds the window.
        d->stylePopup->setEnabled(false);
        reloadPreview();
    } else {
        d->stylePopup->setEnabled(true);
        reloadPreview();
    }
    d->refreshTemplateMenu();
}

bool WCLKPrintWindowController::canSaveDocument() const
{
    return d->applied && d->modified.contains(d->applied.data());
}

bool WCLKPrintWindowController::validateMenuItem(QAction *item) const
{
    if (platform::ResponderChain::selectorOfAction(item) == "saveDocument:")
        return canSaveDocument();
    return true;
}

void WCLKPrintWindowController::saveDocument(QObject *)
{
    if (canSaveDocument())
        saveTemplate();
}

void WCLKPrintWindowController::detachTemplate()
{
    d->applied = nullptr;
    d->stylePopup->setEnabled(true);
    d->refreshTemplateMenu();
}

bool WCLKPrintWindowController::saveTemplate()
{
    if (!d->applied || !d->dataSource)
        return false;
    d->modified.remove(d->applied.data());
    const bool saved = d->writeSettings(*d->applied, "templateSaveActivated:");
    d->refreshTemplateMenu();
    return saved;
}

QDialog *WCLKPrintWindowController::beginSaveAs()
{
    if (!d->dataSource)
        return nullptr;
    if (!d->sheet) {
        d->sheet = std::make_unique<QDialog>(d->window.get());
        d->sheet->setWindowModality(Qt::WindowModal);
        auto *layout = new QVBoxLayout(d->sheet.get());
        d->sheetName = new QLineEdit;
        d->sheetMessage = new QLabel;
        auto *buttons = new QHBoxLayout;
        auto *cancel = new QPushButton(WCLKTranslated("Cancel"));
        d->sheetOk = new QPushButton(WCLKTranslated("OK"));
        d->sheetOk->setDefault(true);
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addWidget(d->sheetOk);
        layout->addWidget(new QLabel(WCLKTranslated("Template name:")));
        layout->addWidget(d->sheetName);
        // The message with a warning sign beside it.
        auto *message = new QHBoxLayout;
        d->sheetMessageImage = new QLabel;
        d->sheetMessageImage->setObjectName(QStringLiteral("templateMessageImageView"));
        d->sheetMessageImage->setPixmap(
            d->sheet->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
        message->addWidget(d->sheetMessageImage);
        message->addWidget(d->sheetMessage, 1);
        layout->addLayout(message);
        layout->addLayout(buttons);
        connect(d->sheetName, &QLineEdit::textChanged, this, [this](const QString &name) {
            QStringList names;
            for (const QPointer<platform::ManagedObject> &object : d->listed)
                names.append(object->valueForKey(QStringLiteral("name")).toString());
            const WCLKTemplateNameProblem problem = WCLKCheckTemplateName(name, names);
            d->sheetOk->setEnabled(problem == WCLKTemplateNameProblem::None);
            d->sheetMessage->setText(WCLKTemplateNameMessage(problem));
            d->sheetMessage->setVisible(problem != WCLKTemplateNameProblem::None);
            d->sheetMessageImage->setVisible(problem != WCLKTemplateNameProblem::None);
        });
        connect(d->sheetOk, &QPushButton::clicked, this, [this] { saveTemplateAs(d->sheetName->text()); });
        connect(cancel, &QPushButton::clicked, this, &WCLKPrintWindowController::cancelSaveAs);
    }
    d->refreshTemplateMenu();
    d->sheetName->clear();
    Q_EMIT d->sheetName->textChanged(QString());
    d->sheet->open();
    d->sheetName->setFocus();
    return d->sheet.get();
}

QString WCLKPrintWindowController::saveAsMessage() const
{
    return d->sheetMessage && d->sheetMessage->isVisibleTo(d->sheet.get()) ? d->sheetMessage->text() : QString();
}

bool WCLKPrintWindowController::saveAsAccepted() const
{
    return d->sheetOk && d->sheetOk->isEnabled();
}

WCLKTemplateNameProblem WCLKPrintWindowController::saveTemplateAs(const QString &name)
{
    if (!d->dataSource)
        return WCLKTemplateNameProblem::Empty;
    QStringList names;
    for (platform::ManagedObject *object : templates())
        names.append(object->valueForKey(QStringLiteral("name")).toString());
    const WCLKTemplateNameProblem problem = WCLKCheckTemplateName(name, names);
    if (problem != WCLKTemplateNameProblem::None)
        return problem;
    platform::ManagedObject *object =
        d->dataSource->insertNewObjectForEntityForName(templateEntityForStyle(d->style));
    if (!object)
        return WCLKTemplateNameProblem::Empty;
    // The typed name is stored as a value, never as query text.
    object->setValueForKey(name, QStringLiteral("name"));
    object->setValueForKey(QDateTime::currentDateTime(), QStringLiteral("date"));
    d->writeSettings(*object, "templateOKActivated:");
    if (d->sheet)
        d->sheet->close();
    applyTemplate(object);
    return problem;
}

void WCLKPrintWindowController::cancelSaveAs()
{
    if (d->sheet)
        d->sheet->close();
    // Cancel only closes the sheet: the window keeps the settings made since
    // the template was applied (still marked as unsaved), and the pop-up
    // shows the applied template again, or "No Settings".
    d->refreshTemplateMenu();
}
