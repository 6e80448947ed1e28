#include "CWTemplateEditorController.h"

#include "CWStrings.h"
#include "CWTemplate.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/HtmlTagHighlighter.h"
#include "platform/ui/InertTextDocument.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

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
    // Beside the subject: the shared merge-keys panel, where the user picks
    // the keys to write.
    auto *keys = new QPushButton(QStringLiteral("Merge Keys…"), m_view);
    keys->setObjectName(QStringLiteral("mergeKeysButton"));
    connect(keys, &QPushButton::clicked, this, &CWTemplateEditorController::mergeKeysPanelActivated);
    auto *subjectRow = new QHBoxLayout;
    subjectRow->addWidget(m_subject, 1);
    subjectRow->addWidget(keys);
    form->addRow(cwString(QStringLiteral("Subject:")), subjectRow);
    form->addRow(cwString(QStringLiteral("Sender:")), m_from);
    form->addRow(cwString(QStringLiteral("Name:")), m_fromName);
    m_subject->setPlaceholderText(cwString(QStringLiteral("(No Subject)")));
    m_from->setPlaceholderText(cwString(QStringLiteral("(No Email Account)")));
    m_fromName->setPlaceholderText(cwString(QStringLiteral("(No Sender Name)")));
    column->addLayout(form);
    m_panes = new QStackedWidget(m_view);
    m_rich = new QTextEdit(m_panes);
    m_rich->setDocument(new platform::InertTextDocument(m_rich));
    auto *html = new QSplitter(Qt::Vertical, m_panes);
    m_source = new QPlainTextEdit(html);
    m_text = new QPlainTextEdit(html);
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
    m_loading = false;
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
