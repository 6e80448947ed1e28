#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// The sheet in which the user types a new custom-field label and may save
// it for reuse. One serves the whole program.
class WABProjectCustomLabelController : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const QString &label, bool save)>;

    static WABProjectCustomLabelController &shared();
    explicit WABProjectCustomLabelController(QObject *parent = nullptr);
    ~WABProjectCustomLabelController() override;

    // Opens the sheet on the window with an empty field; done gets the
    // label when the user validates it.
    void showPanel(QWidget *window, Done done);

    QDialog *panel() const { return m_panel.get(); }
    QLineEdit *textField() const { return m_textField; }
    QPushButton *validateButton() const { return m_validateButton; }
    QCheckBox *saveButton() const { return m_saveButton; }
    QPushButton *helpButton() const { return m_helpButton; }

    void validate();
    void cancel();

private:
    void build();

    std::unique_ptr<QDialog> m_panel;
    QLineEdit *m_textField = nullptr;
    QPushButton *m_validateButton = nullptr;
    QCheckBox *m_saveButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    Done m_done;
};
