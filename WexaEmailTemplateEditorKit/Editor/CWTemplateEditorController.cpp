#include "CWTemplateEditorController.h"

#include "CWAttachmentList.h"
#include "CWStrings.h"
#include "CWTemplate.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/FileActions.h"
#include "platform/ui/HtmlTagHighlighter.h"
#include "platform/ui/InertTextDocument.h"

#include <QDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
    auto *form = new QFormLayout;
    m_subject = new QLineEdit(m_view);
    m_from = new QLineEdit(m_view);
    m_fromName = new QLineEdit(m_view);
    form->addRow(cwString(QStringLiteral("Subject:")), m_subject);
    form->addRow(cwString(QStringLiteral("Sender:")), m_from);
    form->addRow(cwString(QStringLiteral("Name:")), m_fromName);
    m_subject->setPlaceholderText(cwString(QStringLiteral("(No Subject)")));
    m_from->setPlaceholderText(cwString(QStringLiteral("(No Email Account)")));
    m_fromName->setPlaceholderText(cwString(QStringLiteral("(No Sender Name)")));
    column->addLayout(form);
    m_panes = new QStackedWidget(m_view);
    m_rich = new QTextEdit(m_panes);
    m_rich->setDocument(new platform::InertTextDocument(m_rich));
    // HTML: the source over its plain-text alternative, the page beside them.
    auto *html = new QSplitter(Qt::Horizontal, m_panes);
    auto *sources = new QSplitter(Qt::Vertical, html);
    m_source = new QPlainTextEdit(sources);
    m_text = new QPlainTextEdit(sources);
    // The page sits beside the source, or floats in a panel of its own.
    m_previewHolder = new QWidget(html);
    auto *holder = new QVBoxLayout(m_previewHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_previewButton = new QPushButton(cwString(QStringLiteral("Detach Preview")), m_previewHolder);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    holder->addWidget(m_previewButton, 0, Qt::AlignRight);
    m_previewPanel = new QWidget(m_view, Qt::Tool);
    m_previewPanel->setObjectName(QStringLiteral("htmlPanel"));
    m_previewPanel->setWindowTitle(cwString(QStringLiteral("Preview")));
    m_previewPanel->resize(520, 600);
    auto *panel = new QVBoxLayout(m_previewPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *attach = new QPushButton(cwString(QStringLiteral("Attach Preview")), m_previewPanel);
    attach->setObjectName(QStringLiteral("attachButton"));
    connect(m_previewButton, &QPushButton::clicked, this, &CWTemplateEditorController::attachWebViewButtonActivated);
    connect(attach, &QPushButton::clicked, this, &CWTemplateEditorController::attachWebViewButtonActivated);
    m_preview = new QTextBrowser(m_previewHolder);
    holder->addWidget(m_preview, 1);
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
    connect(m_source, &QPlainTextEdit::textChanged, m_preview, [this] { m_preview->setHtml(m_source->toPlainText()); });
    // The HTML source with its tags in blue, over the plain-text alternative.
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
    // The toolbar over the fields, once the editors it acts on exist.
    auto *toolbar = new QHBoxLayout;
    buildToolbar(toolbar);
    column->insertLayout(0, toolbar);

    const auto field = [this](QLineEdit *edit, const QString &key) {
        connect(edit, &QLineEdit::textEdited, this, [this, key](const QString &text) {
            if (m_template && !m_loading) {
                m_template->setValueForKey(text, key);
                edited();
            }
        });
    };
    field(m_subject, QStringLiteral("subject"));
    field(m_from, QStringLiteral("from"));
    field(m_fromName, QStringLiteral("fromName"));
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
    connect(rich, &QPushButton::clicked, this, [this] { setMode(CWTemplate::RichText); });
    connect(html, &QPushButton::clicked, this, [this] { setMode(CWTemplate::Html); });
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
        m_previewHolderInPanel->layout()->addWidget(m_preview);
        m_previewPanel->show();
        m_previewPanel->raise();
    } else {
        m_previewAttached = true;
        m_previewButton->setText(cwString(QStringLiteral("Detach Preview")));
        m_previewPanel->hide();
        m_previewHolder->layout()->addWidget(m_preview);
    }
    m_preview->show();
}

void CWTemplateEditorController::fileAttachmentActivated()
{
    if (m_attachments->isVisible()) {
        m_attachments->hide();
        return;
    }
    m_attachments->show();
    m_attachments->raise();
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
    m_from->setText(t ? t->from() : QString());
    m_fromName->setText(t ? t->fromName() : QString());
    const int mode = t ? t->mode() : 0;
    if (mode == CWTemplate::Html) {
        m_source->setPlainText(t->htmlBody());
        m_text->setPlainText(t->textBody());
        m_panes->setCurrentIndex(1);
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
    // A template with files shows them.
    if (t && !t->attachments().isEmpty() && !m_attachments->isVisible())
        fileAttachmentActivated();
    m_loading = false;
    updateToolbar();
}

void CWTemplateEditorController::setMode(int mode)
{
    if (!m_template || mode == m_template->mode())
        return;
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
