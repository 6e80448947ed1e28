#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class WCMKEmail;
class WMEKBodyTextEdit;
class WMEKDocumentBgView;
class WMEKHtmlPreview;
class WMEKHtmlPreviewPane;

// What the editor tells its host.
class WMEKMessageEditorDelegate
{
public:
    virtual ~WMEKMessageEditorDelegate() = default;
    virtual void setIsDocumentEdited(bool edited) = 0;
    virtual QString displayName() const = 0;
    virtual void updateHasTemplateButton() = 0;
};

// The editing pane of a composition window and of the template editor: a
// subject and a body, either rich text or HTML source with a plain-text
// alternative and a live preview. It keeps subject and bodies as strings,
// loads them into its panes on updateViews and reports every edit.
class WMEKMessageEditorController : public QObject
{
    Q_OBJECT
public:
    explicit WMEKMessageEditorController(QObject *parent = nullptr);
    ~WMEKMessageEditorController() override;

    // The pane to embed; the host's layout takes ownership.
    QWidget *mainView() const;

    void setTemplateSubject(const QString &subject) { m_subject = subject; }
    QString templateSubject() const { return m_subject; }
    void setTemplateHtmlBody(const QString &html) { m_html = html; }
    QString templateHtmlBody() const { return m_html; }
    void setTemplateTextBody(const QString &text) { m_text = text; }
    QString templateTextBody() const { return m_text; }
    void setIsHtml(bool html) { m_isHtml = html; }
    bool isHtml() const { return m_isHtml; }
    void setDelegate(WMEKMessageEditorDelegate *delegate) { m_delegate = delegate; }

    // Loads the stored strings into the panes and shows the current mode's.
    void updateViews();
    // Subject, text mode and bodies into the record.
    void fillEmail(WCMKEmail &email) const;
    // Before the host's window goes: the detached preview and the link
    // sheet close with it.
    void unloadViews();

    // Mode switches (they carry no content between the panes).
    void modeNormalButtonActivated();
    void modeEmailingButtonActivated();
    // The HTML panes: segment 0 the source with its preview, any other the
    // plain-text alternative.
    void htmlTextPaneButtonActivated(int segment);
    // Adds a link on the selection of the rich body; only http, https and
    // mailto links are made. Whether one was made.
    bool addLink(const QString &url);
    // Shows the merge-keys panel when the application has one.
    void mergeKeysPanelActivated();
    void refreshWebPreviewActivated();
    // The link sheet: opened empty with its Add Link button off; Add Link
    // makes the link of its field on the selection, then closes it.
    void hyperlinkActivated();
    void addLinkActivated();
    void closeLinkPanelActivated();
    // The paragraph alignment of the rich body's selection.
    void alignActivated(Qt::Alignment alignment);

    // The panes, for the host and for tests.
    QLineEdit *subjectTextField() const { return m_subjectField; }
    WMEKBodyTextEdit *bodyTextView() const { return m_body; }
    QPlainTextEdit *bodyHtmlCodeTextView() const { return m_source; }
    QPlainTextEdit *bodyHtmlTextView() const { return m_plain; }
    // The source above its preview.
    QSplitter *bodyHtmlSplitView() const { return m_htmlSplit; }
    WMEKHtmlPreview *htmlWebPreview() const;
    WMEKHtmlPreviewPane *htmlPreviewPane() const { return m_previewPane; }
    // The formatting buttons by their names ("boldButton", "leftAlignButton", ...).
    QPushButton *button(const QString &name) const;
    QDialog *linkPanel() const { return m_linkPanel; }
    QLineEdit *linkTextField() const { return m_linkField; }
    QPushButton *addLinkButton() const { return m_addLinkButton; }

private:
    void build();
    void bodyChanged();
    void updateFormattingButtons();

    QPointer<WMEKDocumentBgView> m_mainView;
    QLineEdit *m_subjectField = nullptr;
    QStackedWidget *m_panes = nullptr;
    WMEKBodyTextEdit *m_body = nullptr;
    QSplitter *m_htmlSplit = nullptr;
    QWidget *m_htmlMode = nullptr;
    QTabBar *m_htmlTextPaneButton = nullptr;
    QStackedWidget *m_htmlPanes = nullptr;
    QPlainTextEdit *m_source = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    WMEKHtmlPreviewPane *m_previewPane = nullptr;
    QDialog *m_linkPanel = nullptr;
    QLineEdit *m_linkField = nullptr;
    QPushButton *m_addLinkButton = nullptr;
    QPushButton *m_modeNormalButton = nullptr;
    QPushButton *m_modeHtmlButton = nullptr;
    QWidget *m_normalTools = nullptr;
    QString m_subject;
    QString m_html;
    QString m_text;
    bool m_isHtml = false;
    bool m_loading = false;
    WMEKMessageEditorDelegate *m_delegate = nullptr;
};

// Whether a link may be made to or opened for that URL: http, https, mailto.
bool wmekIsOpenableLink(const QUrl &url);
// The URL a clicked link text stands for: as it is with "://" (or "mailto:"),
// else "http://" in front.
QUrl wmekLinkUrl(const QString &text);
// A header text with its line ends turned into spaces.
QString wmekHeaderText(const QString &text);
