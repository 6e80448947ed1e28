#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class CWAttachmentList;
class CWTemplate;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QTextEdit;
class QTimer;
class QWidget;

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
    // The template's files, in their own window ("Attachments" toggles it).
    CWAttachmentList *attachmentView() const { return m_attachments; }
    void fileAttachmentActivated();
    // The link sheet: Add Link waits for an address, then links the rich
    // editor's selection to it (web and mail addresses only).
    void hyperlinkActivated();
    bool addLink(const QString &text);
    QDialog *linkPanel() const { return m_linkPanel; }
    QLineEdit *linkTextField() const { return m_linkField; }
    QPushButton *addLinkButton() const { return m_addLinkButton; }
    QLineEdit *subjectField() const { return m_subject; }
    QLineEdit *fromField() const { return m_from; }
    QTextEdit *richEditor() const { return m_rich; }
    QPlainTextEdit *sourceEditor() const { return m_source; }
    QPlainTextEdit *textEditor() const { return m_text; }
    // The page of the HTML source, following every edit.
    QTextBrowser *htmlPreview() const { return m_preview; }
    // Moves the page between the editor and its panel ("Detach Preview" /
    // "Attach Preview"); unloading the editor brings it back.
    void attachWebViewButtonActivated();
    bool isPreviewAttached() const { return m_previewAttached; }
    QWidget *previewPanel() const { return m_previewPanel; }
    QPushButton *previewButton() const { return m_previewButton; }
    bool hasPendingSave() const;

private:
    void edited();
    void saveBody();
    void buildToolbar(class QHBoxLayout *row);
    void updateToolbar();

    QPointer<QWidget> m_view;
    QLineEdit *m_subject = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_fromName = nullptr;
    QStackedWidget *m_panes = nullptr;
    QTextEdit *m_rich = nullptr;
    QPlainTextEdit *m_source = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QTextBrowser *m_preview = nullptr;
    QWidget *m_previewHolder = nullptr;
    QWidget *m_previewHolderInPanel = nullptr;
    QWidget *m_previewPanel = nullptr;
    QPushButton *m_previewButton = nullptr;
    bool m_previewAttached = true;
    QTimer *m_saveTimer = nullptr;
    CWAttachmentList *m_attachments = nullptr;
    QDialog *m_linkPanel = nullptr;
    QLineEdit *m_linkField = nullptr;
    QPushButton *m_addLinkButton = nullptr;
    QPointer<CWTemplate> m_template;
    std::function<void()> m_save;
    bool m_loading = false;
};
