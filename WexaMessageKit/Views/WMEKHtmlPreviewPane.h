#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class WMEKHtmlPreview;

// The preview beside an HTML source view: refreshed by hand or on every
// edit of the source, shown inside the window or detached into a panel of
// its own (the same view moves, so it keeps its page). The panel belongs to
// the pane and closes with it.
class WMEKHtmlPreviewPane : public QWidget
{
    Q_OBJECT
public:
    explicit WMEKHtmlPreviewPane(QPlainTextEdit *source, QWidget *parent = nullptr);
    ~WMEKHtmlPreviewPane() override;

    bool isAutomatic() const { return m_automatic; }
    bool isAttached() const { return m_attached; }

    // The automatic box: refresh while the source is typed, or not.
    void automaticButtonActivated();
    // Moves the preview between the window and its panel.
    void attachPreviewButtonActivated();
    // Shows the source as a page again.
    void refreshHtmlActivated();
    // Brings the preview forward (the panel when detached) and refreshes.
    void htmlPreviewActivated();

    WMEKHtmlPreview *preview() const { return m_preview.get(); }
    QPushButton *htmlRefreshButton() const { return m_refresh; }
    QCheckBox *htmlAutomaticButton() const { return m_automaticBox; }
    QPushButton *previewButton() const { return m_previewButton; }
    QPushButton *attachButton() const { return m_attachButton; }
    QWidget *htmlPanel() const { return m_panel; }
    QWidget *htmlBox() const { return m_box; }

private:
    QPlainTextEdit *m_source;
    std::unique_ptr<WMEKHtmlPreview> m_preview;
    QWidget *m_holder = nullptr;
    QPushButton *m_refresh = nullptr;
    QCheckBox *m_automaticBox = nullptr;
    QPushButton *m_previewButton = nullptr;
    QWidget *m_panel = nullptr;
    QWidget *m_box = nullptr;
    QPushButton *m_attachButton = nullptr;
    bool m_automatic = true;
    bool m_attached = true;
};
