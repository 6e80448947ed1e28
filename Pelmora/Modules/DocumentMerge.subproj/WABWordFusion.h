#pragma once

#include "WABMergeTemplateList.h"

#include "WCKPerson.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QLabel;
class QProgressBar;

// The Word merge engines: one call merges a whole list of contacts into a
// Word (.docx) template, one document per contact, and answers a result
// code. The keys are the Word keys (WABWordMergeKeys); each document is a
// copy of the template where only the body part (and, when asked, the
// headers and footers) changes. Documents keep the template's extension.
class WABWordFusion
{
public:
    virtual ~WABWordFusion() = default;

    enum Result : qint64 {
        Merged = 1,
        // A document could not be written (the run stops there).
        WriteFailed = -1,
        // The template is not a Word document this engine reads; nothing written.
        TemplateUnreadable = -2,
        // No file at the template's path; nothing done.
        TemplateMissing = -3,
    };

    // The options read: "attachMergedDocument", "createCommunication",
    // "filename" and, for Word2008Fusion, "shouldReplaceInWordHeadersAndFooters".
    // The bar and the field (both optional) show the progress.
    qint64 createMergedFilesForTemplateMenuItem(const WABMergeTemplateList::Entry &item,
                                                const QList<WCKPersonPtr> &contacts, const QString &destination,
                                                QProgressBar *progressBar, QLabel *mergingContactTextField,
                                                const QVariantMap &options);

    // What the last run wrote, and why it stopped when it failed.
    QStringList createdFiles() const { return m_createdFiles; }
    QString lastError() const { return m_lastError; }

    // The user's own card, looked up at each contact (the address book's
    // "me" card unless set).
    void setMeProvider(std::function<WCKPersonPtr()> provider) { m_me = std::move(provider); }

protected:
    explicit WABWordFusion(bool labelledKeysAndHeaders);

private:
    const bool m_full;
    std::function<WCKPersonPtr()> m_me;
    QStringList m_createdFiles;
    QString m_lastError;
};

// The full engine: labelled custom-field keys ("${contact.customfield.label[Name]}",
// those the contact lacks removed from the document) and, when asked, the
// keys of headers and footers.
class Word2008Fusion : public WABWordFusion
{
public:
    static Word2008Fusion *sharedInstance();

private:
    Word2008Fusion();
};

// The plain engine: neither labelled custom-field keys nor headers and footers.
class Word2004Fusion : public WABWordFusion
{
public:
    static Word2004Fusion *sharedInstance();

private:
    Word2004Fusion();
};
