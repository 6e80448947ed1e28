#include "WABKContactPrintController.h"

#include "WABKCardsCanvasController.h"
#include "WABKCentredPage.h"
#include "WABKContactPrintPages.h"
#include "WABKContactTemplateModel.h"
#include "WABKEnveloppe.h"
#include "WABKEnveloppePrintController.h"
#include "WABKLabelsController.h"
#include "WABKListContactPrintController.h"
#include "WABKMergeResources.h"
#include "WABKPDFView.h"
#include "WCKAddressBook.h"
#include "WCKPersonExport.h"
#include "WEKInvoicePrintBezierView.h"
#include "WEKPrintGridCanvas.h"
#include "WTKWindowAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/ui/EscapeKey.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/HelpURL.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QShortcut>
#include <functional>
#include <QStandardItemModel>
#include <QWindow>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QAction>
#include <QDialog>
#include <QStyle>
#include <QPainter>
#include <QPixmap>
#include <QLineEdit>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

using namespace WABKPrintGeometry;

namespace {

QString tr_(const char *key) { return WABKMergeResources::localized(QString::fromUtf8(key)); }

// Pop-up order of the styles: (title key, tag).
const QList<std::pair<const char *, int>> kStyles = {{"Cards", 5}, {"Lists", 4}, {"Envelopes", 2}, {"Labels", 3}};

// Keeps a chain of pages owned by its first page alive beside its pages.
template<class First>
void keepChain(std::vector<std::shared_ptr<WEKPage>> &kept, QList<const WEKPage *> &pages, std::unique_ptr<First> first)
{
    pages = first->pages();
    kept.push_back(std::shared_ptr<WEKPage>(std::move(first)));
}

// The small picture of a style in the style pop-up: a card, a list, an
// envelope or a sheet of labels.
QIcon styleIcon(int tag)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(70, 70, 70));
    p.setBrush(Qt::white);
    switch (tag) {
    case WABKContactPrintController::Lists:
        p.drawRect(2, 1, 11, 13);
        for (int y = 4; y <= 11; y += 3)
            p.drawLine(4, y, 11, y);
        break;
    case WABKContactPrintController::Envelopes:
        p.drawRect(1, 3, 13, 9);
        p.drawLine(1, 3, 8, 8);
        p.drawLine(8, 8, 14, 3);
        break;
    case WABKContactPrintController::Labels:
        p.drawRect(2, 1, 11, 13);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                p.drawRect(4 + column * 4, 3 + row * 4, 3, 2);
        break;
    default: // Cards
        p.drawRect(1, 2, 13, 11);
        p.fillRect(3, 4, 3, 4, QColor(70, 70, 70));
        p.drawLine(7, 5, 12, 5);
        p.drawLine(7, 8, 12, 8);
        p.drawLine(3, 10, 12, 10);
        break;
    }
    return QIcon(pixmap);
}

// The command an item of the template pop-up stands for.
constexpr int kTemplateCommandRole = Qt::UserRole + 1;

// The template pop-up: its list is made again each time it opens, so that it
// shows what other print windows saved or deleted meanwhile.
class TemplatePopUp : public QComboBox
{
public:
    explicit TemplatePopUp(std::function<void()> refresh)
        : m_refresh(std::move(refresh))
    {
    }
    void showPopup() override
    {
        m_refresh();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_refresh;
};

// A template's picture: its style's, with a dot while it is modified.
QIcon templateIcon(int tag, bool modified)
{
    QPixmap pixmap = styleIcon(tag).pixmap(16, 16);
    if (modified) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QRectF(9, 9, 7, 7));
    }
    return QIcon(pixmap);
}

} // namespace

QString WABKContactPrintController::templateNameProblem(const QString &name, const QStringList &taken)
{
    // A name of spaces alone would be refused on OK: it counts as none, so
    // that OK is never on for a name that saves nothing.
    if (name.trimmed().isEmpty())
        return tr_("Please, enter a name for the template");
    if (taken.contains(name))
        return tr_("Please, enter another name for the template");
    return {};
}

QString WABKContactPrintController::askTemplateName()
{
    QStringList taken;
    for (platform::ManagedObject *t : templates())
        taken << t->valueForKey(QStringLiteral("name")).toString();
    // A sheet of the print window: the name, a line saying what is wrong
    // with it, and OK only while nothing is.
    QDialog sheet(m_window.get());
    sheet.setObjectName(QStringLiteral("templatePanel"));
    sheet.setWindowTitle(tr_("Save As"));
    sheet.setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(&sheet);
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("templateTextField"));
    layout->addWidget(field);
    auto *line = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(sheet.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    auto *message = new QLabel;
    message->setObjectName(QStringLiteral("templateMessageTextField"));
    line->addWidget(icon);
    line->addWidget(message, 1);
    layout->addLayout(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(tr_("Cancel"));
    auto *ok = new QPushButton(tr_("OK"));
    ok->setObjectName(QStringLiteral("templateOkButton"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    auto check = [field, icon, message, ok, taken] {
        const QString problem = templateNameProblem(field->text(), taken);
        message->setText(problem);
        message->setVisible(!problem.isEmpty());
        icon->setVisible(!problem.isEmpty());
        ok->setEnabled(problem.isEmpty());
    };
    connect(field, &QLineEdit::textChanged, &sheet, check);
    connect(ok, &QPushButton::clicked, &sheet, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    check();
    field->setFocus();
    return sheet.exec() == QDialog::Accepted ? field->text() : QString();
}

bool WABKContactPrintController::validateMenuItem(QAction *item) const
{
    // Save is there for a chosen template with changes to keep.
    if (item && platform::ResponderChain::selectorOfAction(item).startsWith("saveDocument"))
        return hasChangesToSave();
    return true;
}

bool WABKContactPrintController::hasChangesToSave() const
{
    return m_template && m_modified.contains(m_template);
}

WABKContactPrintController::WABKContactPrintController(const QList<WCKPersonPtr> &contacts, QObject *dataSource)
    : m_contacts(contacts), m_dataSource(dataSource)
{
    // The preview cache lies in the private temporary folder.
    WCKPersonExport::createCache();
    const QString folder = WCKPersonExport::cacheFolder();
    if (!folder.isEmpty())
        m_pathString = QDir(folder).filePath(QStringLiteral("cache-%1.pdf").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    m_cards = std::make_unique<WABKCardsCanvasController>();
    m_list = std::make_unique<WABKListContactPrintController>();
    m_envelopes = std::make_unique<WABKEnveloppePrintController>();
    m_labels = std::make_unique<WABKLabelsController>();
    build();
    for (WABKPrintStyleController *style : std::initializer_list<WABKPrintStyleController *>{
             m_envelopes.get(), m_labels.get(), m_cards.get(), m_list.get()})
        style->setOwner(this);
    // The quarter turns go to the envelopes, which rebuild the preview.
    QObject::disconnect(m_pdfView->rotateCWButton(), nullptr, m_pdfView, nullptr);
    QObject::disconnect(m_pdfView->rotateCCWButton(), nullptr, m_pdfView, nullptr);
    connect(m_pdfView->rotateCWButton(), &QToolButton::clicked, m_envelopes.get(),
            &WABKEnveloppePrintController::rotateEnveloppeCW);
    connect(m_pdfView->rotateCCWButton(), &QToolButton::clicked, m_envelopes.get(),
            &WABKEnveloppePrintController::rotateEnveloppeCCW);
    // A change of the envelope bar only builds the preview again.
    connect(m_pdfView, &WABKPDFView::somethingChanged, this, &WABKContactPrintController::createPreview);
    refreshTemplates();
    // The style a window opens with: the pop-up position kept in the defaults.
    const qint64 position = platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("IndexContactStyle"));
    m_style->setCurrentIndex(position > 0 && position < m_style->count() ? int(position) : 0);
    styleChanged();
}

WABKContactPrintController::~WABKContactPrintController()
{
    // The style controllers' panes live in the stacked widget: hand them back first.
    for (WABKPrintStyleController *style : std::initializer_list<WABKPrintStyleController *>{
             m_cards.get(), m_list.get(), m_envelopes.get(), m_labels.get()})
        if (style && style->settingsView())
            style->settingsView()->setParent(nullptr);
    if (!m_pathString.isEmpty())
        QFile::remove(m_pathString);
}

void WABKContactPrintController::build()
{
    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QStringLiteral("Print"));
    auto *main = new QHBoxLayout(m_window.get());
    auto *left = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_style = new QComboBox;
    m_style->setObjectName(QStringLiteral("stylePopupButton"));
    for (const auto &[title, tag] : kStyles)
        m_style->addItem(styleIcon(tag), tr_(title), tag);
    form->addRow(QStringLiteral("Style"), m_style);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paperPopupButton"));
    for (const Paper &paper : standardPapers())
        m_paper->addItem(paper.title, paper.paperName);
    const QList<CustomPaper> custom = customPapers();
    if (!custom.isEmpty()) {
        m_paper->insertSeparator(m_paper->count());
        for (const CustomPaper &paper : custom)
            m_paper->addItem(paper.name, QVariant::fromValue(QRectF(QPointF(), paper.size)));
    }
    m_paper->setCurrentIndex(paperIndexForName(paperNameForSize(platform::localePaperSize())));
    form->addRow(tr_("Paper"), m_paper);
    m_orientation = new QComboBox;
    m_orientation->setObjectName(QStringLiteral("paperOrientationMatrix"));
    m_orientation->addItems({tr_("Portrait"), tr_("Landscape")});
    form->addRow(QStringLiteral("Orientation"), m_orientation);
    const QStringList sides = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"), QStringLiteral("Bottom")};
    const char *sideNames[] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        m_margins[i] = new QDoubleSpinBox;
        m_margins[i]->setObjectName(QLatin1String(sideNames[i]) + QStringLiteral("MargeTextField"));
        m_margins[i]->setRange(0, 10000);
        m_margins[i]->setDecimals(2);
        m_units[i] = new QComboBox;
        m_units[i]->setObjectName(QLatin1String(sideNames[i]) + QStringLiteral("MargePopupButton"));
        m_units[i]->addItems({QStringLiteral("pts"), QStringLiteral("cm"), QStringLiteral("inches")});
        row->addWidget(m_margins[i], 1);
        row->addWidget(m_units[i]);
        form->addRow(sides.at(i), row);
        connect(m_margins[i], &QDoubleSpinBox::editingFinished, this, [this] { setMargins(marginFields()); });
        connect(m_units[i], &QComboBox::activated, this, [this, i](int index) {
            setMarginUnit(i, static_cast<MarginUnit>(index));
        });
    }
    m_hCenter = new QCheckBox(QStringLiteral("Centre horizontally"));
    m_vCenter = new QCheckBox(QStringLiteral("Centre vertically"));
    m_hCenter->setObjectName(QStringLiteral("horizontalCenterButton"));
    m_vCenter->setObjectName(QStringLiteral("verticalCenterButton"));
    form->addRow(m_hCenter);
    form->addRow(m_vCenter);
    left->addLayout(form);
    // The templates and their commands share one pop-up.
    m_templatePopup = new TemplatePopUp([this] { refreshTemplates(); });
    m_templatePopup->setObjectName(QStringLiteral("templatePopUpButton"));
    left->addWidget(m_templatePopup);
    m_settings = new QStackedWidget;
    for (WABKPrintStyleController *style : std::initializer_list<WABKPrintStyleController *>{
             m_cards.get(), m_list.get(), m_envelopes.get(), m_labels.get()})
        m_settings->addWidget(style->settingsView());
    left->addWidget(m_settings, 1);
    main->addLayout(left);

    auto *right = new QVBoxLayout;
    m_pdfView = new WABKPDFView;
    // The preview is 513 by 462 points at least.
    m_pdfView->setMinimumSize(513, 462);
    auto *zoom = new QSlider(Qt::Horizontal);
    auto *stepper = new QSpinBox;
    auto *pageField = new QLineEdit;
    stepper->setObjectName(QStringLiteral("pageStepper"));
    pageField->setObjectName(QStringLiteral("pageTextField"));
    auto *total = new QLabel;
    m_pdfView->defineSlider(zoom);
    m_pdfView->defineCounterStepper(stepper);
    m_pdfView->defineCounterTextField(pageField);
    m_pdfView->defineTotalCounterTextField(total);
    right->addWidget(m_pdfView, 1);
    auto *controls = new QHBoxLayout;
    m_count = new QLabel(contactCountText());
    controls->addWidget(m_count);
    controls->addStretch();
    // The two ends of the zoom, beside its slider.
    m_progress = new QProgressBar;
    m_progress->setRange(0, 0); // spinning: no end known
    m_progress->setFixedSize(16, 16);
    m_progress->setTextVisible(false);
    m_progress->hide();
    controls->addWidget(m_progress);
    auto *minZoom = new QToolButton;
    m_minZoom = minZoom;
    minZoom->setObjectName(QStringLiteral("minZoomButton"));
    minZoom->setText(QStringLiteral("−"));
    minZoom->setToolTip(tr_("Smallest"));
    auto *maxZoom = new QToolButton;
    m_maxZoom = maxZoom;
    maxZoom->setObjectName(QStringLiteral("maxZoomButton"));
    maxZoom->setText(QStringLiteral("+"));
    maxZoom->setToolTip(tr_("Largest"));
    connect(minZoom, &QToolButton::clicked, zoom, [zoom] { zoom->setValue(zoom->minimum()); });
    connect(maxZoom, &QToolButton::clicked, zoom, [zoom] { zoom->setValue(zoom->maximum()); });
    controls->addWidget(minZoom);
    controls->addWidget(zoom);
    controls->addWidget(maxZoom);
    controls->addWidget(stepper);
    controls->addWidget(pageField);
    controls->addWidget(total);
    right->addLayout(controls);
    auto *buttons = new QHBoxLayout;
    auto *help = new QPushButton(tr_("Help"));
    help->setObjectName(QStringLiteral("helpButton"));
    buttons->addWidget(help);
    buttons->addStretch();
    auto *cancel = m_cancel = new QPushButton(tr_("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_print = new QPushButton(tr_("Print"));
    m_print->setObjectName(QStringLiteral("printButton"));
    m_print->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_print);
    right->addLayout(buttons);
    main->addLayout(right, 1);

    connect(m_style, &QComboBox::activated, this, &WABKContactPrintController::styleChanged);
    connect(m_paper, &QComboBox::activated, this, &WABKContactPrintController::applyPaper);
    connect(m_orientation, &QComboBox::activated, this, [this](int index) { setLandscape(index == 1); });
    connect(m_hCenter, &QCheckBox::toggled, this, [this](bool on) {
        m_printInfo.horizontallyCentered = on;
        reloadPreview();
    });
    connect(m_vCenter, &QCheckBox::toggled, this, [this](bool on) {
        m_printInfo.verticallyCentered = on;
        reloadPreview();
    });
    connect(m_print, &QPushButton::clicked, this, &WABKContactPrintController::printButtonActivated);
    connect(cancel, &QPushButton::clicked, this, &WABKContactPrintController::cancelButtonActivated);
    connect(help, &QPushButton::clicked, this, [this] {
        platform::showHelpForKey(QStringLiteral("3.2_HELP_AB_PRINT"), tr_("Help not yet available"), tr_("OK"),
                                 m_window.get());
    });
    platform::closeOnEscape(m_window.get(), [cancel] { cancel->click(); });
    m_window->installEventFilter(this);
    // File > Save (and its key) while the window is the user's saves the template.
    platform::ResponderChain::setWindowController(m_window.get(), this);
    // The key is the Save command's: with nothing to save it is off, as the
    // command is, and only beeps.
    connect(new QShortcut(QKeySequence::Save, m_window.get()), &QShortcut::activated, this, [this] {
        if (hasChangesToSave())
            saveDocument();
        else
            QApplication::beep();
    });
    connect(m_templatePopup, &QComboBox::activated, this, [this](int index) {
        if (auto *t = m_templatePopup->itemData(index).value<platform::ManagedObject *>()) {
            templateChange(t);
            return;
        }
        const QString command = m_templatePopup->itemData(index, kTemplateCommandRole).toString();
        if (command.isEmpty()) {
            templateNoSettings();
            return;
        }
        // A command leaves the chosen template (or none) selected; it runs
        // once the pop-up is done with its choice, as its sheet or question
        // waits for the user.
        refreshTemplates();
        QMetaObject::invokeMethod(this, [this, command] {
            if (command == QLatin1String("saveAs")) {
                const QString name = askTemplateName();
                if (!name.isEmpty())
                    templateSaveAs(name);
            } else if (command == QLatin1String("save")) {
                templateSave();
            } else {
                templateDelete();
            }
        }, Qt::QueuedConnection);
    });
    // Envelopes and labels paged while a template is chosen mark it.
    connect(stepper, &QSpinBox::valueChanged, this, [this] {
        const int style = selectedStyle();
        if (style == Envelopes || style == Labels)
            markTemplateModified();
    });
    showPrintInfoMargins();
}

QWidget *WABKContactPrintController::window() const { return m_window.get(); }

void WABKContactPrintController::showWindowWithParentWindow(QWidget *parent)
{
    if (!parent) {
        showWindow();
        return;
    }
    // Modal to the parent's window alone, and placed over it; the window
    // stays this controller's, which the card's side ends with the card.
    m_window->setWindowModality(Qt::WindowModal);
    m_window->winId();
    if (QWindow *handle = m_window->windowHandle())
        handle->setTransientParent(parent->window()->windowHandle());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    createPreview();
}

void WABKContactPrintController::saveDocument(QObject *)
{
    templateSave();
}

void WABKContactPrintController::setDefaultProperties(const QVariant &)
{
    platform::log(QStringLiteral("***** DEPRECATED setDefaultProperties ******"));
}

void WABKContactPrintController::setDefaultWithPhoto(bool)
{
    platform::log(QStringLiteral("***** DEPRECATED setDefaultWithPhoto ******"));
}

void WABKContactPrintController::showWindow()
{
    // Over the window the print was asked from.
    if (!m_window->isVisible())
        WTKWindowAdditions::centerOnParent(m_window.get(), QApplication::activeWindow());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    createPreview();
}

QString WABKContactPrintController::contactCountText() const
{
    return m_contacts.size() == 1 ? tr_("1 Contact") : tr_("%d Contacts").replace(QLatin1String("%d"), QString::number(m_contacts.size()));
}

void WABKContactPrintController::setDataSource(QObject *dataSource)
{
    m_dataSource = dataSource;
    refreshTemplates();
}

const WCKPerson *WABKContactPrintController::me() const
{
    if (m_meSet)
        return m_me.get();
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const_cast<WABKContactPrintController *>(this)->m_me = book ? book->me() : nullptr;
    return m_me.get();
}

// --- styles ------------------------------------------------------------------------

void WABKContactPrintController::selectStyle(int tag)
{
    const int index = m_style->findData(tag);
    if (index < 0)
        return;
    m_style->setCurrentIndex(index);
    styleChanged();
}

int WABKContactPrintController::selectedStyle() const { return m_style->currentData().toInt(); }

WABKPrintStyleController *WABKContactPrintController::styleController(int tag) const
{
    switch (tag) {
    case Lists:
        return m_list.get();
    case Envelopes:
        return m_envelopes.get();
    case Labels:
        return m_labels.get();
    default:
        return m_cards.get();
    }
}

void WABKContactPrintController::styleChanged()
{
    const int tag = selectedStyle();
    WABKPrintStyleController *style = styleController(tag);
    m_settings->setCurrentWidget(style->settingsView());
    // Labels print on their sheet: the window's paper settings are off.
    const bool paper = tag != Labels;
    m_paper->setEnabled(paper);
    m_orientation->setEnabled(paper);
    for (int i = 0; i < 4; ++i) {
        m_margins[i]->setEnabled(tag == Cards || tag == Lists);
        // A label sheet's margins can still be read in another unit.
        m_units[i]->setEnabled(tag != Envelopes);
    }
    // Centring applies to cards and lists; envelopes and labels have their
    // own place on the sheet.
    m_hCenter->setEnabled(tag == Cards || tag == Lists);
    m_vCenter->setEnabled(tag == Cards || tag == Lists);
    m_pdfView->setAllowsToolbar(tag == Envelopes);
    // An envelope or a sheet typed past the last one shows the last; a card
    // page out of range the first.
    m_pdfView->setClampsTypedPage(tag == Envelopes || tag == Labels);
    zoomToMinimum();
    // Every style pages its preview but the list, whose build turns them off.
    setPageControlsEnabled(true);
    if (tag == Labels)
        updateMarginsTextFieldFromLabelSettings();
    else
        showPrintInfoMargins();
    m_isCreating = false;
    createPreview();
}

void WABKContactPrintController::zoomToMinimum()
{
    if (QSlider *slider = m_pdfView->zoomSlider())
        slider->setValue(slider->minimum());
}

void WABKContactPrintController::setPageControlsEnabled(bool enabled)
{
    if (QSpinBox *stepper = m_pdfView->pageStepper())
        stepper->setEnabled(enabled);
    if (QLineEdit *field = m_pdfView->pageTextField())
        field->setEnabled(enabled);
}

// --- paper and margins ---------------------------------------------------------------

QString WABKContactPrintController::paperTitle() const { return m_paper->currentText(); }

bool WABKContactPrintController::selectPaper(const QString &title)
{
    const int index = m_paper->findText(title);
    if (index < 0)
        return false;
    m_paper->setCurrentIndex(index);
    applyPaper();
    return true;
}

void WABKContactPrintController::applyPaper()
{
    const QVariant data = m_paper->currentData();
    if (data.metaType().id() == QMetaType::QString) {
        if (const auto size = pageSizeForPaperName(data.toString())) {
            const QMarginsF margins = m_printInfo.margins();
            m_printInfo.layout.setPageSize(*size);
            // Margins the new paper cannot hold fall back to half an inch.
            if (!m_printInfo.setMargins(margins))
                m_printInfo.setMargins(QMarginsF(36, 36, 36, 36));
        }
    } else {
        for (const CustomPaper &paper : customPapers())
            if (paper.name == m_paper->currentText()) {
                m_printInfo.layout.setPageSize(QPageSize(paper.size, QPageSize::Point, paper.name, QPageSize::ExactMatch));
                m_printInfo.setMargins(paper.margins);
            }
    }
    for (int i = 0; i < 4; ++i) {
        m_units[i]->setCurrentIndex(0);
        m_units[i]->setProperty("shownUnit", 0);
    }
    showPrintInfoMargins();
    zoomToMinimum();
    reloadPreview();
}

void WABKContactPrintController::setLandscape(bool landscape)
{
    m_orientation->setCurrentIndex(landscape ? 1 : 0);
    const QMarginsF margins = m_printInfo.margins();
    m_printInfo.layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!m_printInfo.setMargins(margins))
        m_printInfo.setMargins(QMarginsF(36, 36, 36, 36));
    showPrintInfoMargins();
    zoomToMinimum();
    reloadPreview();
}

void WABKContactPrintController::setCentred(bool horizontally, bool vertically)
{
    {
        const QSignalBlocker a(m_hCenter), b(m_vCenter);
        m_hCenter->setChecked(horizontally);
        m_vCenter->setChecked(vertically);
    }
    m_printInfo.horizontallyCentered = horizontally;
    m_printInfo.verticallyCentered = vertically;
    reloadPreview();
}

MarginUnit WABKContactPrintController::marginUnit(int side) const
{
    return static_cast<MarginUnit>(m_units.at(side)->currentIndex());
}

QMarginsF WABKContactPrintController::marginFields() const
{
    return {m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value()};
}

void WABKContactPrintController::showPrintInfoMargins()
{
    const QMarginsF m = m_printInfo.margins();
    const double points[4] = {m.left(), m.top(), m.right(), m.bottom()};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(m_margins[i]);
        m_margins[i]->setValue(convertMargin(points[i], MarginUnit::Points, marginUnit(i)));
    }
}

bool WABKContactPrintController::setMargins(const QMarginsF &fields)
{
    const double shown[4] = {fields.left(), fields.top(), fields.right(), fields.bottom()};
    double points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = convertMargin(shown[i], marginUnit(i), MarginUnit::Points);
    // Whoever sets them, margins that reach the paper are refused.
    if (!m_printInfo.setMargins(QMarginsF(points[0], points[1], points[2], points[3]))) {
        // Each length the margins reach is logged: the width, the height or both.
        const QSizeF paper = m_printInfo.paperSize();
        if (!marginsFit(points[0], points[2], paper.width()))
            platform::log(tr_("Margin sizes are bigger than the paper width"));
        if (!marginsFit(points[1], points[3], paper.height()))
            platform::log(tr_("Margin sizes are bigger than the paper height"));
        showPrintInfoMargins();
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(m_margins[i]);
        m_margins[i]->setValue(shown[i]);
    }
    reloadPreview();
    return true;
}

void WABKContactPrintController::setMarginUnit(int side, MarginUnit unit)
{
    if (side < 0 || side > 3)
        return;
    const MarginUnit old = static_cast<MarginUnit>(m_units[side]->property("shownUnit").toInt());
    const double value = m_margins[side]->value();
    m_units[side]->setCurrentIndex(static_cast<int>(unit));
    m_units[side]->setProperty("shownUnit", static_cast<int>(unit));
    const QSignalBlocker block(m_margins[side]);
    m_margins[side]->setValue(convertMargin(value, old, unit));
}

void WABKContactPrintController::updateMarginsTextFieldFromLabelSettings()
{
    const LabelLayout &layout = m_labels->layout();
    const double values[4] = {layout.left, layout.top, layout.right, layout.bottom};
    for (int i = 0; i < 4; ++i) {
        const double points = values[i] * layout.scale();
        const QSignalBlocker block(m_margins[i]);
        m_margins[i]->setValue(convertMargin(points, MarginUnit::Points, marginUnit(i)));
    }
}

// --- preview and printing --------------------------------------------------------------

QPageLayout WABKContactPrintController::pageLayoutForStyle() const
{
    QPageLayout layout = m_printInfo.layout;
    switch (selectedStyle()) {
    case Labels:
        return WABKContactPrintPages::labelPageLayout(m_labels->layout());
    case Envelopes:
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF());
        return layout;
    default:
        return layout;
    }
}

QSizeF WABKContactPrintController::envelopePreviewPaper() const
{
    // With the paper reference on, the envelope shows on its sheet; off,
    // alone.
    if (m_pdfView->modeButton()->isChecked())
        return m_printInfo.paperSize();
    const WABKContactPrintPages::EnvelopeSettings s = m_envelopes->settings();
    return WABKPrintGeometry::envelopeFrameSize(s.size.value(QStringLiteral("ABEnvelopeWidth")).toDouble(),
                                                s.size.value(QStringLiteral("ABEnvelopeHeight")).toDouble(),
                                                s.size.value(QStringLiteral("ABUnits")).toInt(), s.rotateCount);
}

QPageLayout WABKContactPrintController::previewPageLayout() const
{
    if (selectedStyle() != Envelopes || m_pdfView->modeButton()->isChecked())
        return pageLayoutForStyle();
    const QSizeF envelope = envelopePreviewPaper();
    if (envelope.isEmpty())
        return pageLayoutForStyle();
    return QPageLayout(QPageSize(envelope, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Point, QMarginsF());
}

QList<const WEKPage *> WABKContactPrintController::buildPages(bool forPrinting)
{
    m_centred.clear();
    m_pages.clear();
    QList<const WEKPage *> pages;
    const QSizeF printable = m_printInfo.printableRect().size();
    switch (selectedStyle()) {
    case Lists:
        keepChain(m_pages, pages, WABKContactPrintPages::listPages(m_contacts, m_list->settings(), printable, categoryController()));
        break;
    case Labels:
        keepChain(m_pages, pages,
                  WABKContactPrintPages::labelPages(m_contacts, m_labels->settings(), me(), categoryController(), !forPrinting));
        break;
    case Envelopes: {
        const WABKContactPrintPages::EnvelopeSettings settings = m_envelopes->settings();
        const QSizeF paper = forPrinting || envelopePreviewPaper().isEmpty() ? m_printInfo.paperSize() : envelopePreviewPaper();
        for (auto &page : WABKContactPrintPages::envelopePages(m_contacts, settings, paper, me(), categoryController(),
                                                               !forPrinting)) {
            pages << page.get();
            m_pages.push_back(std::move(page));
        }
        // With nobody to address, the preview shows the envelope itself:
        // its frames and the sender.
        if (pages.isEmpty() && !forPrinting) {
            auto page = std::make_shared<EnvelopView>(
                paper, WABKContactPrintPages::envelope(nullptr, settings, me(), categoryController(), true),
                settings.paperPosition);
            page->showMargins = true;
            pages << page.get();
            m_pages.push_back(std::move(page));
        }
        break;
    }
    default:
        for (auto &page : WABKContactPrintPages::cardPages(m_contacts, m_cards->settings(), printable, categoryController())) {
            pages << page.get();
            m_pages.push_back(std::move(page));
        }
        // No contact: the preview is an empty page, not a failure.
        if (pages.isEmpty() && !forPrinting) {
            auto page = std::make_shared<WABKCardPage>(printable, WABKCardPage::Fonts::forSize(false), QList<WABKCardPage::Line>());
            pages << page.get();
            m_pages.push_back(std::move(page));
        }
        break;
    }
    // Cards and lists print in the middle of the printable area along the
    // axes the centring buttons ask for. Their preview outlines that area,
    // so the margins show on the sheet, and is made with the centring off:
    // cards show at the margins, and a list keeps only the centring across.
    m_centred.clear();
    if (selectedStyle() == Cards || selectedStyle() == Lists) {
        const bool horizontally = m_printInfo.horizontallyCentered && (forPrinting || selectedStyle() == Lists);
        const bool vertically = m_printInfo.verticallyCentered && forPrinting;
        pages = WABKCentredPage::centred(pages, printable, horizontally, vertically, m_centred, !forPrinting);
    }
    return pages;
}

void WABKContactPrintController::markTemplateModified()
{
    if (m_template && !m_lockModifiedSet && !m_modified.contains(m_template)) {
        m_modified << m_template;
        refreshTemplates();
    }
}

void WABKContactPrintController::reloadPreview()
{
    markTemplateModified();
    createPreview();
}

void WABKContactPrintController::createPreview()
{
    if (m_isCreating || !m_pdfView)
        return;
    m_isCreating = true;
    // While it builds, nothing prints, cancels or zooms.
    const QList<QWidget *> busy = {m_print, m_cancel, m_pdfView->zoomSlider(), m_minZoom, m_maxZoom};
    for (QWidget *control : busy)
        if (control)
            control->setEnabled(false);
    m_progress->show();
    const int style = selectedStyle();
    // The paper reference shown with no place chosen puts the envelope in
    // the middle.
    if (style == Envelopes && m_pdfView->modeButton()->isChecked() && m_pdfView->paperPosition() < 0) {
        const QSignalBlocker block(m_pdfView->middleModeButton());
        m_pdfView->setPaperPosition(1);
    }
    QList<const WEKPage *> pages = buildPages(false);
    // A list previews its first page alone, without paging.
    if (style == Lists)
        pages = pages.mid(0, 1);
    m_previewPdf = WABKContactPrintPages::pdfData(pages, previewPageLayout());
    for (QWidget *control : busy)
        if (control)
            control->setEnabled(true);
    // The indicator stops once the current event is done.
    QMetaObject::invokeMethod(m_progress, &QWidget::hide, Qt::QueuedConnection);
    m_isCreating = false;
    if (m_previewPdf.isEmpty()) {
        platform::AlertRequest alert;
        alert.messageText = tr_("Cannot create preview.");
        alert.informativeText = tr_("Please, try again.");
        alert.buttons = {tr_("OK")};
        platform::Alert::show(alert, m_window.get());
        return;
    }
    if (!m_pathString.isEmpty()) {
        QFile cache(m_pathString);
        if (cache.open(QIODevice::WriteOnly | QIODevice::Truncate))
            cache.write(m_previewPdf);
    }
    // Envelopes and labels stay on the page shown while it still exists;
    // cards start again at the first.
    QSpinBox *stepper = m_pdfView->pageStepper();
    const int shown = stepper ? stepper->value() : 1;
    const int count = m_pdfView->loadImageFromData(m_previewPdf);
    if (stepper && (style == Envelopes || style == Labels) && shown > 1 && shown <= count)
        stepper->setValue(shown);
    setPageControlsEnabled(style != Lists);
}

bool WABKContactPrintController::printOn(QPagedPaintDevice &device)
{
    // A copy of the window's settings: the style's paper and margins do not
    // stay behind for later previews.
    device.setPageLayout(pageLayoutForStyle());
    const bool printed = WABKContactPrintPages::printPages(device, buildPages(true));
    createPreview();
    return printed;
}

void WABKContactPrintController::printButtonActivated()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutForStyle());
    QPrintDialog dialog(&printer, m_window.get());
    // The window stays open for another job; printed or not, the preview
    // is built again.
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
    else
        createPreview();
}

void WABKContactPrintController::cancelButtonActivated()
{
    if (!m_pathString.isEmpty())
        QFile::remove(m_pathString);
    m_window->close();
    // A window its opener handed to a parent goes once the event is done;
    // one owned otherwise (on the stack, by a test) stays its owner's.
    if (parent())
        deleteLater();
}

bool WABKContactPrintController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        // A window may close whenever Cancel could be pressed.
        if (!m_cancel->isEnabled()) {
            event->ignore();
            return true;
        }
        if (!m_pathString.isEmpty())
            QFile::remove(m_pathString);
        if (parent())
            deleteLater();
    }
    return QObject::eventFilter(watched, event);
}

// --- templates ------------------------------------------------------------------------------

platform::ManagedObjectContext *WABKContactPrintController::context() const
{
    platform::ManagedObjectContext *found = nullptr;
    if (m_dataSource && m_dataSource->metaObject()->indexOfMethod("managedObjectContext()") >= 0)
        QMetaObject::invokeMethod(m_dataSource, "managedObjectContext", Qt::DirectConnection,
                                  Q_RETURN_ARG(platform::ManagedObjectContext *, found));
    return found;
}

bool WABKContactPrintController::templatesEnabled() const { return context() != nullptr; }

QList<platform::ManagedObject *> WABKContactPrintController::templates() const
{
    platform::ManagedObjectContext *c = context();
    if (!c)
        return {};
    platform::FetchRequest request(QStringLiteral("ContactTemplate"));
    QList<platform::ManagedObject *> found = c->executeFetchRequest(request);
    std::stable_sort(found.begin(), found.end(), [](const platform::ManagedObject *a, const platform::ManagedObject *b) {
        return a->valueForKey(QStringLiteral("date")).toDateTime() < b->valueForKey(QStringLiteral("date")).toDateTime();
    });
    return found;
}

bool WABKContactPrintController::isModified(platform::ManagedObject *t) const { return m_modified.contains(t); }

void WABKContactPrintController::refreshTemplates()
{
    const bool enabled = templatesEnabled();
    const QSignalBlocker block(m_templatePopup);
    m_templatePopup->clear();
    // No template, the templates newest first, then the commands: Save As,
    // and Save and Delete for the chosen template.
    m_templatePopup->addItem(QStringLiteral("No Settings"));
    m_templatePopup->insertSeparator(1);
    int selected = 0;
    const QList<platform::ManagedObject *> list = templates();
    if (m_template && !list.contains(m_template.data())) {
        // Deleted in another print window: as if no template were chosen.
        m_modified.removeAll(m_template.data());
        m_template = nullptr;
        m_style->setEnabled(true);
    }
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const QString name = (*it)->valueForKey(QStringLiteral("name")).toString();
        const bool modified = m_modified.contains(*it);
        const int tag = WABKStyleForTemplateEntity((*it)->entity() ? (*it)->entity()->name() : QString());
        m_templatePopup->addItem(tag ? templateIcon(tag, modified) : QIcon(), name, QVariant::fromValue(*it));
        if (*it == m_template)
            selected = m_templatePopup->count() - 1;
    }
    if (!list.isEmpty())
        m_templatePopup->insertSeparator(m_templatePopup->count());
    const auto addCommand = [this](const QString &title, const char *command, bool on) {
        m_templatePopup->addItem(title);
        const int at = m_templatePopup->count() - 1;
        m_templatePopup->setItemData(at, QString::fromLatin1(command), kTemplateCommandRole);
        if (auto *items = qobject_cast<QStandardItemModel *>(m_templatePopup->model()))
            items->item(at)->setEnabled(on);
    };
    addCommand(tr_("Save As…"), "saveAs", enabled);
    addCommand(tr_("Save"), "save", enabled && m_template);
    m_templatePopup->insertSeparator(m_templatePopup->count());
    addCommand(tr_("Delete"), "delete", enabled && m_template);
    m_templatePopup->setCurrentIndex(selected);
    m_templatePopup->setEnabled(enabled);
}

void WABKContactPrintController::saveSettings(platform::ManagedObject *t)
{
    const QMarginsF m = marginFields();
    t->setValueForKey(m.left(), QStringLiteral("leftMargin"));
    t->setValueForKey(m.top(), QStringLiteral("topMargin"));
    t->setValueForKey(m.right(), QStringLiteral("rightMargin"));
    t->setValueForKey(m.bottom(), QStringLiteral("bottomMargin"));
    const char *units[] = {"leftUnit", "topUnit", "rightUnit", "bottomUnit"};
    for (int i = 0; i < 4; ++i)
        t->setValueForKey(static_cast<int>(marginUnit(i)), QLatin1String(units[i]));
    t->setValueForKey(m_hCenter->isChecked(), QStringLiteral("isHorizontallyCentered"));
    t->setValueForKey(m_vCenter->isChecked(), QStringLiteral("isVerticallyCentered"));
    t->setValueForKey(m_orientation->currentIndex() == 0, QStringLiteral("paperOrientationIsHorizontal"));
    t->setValueForKey(m_paper->currentText(), QStringLiteral("paperSize"));
    styleController(selectedStyle())->saveSettingsToObject(t);
    saveContext(QStringLiteral("saveSettings"));
}

bool WABKContactPrintController::saveContext(const QString &method)
{
    platform::ObjectStoreError error;
    if (context()->save(&error))
        return true;
    // The user is told; the window goes on with the objects as they are.
    platform::log(QStringLiteral("%1,%2 error when adding a persistent store:%3")
                      .arg(QStringLiteral("WABKContactPrintController"), method, error.message));
    platform::AlertRequest alert;
    alert.style = platform::AlertRequest::Style::Critical;
    alert.messageText = error.message;
    platform::Alert::show(alert, m_window.get());
    return false;
}

platform::ManagedObject *WABKContactPrintController::templateSaveAs(const QString &name)
{
    platform::ManagedObjectContext *c = context();
    if (!c || name.trimmed().isEmpty())
        return nullptr;
    for (platform::ManagedObject *existing : templates())
        if (existing->valueForKey(QStringLiteral("name")).toString() == name)
            return nullptr;
    platform::ManagedObject *t = c->insertNewObjectForEntityForName(WABKTemplateEntityForStyle(selectedStyle()));
    if (!t)
        return nullptr;
    t->setValueForKey(name, QStringLiteral("name"));
    t->setValueForKey(QDateTime::currentDateTime(), QStringLiteral("date"));
    saveSettings(t);
    // The new template becomes the chosen one, loaded like one picked in
    // the pop-up (which also shows it from the smallest zoom).
    templateChange(t);
    return t;
}

bool WABKContactPrintController::templateSave()
{
    if (!m_template || !context())
        return false;
    m_modified.removeAll(m_template);
    saveSettings(m_template);
    refreshTemplates();
    return true;
}

void WABKContactPrintController::templateChange(platform::ManagedObject *t)
{
    if (!t)
        return;
    m_template = t;
    m_lockModifiedSet = true;
    const char *units[] = {"leftUnit", "topUnit", "rightUnit", "bottomUnit"};
    for (int i = 0; i < 4; ++i) {
        m_units[i]->setCurrentIndex(std::clamp(t->valueForKey(QLatin1String(units[i])).toInt(), 0, 2));
        m_units[i]->setProperty("shownUnit", m_units[i]->currentIndex());
    }
    {
        const QSignalBlocker a(m_hCenter), b(m_vCenter);
        m_hCenter->setChecked(t->valueForKey(QStringLiteral("isHorizontallyCentered")).toBool());
        m_vCenter->setChecked(t->valueForKey(QStringLiteral("isVerticallyCentered")).toBool());
    }
    m_printInfo.horizontallyCentered = m_hCenter->isChecked();
    m_printInfo.verticallyCentered = m_vCenter->isChecked();
    const int paper = m_paper->findText(t->valueForKey(QStringLiteral("paperSize")).toString());
    if (paper >= 0) {
        m_paper->setCurrentIndex(paper);
        if (const auto size = pageSizeForPaperName(m_paper->currentData().toString()))
            m_printInfo.layout.setPageSize(*size);
        else
            // A custom paper gives its size; the template's margins follow.
            for (const CustomPaper &custom : customPapers())
                if (custom.name == m_paper->currentText())
                    m_printInfo.layout.setPageSize(
                        QPageSize(custom.size, QPageSize::Point, custom.name, QPageSize::ExactMatch));
    }
    const bool portrait = t->valueForKey(QStringLiteral("paperOrientationIsHorizontal")).toBool();
    m_orientation->setCurrentIndex(portrait ? 0 : 1);
    m_printInfo.layout.setOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // The stored margins go through the same check as typed ones.
    setMargins(QMarginsF(t->valueForKey(QStringLiteral("leftMargin")).toDouble(),
                         t->valueForKey(QStringLiteral("topMargin")).toDouble(),
                         t->valueForKey(QStringLiteral("rightMargin")).toDouble(),
                         t->valueForKey(QStringLiteral("bottomMargin")).toDouble()));
    const int tag = WABKStyleForTemplateEntity(t->entity() ? t->entity()->name() : QString());
    if (tag)
        styleController(tag)->reloadWidgetsFromObject(t);
    m_style->setEnabled(tag == 0);
    selectStyle(tag ? tag : int(Lists));
    m_lockModifiedSet = false;
    refreshTemplates();
}

void WABKContactPrintController::templateNoSettings()
{
    m_template = nullptr;
    m_style->setEnabled(true);
    refreshTemplates();
}

bool WABKContactPrintController::templateDelete()
{
    platform::ManagedObjectContext *c = context();
    if (!m_template || !c)
        return false;
    const QString name = m_template->valueForKey(QStringLiteral("name")).toString();
    platform::AlertRequest question;
    question.messageText = tr_("Are you sure you want to delete the print template “%@”?").replace(QLatin1String("%@"), name);
    question.informativeText = tr_("This action cannot be undone");
    question.buttons = {tr_("OK"), tr_("Cancel")};
    if (platform::Alert::run(question, m_window.get()).button != 0)
        return false;
    m_modified.removeAll(m_template);
    c->deleteObject(m_template);
    m_template = nullptr;
    saveContext(QStringLiteral("templateDelete"));
    m_style->setEnabled(true);
    refreshTemplates();
    return true;
}
