#pragma once

#include "WABAccessoryFileDialog.h"

// The save dialog of an export, with the format pop-up under the browser.
// Each format's item carries its file type (the extension); choosing one
// makes it the required file type at once. Callers set the initial one.
class WABExportPanel : public WABAccessoryFileDialog
{
    Q_OBJECT

public:
    explicit WABExportPanel(QWidget *parent = nullptr);

    // Builds the accessory view the first time, then appends one item per
    // name whose represented object is the type at the same index; an item
    // whose title is already there moves to the end with the new type.
    void setAvailableTypes(const QStringList &types, const QStringList &names);
    QComboBox *formatPopUpButton() const { return m_formatPopUpButton; }

    // A note shown over the format pop-up (none when empty), such as which
    // formats keep the most.
    void setMessage(const QString &message);
    QString message() const;

    QString requiredFileType() const { return m_requiredFileType; }
    // Also gives a name typed with the former type's extension the new one.
    void setRequiredFileType(const QString &type);

    void cleanAccessoryView();

private:
    void fileTypeActivated(int index);

    QPointer<QComboBox> m_formatPopUpButton;
    QPointer<QLabel> m_message;
    QString m_requiredFileType;
};
