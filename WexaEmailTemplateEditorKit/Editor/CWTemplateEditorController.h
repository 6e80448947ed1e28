#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CWAttachmentList;
class CWTemplate;
class QComboBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QTextEdit;
class QTimer;
class QWidget;
class WTKSegmentedControl;

// Edits one template: subject, sender, and the body in its mode (plain or
// rich text in a rich editor, HTML as source with a plain-text alternative).
// Every edit is written into the template; the store is saved once, 0.7
// seconds after the last edit.
class CWTemplateEditorController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 700;

    explicit CWTemplateEditorController(QObject *parent = nullptr);
    ~CWTemplateEditorController() override;

    QWidget *view() const;
    void setSaveTemplate(std::function<void()> save) { m_save = std::move(save); }

    // Nothing unloads the widgets and disables them.
    void loadWidgetsFromTemplate(CWTemplate *t);
    CWTemplate *currentTemplate() const { return m_template; }
    // Switches the body mode, carrying the body over: to HTML the rich
    // body's HTML and text; to plain text the text, with the HTML dropped.
    void setMode(int mode);
    // Shows the shared merge-keys panel, when the program has one.
    Q_INVOKABLE void mergeKeysPanelActivated();

    // The toolbar's buttons by name: "modeNormalButton", "modeHtmlButton",
    // "boldButton", "italicButton", "underlineButton", the four alignment
    // buttons ("leftAlignButton", ...), "colorButton", "fontButton",
    // "mergeKeysButton".
    QPushButton *button(const QString &name) const;
    // The template's files, in their own window.
    CWAttachmentList *attachmentView() const { return m_attachments; }
    // "Attachments": brings the files' window to the front, open or not.
    // A template with files runs it when shown, unless the window was
    // marked shown by the command before (each command flips the mark).
    void fileAttachmentActivated();
    // The link sheet: Add Link waits for an address, then links the rich
    // editor's selection to it (web and mail addresses only).
    void hyperlinkActivated();
    bool addLink(const QString &text);
    QDialog *linkPanel() const { return m_linkPanel; }
    QLineEdit *linkTextField() const { return m_linkField; }
    QPushButton *addLinkButton() const { return m_addLinkButton; }
    QLineEdit *subjectField() const { return m_subject; }
    // The sender: typed, or chosen among the addresses of the user's own card.
    QComboBox *senderComboBox() const { return m_sender; }
    QLineEdit *fromField() const;
    // The addresses offered by the sender box; an empty list keeps those it has.
    void setSenderAddresses(const QStringList &addresses);
    QTextEdit *richEditor() const { return m_rich; }
    QPlainTextEdit *sourceEditor() const { return m_source; }
    QPlainTextEdit *textEditor() const { return m_text; }
    // The page of the HTML source: it follows every edit while the
    // automatic button is on, else it shows the source as it was at the last
    // refresh (or load).
    QTextBrowser *htmlPreview() const { return m_preview; }
    void automaticButtonActivated();
    bool isAutomatic() const { return m_automatic; }
    void refreshHtmlActivated();
    // The HTML editor shows one pane at a time: segment 0 the source, any
    // other the plain-text alternative.
    WTKSegmentedControl *htmlTextSegmentedControl() const { return m_htmlSegments; }
    void showHtmlCodeActivated(qint64 segment);
    QStackedWidget *htmlTabs() const { return m_htmlTabs; }
    // Moves the page between the editor and its panel ("Detach Preview" /
    // "Attach Preview"); unloading the editor brings it back.
    void attachWebViewButtonActivated();
    bool isPreviewAttached() const { return m_previewAttached; }
    QWidget *previewPanel() const { return m_previewPanel; }
    QPushButton *previewButton() const { return m_previewButton; }
    bool hasPendingSave() const;

protected:
    // The rich editor: a click on a link opens it on the desktop; files
    // dragged over it are refused (they are attached in the files' window).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited();
    void showSender(const QString &address);
    void saveBody();
    void buildToolbar(class QHBoxLayout *row);
    void updateToolbar();

    QPointer<QWidget> m_view;
    QLineEdit *m_subject = nullptr;
    QComboBox *m_sender = nullptr;
    QLineEdit *m_fromName = nullptr;
    QStackedWidget *m_panes = nullptr;
    QTextEdit *m_rich = nullptr;
    QPlainTextEdit *m_source = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QTextBrowser *m_preview = nullptr;
    QWidget *m_previewBox = nullptr;
    QStackedWidget *m_htmlTabs = nullptr;
    WTKSegmentedControl *m_htmlSegments = nullptr;
    bool m_automatic = true;
    QWidget *m_previewHolder = nullptr;
    QWidget *m_previewHolderInPanel = nullptr;
    QWidget *m_previewPanel = nullptr;
    QPushButton *m_previewButton = nullptr;
    bool m_previewAttached = true;
    QTimer *m_saveTimer = nullptr;
    CWAttachmentList *m_attachments = nullptr;
    bool m_attachmentsPlaced = false; // centred over the editor's window once
    // Flipped by each Attachments command: while set, showing a template
    // with files leaves the window as the user left it (closed included).
    bool m_attachmentsMarkedVisible = false;
    QDialog *m_linkPanel = nullptr;
    QLineEdit *m_linkField = nullptr;
    QPushButton *m_addLinkButton = nullptr;
    QPointer<CWTemplate> m_template;
    std::function<void()> m_save;
    bool m_loading = false;
};
