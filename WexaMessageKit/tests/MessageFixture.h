#pragma once

// A seeded contact store (Alice is "me", Bob and Carol have addresses, Carol
// two), a composition document and a delegate of the test's own that merges
// "${contact.firstName}" and hands out SMTP senders to a loopback server.

#include "WMEKDocument.h"
#include "WMEKDocumentUi.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmailWithSMTPController.h"

#include "platform/ui/Alert.h"

#include "../../WexaContactKit/tests/WCKTestBook.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

class TestDocDelegate : public WMEKDocDelegateProtocol
{
public:
    std::unique_ptr<WEMKSendEmailController> createSendEmailController() override
    {
        if (makeSender)
            return makeSender();
        if (smtpServer.isEmpty())
            return nullptr;
        auto sender = std::make_unique<WEMKSendEmailWithSMTPController>();
        sender->setSmtp(smtpServer);
        sender->setStepTimeout(5000);
        return sender;
    }
    void messageDocumentDidFailWithError(WMEKDocument *, const WEMKError &error) override { errors << error; }
    QString mergeContactKeysWithSubject(const QString &t, const QList<WCKPersonPtr> &c, WMEKDocument *) override
    {
        return merge(t, c, false);
    }
    QString mergeContactKeysWithHtmlBody(const QString &t, const QList<WCKPersonPtr> &c, WMEKDocument *) override
    {
        return merge(t, c, true);
    }
    QString mergeContactKeysWithTextBody(const QString &t, const QList<WCKPersonPtr> &c, WMEKDocument *) override
    {
        return merge(t, c, false);
    }
    QVariantList allTemplates() override { return templates; }
    bool shouldEnableRecipientPickerForDocument(WMEKDocument *) override { return true; }
    void displayPeoplePickerForDocument(WMEKDocument *) override { ++pickers; }
    void templateWasDoubleClicked(const QVariantMap &t, WMEKDocument *) override { doubleClicked << t; }
    void saveToModel(const QString &id, const WCMKEmail &email, const QString &title) override
    {
        saved << QVariantMap{ { QStringLiteral("id"), id }, { QStringLiteral("title"), title },
                              { QStringLiteral("email"), email.dictionaryRepresentation() } };
    }

    static QString merge(const QString &t, const QList<WCKPersonPtr> &contacts, bool html)
    {
        QStringList names;
        for (const WCKPersonPtr &p : contacts)
            names << (p ? p->valueForProperty(platform::kABFirstNameProperty).toString() : QStringLiteral("?"));
        QString value = names.join(QStringLiteral(", "));
        QString out = t;
        return out.replace(QStringLiteral("${contact.firstName}"), html ? value.toHtmlEscaped() : value);
    }

    QString smtpServer;
    // When set, the senders handed out (in place of the loopback SMTP ones).
    std::function<std::unique_ptr<WEMKSendEmailController>()> makeSender;
    int pickers = 0;
    QList<QVariantMap> doubleClicked;
    QList<WEMKError> errors;
    QVariantList templates;
    QList<QVariantMap> saved;
};

class MessageFixture : public abtest::SeededBook
{
protected:
    void SetUp() override
    {
        WCKPerson::loadDefaultProperties();
        WCKGroup::loadDefaultProperties();
        abtest::SeededBook::SetUp();
        if (HasFatalFailure())
            return;
        bob->setValueForProperty(abtest::multi({ { platform::kABHomeLabel, QStringLiteral("bob@example.org") } }),
                                 platform::kABEmailProperty);
        carol->setValueForProperty(abtest::multi({ { platform::kABWorkLabel, QStringLiteral("carol@work.example") },
                                                   { platform::kABHomeLabel, QStringLiteral("carol@home.example") } }),
                                   platform::kABEmailProperty);
        ASSERT_TRUE(book->save());
        auto made = std::make_unique<WCKCoreDataAddressBook>(book.get());
        store = made.get();
        WCKAddressBook::setSharedAddressBook(std::move(made));
        document = std::make_unique<WMEKDocument>();
        document->setDocDelegate(&delegate);
    }
    void TearDown() override
    {
        document.reset();
        platform::Alert::setResponder({});
        WCKAddressBook::setSharedAddressBook(nullptr);
    }

    WCKPersonPtr contact(const platform::ABPersonPtr &p) const
    {
        return std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(p->uniqueId()));
    }
    // A template in dictionary form.
    static QVariantMap templateOf(const QString &name, const QString &subject, const QString &html,
                                  const QString &text = {}, int mode = 1)
    {
        return { { QStringLiteral("name"), name },
                 { QStringLiteral("uniqueId"), name + QStringLiteral("-id") },
                 { QStringLiteral("subject"), subject },
                 { QStringLiteral("htmlBody"), html },
                 { QStringLiteral("textBody"), text },
                 { QStringLiteral("mode"), mode } };
    }
    QString property(const std::shared_ptr<WCMKEmail> &email, const QString &key) const
    {
        return email->valueForProperty(key).toString();
    }

    WCKAddressBook *store = nullptr;
    TestDocDelegate delegate;
    std::unique_ptr<WMEKDocument> document;
};
