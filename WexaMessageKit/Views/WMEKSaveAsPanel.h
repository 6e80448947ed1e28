#pragma once

#include <QDialog>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QPushButton;

// The sheet that names the template a message is saved as: a title field,
// a line telling whether that title overwrites an existing template or
// makes a new one, and OK, enabled while the title is not empty.
class WMEKSaveAsPanel : public QDialog
{
    Q_OBJECT
public:
    // templates: every template, in dictionary form ("name" is read).
    WMEKSaveAsPanel(const QString &proposedTitle, const QVariantList &templates, QWidget *parent = nullptr);

    QString title() const;
    QLineEdit *saveAsTitleTextField() const { return m_title; }
    QLabel *saveAsStatusTextField() const { return m_status; }
    QPushButton *saveAsOKButton() const { return m_ok; }

    // "Existing Model will be overwritten" when a template has exactly that
    // name, else "New Model".
    static QString statusForTitle(const QString &title, const QVariantList &templates);

private:
    void titleChanged();

    QVariantList m_templates;
    QLineEdit *m_title = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ok = nullptr;
};
