#include "WMEKMessageEditorController.h"

#include "WMEKBodyTextEdit.h"
#include "WMEKDocumentBgView.h"
#include "WMEKEmailFormat.h"
#include "WMEKHtmlPreview.h"
#include "WMEKHtmlPreviewPane.h"
#include "WMEKRecipient.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"

#include "WTKSplitView.h"

#include "platform/ui/HtmlTagHighlighter.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/FileActions.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextCursor>

namespace {

QPushButton *toolButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setToolTip(wmekString(tip));
    b->setCheckable(true);
    b->setFixedSize(std::max(30, b->fontMetrics().horizontalAdvance(text) + 16), 22);
    return b;
}

} // namespace

bool wmekIsOpenableLink(const QUrl &url)
{
    return platform::FileActions::isOpenableWebAddress(url);
}

QUrl wmekLinkUrl(const QString &text)
{
    return platform::FileActions::webAddressFromText(text);
}

QString wmekHeaderText(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    return out;
}

WMEKMessageEditorController::WMEKMessageEditorController(QObject *parent)
    : QObject(parent)
{
    build();
}

WMEKMessageEditorController::~WMEKMessageEditorController()
{
    if (m_mainView && !m_mainView->parent())
        delete m_mainView;
}

QWidget *WMEKMessageEditorController::mainView() const
{
    return m_mainView;
}

void WMEKMessageEditorController::build()
{
    m_mainView = new WMEKDocumentBgView;
    m_mainView->setHasTemplate(true);
    auto *column = new QVBoxLayout(m_mainView);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(6);

    auto *tools = new QHBoxLayout;
    m_modeNormalButton = toolButton(QStringLiteral("Aa"), QStringLiteral("NormalText"), m_mainView);
    m_modeHtmlButton = toolButton(QStringLiteral("</>"), QStringLiteral("HtmlText"), m_mainView);
    m_modeNormalButton->setObjectName(QStringLiteral("modeNormalButton"));
    m_modeHtmlButton->setObjectName(QStringLiteral("modeHtmlButton"));
    tools->addWidget(m_modeNormalButton);
    tools->addWidget(m_modeHtmlButton);
    tools->addSpacing(12);
    m_normalTools = new QWidget(m_mainView);
    auto *normal = new QHBoxLayout(m_normalTools);
    normal->setContentsMargins(0, 0, 0, 0);
    const auto named = [](QPushButton *b, const char *name) {
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto *color = named(toolButton(QStringLiteral("A"), QStringLiteral("ColorsTooltip"), m_normalTools), "colorButton");
    auto *font = named(toolButton(QStringLiteral("F"), QStringLiteral("FontsTooltip"), m_normalTools), "fontButton");
    for (QPushButton *b : { color, font })
        b->setCheckable(false);
    auto *bold = named(toolButton(QStringLiteral("B"), QStringLiteral("BoldTooltip"), m_normalTools), "boldButton");
    auto *italic = named(toolButton(QStringLiteral("I"), QStringLiteral("ItalicTooltip"), m_normalTools), "italicButton");
    auto *underline = named(toolButton(QStringLiteral("U"), QStringLiteral("UnderlineTooltip"), m_normalTools), "underlineButton");
    normal->addWidget(color);
    normal->addWidget(font);
    normal->addSpacing(6);
    normal->addWidget(bold);
    normal->addWidget(italic);
    normal->addWidget(underline);
    normal->addSpacing(6);
    const struct
    {
        const char *name, *label, *tip;
        Qt::Alignment alignment;
    } alignments[] = { { "leftAlignButton", "⇤", "LeftAlignmentTooltip", Qt::AlignLeft },
                       { "centerAlignButton", "≡", "CenterAlignmentTooltip", Qt::AlignHCenter },
                       { "rightAlignButton", "⇥", "RightAlignmentTooltip", Qt::AlignRight },
                       { "justifiedAlignButton", "☰", "JustifiedAlignmentTooltip", Qt::AlignJustify } };
    for (const auto &a : alignments) {
        QPushButton *b = named(toolButton(QString::fromUtf8(a.label), QLatin1String(a.tip), m_normalTools), a.name);
        const Qt::Alignment alignment = a.alignment;
        connect(b, &QPushButton::clicked, this, [this, alignment] { alignActivated(alignment); });
        normal->addWidget(b);
    }
    normal->addSpacing(6);
    auto *hyperlink = named(toolButton(QStringLiteral("🔗"), QStringLiteral("LinkTooltip"), m_normalTools), "hyperlinkButton");
    hyperlink->setCheckable(false);
    normal->addWidget(hyperlink);
    tools->addWidget(m_normalTools);
    auto *mergeKeys = new QPushButton(QStringLiteral("${…}"), m_mainView);
    mergeKeys->setFixedSize(48, 22);
    tools->addWidget(mergeKeys);
    tools->addStretch();
    column->addLayout(tools);

    auto *subjectRow = new QHBoxLayout;
    auto *subjectLabel = new QLabel(wmekString(QStringLiteral("Subject:")), m_mainView);
    subjectLabel->setFixedWidth(60);
    subjectLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_subjectField = new QLineEdit(m_mainView);
    m_subjectField->setObjectName(QStringLiteral("subjectTextField"));
    subjectRow->addWidget(subjectLabel);
    subjectRow->addWidget(m_subjectField);
    column->addLayout(subjectRow);

    m_panes = new QStackedWidget(m_mainView);
    m_body = new WMEKBodyTextEdit(m_panes);
    m_panes->addWidget(m_body);
    // HTML mode: the panes switch shows either the source with its preview
    // beside it, or the plain-text alternative alone.
    auto *htmlMode = new QWidget(m_panes);
    auto *htmlColumn = new QVBoxLayout(htmlMode);
    htmlColumn->setContentsMargins(0, 0, 0, 0);
    m_htmlTextPaneButton = new QTabBar(htmlMode);
    m_htmlTextPaneButton->setObjectName(QStringLiteral("htmlTextPaneButton"));
    m_htmlTextPaneButton->addTab(QStringLiteral("HTML"));
    m_htmlTextPaneButton->addTab(wmekString(QStringLiteral("Text")));
    m_htmlTextPaneButton->setToolTip(wmekString(QStringLiteral("Panes")));
    m_htmlPanes = new QStackedWidget(htmlMode);
    // The source above its preview. A blank divider; a double click on it
    // folds the preview (the bottom pane) away and brings it back at its
    // height, as in the composition window's own HTML panes.
    auto *split = new WTKSplitView(m_htmlPanes);
    split->setOrientation(Qt::Vertical);
    split->setBlankSplitter(true);
    split->setDirection(1);
    m_htmlSplit = split;
    QFont code(QStringLiteral("Courier"));
    code.setStyleHint(QFont::Monospace);
    code.setPointSize(12);
    m_source = new QPlainTextEdit(m_htmlSplit);
    m_source->setObjectName(QStringLiteral("bodyHtmlCodeTextView"));
    m_source->setFont(code);
    new platform::HtmlTagHighlighter(m_source->document());
    // The preview refreshes as the source is typed; it can float in a panel of its own.
    m_previewPane = new WMEKHtmlPreviewPane(m_source, m_htmlSplit);
    m_previewPane->htmlAutomaticButton()->hide();
    m_htmlSplit->addWidget(m_source);
    m_htmlSplit->addWidget(m_previewPane);
    m_htmlSplit->setCollapsible(0, false);
    m_htmlSplit->setCollapsible(1, true);
    m_plain = new QPlainTextEdit(m_htmlPanes);
    m_plain->setObjectName(QStringLiteral("bodyHtmlTextView"));
    m_plain->setFont(code);
    m_htmlPanes->addWidget(m_htmlSplit);
    m_htmlPanes->addWidget(m_plain);
    htmlColumn->addWidget(m_htmlTextPaneButton);
    htmlColumn->addWidget(m_htmlPanes, 1);
    m_panes->addWidget(htmlMode);
    m_htmlMode = htmlMode;
    column->addWidget(m_panes, 1);

    connect(m_modeNormalButton, &QPushButton::clicked, this, [this] { modeNormalButtonActivated(); });
    connect(m_modeHtmlButton, &QPushButton::clicked, this, [this] { modeEmailingButtonActivated(); });
    connect(m_htmlTextPaneButton, &QTabBar::currentChanged, this, [this](int segment) { htmlTextPaneButtonActivated(segment); });
    connect(bold, &QPushButton::toggled, m_body, [this](bool on) { m_body->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    connect(italic, &QPushButton::toggled, m_body, &QTextEdit::setFontItalic);
    connect(underline, &QPushButton::toggled, m_body, &QTextEdit::setFontUnderline);
    connect(m_body, &QTextEdit::currentCharFormatChanged, this, [this] { updateFormattingButtons(); });
    connect(m_body, &QTextEdit::cursorPositionChanged, this, [this] { updateFormattingButtons(); });
    connect(color, &QPushButton::clicked, m_body, [this] {
        const QColor chosen = platform::colorpanel::getColor(m_body->textColor(), m_mainView);
        if (chosen.isValid())
            m_body->setTextColor(chosen);
    });
    connect(font, &QPushButton::clicked, m_body, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, m_body->currentFont(), m_mainView);
        if (ok)
            m_body->setCurrentFont(chosen);
    });
    connect(hyperlink, &QPushButton::clicked, this, [this] { hyperlinkActivated(); });

    // The link sheet.
    m_linkPanel = new QDialog(m_mainView, Qt::Sheet);
    m_linkPanel->setObjectName(QStringLiteral("linkPanel"));
    m_linkPanel->setWindowModality(Qt::WindowModal);
    auto *linkColumn = new QVBoxLayout(m_linkPanel);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(wmekString(QStringLiteral("Add Link:")), m_linkPanel));
    m_linkField = new QLineEdit(m_linkPanel);
    m_linkField->setObjectName(QStringLiteral("linkTextField"));
    m_linkField->setPlaceholderText(wmekString(QStringLiteral("Enter the URL")));
    m_linkField->setMinimumWidth(260);
    linkRow->addWidget(m_linkField, 1);
    linkColumn->addLayout(linkRow);
    auto *linkButtons = new QHBoxLayout;
    linkButtons->addStretch();
    auto *cancelLink = new QPushButton(wmekString(QStringLiteral("Cancel")), m_linkPanel);
    m_addLinkButton = new QPushButton(wmekString(QStringLiteral("Add Link")), m_linkPanel);
    m_addLinkButton->setDefault(true);
    linkButtons->addWidget(cancelLink);
    linkButtons->addWidget(m_addLinkButton);
    linkColumn->addLayout(linkButtons);
    // Typing in the field, not its emptying when the sheet opens, is an edit.
    connect(m_linkField, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_addLinkButton->setEnabled(!text.isEmpty());
        if (m_delegate)
            m_delegate->setIsDocumentEdited(true);
    });
    connect(m_addLinkButton, &QPushButton::clicked, this, [this] { addLinkActivated(); });
    connect(cancelLink, &QPushButton::clicked, this, [this] { closeLinkPanelActivated(); });
    connect(mergeKeys, &QPushButton::clicked, this, [this] { mergeKeysPanelActivated(); });
    connect(m_body, &QTextEdit::textChanged, this, [this] { bodyChanged(); });
    connect(m_source, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        m_html = m_source->toPlainText();
        if (m_delegate)
            m_delegate->setIsDocumentEdited(true);
    });
    connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        m_text = m_plain->toPlainText();
        if (m_delegate)
            m_delegate->setIsDocumentEdited(true);
    });
    connect(m_subjectField, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_subject = text;
        if (m_delegate) {
            if (QWidget *w = m_mainView ? m_mainView->window() : nullptr)
                w->setWindowTitle(m_delegate->displayName());
            m_delegate->updateHasTemplateButton();
            m_delegate->setIsDocumentEdited(true);
        }
    });
    modeNormalButtonActivated();
}

void WMEKMessageEditorController::bodyChanged()
{
    if (m_loading)
        return;
    if (!m_isHtml) {
        // A plain body keeps only its text: its HTML would say nothing more.
        if (m_body->isPlain()) {
            m_html.clear();
            m_text = m_body->bodyText();
        } else {
            m_html = m_body->bodyHtml();
            m_text = m_body->bodyText();
        }
    }
    if (m_delegate)
        m_delegate->setIsDocumentEdited(true);
}

void WMEKMessageEditorController::updateViews()
{
    m_loading = true;
    m_subjectField->setText(m_subject);
    if (m_isHtml) {
        if (!m_html.isNull())
            m_source->setPlainText(m_html);
        if (!m_text.isNull())
            m_plain->setPlainText(m_text);
        m_previewPane->refreshHtmlActivated();
    } else if (!m_html.isEmpty()) {
        m_body->setHtml(m_html);
    } else {
        m_body->setPlainText(m_text);
    }
    m_loading = false;
    if (m_isHtml)
        modeEmailingButtonActivated();
    else
        modeNormalButtonActivated();
}

void WMEKMessageEditorController::htmlTextPaneButtonActivated(int segment)
{
    if (m_htmlTextPaneButton->currentIndex() != segment) {
        m_htmlTextPaneButton->setCurrentIndex(segment); // comes back here
        return;
    }
    m_htmlPanes->setCurrentWidget(segment == 0 ? static_cast<QWidget *>(m_htmlSplit) : m_plain);
}

void WMEKMessageEditorController::modeNormalButtonActivated()
{
    m_modeNormalButton->setChecked(true);
    m_modeHtmlButton->setChecked(false);
    m_panes->setCurrentWidget(m_body);
    m_normalTools->setVisible(true);
    m_isHtml = false;
}

void WMEKMessageEditorController::modeEmailingButtonActivated()
{
    m_modeNormalButton->setChecked(false);
    m_modeHtmlButton->setChecked(true);
    m_panes->setCurrentWidget(m_htmlMode);
    m_normalTools->setVisible(false);
    m_isHtml = true;
}

bool WMEKMessageEditorController::addLink(const QString &text)
{
    const QUrl url = wmekLinkUrl(text);
    if (text.trimmed().isEmpty() || !wmekIsOpenableLink(url))
        return false;
    QTextCursor cursor = m_body->textCursor();
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(url.toString());
    format.setForeground(QColor(0x33, 0x66, 0xcc));
    format.setFontUnderline(true);
    if (!cursor.hasSelection())
        cursor.insertText(url.toString(), format);
    else
        cursor.mergeCharFormat(format);
    return true;
}

void WMEKMessageEditorController::mergeKeysPanelActivated()
{
    if (QObject *panel = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMergeKeysPanel")))
        QMetaObject::invokeMethod(panel, "showPanel");
}

void WMEKMessageEditorController::unloadViews()
{
    // The detached preview is a window of its own: it goes with its host's.
    m_previewPane->htmlPanel()->hide();
    m_linkPanel->hide();
}

void WMEKMessageEditorController::refreshWebPreviewActivated()
{
    m_previewPane->refreshHtmlActivated();
}

WMEKHtmlPreview *WMEKMessageEditorController::htmlWebPreview() const
{
    return m_previewPane->preview();
}

QPushButton *WMEKMessageEditorController::button(const QString &name) const
{
    return m_mainView ? m_mainView->findChild<QPushButton *>(name) : nullptr;
}

void WMEKMessageEditorController::updateFormattingButtons()
{
    const QTextCharFormat f = m_body->currentCharFormat();
    const auto show = [this](const char *name, bool on) {
        if (QPushButton *b = button(QLatin1String(name))) {
            const QSignalBlocker blocker(b);
            b->setChecked(on);
        }
    };
    show("boldButton", f.fontWeight() >= QFont::Bold);
    show("italicButton", f.fontItalic());
    show("underlineButton", f.fontUnderline());
    // Exactly the button of the paragraph's alignment is on.
    const Qt::Alignment a = m_body->alignment() & Qt::AlignHorizontal_Mask;
    const char *alignment = a & Qt::AlignJustify ? "justifiedAlignButton"
        : a & Qt::AlignHCenter                  ? "centerAlignButton"
        : a & Qt::AlignRight                    ? "rightAlignButton"
                                                : "leftAlignButton";
    for (const char *name : { "leftAlignButton", "centerAlignButton", "rightAlignButton", "justifiedAlignButton" })
        show(name, qstrcmp(name, alignment) == 0);
}

void WMEKMessageEditorController::alignActivated(Qt::Alignment alignment)
{
    m_body->setAlignment(alignment);
    updateFormattingButtons();
}

void WMEKMessageEditorController::hyperlinkActivated()
{
    m_linkField->clear();
    m_addLinkButton->setEnabled(false);
    m_linkPanel->open();
}

void WMEKMessageEditorController::addLinkActivated()
{
    addLink(m_linkField->text());
    closeLinkPanelActivated();
}

void WMEKMessageEditorController::closeLinkPanelActivated()
{
    m_linkPanel->hide();
}

void WMEKMessageEditorController::fillEmail(WCMKEmail &email) const
{
    // Quotes stay as typed: the record goes to a mail server or a mail
    // program's arguments, never into a script, and a backslash put before
    // them would reach the recipient.
    // A subject stored empty sets none; otherwise the field's text is the
    // subject, even when nothing was stored or the field is empty.
    if (!m_subject.isEmpty() || m_subject.isNull())
        email.setValueForProperty(wmekHeaderText(m_subjectField->text()), kWCMKEmailTitleProperty);
    if (m_isHtml)
        wmekFillHtmlBodies(email, m_text, m_html);
    else
        wmekFillRichBody(email, *m_body);
}
