#pragma once

#include <QObject>
#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// The panel in which the user types a label of their own ("Custom..."),
// optionally stored for later use. One panel serves every row. Its help
// button shows only when the application delegate has a help page for the
// custom labels, and opens that page.
class WABKCustomLabelController : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QString &label, bool save)>;
    // Answers in place of the panel (tests): the label and the save choice,
    // or an empty label for Cancel.
    using Responder = std::function<std::pair<QString, bool>()>;

    static WABKCustomLabelController *shared();
    static void setResponder(Responder responder);

    // Opens the panel on the window of the widget; done gets a non-empty
    // label when the user validates.
    void showPanelModalForWindow(QWidget *widget, Done done);

    QLineEdit *customLabelTextField() const { return m_text; }
    QPushButton *customLabelValidateButton() const { return m_validate; }
    QCheckBox *customLabelSaveButton() const { return m_save; }
    QPushButton *customLabelHelpButton() const { return m_help; }
    void customLabelHelpButtonActivated();

    static QString helpKey() { return QStringLiteral("3.2_HELP_AB_CUSTOMFIELD"); }
    QDialog *customLabelPanel() const { return m_panel; }

private:
    void build(QWidget *parent);
    QPointer<QDialog> m_panel;
    QLineEdit *m_text = nullptr;
    QPushButton *m_validate = nullptr;
    QCheckBox *m_save = nullptr;
    QPushButton *m_help = nullptr;
    Done m_done;
};
