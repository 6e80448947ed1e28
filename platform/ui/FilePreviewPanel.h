#pragma once

#include <QWidget>

#include <memory>

namespace platform {

// A window that shows one file the user picked, in place of the system's
// quick look: pictures, PDF documents (Qt Pdf), plain text and HTML (as
// inert documents that load nothing from outside), and for anything else the
// file's icon, name and size with a button that opens it in its application.
// Only local files are shown; nothing is fetched from the network.
class FilePreviewPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Missing, Image, Pdf, Text, Html, Other };

    // How a file is shown, from its content and name.
    static Kind kindForFile(const QString &path);
    // Text and HTML are read up to this many bytes.
    static constexpr qint64 kMaxTextBytes = 1024 * 1024;

    // The one panel of the program, made on first use.
    static FilePreviewPanel *sharedPanel();
    static bool sharedPanelExists();
    // A list's preview command: closes the shared panel while it is shown,
    // else shows the file there; beeps for an empty path. Answers whether
    // the panel was closed or shown.
    static bool toggleSharedPanel(const QString &path);

    explicit FilePreviewPanel(QWidget *parent = nullptr);
    ~FilePreviewPanel() override;

    // Shows the file (an empty path clears the panel).
    void setFile(const QString &path);
    QString file() const;
    Kind kind() const;
    // The widget that shows the current kind (tests look inside).
    QWidget *currentView() const;

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
