#include "CWTemplateEditorController.h"

#include "CWAttachmentList.h"
#include "CWEditionView.h"
#include "CWToolbarView.h"
#include "CWStrings.h"
#include "CWTemplate.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/FileActions.h"
#include "platform/ui/HideWhileInactive.h"
#include "platform/ui/HtmlTagHighlighter.h"
#include "platform/ui/InertTextDocument.h"
#include "platform/ui/LinkClicks.h"

#include "WTKSegmentedControl.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

CWTemplateEditorController::CWTemplateEditorController(QObject *parent)
    : QObject(parent)
    , m_saveTimer(new QTimer(this))
{
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kSaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, [this] {
        if (m_save)
            m_save();
    });

    m_view = new QWidget;
    auto *column = new QVBoxLayout(m_view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The sender and subject fields on their band.
    auto *band = new CWEditionView(m_view);
    band->setObjectName(QStringLiteral("editionView"));
    auto *form = new QFormLayout(band);
    m_subject = new QLineEdit(band);
    m_sender = new QComboBox(band);
    m_sender->setObjectName(QStringLiteral("senderComboBox"));
    m_sender->setEditable(true);
    m_sender->setInsertPolicy(QComboBox::NoInsert);
    m_fromName = new QLineEdit(band);
    form->addRow(cwString(QStringLiteral("Subject:")), m_subject);
    form->addRow(cwString(QStringLiteral("Sender:")), m_sender);
    form->addRow(cwString(QStringLiteral("Name:")), m_fromName);
    m_subject->setPlaceholderText(cwString(QStringLiteral("(No Subject)")));
    fromField()->setPlaceholderText(cwString(QStringLiteral("(No Email Account)")));
    m_fromName->setPlaceholderText(cwString(QStringLiteral("(No Sender Name)")));
    column->addWidget(band);
    m_panes = new QStackedWidget(m_view);
    m_rich = new QTextEdit(m_panes);
    m_rich->setDocument(new platform::InertTextDocument(m_rich));
    // HTML: the source or its plain-text alternative, the page beside them.
    auto *html = new QSplitter(Qt::Horizontal, m_panes);
    m_htmlTabs = new QStackedWidget(html);
    m_htmlTabs->setObjectName(QStringLiteral("htmlTabView"));
    m_text = new QPlainTextEdit(m_htmlTabs);
    m_source = new QPlainTextEdit(m_htmlTabs);
    m_text->setObjectName(QStringLiteral("plainTextView"));
    m_source->setObjectName(QStringLiteral("htmlSourceView"));
    m_htmlTabs->addWidget(m_text);   // tab 0: the plain-text alternative
    m_htmlTabs->addWidget(m_source); // tab 1: the HTML source
    m_htmlTabs->setCurrentIndex(1);
    // The page sits beside the source, or floats in a panel of its own; its
    // automatic and refresh buttons go with it.
    m_previewHolder = new QWidget(html);
    auto *holder = new QVBoxLayout(m_previewHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_previewBox = new QWidget(m_previewHolder);
    auto *box = new QVBoxLayout(m_previewBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_preview = new QTextBrowser(m_previewBox);
    box->addWidget(m_preview, 1);
    auto *strip = new QWidget(m_previewBox);
    strip->setFixedHeight(23);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 0, 4, 0);
    auto *automatic = new QPushButton(cwString(QStringLiteral("Automatic")), strip);
    automatic->setObjectName(QStringLiteral("automaticButton"));
    automatic->setCheckable(true);
    automatic->setChecked(m_automatic);
    auto *refresh = new QPushButton(cwString(QStringLiteral("Refresh")), strip);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    stripRow->addWidget(automatic);
    stripRow->addWidget(refresh);
    stripRow->addStretch();
    box->addWidget(strip);
    holder->addWidget(m_previewBox, 1);
    connect(automatic, &QPushButton::clicked, this, &CWTemplateEditorController::automaticButtonActivated);
    connect(refresh, &QPushButton::clicked, this, &CWTemplateEditorController::refreshHtmlActivated);
    m_previewPanel = new QWidget(m_view, Qt::Tool);
    m_previewPanel->setObjectName(QStringLiteral("htmlPanel"));
    m_previewPanel->setWindowTitle(cwString(QStringLiteral("Preview")));
    m_previewPanel->resize(520, 600);
    auto *panel = new QVBoxLayout(m_previewPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *attach = new QPushButton(cwString(QStringLiteral("Attach Preview")), m_previewPanel);
    attach->setObjectName(QStringLiteral("attachButton"));
    connect(attach, &QPushButton::clicked, this, &CWTemplateEditorController::attachWebViewButtonActivated);
    m_previewHolderInPanel = new QWidget(m_previewPanel);
    auto *inPanel = new QVBoxLayout(m_previewHolderInPanel);
    inPanel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(m_previewHolderInPanel, 1);
    panel->addWidget(attach, 0, Qt::AlignRight);
    m_preview->setObjectName(QStringLiteral("htmlWebPreview"));
    // The page loads nothing it names; a clicked link opens on the desktop.
    m_preview->setDocument(new platform::InertTextDocument(m_preview));
    m_preview->setOpenLinks(false);
    connect(m_preview, &QTextBrowser::anchorClicked, m_preview, [](const QUrl &url) {
        platform::FileActions::openWebAddress(platform::FileActions::webAddressFromText(url.toString()));
    });
    connect(m_source, &QPlainTextEdit::textChanged, m_preview, [this] {
        if (m_automatic)
            refreshHtmlActivated();
    });
    // The HTML source with its tags in blue, and the plain-text alternative.
    QFont code(QStringLiteral("Courier"));
    code.setStyleHint(QFont::Monospace);
    code.setPointSize(12);
    m_source->setFont(code);
    m_text->setFont(code);
    new platform::HtmlTagHighlighter(m_source->document());
    // Nothing chosen: a pane that says so.
    auto *none = new QLabel(cwString(QStringLiteral("No Selected Model")), m_panes);
    none->setObjectName(QStringLiteral("noSelectedModelLabel"));
    none->setAlignment(Qt::AlignCenter);
    m_panes->addWidget(m_rich);
    m_panes->addWidget(html);
    m_panes->addWidget(none);
    column->addWidget(m_panes, 1);
    m_attachments = new CWAttachmentList(m_view);
    connect(m_attachments, &CWAttachmentList::changed, this, [this] { edited(); });
    // A floating panel: out of sight while the program is in the background.
    platform::hideWhileInactive(m_attachments);
    // The toolbar over the fields, once the editors it acts on exist.
    auto *toolbar = new CWToolbarView(m_view);
    toolbar->setObjectName(QStringLiteral("toolbarView"));
    auto *toolbarRow = new QHBoxLayout(toolbar);
    toolbarRow->setContentsMargins(6, 3, 6, 3);
    buildToolbar(toolbarRow);
    column->insertWidget(0, toolbar);

    const auto field = [this](QLineEdit *edit, const QString &key) {
        connect(edit, &QLineEdit::textEdited, this, [this, key](const QString &text) {
            if (m_template && !m_loading) {
                m_template->setValueForKey(text, key);
                edited();
            }
        });
    };
    field(m_subject, QStringLiteral("subject"));
    field(fromField(), QStringLiteral("from"));
    // An address chosen in the list is the template's sender too.
    connect(m_sender, &QComboBox::activated, this, [this] {
        if (m_template && !m_loading) {
            m_template->setValueForKey(m_sender->currentText(), QStringLiteral("from"));
            edited();
        }
    });
    field(m_fromName, QStringLiteral("fromName"));
    m_rich->viewport()->installEventFilter(this);
    // A click on a link opens it on the desktop; the text stays.
    platform::openLinksOnClick(m_rich);
    m_rich->viewport()->setMouseTracking(true);
    connect(m_rich, &QTextEdit::textChanged, this, [this] { saveBody(); });
    connect(m_source, &QPlainTextEdit::textChanged, this, [this] { saveBody(); });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { saveBody(); });
    loadWidgetsFromTemplate(nullptr);
}

CWTemplateEditorController::~CWTemplateEditorController()
{
    if (m_view && !m_view->parent())
        delete m_view;
}

void CWTemplateEditorController::buildToolbar(QHBoxLayout *row)
{
    const auto tool = [this, row](const char *name, const QString &text, const QString &tip, bool checkable) {
        auto *b = new QPushButton(text, m_view);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setCheckable(checkable);
        b->setFixedSize(std::max(30, b->fontMetrics().horizontalAdvance(text) + 16), 22);
        row->addWidget(b);
        return b;
    };
    // The two editors: rich text, or HTML source with its plain-text alternative.
    QPushButton *rich = tool("modeNormalButton", QStringLiteral("Aa"), cwString(QStringLiteral("NormalText")), true);
    QPushButton *html = tool("modeHtmlButton", QStringLiteral("</>"), cwString(QStringLiteral("HtmlText")), true);
    // The rich button of a plain or rich template does nothing: the rich
    // editor shows both, and only an edit in it decides which it is.
    connect(rich, &QPushButton::clicked, this, [this] {
        if (m_template && m_template->mode() == CWTemplate::Html)
            setMode(CWTemplate::RichText);
        else
            updateToolbar();
    });
    connect(html, &QPushButton::clicked, this, [this] { setMode(CWTemplate::Html); });
    row->addSpacing(8);
    // The HTML editor's tools: its pane switch and its page's place.
    m_htmlSegments = new WTKSegmentedControl(m_view);
    m_htmlSegments->setObjectName(QStringLiteral("htmlTextSegmentedControl"));
    m_htmlSegments->setSegmentCount(2);
    m_htmlSegments->setLabel(cwString(QStringLiteral("HTML")), 0);
    m_htmlSegments->setLabel(cwString(QStringLiteral("Text")), 1);
    m_htmlSegments->setWidth(54, 0);
    m_htmlSegments->setWidth(54, 1);
    m_htmlSegments->setSelectedSegment(0);
    m_htmlSegments->setFixedSize(112, 22);
    m_htmlSegments->QWidget::setToolTip(cwString(QStringLiteral("HTML/Plain Text Panes")));
    connect(m_htmlSegments, &WTKSegmentedControl::activated, this, &CWTemplateEditorController::showHtmlCodeActivated);
    row->addWidget(m_htmlSegments);
    m_previewButton = tool("previewButton", cwString(QStringLiteral("Detach Preview")), QString(), false);
    m_previewButton->setFixedWidth(std::max(110, m_previewButton->fontMetrics().horizontalAdvance(m_previewButton->text()) + 20));
    connect(m_previewButton, &QPushButton::clicked, this, &CWTemplateEditorController::attachWebViewButtonActivated);
    row->addSpacing(8);
    QPushButton *bold = tool("boldButton", QStringLiteral("B"), cwString(QStringLiteral("Bold")), true);
    QPushButton *italic = tool("italicButton", QStringLiteral("I"), cwString(QStringLiteral("Italic")), true);
    QPushButton *underline = tool("underlineButton", QStringLiteral("U"), cwString(QStringLiteral("Underline")), true);
    connect(bold, &QPushButton::clicked, m_rich, [this](bool on) { m_rich->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    connect(italic, &QPushButton::clicked, m_rich, [this](bool on) { m_rich->setFontItalic(on); });
    connect(underline, &QPushButton::clicked, m_rich, [this](bool on) { m_rich->setFontUnderline(on); });
    row->addSpacing(8);
    const struct
    {
        const char *name, *label, *tip;
        Qt::Alignment alignment;
    } alignments[] = { { "leftAlignButton", "⇤", "Align Left", Qt::AlignLeft },
                       { "centerAlignButton", "≡", "Center", Qt::AlignHCenter },
                       { "rightAlignButton", "⇥", "Align Right", Qt::AlignRight },
                       { "justifiedAlignButton", "☰", "Justify", Qt::AlignJustify } };
    for (const auto &a : alignments) {
        QPushButton *b = tool(a.name, QString::fromUtf8(a.label), cwString(QLatin1String(a.tip)), true);
        const Qt::Alignment alignment = a.alignment;
        connect(b, &QPushButton::clicked, m_rich, [this, alignment] {
            m_rich->setAlignment(alignment);
            updateToolbar();
        });
    }
    row->addSpacing(8);
    QPushButton *color = tool("colorButton", QStringLiteral("A"), cwString(QStringLiteral("Colors")), false);
    QPushButton *font = tool("fontButton", QStringLiteral("F"), cwString(QStringLiteral("Fonts")), false);
    connect(color, &QPushButton::clicked, m_rich, [this] {
        const QColor chosen = platform::colorpanel::getColor(m_rich->textColor(), m_view);
        if (chosen.isValid())
            m_rich->setTextColor(chosen);
    });
    connect(font, &QPushButton::clicked, m_rich, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, m_rich->currentFont(), m_view);
        if (ok)
            m_rich->setCurrentFont(chosen);
    });
    QPushButton *link = tool("hyperlinkButton", QStringLiteral("🔗"), cwString(QStringLiteral("Link")), false);
    connect(link, &QPushButton::clicked, this, &CWTemplateEditorController::hyperlinkActivated);
    row->addSpacing(8);
    QPushButton *files = tool("attachmentsButton", cwString(QStringLiteral("Attachments")), cwString(QStringLiteral("Attachments")), false);
    connect(files, &QPushButton::clicked, this, &CWTemplateEditorController::fileAttachmentActivated);
    // The shared merge-keys panel, where the user picks the keys to write.
    QPushButton *keys = tool("mergeKeysButton", cwString(QStringLiteral("Merge Keys")), cwString(QStringLiteral("Merge Keys")), false);
    connect(keys, &QPushButton::clicked, this, &CWTemplateEditorController::mergeKeysPanelActivated);
    row->addStretch();
    connect(m_rich, &QTextEdit::currentCharFormatChanged, this, [this] { updateToolbar(); });
    connect(m_rich, &QTextEdit::cursorPositionChanged, this, [this] { updateToolbar(); });
}

void CWTemplateEditorController::hyperlinkActivated()
{
    if (!m_linkPanel) {
        m_linkPanel = new QDialog(m_view, Qt::Sheet);
        m_linkPanel->setObjectName(QStringLiteral("linkPanel"));
        m_linkPanel->setWindowModality(Qt::WindowModal);
        auto *column = new QVBoxLayout(m_linkPanel);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(cwString(QStringLiteral("Add Link:")), m_linkPanel));
        m_linkField = new QLineEdit(m_linkPanel);
        m_linkField->setObjectName(QStringLiteral("linkTextField"));
        m_linkField->setPlaceholderText(cwString(QStringLiteral("Enter an URL")));
        m_linkField->setMinimumWidth(260);
        row->addWidget(m_linkField, 1);
        column->addLayout(row);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *cancel = new QPushButton(cwString(QStringLiteral("Cancel")), m_linkPanel);
        m_addLinkButton = new QPushButton(cwString(QStringLiteral("Add Link")), m_linkPanel);
        m_addLinkButton->setToolTip(cwString(QStringLiteral("Link")));
        m_addLinkButton->setDefault(true);
        buttons->addWidget(cancel);
        buttons->addWidget(m_addLinkButton);
        column->addLayout(buttons);
        connect(m_linkField, &QLineEdit::textChanged, this, [this](const QString &t) { m_addLinkButton->setEnabled(!t.isEmpty()); });
        connect(cancel, &QPushButton::clicked, m_linkPanel, &QWidget::hide);
        connect(m_addLinkButton, &QPushButton::clicked, this, [this] {
            addLink(m_linkField->text());
            m_linkPanel->hide();
        });
    }
    m_linkField->clear();
    m_addLinkButton->setEnabled(false);
    m_linkPanel->open();
}

bool CWTemplateEditorController::addLink(const QString &text)
{
    // The address becomes a link of the text, never a script: only web and mail addresses.
    const QUrl url = platform::FileActions::webAddressFromText(text);
    if (text.trimmed().isEmpty() || !platform::FileActions::isOpenableWebAddress(url))
        return false;
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(url.toString());
    format.setForeground(QColor(0x33, 0x66, 0xcc));
    format.setFontUnderline(true);
    QTextCursor cursor = m_rich->textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    else
        cursor.insertText(url.toString(), format);
    return true;
}

void CWTemplateEditorController::attachWebViewButtonActivated()
{
    // The same page moves, so it keeps what it shows.
    if (m_previewAttached) {
        m_previewAttached = false;
        m_previewButton->setText(cwString(QStringLiteral("Attach Preview")));
        m_previewHolderInPanel->layout()->addWidget(m_previewBox);
        m_previewPanel->show();
        m_previewPanel->raise();
    } else {
        m_previewAttached = true;
        m_previewButton->setText(cwString(QStringLiteral("Detach Preview")));
        m_previewPanel->hide();
        m_previewHolder->layout()->addWidget(m_previewBox);
    }
    m_previewBox->show();
}

void CWTemplateEditorController::automaticButtonActivated()
{
    m_automatic = !m_automatic;
    if (QPushButton *b = m_view->findChild<QPushButton *>(QStringLiteral("automaticButton"))) {
        const QSignalBlocker quiet(b);
        b->setChecked(m_automatic);
    }
}

void CWTemplateEditorController::refreshHtmlActivated()
{
    // Shown from memory: the page never passes through a file.
    m_preview->setHtml(m_source->toPlainText());
}

void CWTemplateEditorController::showHtmlCodeActivated(qint64 segment)
{
    m_htmlTabs->setCurrentWidget(segment == 0 ? static_cast<QWidget *>(m_source) : m_text);
    if (m_htmlSegments->selectedSegment() != (segment == 0 ? 0 : 1))
        m_htmlSegments->setSelectedSegment(segment == 0 ? 0 : 1);
}

bool CWTemplateEditorController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_rich->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *drag = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = drag->mimeData()->urls();
        if (std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); })) {
            drag->setDropAction(Qt::IgnoreAction);
            drag->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QLineEdit *CWTemplateEditorController::fromField() const
{
    return m_sender->lineEdit();
}

void CWTemplateEditorController::setSenderAddresses(const QStringList &addresses)
{
    if (addresses.isEmpty())
        return;
    // Replacing the items leaves the typed or loaded sender as it is.
    const QString shown = fromField()->text();
    {
        const QSignalBlocker quiet(m_sender);
        m_sender->clear();
        m_sender->addItems(addresses);
    }
    showSender(shown);
}

void CWTemplateEditorController::showSender(const QString &address)
{
    // The item of that address is the current one (none for another
    // address), so that the arrow keys go from it to the offered ones.
    const QSignalBlocker quiet(m_sender);
    m_sender->setCurrentIndex(m_sender->findText(address));
    fromField()->setText(address);
}

void CWTemplateEditorController::fileAttachmentActivated()
{
    // The window comes to the front, open or not; it is centred over the
    // editor's window the first time it shows.
    m_attachmentsMarkedVisible = !m_attachmentsMarkedVisible;
    if (!m_attachmentsPlaced) {
        m_attachmentsPlaced = true;
        if (const QWidget *host = m_view ? m_view->window() : nullptr) {
            QRect frame(QPoint(), m_attachments->size());
            frame.moveCenter(host->frameGeometry().center());
            m_attachments->move(frame.topLeft());
        }
    }
    m_attachments->show();
    m_attachments->raise();
    m_attachments->activateWindow();
}

QPushButton *CWTemplateEditorController::button(const QString &name) const
{
    return m_view ? m_view->findChild<QPushButton *>(name) : nullptr;
}

void CWTemplateEditorController::updateToolbar()
{
    const bool htmlMode = m_template && m_template->mode() == CWTemplate::Html;
    const auto set = [this](const char *name, bool checked, bool visible) {
        if (QPushButton *b = button(QLatin1String(name))) {
            const QSignalBlocker quiet(b);
            b->setChecked(checked);
            b->setVisible(visible);
        }
    };
    // The pressed mode button is on; the style and alignment tools belong to the rich editor.
    set("modeNormalButton", !htmlMode, true);
    set("modeHtmlButton", htmlMode, true);
    const QTextCharFormat f = m_rich->currentCharFormat();
    set("boldButton", f.fontWeight() >= QFont::Bold, !htmlMode);
    set("italicButton", f.fontItalic(), !htmlMode);
    set("underlineButton", f.fontUnderline(), !htmlMode);
    const Qt::Alignment a = m_rich->alignment() & Qt::AlignHorizontal_Mask;
    const char *on = a & Qt::AlignJustify ? "justifiedAlignButton"
        : a & Qt::AlignHCenter           ? "centerAlignButton"
        : a & Qt::AlignRight             ? "rightAlignButton"
                                         : "leftAlignButton";
    for (const char *name : { "leftAlignButton", "centerAlignButton", "rightAlignButton", "justifiedAlignButton" })
        set(name, qstrcmp(name, on) == 0, !htmlMode);
    m_htmlSegments->setVisible(htmlMode);
    m_htmlSegments->setEnabled(htmlMode);
    set("previewButton", false, htmlMode);
    set("colorButton", false, !htmlMode);
    set("hyperlinkButton", false, !htmlMode);
    set("fontButton", false, !htmlMode);
}

void CWTemplateEditorController::mergeKeysPanelActivated()
{
    // Found by name: without the address book's panel (or ours) nothing opens.
    QObject *panel = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMergeKeysPanel"));
    if (!panel)
        panel = platform::ClassRegistry::sharedInstance(QStringLiteral("CWMergeKeysPanel"));
    if (panel)
        QMetaObject::invokeMethod(panel, "showPanel");
}

QWidget *CWTemplateEditorController::view() const
{
    return m_view;
}

bool CWTemplateEditorController::hasPendingSave() const
{
    return m_saveTimer->isActive();
}

void CWTemplateEditorController::edited()
{
    // Typing restarts the wait: a burst of edits is saved once.
    m_saveTimer->start();
}

void CWTemplateEditorController::saveBody()
{
    if (!m_template || m_loading)
        return;
    // Only the panes of the template's own mode are read.
    if (m_template->mode() == CWTemplate::Html) {
        m_template->setHtmlBody(m_source->toPlainText());
        m_template->setTextBody(m_text->toPlainText());
    } else if (!platform::isPlainTextDocument(*m_rich->document())) {
        // Formatting makes a plain template a rich one.
        m_template->setMode(CWTemplate::RichText);
        m_template->setHtmlBody(m_rich->toHtml());
        m_template->setTextBody(m_rich->toPlainText());
    } else {
        // Text only: a plain template. An HTML body left behind would be
        // shown and sent in place of the text.
        m_template->setMode(CWTemplate::PlainText);
        m_template->setTextBody(m_rich->toPlainText());
        m_template->setHtmlBody(QString());
    }
    edited();
}

void CWTemplateEditorController::loadWidgetsFromTemplate(CWTemplate *t)
{
    if (m_saveTimer->isActive()) {
        m_saveTimer->stop();
        if (m_save)
            m_save();
    }
    m_loading = true;
    m_template = t;
    m_subject->setText(t ? t->subject() : QString());
    showSender(t ? t->from() : QString());
    m_fromName->setText(t ? t->fromName() : QString());
    const int mode = t ? t->mode() : 0;
    // Nothing shown: the HTML panes hold nothing of the template left, and
    // take no typing until a template comes.
    m_source->setReadOnly(!t);
    m_text->setReadOnly(!t);
    if (!t) {
        m_source->clear();
        m_text->clear();
    }
    if (mode == CWTemplate::Html) {
        m_source->setPlainText(t->htmlBody());
        m_text->setPlainText(t->textBody());
        m_panes->setCurrentIndex(1);
        showHtmlCodeActivated(0);
        refreshHtmlActivated();
    } else {
        if (t && mode == CWTemplate::RichText && !t->htmlBody().isEmpty())
            m_rich->setHtml(t->htmlBody());
        else
            m_rich->setPlainText(t ? t->textBody() : QString());
        m_panes->setCurrentIndex(t ? 0 : 2);
    }
    m_view->setEnabled(t != nullptr);
    m_attachments->setTemplate(t);
    if (!t && !m_previewAttached)
        attachWebViewButtonActivated();
    // A template with files shows them, unless the window is marked shown:
    // once closed by the user, it stays closed from template to template.
    if (t && !t->attachments().isEmpty() && !m_attachmentsMarkedVisible)
        fileAttachmentActivated();
    m_loading = false;
    updateToolbar();
}

void CWTemplateEditorController::setMode(int mode)
{
    if (!m_template || mode == m_template->mode()) {
        // The pressed button of the current editor stays on.
        updateToolbar();
        return;
    }
    const int from = m_template->mode();
    if (mode == CWTemplate::Html) {
        // The rich body becomes the source, its text the alternative.
        const QString html = from == CWTemplate::RichText ? m_rich->toHtml() : m_rich->toPlainText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>\n"));
        m_template->setHtmlBody(html);
        m_template->setTextBody(m_rich->toPlainText());
    } else if (mode == CWTemplate::RichText) {
        m_template->setHtmlBody(from == CWTemplate::Html ? m_source->toPlainText() : QString());
        m_template->setTextBody(from == CWTemplate::Html ? m_text->toPlainText() : m_rich->toPlainText());
    } else {
        // Plain text: a stale HTML body would be shown and sent in its place.
        m_template->setTextBody(from == CWTemplate::Html ? m_text->toPlainText() : m_rich->toPlainText());
        m_template->setHtmlBody(QString());
    }
    m_template->setMode(mode);
    loadWidgetsFromTemplate(m_template);
    edited();
}
