#pragma once

#include "WABMergeTemplateList.h"

#include "WCKPerson.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QObject;
class QProgressBar;

// A file merge engine: makes one merged document for one contact from a
// template, filling the contact's keys ("${contact.…}"), the "me" card's
// ("${me.…}") and the date and time keys. Engines work on the document's
// files in-process; values enter the document escaped for its format.
class WABFusion
{
public:
    virtual ~WABFusion() = default;

    QString filePath() const { return m_filePath; }
    virtual void setFilePath(const QString &path) { m_filePath = path; }
    // The merged document of the current contact. The merge gives it the
    // engine's extension (added, or put in place of another), so after a
    // merge this is where the document is.
    QString selectedPath() const { return m_selectedPath; }
    void setSelectedPath(const QString &path) { m_selectedPath = path; }
    // The "me" card (may be null: its keys become empty).
    void setMe(const WCKPersonPtr &me) { m_me = me; }

    // Writes the merged document at selectedPath; false with error set when
    // the template cannot be read or the document cannot be written.
    virtual bool fusionForContact(const WCKPerson *contact, QString *error) = 0;

    // The value of one key for the contact, or nothing for a text that is
    // not a known key (it stays as it is).
    virtual std::optional<QString> valueForKey(const QString &key, const WCKPerson *contact) const;

    // The extension of the documents the engine makes.
    virtual QString documentExtension() const = 0;

    // Whole-list results: every document written, the template missing
    // (nothing done), a document that could not be written (the run stops there).
    enum ListResult : qint64 { ListMerged = 1, ListWriteFailed = -1, ListTemplateMissing = -3 };

    // Merges the whole list in one call, one document per contact in the
    // destination folder under the engine's extension, the user's own card
    // read at each contact. "createCommunication" records each as a Document
    // sent to its contact, "attachMergedDocument" attaches it (the attachments
    // are saved once, also after a failure). The bar (optional) shows the progress.
    qint64 createMergedFilesForTemplateMenuItem(const WABMergeTemplateList::Entry &item,
                                                const QList<WCKPersonPtr> &contacts, const QString &destination,
                                                QProgressBar *progressBar, const QVariantMap &options);
    // What the last whole-list run wrote, and why it stopped when it failed.
    QStringList createdFiles() const { return m_createdFiles; }
    QString lastError() const { return m_lastError; }

    // How a whole-list run names and prepares each contact's document.
    struct ListRun
    {
        QString extension;          // of the output names
        QString chosenName;         // replaces "merged_Contact" ("" for none)
        int firstChosenNumber = 0;  // a taken chosen name is numbered from this
        const void *poster = nullptr; // the new Documents' notification object
        const char *subjectTable = "";  // of the new Documents' subject ("" for English)
        // Called before each contact's document (index from 0).
        std::function<void(const WCKPerson &contact, qsizetype index)> beforeContact;
    };
    // The run shared by every whole-list operation: the Word engines' too.
    qint64 mergeList(const WABMergeTemplateList::Entry &item, const QList<WCKPersonPtr> &contacts,
                     const QString &destination, QProgressBar *progressBar, const QVariantMap &options,
                     const ListRun &how, QStringList *createdFiles, QString *error);

protected:
    void giveSelectedPathItsExtension();

    QString m_filePath;
    QString m_selectedPath;
    WCKPersonPtr m_me;
    QStringList m_createdFiles;
    QString m_lastError;
};

// OpenDocument text (.odt): the body part "content.xml".
class PagesFusion : public WABFusion
{
public:
    bool fusionForContact(const WCKPerson *contact, QString *error) override;
    QString documentExtension() const override { return QStringLiteral("odt"); }

protected:
    // Copies the template and rewrites the named members of the copy.
    bool mergePackage(const WCKPerson *contact, const QStringList &members, int flavor, QString *error);
};

// OpenDocument spreadsheets (.ods): the same body part, cells hold paragraphs.
class NumbersFusion : public PagesFusion
{
public:
    QString documentExtension() const override { return QStringLiteral("ods"); }
};

// Word documents (.docx): "word/document.xml", and the headers and footers
// when asked.
class WordDOCXFusion : public PagesFusion
{
public:
    void setReplaceInHeadersAndFooters(bool flag) { m_headers = flag; }
    bool fusionForContact(const WCKPerson *contact, QString *error) override;
    QString documentExtension() const override { return QStringLiteral("docx"); }

private:
    bool m_headers = false;
};

// RTF: the keys are filled in the document's own text; values are RTF
// escaped, so the document's styles stay and no value adds control words.
// The contact's categories are named by the category store.
class RTFFusion : public WABFusion
{
public:
    bool fusionForContact(const WCKPerson *contact, QString *error) override;
    QString documentExtension() const override { return QStringLiteral("rtf"); }
    // The store that names categories; the program's shared one unless set.
    void setCategoryController(QObject *categories) { m_categories = categories; }

private:
    QObject *m_categories = nullptr;
};
