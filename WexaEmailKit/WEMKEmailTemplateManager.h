#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class WCMKEmail;

// A list of e-mail templates kept in one property-list file: an array of
// e-mail dictionaries (the current form, the only one written) or, in the
// older form, an array of subjects (told apart by the last element).
class WEMKEmailTemplateManager
{
public:
    // The user's own primary e-mail address, or nothing.
    using MeAddress = std::function<QString()>;

    WEMKEmailTemplateManager() = default;
    // A missing file, or one that holds no array, gives an empty list. Older
    // subjects get the user's primary address (from me) as sender.
    explicit WEMKEmailTemplateManager(const QString &path, MeAddress me = defaultMeAddress);

    // Adds at the end unless that very e-mail is in the list already.
    void addEmailTemplate(const std::shared_ptr<WCMKEmail> &email);
    void removeEmailTemplate(const std::shared_ptr<WCMKEmail> &email);
    QList<std::shared_ptr<WCMKEmail>> &emailTemplateArray() { return m_emailManager; }

    // Writes the current form atomically; false leaves the old file as it was.
    bool saveToFile(const QString &path) const;

    // The primary e-mail address of the user's own card in the contact store.
    static QString defaultMeAddress();

private:
    QList<std::shared_ptr<WCMKEmail>> m_emailManager;
};
