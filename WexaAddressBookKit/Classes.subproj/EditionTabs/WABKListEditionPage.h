#pragma once

// An edition page made of one labelled list editor: it forwards loading,
// saving and the label source to the editor, reports the editor's edits and
// titles itself from the contact's name.

#include "WABKEditionPage.h"

#include <memory>

class WABKLabelledListEditor;

class WABKListEditionPage : public WABKEditionPage
{
    Q_OBJECT
public:
    // titleFormat holds one %1 for the contact's name; an empty one makes
    // no title.
    WABKListEditionPage(std::unique_ptr<WABKLabelledListEditor> editor, QString titleFormat, QString iconName,
                        QObject *parent = nullptr);
    ~WABKListEditionPage() override;

    QWidget *contactItemView() override;
    QIcon contactItemImage() const override;
    void loadFromContact(const WCKPerson &contact) override;
    void saveToContact(WCKPerson &contact) override;
    QString clientTitle() const override { return m_title; }
    void activateFirstResponder() override;
    void setLabelDataSource(WABKLabelDataSource *source) override;
    // Empties the rows (no primary); the labels offered stay.
    void cleanInterface() override;
    // Enables or disables the table and the add button; the remove button
    // is enabled only when enabled and there is a row.
    void setEnabled(bool enabled);

    WABKLabelledListEditor *listEditor() const { return m_editor.get(); }

private:
    std::unique_ptr<WABKLabelledListEditor> m_editor;
    QString m_titleFormat;
    QString m_iconName;
    QString m_title;
};
