#include "WABWordFusion.h"

#include "WABFusion.h"
#include "WABImportSupport.h"
#include "WABMergeNaming.h"
#include "WABMergeXml.h"
#include "WABWordMergeKeys.h"

#include "WCKAddressBook.h"

#include "platform/zip/ZipArchive.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QProgressBar>

namespace {

// The .docx engine filled from the Word key table of the contact in hand.
class WordKeyFusion : public WordDOCXFusion
{
public:
    explicit WordKeyFusion(bool clearLabelledKeys)
        : m_clearLabelledKeys(clearLabelledKeys)
    { }
    void setKeys(const WABWordMergeKeys::KeyValues &keys)
    {
        m_values.clear();
        // A key issued twice (two custom fields of one name) keeps its first value.
        for (const auto &[key, value] : keys)
            m_values.insert(key, value);
    }
    std::optional<QString> valueForKey(const QString &key, const WCKPerson *) const override
    {
        const auto found = m_values.constFind(key);
        if (found != m_values.constEnd())
            return *found;
        // A labelled custom field the contact lacks leaves nothing behind.
        if (m_clearLabelledKeys && WABWordMergeKeys::isLabelledCustomFieldKey(key))
            return QString();
        return std::nullopt;
    }

private:
    bool m_clearLabelledKeys;
    QHash<QString, QString> m_values;
};

// Whether the template's body is a Word document the merge reads.
bool readableTemplate(const QString &path, QString *error)
{
    const std::optional<QByteArray> body = platform::zip::readMember(path, QStringLiteral("word/document.xml"), error);
    if (!body)
        return false;
    return WABMergeXml::merge(*body, WABMergeXml::Flavor::WordML, [](const QString &) { return std::nullopt; }, error)
        .has_value();
}

} // namespace

WABWordFusion::WABWordFusion(bool labelledKeysAndHeaders)
    : m_full(labelledKeysAndHeaders)
{
}

qint64 WABWordFusion::createMergedFilesForTemplateMenuItem(const WABMergeTemplateList::Entry &item,
                                                           const QList<WCKPersonPtr> &contacts,
                                                           const QString &destination, QProgressBar *progressBar,
                                                           QLabel *mergingContactTextField, const QVariantMap &options)
{
    m_createdFiles.clear();
    m_lastError.clear();
    const qsizetype count = contacts.size();
    if (progressBar) {
        progressBar->setRange(0, int(count) + 2);
        progressBar->setValue(0);
    }
    if (!QFileInfo(item.file).isFile()) {
        m_lastError = QStringLiteral("The template \"%1\" cannot be found.").arg(item.file);
        return TemplateMissing;
    }
    QString problem;
    if (!readableTemplate(item.file, &problem)) {
        m_lastError = QStringLiteral("The template \"%1\" is not a Word document that can be merged: %2")
                          .arg(item.file, problem);
        if (progressBar)
            progressBar->setValue(progressBar->maximum());
        QApplication::beep();
        return TemplateUnreadable;
    }

    const QString extension = QFileInfo(item.file).suffix();
    WordKeyFusion engine(m_full);
    engine.setReplaceInHeadersAndFooters(
        m_full && options.value(QStringLiteral("shouldReplaceInWordHeadersAndFooters")).toBool());
    WABFusion::ListRun how;
    how.extension = extension;
    how.chosenName = options.value(QStringLiteral("filename")).toString();
    how.firstChosenNumber = 1;
    how.poster = this;
    how.subjectTable = "ABStrings";
    how.beforeContact = [&](const WCKPerson &contact, qsizetype i) {
        if (mergingContactTextField)
            mergingContactTextField->setText(WABMergeNaming::creatingForText(
                WABImportSupport::localized("Creating for %@ (%d/%d)", "ABStrings"), contact.displayName(), i + 1,
                count));
        const WCKPersonPtr me = m_me ? m_me() : WCKAddressBook::sharedAddressBook()->me();
        engine.setKeys(WABWordMergeKeys::keysForContact(&contact, me.get(), m_full));
    };
    const qint64 result = engine.mergeList(item, contacts, destination, progressBar, options, how, &m_createdFiles,
                                           &m_lastError) == WABFusion::ListMerged
                            ? Merged
                            : WriteFailed;
    if (result != Merged)
        QApplication::beep();
    return result;
}

Word2008Fusion::Word2008Fusion()
    : WABWordFusion(true)
{
}

Word2008Fusion *Word2008Fusion::sharedInstance()
{
    static Word2008Fusion *instance = new Word2008Fusion;
    return instance;
}

Word2004Fusion::Word2004Fusion()
    : WABWordFusion(false)
{
}

Word2004Fusion *Word2004Fusion::sharedInstance()
{
    static Word2004Fusion *instance = new Word2004Fusion;
    return instance;
}
