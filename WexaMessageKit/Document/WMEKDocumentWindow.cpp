// The composition window's widgets and their wiring.

#include "WMEKDocument.h"
#include "WMEKDocumentUi.h"

#include "WMEKAttachmentDrawer.h"
#include "WMEKBodyTextEdit.h"
#include "WMEKCloseSearchButton.h"
#include "WMEKDocumentBgView.h"
#include "WMEKHasTemplateButton.h"
#include "WMEKHasTemplateView.h"
#include "WMEKHtmlPreviewPane.h"
#include "WMEKRecipientCell.h"
#include "WMEKRecipientTableModel.h"
#include "WMEKRecipientTokenField.h"
#include "WMEKWarningDocumentView.h"

#include "WTKButtonCellBase.h"
#include "WTKImageBrowserCell.h"
#include "WTKMetalTextField.h"
#include "WTKSplitView.h"
#include "WTKSplitViewHandler.h"
#include "WTKToolbarCustomizeDialog.h"

#include "WFKColorAdditions.h"

#include "platform/ui/HtmlTagHighlighter.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QSplitter>
#include <QApplication>
#include <QStyle>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// Closes a pop-up when the space bar is pressed in the watched widget.
class SpaceCloses : public QObject
{
public:
    SpaceCloses(QWidget *popup, QObject *parent)
        : QObject(parent)
        , m_popup(popup)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
            && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            m_popup->close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_popup;
};

// The window asks its document before it closes. Its frame is kept under
// one name for every composition window, by one window at a time: each opens
// at the frame last kept, cascaded from the one opened before it when that
// one is still open.
class DocumentWindow : public QMainWindow
{
public:
    explicit DocumentWindow(WMEKDocument *document) : m_document(document) { }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMainWindow::showEvent(event);
        if (m_placed)
            return;
        m_placed = true;
        const QString stored = platform::UserDefaults::standardUserDefaults().stringForKey(wmekWindowFrameKey());
        if (!stored.isEmpty())
            restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
        if (previous() && previous()->isVisible()) {
            const QRect screen = previous()->screen() ? previous()->screen()->availableGeometry() : QRect();
            move(wmekCascadedTopLeft(previous()->pos(), size(), screen));
        }
        previous() = this;
        // One window at a time keeps the name: the first opened while no other holds it.
        if (!holder() || !holder()->isVisible())
            holder() = this;
        storeFrame();
    }
    void moveEvent(QMoveEvent *event) override
    {
        QMainWindow::moveEvent(event);
        storeFrame();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QMainWindow::resizeEvent(event);
        storeFrame();
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (m_document->shouldClose())
            event->accept();
        else
            event->ignore();
    }

private:
    static QPointer<QWidget> &previous()
    {
        static QPointer<QWidget> window;
        return window;
    }
    static QPointer<QWidget> &holder()
    {
        static QPointer<QWidget> window;
        return window;
    }
    void storeFrame()
    {
        if (m_placed && isVisible() && holder() == this)
            platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(saveGeometry().toBase64()),
                                                                     wmekWindowFrameKey());
    }

    WMEKDocument *m_document;
    bool m_placed = false;
};

// Toolbar pictures, drawn.
QIcon toolIcon(const QString &id)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 80, 120), 2));
    p.setBrush(QColor(200, 215, 240));
    if (id == QLatin1String("SendEmail")) {
        p.drawPolygon(QPolygonF({ QPointF(3, 16), QPointF(29, 4), QPointF(20, 28), QPointF(15, 18) }));
    } else if (id == QLatin1String("AttachmentItem")) {
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(11, 4, 10, 24), 5, 5);
        p.drawLine(QPointF(16, 10), QPointF(16, 22));
    } else if (id == QLatin1String("Templates") || id == QLatin1String("TemplatesH")) {
        // Lit while its list is open.
        if (id == QLatin1String("TemplatesH")) {
            p.setPen(QPen(QColor(30, 60, 150), 2));
            p.setBrush(QColor(110, 150, 235));
        }
        p.drawRect(QRectF(7, 4, 18, 24));
        p.drawLine(QPointF(11, 11), QPointF(21, 11));
        p.drawLine(QPointF(11, 16), QPointF(21, 16));
    } else if (id == QLatin1String("PeoplePicker")) {
        p.drawEllipse(QRectF(11, 4, 10, 10));
        p.drawPie(QRectF(6, 16, 20, 22), 0, 180 * 16);
    } else if (id == QLatin1String("TemplateManager")) {
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(4 + i * 5, 4 + i * 5, 16, 18));
    } else if (id == QLatin1String("EmailSettings")) {
        p.drawEllipse(QRectF(6, 6, 20, 20));
        p.drawEllipse(QRectF(12, 12, 8, 8));
    } else {
        p.drawRect(QRectF(6, 4, 20, 24));
        p.fillRect(QRectF(10, 4, 12, 8), QColor(60, 80, 120));
    }
    return QIcon(pm);
}

// The recipient column's width limits.
constexpr int kRecipientColumnMinimum = 100;
constexpr int kRecipientColumnMaximum = 250;

QLabel *rightLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFixedWidth(58);
    return l;
}

} // namespace

QString wmekWindowFrameKey()
{
    return QStringLiteral("NSWindow Frame com.norvale.WMEKEmailEdition");
}

QPoint wmekCascadedTopLeft(const QPoint &previous, const QSize &window, const QRect &screen)
{
    constexpr int step = 20;
    QPoint next = previous + QPoint(step, step);
    if (screen.isValid()) {
        // A window that would leave the screen starts the cascade again at its top-left corner.
        if (next.x() + window.width() > screen.right() + 1)
            next.setX(screen.left());
        if (next.y() + window.height() > screen.bottom() + 1)
            next.setY(screen.top());
    }
    return next;
}

void WMEKDocument::buildWindow()
{
    WMEKDocumentUi &u = *m_ui;
    u.window = new DocumentWindow(this);
    u.window->setAttribute(Qt::WA_DeleteOnClose, false);
    u.window->resize(900, 640);
    u.window->setObjectName(QStringLiteral("com.norvale.WMEKEmailEdition"));

    // Toolbar: the items are the window's (their shortcuts work whether or
    // not the bar shows them); the bar shows those of its configuration.
    u.toolbar = new QToolBar(u.window);
    u.toolbar->setObjectName(QStringLiteral("WMEKDocumentToolbarV8"));
    u.toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    u.toolbar->setMovable(false);
    u.window->addToolBar(u.toolbar);
    const auto item = [&](const QString &id, const QString &label, const QString &tip) {
        QAction *a = new QAction(toolIcon(id), wmekString(label), u.window);
        a->setToolTip(wmekString(tip));
        a->setObjectName(id);
        u.window->addAction(a);
        u.items.insert(id, a);
        return a;
    };
    connect(item(QStringLiteral("SendEmail"), QStringLiteral("Send"), QStringLiteral("Send Email")),
            &QAction::triggered, this, [this] { sendActivated(); });
    connect(item(QStringLiteral("AttachmentItem"), QStringLiteral("Attachment"), QStringLiteral("Files attachment")),
            &QAction::triggered, this, [this] { attachmentActivated(); });
    QAction *templatesItem = item(QStringLiteral("Templates"), QStringLiteral("Templates"), QStringLiteral("Templates"));
    connect(item(QStringLiteral("PeoplePicker"), QStringLiteral("People Picker"), QStringLiteral("People Picker")),
            &QAction::triggered, this, [this] {
                if (m_delegate)
                    m_delegate->displayPeoplePickerForDocument(this);
            });
    // The mass-mailing item shows its control with its label under it, as
    // the bar's other items show theirs under their pictures.
    auto *massView = new QWidget;
    auto *massColumn = new QVBoxLayout(massView);
    massColumn->setContentsMargins(0, 0, 0, 0);
    massColumn->setSpacing(0);
    auto *segments = new QWidget(massView);
    segments->setMinimumSize(80, 32);
    massColumn->addWidget(segments, 0, Qt::AlignHCenter);
    auto *massLabel = new QLabel(wmekString(QStringLiteral("Mass Mailing")), massView);
    massLabel->setObjectName(QStringLiteral("massMailingLabel"));
    massLabel->setAlignment(Qt::AlignHCenter);
    massColumn->addWidget(massLabel);
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    u.massMailingSegmentedControl = new QButtonGroup(segments);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(i ? QStringLiteral("ON") : QStringLiteral("OFF"), segments);
        b->setCheckable(true);
        b->setChecked(i == 0);
        b->setFixedWidth(40);
        segmentRow->addWidget(b);
        u.massMailingSegmentedControl->addButton(b, i);
    }
    auto *massItem = new QWidgetAction(u.window);
    massItem->setDefaultWidget(massView);
    massItem->setText(wmekString(QStringLiteral("Mass Mailing")));
    massItem->setObjectName(QStringLiteral("MassMailing"));
    massItem->setToolTip(wmekString(QStringLiteral("Mass Mailing")));
    u.items.insert(QStringLiteral("MassMailing"), massItem);
    connect(u.massMailingSegmentedControl, &QButtonGroup::idClicked, this,
            [this](int id) { massMailingButtonActivated(id); });
    connect(item(QStringLiteral("TemplateManager"), QStringLiteral("Model Manager"), QStringLiteral("Model Manager")),
            &QAction::triggered, this, [this] {
                if (m_delegate)
                    m_delegate->openTemplateManager();
            });
    connect(item(QStringLiteral("EmailSettings"), QStringLiteral("Email Settings"), QStringLiteral("Email Settings")),
            &QAction::triggered, this, [this] {
                if (m_delegate)
                    m_delegate->openEmailSettings();
            });
    item(QStringLiteral("SaveAsModel"), QStringLiteral("Save"), QStringLiteral("Save"));
    const QString separator = QLatin1String(WTKToolbarSets::separator);
    u.defaultToolbarIdentifiers = { QStringLiteral("SendEmail"), separator, QStringLiteral("AttachmentItem"),
                                    QStringLiteral("Templates"), QLatin1String(WTKToolbarSets::flexibleSpace),
                                    QStringLiteral("PeoplePicker"), QStringLiteral("MassMailing"), separator,
                                    QStringLiteral("TemplateManager"), QStringLiteral("EmailSettings"), separator,
                                    QStringLiteral("SaveAsModel") };
    u.allowedToolbarIdentifiers = { QStringLiteral("SendEmail"), QStringLiteral("AttachmentItem"), QStringLiteral("Templates"),
                                    QStringLiteral("PeoplePicker"), QStringLiteral("MassMailing"),
                                    QStringLiteral("TemplateManager"), QStringLiteral("EmailSettings"),
                                    QStringLiteral("SaveAsModel"), separator, QLatin1String(WTKToolbarSets::space),
                                    QLatin1String(WTKToolbarSets::flexibleSpace) };
    // A right click on the bar offers its customisation, as toolbars do.
    u.toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(u.toolbar, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(m_ui->toolbar);
        connect(menu.addAction(wmekString(QStringLiteral("Customize Toolbar…"))), &QAction::triggered, this,
                [this] { customizeToolbar(); });
        menu.exec(m_ui->toolbar->mapToGlobal(at));
    });
    restoreToolbarConfiguration();

    // Recipient column: template strip over the recipient table. The
    // divider is the mail-like one, locked but for the user's drags, and
    // stays between 100 and 250 points; the grip beside the add button
    // drags it as well.
    auto *mainSplit = new WTKSplitView(u.window);
    mainSplit->setVertical(true);
    mainSplit->setDirection(3);
    mainSplit->setMailLikeSplitter(true);
    mainSplit->lockSplitter();
    mainSplit->setUnlockWhenDragging(true);
    mainSplit->setChildrenCollapsible(false);
    u.mainSplitView = mainSplit;
    auto *column = new QWidget(u.mainSplitView);
    column->setMinimumWidth(kRecipientColumnMinimum);
    column->setMaximumWidth(kRecipientColumnMaximum);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    u.hasTemplateView = new WMEKHasTemplateView(column);
    u.hasTemplateView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    u.hasTemplateView->setFixedHeight(80);
    auto *stripLayout = new QVBoxLayout(u.hasTemplateView);
    stripLayout->setContentsMargins(4, 6, 4, 6 + WMEKHasTemplateView::kBandHeight);
    u.hasTemplateLabel = new QLabel(wmekString(QStringLiteral("message")).toUpper(), u.hasTemplateView);
    // Bold system font of the toolkit's 11 points.
    const QFont bold = WTKButtonCellBase::systemFont(11, true);
    u.hasTemplateLabel->setFont(bold);
    QPalette group = u.hasTemplateLabel->palette();
    group.setColor(QPalette::WindowText, WFKColorAdditions::groupTextColor());
    u.hasTemplateLabel->setPalette(group);
    auto *buttonRow = new QHBoxLayout;
    u.hasTemplateButton = new WMEKHasTemplateButton(u.hasTemplateView);
    u.hasTemplateButton->setMainTitle(wmekString(QStringLiteral("No Template")));
    u.hasTemplateButton->setFixedHeight(38);
    u.hasTemplateCloseButton = new WMEKCloseSearchButton(u.hasTemplateView);
    u.hasTemplateCloseButton->setFixedSize(18, 18);
    u.hasTemplateImageView = new QLabel(u.hasTemplateView);
    u.hasTemplateImageView->setObjectName(QStringLiteral("hasTemplateImageView"));
    u.hasTemplateImageView->setFixedSize(30, 38);
    u.hasTemplateImageView->setAlignment(Qt::AlignCenter);
    u.hasTemplateImageView->hide();
    buttonRow->addWidget(u.hasTemplateImageView);
    buttonRow->addWidget(u.hasTemplateButton, 1);
    buttonRow->addWidget(u.hasTemplateCloseButton);
    stripLayout->addWidget(u.hasTemplateLabel);
    stripLayout->addLayout(buttonRow);
    columnLayout->addWidget(u.hasTemplateView);
    u.recipientsTableView = new QListView(column);
    u.recipientsModel = new WMEKRecipientTableModel(this);
    u.recipientCell = new WMEKRecipientCell(u.recipientsTableView);
    u.recipientsTableView->setModel(u.recipientsModel);
    u.recipientsTableView->setItemDelegate(u.recipientCell);
    u.recipientsTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    u.recipientsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    u.recipientsTableView->setFrameShape(QFrame::NoFrame);
    u.recipientsTableView->setAcceptDrops(true);
    u.recipientsTableView->setDropIndicatorShown(false);
    u.recipientsTableView->setDragDropMode(QAbstractItemView::DropOnly);
    QPalette list = u.recipientsTableView->palette();
    list.setColor(QPalette::Base, WFKColorAdditions::mailLikeBackgroundColor());
    u.recipientsTableView->setPalette(list);
    columnLayout->addWidget(u.recipientsTableView, 1);
    auto *columnFoot = new QHBoxLayout;
    columnFoot->setContentsMargins(0, 0, 0, 0);
    u.addRecipientButton = new QPushButton(QStringLiteral("+"), column);
    u.addRecipientButton->setFixedSize(28, 22);
    u.mainSplitHandler = new WTKSplitViewHandler(QRect(0, 0, WTKSplitViewHandler::kWidth, 22), column);
    u.mainSplitHandler->setObjectName(QStringLiteral("mainSplitHandler"));
    u.mainSplitHandler->setFixedSize(WTKSplitViewHandler::kWidth, 22);
    u.mainSplitHandler->setMinWidth(kRecipientColumnMinimum);
    u.mainSplitHandler->setMaxWidth(kRecipientColumnMaximum);
    u.mainSplitHandler->setRefSplitView(u.mainSplitView);
    columnFoot->addWidget(u.addRecipientButton);
    columnFoot->addStretch(1);
    columnFoot->addWidget(u.mainSplitHandler);
    columnLayout->addLayout(columnFoot);

    // Message area: header band, bodies, warning bar.
    u.background = new WMEKDocumentBgView(u.mainSplitView);
    auto *area = new QVBoxLayout(u.background);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    u.messageMainView = new QStackedWidget(u.background);
    auto *merged = new QWidget(u.messageMainView);
    auto *mergedLayout = new QVBoxLayout(merged);
    mergedLayout->setContentsMargins(0, 0, 0, 0);
    mergedLayout->setSpacing(0);
    u.header = new QWidget(merged);
    auto *grid = new QGridLayout(u.header);
    grid->setContentsMargins(6, 6, 10, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    u.fromComboBox = new QComboBox(u.header);
    u.fromComboBox->setEditable(true);
    u.fromComboBox->lineEdit()->setPlaceholderText(wmekString(QStringLiteral("(No Email Account)")));
    u.fromNameTextField = new QLineEdit(u.header);
    u.fromNameTextField->setPlaceholderText(wmekString(QStringLiteral("(No Sender Name)")));
    grid->addWidget(rightLabel(wmekString(QStringLiteral("From:")), u.header), 0, 0);
    grid->addWidget(u.fromComboBox, 0, 1);
    grid->addWidget(rightLabel(wmekString(QStringLiteral("Name:")), u.header), 0, 2);
    grid->addWidget(u.fromNameTextField, 0, 3);
    // The sender's address and name share the row's width: an empty
    // editable combo box asks for little room and was left some 70 points.
    u.fromComboBox->setSizePolicy(QSizePolicy::Expanding, u.fromComboBox->sizePolicy().verticalPolicy());
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    u.toPrefixField = rightLabel(wmekString(QStringLiteral("To:")), u.header);
    u.ccPrefixTextField = rightLabel(wmekString(QStringLiteral("Cc:")), u.header);
    u.bccPrefixTextField = rightLabel(wmekString(QStringLiteral("Bcc:")), u.header);
    u.toTextField = new WMEKRecipientTokenField(0, u.header);
    u.ccTextField = new WMEKRecipientTokenField(1, u.header);
    u.bccTextField = new WMEKRecipientTokenField(2, u.header);
    const QList<QPair<QLabel *, WMEKRecipientTokenField *>> rows = {
        { u.toPrefixField, u.toTextField }, { u.ccPrefixTextField, u.ccTextField }, { u.bccPrefixTextField, u.bccTextField }
    };
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(rows[i].first, i + 1, 0);
        grid->addWidget(rows[i].second, i + 1, 1, 1, 3);
        rows[i].second->setFixedHeight(24);
    }
    u.subjectReadOnlyPrefixTextField = rightLabel(wmekString(QStringLiteral("Subject:")), u.header);
    u.subjectReadOnlyTextField = new QLineEdit(u.header);
    u.subjectReadOnlyTextField->setReadOnly(true);
    u.subjectReadOnlyTextField->setPlaceholderText(wmekString(QStringLiteral("(No Subject)")));
    u.subjectReadOnlyTextField->setFrame(false);
    u.subjectReadOnlyTextField->setStyleSheet(QStringLiteral("background: transparent"));
    u.useBccCheckButton = new QCheckBox(wmekString(QStringLiteral("Hide recipient email address (use Bcc)")), u.header);
    u.useBccCheckButton->setVisible(false);
    grid->addWidget(u.subjectReadOnlyPrefixTextField, 4, 0);
    grid->addWidget(u.subjectReadOnlyTextField, 4, 1, 1, 3);
    grid->addWidget(u.useBccCheckButton, 5, 1, 1, 3);
    u.header->setFixedHeight(WMEKDocumentBgView::headerBandHeight(false, false));
    mergedLayout->addWidget(u.header);

    u.renderingView = new QStackedWidget(merged);
    u.bodyTextView = new WMEKBodyTextEdit(u.renderingView);
    u.bodyTextView->setFrameShape(QFrame::NoFrame);
    u.renderingView->addWidget(u.bodyTextView);
    // HTML mode: the source beside the plain-text alternative, the preview
    // under them. A blank divider; a double click on it folds the preview
    // (the bottom pane) away and brings it back at its height.
    auto *htmlSplit = new WTKSplitView(u.renderingView);
    htmlSplit->setOrientation(Qt::Vertical);
    htmlSplit->setBlankSplitter(true);
    htmlSplit->setDirection(1);
    u.bodyHtmlSplitView = htmlSplit;
    auto *sources = new QSplitter(Qt::Horizontal, u.bodyHtmlSplitView);
    QFont code(QStringLiteral("Courier"));
    code.setStyleHint(QFont::Monospace);
    code.setPointSize(12);
    u.bodyHtmlCodeTextView = new QPlainTextEdit(sources);
    u.bodyHtmlCodeTextView->setFont(code);
    new platform::HtmlTagHighlighter(u.bodyHtmlCodeTextView->document());
    u.bodyHtmlTextView = new QPlainTextEdit(sources);
    u.bodyHtmlTextView->setFont(code);
    u.htmlPreviewPane = new WMEKHtmlPreviewPane(u.bodyHtmlCodeTextView, u.bodyHtmlSplitView);
    // The sources never fold away; the preview only by the double click.
    u.bodyHtmlSplitView->setCollapsible(0, false);
    u.bodyHtmlSplitView->setCollapsible(1, true);
    u.renderingView->addWidget(u.bodyHtmlSplitView);
    mergedLayout->addWidget(u.renderingView, 1);
    u.messageMainView->addWidget(merged);
    u.messageMainView->addWidget(m_editor->mainView());
    area->addWidget(u.messageMainView, 1);
    u.warningView = new WMEKWarningDocumentView(u.background);
    u.warningView->setVisible(false);
    area->addWidget(u.warningView);

    u.mainSplitView->addWidget(column);
    u.mainSplitView->addWidget(u.background);
    mainSplit->addAdditionalEffectiveArea(u.mainSplitHandler, 0);
    u.mainSplitView->setStretchFactor(1, 1);
    // Wide enough for the template button's titles beside their 42-point lead.
    u.mainSplitView->setSizes({ 230, 670 });
    u.window->setCentralWidget(u.mainSplitView);

    // The attachment drawer slides out on the right.
    u.attachmentDrawer = new QDockWidget(wmekString(QStringLiteral("Email files attachment")), u.window);
    u.attachmentDrawer->setObjectName(QStringLiteral("attachmentDrawer"));
    u.attachmentDrawer->setFeatures(QDockWidget::DockWidgetClosable);
    u.attachmentDrawer->setAllowedAreas(Qt::RightDockWidgetArea);
    u.attachments = new WMEKAttachmentDrawer(u.attachmentDrawer);
    u.attachmentDrawer->setWidget(u.attachments);
    u.window->addDockWidget(Qt::RightDockWidgetArea, u.attachmentDrawer);
    u.attachmentDrawer->hide();
    connect(u.attachments, &WMEKAttachmentDrawer::edited, this, [this] { markEdited(); });

    // The template chooser pop-up.
    u.templatesWindow = new WMEKTemplatesWindowView(u.window);
    u.templatesWindow->setWindowFlags(Qt::Popup);
    u.templatesWindow->resize(420, 330);
    auto *chooser = new QVBoxLayout(u.templatesWindow);
    chooser->setContentsMargins(8, 14, 8, 8);
    // The heading: the toolkit's embossed label, centred over the list.
    auto *heading = new WTKMetalTextField(wmekString(QStringLiteral("Select an Email Model")), u.templatesWindow);
    heading->setObjectName(QStringLiteral("mainLabel"));
    u.templateFilter = new QLineEdit(u.templatesWindow);
    u.templateFilter->setPlaceholderText(wmekString(QStringLiteral("Filter Templates")));
    u.templateModel = new QStandardItemModel(u.templatesWindow);
    u.templateBrowser = new QListView(u.templatesWindow);
    u.templateBrowser->setViewMode(QListView::IconMode);
    u.templateBrowser->setIconSize(QSize(96, 96));
    // Room under each picture for its title and subtitle.
    u.templateBrowser->setGridSize(QSize(120, 144));
    u.templateBrowser->setResizeMode(QListView::Adjust);
    u.templateBrowser->setMovement(QListView::Static);
    // Rows wrap: a vertical scroller when needed, never a horizontal one.
    u.templateBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    u.templateBrowser->setModel(u.templateModel);
    // Titled and subtitled cells, as the template manager's browser has them.
    u.templateBrowser->setItemDelegate(new WTKImageBrowserCell(u.templateBrowser));
    // Titles in white on dark grey; the chosen one white with black text.
    QPalette browserColours = u.templateBrowser->palette();
    browserColours.setColor(QPalette::Base, QColor(64, 64, 64));
    browserColours.setColor(QPalette::Text, Qt::white);
    browserColours.setColor(QPalette::Highlight, Qt::white);
    browserColours.setColor(QPalette::HighlightedText, Qt::black);
    u.templateBrowser->setPalette(browserColours);
    u.templateBrowser->setSelectionMode(QAbstractItemView::SingleSelection);
    // Something is always chosen: a click on empty space chooses No Template again.
    connect(u.templateBrowser->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QListView *browser = m_ui->templateBrowser;
        if (!browser->selectionModel()->hasSelection() && m_ui->templateModel->rowCount() > 0)
            browser->setCurrentIndex(m_ui->templateModel->index(0, 0));
    });
    // A double click on a template goes to the application (the document's eventFilter).
    u.templateBrowser->viewport()->installEventFilter(this);
    auto *chooserButtons = new QHBoxLayout;
    auto *cancel = new QPushButton(wmekString(QStringLiteral("Cancel")), u.templatesWindow);
    auto *apply = new QPushButton(wmekString(QStringLiteral("Apply")), u.templatesWindow);
    chooserButtons->addStretch();
    chooserButtons->addWidget(cancel);
    chooserButtons->addWidget(apply);
    chooser->addWidget(heading);
    chooser->addWidget(u.templateFilter);
    chooser->addWidget(u.templateBrowser, 1);
    chooser->addLayout(chooserButtons);
    connect(cancel, &QPushButton::clicked, u.templatesWindow, &QWidget::close);
    // The space bar closes the pop-up, applying nothing, wherever its keys
    // go: the pop-up itself before anything in it has the focus, its
    // browser and its two buttons (which it closes without pressing). In
    // the filter field it stays a space.
    for (QWidget *w : std::initializer_list<QWidget *>{ u.templatesWindow, u.templateBrowser, cancel, apply })
        w->installEventFilter(new SpaceCloses(u.templatesWindow, w));
    connect(apply, &QPushButton::clicked, this, [this] {
        m_ui->templatesWindow->close();
        const QModelIndex current = m_ui->templateBrowser->currentIndex();
        const int i = current.isValid() ? current.row() : 0;
        loadTemplate(i >= 1 && i <= m_filteredTemplates.size() ? m_filteredTemplates.at(i - 1).toMap() : QVariantMap());
    });
    connect(u.templateFilter, &QLineEdit::textChanged, this, [this](const QString &t) { filterTemplates(t); });
    // The keys go back to the message the list was opened from: once the
    // pop-up's grab ends the window system may hand them to any window (an
    // X window manager brought the main window to the front).
    connect(u.templatesWindow, &WMEKTemplatesWindowView::hidden, this, [this] {
        m_ui->items.value(QStringLiteral("Templates"))->setIcon(toolIcon(QStringLiteral("Templates")));
        if (m_closing || !m_ui->window->isVisible())
            return;
        m_ui->window->raise();
        m_ui->window->activateWindow();
    });
    connect(templatesItem, &QAction::triggered, this, [this] {
        if (m_ui->templatesWindow->isVisible())
            m_ui->templatesWindow->close();
        else
            showTemplateChooser();
    });

    // The send sheet.
    u.sendPanel = new QWidget(u.window, Qt::Sheet | Qt::Dialog);
    u.sendPanel->setObjectName(QStringLiteral("sendPanel"));
    u.sendPanel->setWindowModality(Qt::WindowModal);
    auto *sheet = new QVBoxLayout(u.sendPanel);
    u.sendMainLabel = new QLabel(u.sendPanel);
    u.sendMainLabel->setFont(bold);
    u.sendProgressIndicator = new QProgressBar(u.sendPanel);
    u.sendStatusTextField = new QLabel(u.sendPanel);
    u.sendCloseButton = new QPushButton(wmekString(QStringLiteral("Close")), u.sendPanel);
    sheet->addWidget(u.sendMainLabel);
    sheet->addWidget(u.sendProgressIndicator);
    sheet->addWidget(u.sendStatusTextField);
    sheet->addWidget(u.sendCloseButton, 0, Qt::AlignRight);
    connect(u.sendCloseButton, &QPushButton::clicked, this, [this] { endSheet(); });

    // Sender defaults: the last account a message was sent from.
    const QString last = platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("LastEmailAccount"));
    if (!last.isEmpty())
        u.fromComboBox->setEditText(last);
}

void WMEKDocument::showTemplateChooser()
{
    QWidget *button = m_ui->toolbar->widgetForAction(m_ui->items.value(QStringLiteral("Templates")));
    const QRect frame = m_ui->window->frameGeometry();
    // The item's x from the window's frame edge, as the frame is measured:
    // the arrow then points at its middle whatever border the window has.
    const int x = button ? button->mapToGlobal(QPoint(0, 0)).x() - frame.left() : 0;
    const auto place = wmekChooserPlacement(frame, m_ui->templatesWindow->size(), x, button ? button->width() : 0);
    m_ui->templatesWindow->setTriangleX(place.arrowX);
    m_ui->templatesWindow->move(place.topLeft);
    m_ui->items.value(QStringLiteral("Templates"))->setIcon(toolIcon(QStringLiteral("TemplatesH")));
    m_ui->templatesWindow->showFading();
    m_ui->templateBrowser->scrollTo(m_ui->templateBrowser->currentIndex());
}

// ---- The toolbar's configuration ----

QString wmekToolbarConfigurationKey()
{
    return QStringLiteral("NSToolbar Configuration WMEKDocumentToolbarV8");
}

QString wmekToolbarItemPaletteLabel(const QString &identifier)
{
    // The labels under the items, but for the attachment's longer one.
    static const QHash<QString, QString> labels = {
        { QStringLiteral("SendEmail"), QStringLiteral("Send") },
        { QStringLiteral("AttachmentItem"), QStringLiteral("Files attachment") },
        { QStringLiteral("Templates"), QStringLiteral("Templates") },
        { QStringLiteral("PeoplePicker"), QStringLiteral("People Picker") },
        { QStringLiteral("MassMailing"), QStringLiteral("Mass Mailing") },
        { QStringLiteral("TemplateManager"), QStringLiteral("Model Manager") },
        { QStringLiteral("EmailSettings"), QStringLiteral("Email Settings") },
        { QStringLiteral("SaveAsModel"), QStringLiteral("Save") },
    };
    const auto it = labels.constFind(identifier);
    return it == labels.cend() ? QString() : wmekString(*it);
}

QStringList WMEKDocument::toolbarIdentifiers() const
{
    return m_ui->toolbarIdentifiers;
}

void WMEKDocument::setToolbarIdentifiers(const QStringList &identifiers)
{
    const QStringList cleaned = WTKToolbarSets::sanitizedConfiguration(identifiers, m_ui->allowedToolbarIdentifiers);
    m_ui->toolbarIdentifiers = cleaned.isEmpty() ? m_ui->defaultToolbarIdentifiers : cleaned;
    // One configuration for every composition window.
    platform::UserDefaults::standardUserDefaults().setObject(m_ui->toolbarIdentifiers, wmekToolbarConfigurationKey());
    layoutToolbar();
}

void WMEKDocument::restoreToolbarConfiguration()
{
    const QStringList stored =
        platform::UserDefaults::standardUserDefaults().objectForKey(wmekToolbarConfigurationKey()).toStringList();
    const QStringList cleaned = WTKToolbarSets::sanitizedConfiguration(stored, m_ui->allowedToolbarIdentifiers);
    m_ui->toolbarIdentifiers = cleaned.isEmpty() ? m_ui->defaultToolbarIdentifiers : cleaned;
    layoutToolbar();
}

void WMEKDocument::removeToolbarItem(const QString &identifier)
{
    m_ui->defaultToolbarIdentifiers.removeAll(identifier);
    m_ui->allowedToolbarIdentifiers.removeAll(identifier);
    m_ui->toolbarIdentifiers.removeAll(identifier);
    // Gone from the window too: no shortcut of it stays.
    if (QAction *a = m_ui->items.value(identifier))
        a->setVisible(false);
    layoutToolbar();
}

void WMEKDocument::layoutToolbar()
{
    WMEKDocumentUi &u = *m_ui;
    u.toolbar->clear();
    qDeleteAll(u.toolbarSpacers);
    u.toolbarSpacers.clear();
    for (const QString &id : std::as_const(u.toolbarIdentifiers)) {
        if (id == QLatin1String(WTKToolbarSets::separator)) {
            u.toolbarSpacers << u.toolbar->addSeparator();
        } else if (WTKToolbarSets::isSpacer(id)) {
            auto *gap = new QWidget;
            if (id == QLatin1String(WTKToolbarSets::space))
                gap->setFixedWidth(16);
            else
                gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            auto *spacer = new QWidgetAction(u.toolbar);
            spacer->setDefaultWidget(gap);
            u.toolbar->addAction(spacer);
            u.toolbarSpacers << spacer;
        } else if (QAction *a = u.items.value(id)) {
            u.toolbar->addAction(a);
        }
    }
}

void WMEKDocument::customizeToolbar()
{
    WMEKDocumentUi &u = *m_ui;
    auto *dialog = new WTKToolbarCustomizeDialog(u.toolbarIdentifiers, u.allowedToolbarIdentifiers,
                                                 u.defaultToolbarIdentifiers, &wmekToolbarItemPaletteLabel, u.window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { setToolbarIdentifiers(dialog->chosenIdentifiers()); });
    dialog->open();
}
