#pragma once

// Shared by the edition panel tests: a document delegate whose answers a
// test chooses, a category controller of a few person categories, and a
// seeded editable contact.

#include "WABKContactDocumentProtocol.h"
#include "WABKProjectStepSelector.h"
#include "WABKWebViewDragDelegate.h"

#include "WCKEditableCopyPerson.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QColor>
#include <QComboBox>
#include <QMimeData>
#include <QTextBrowser>
#include <QDateTime>
#include <QObject>
#include <QVariant>

#include <memory>
#include <vector>

// Person categories: "No Category" (id "0") first, then the given ones.
class EditionCategoryController : public QObject
{
    Q_OBJECT
public:
    explicit EditionCategoryController(const QList<std::pair<QString, QString>> &idsAndNames = {
                                           {QStringLiteral("c1"), QStringLiteral("Family")},
                                           {QStringLiteral("c2"), QStringLiteral("Friends")},
                                           {QStringLiteral("c3"), QStringLiteral("Work")}})
    {
        add(QStringLiteral("0"), QStringLiteral("No Category"), QColor());
        const QList<QColor> colors{QColor(200, 40, 40), QColor(40, 150, 40), QColor(40, 80, 200)};
        int index = 0;
        for (const auto &[id, name] : idsAndNames)
            add(id, name, colors.value(index++ % colors.size()));
    }

    void add(const QString &id, const QString &name, const QColor &color)
    {
        auto category = std::make_unique<QObject>();
        category->setProperty("uniqueId", id);
        category->setProperty("name", name);
        if (color.isValid())
            category->setProperty("color", color);
        m_categories.push_back(std::move(category));
    }

    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool sort) const
    {
        Q_UNUSED(sort);
        lastType = type;
        QList<QObject *> list;
        for (const auto &category : m_categories)
            list << category.get();
        return list;
    }
    Q_INVOKABLE void createNewCategory(QObject *sender) { Q_UNUSED(sender); ++createRequests; }
    // A category of another kind than persons: found by its id, never listed.
    void addOfAnotherKind(const QString &id, const QString &name)
    {
        auto category = std::make_unique<QObject>();
        category->setProperty("uniqueId", id);
        category->setProperty("name", name);
        m_otherKinds.push_back(std::move(category));
    }
    // An id that names no category gives the no-category entry.
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &id) const
    {
        for (const auto *list : {&m_categories, &m_otherKinds})
            for (const auto &category : *list)
                if (category->property("uniqueId").toString() == id)
                    return category.get();
        return m_categories.front().get();
    }

    mutable int lastType = -1;
    int createRequests = 0;

private:
    std::vector<std::unique_ptr<QObject>> m_categories;
    std::vector<std::unique_ptr<QObject>> m_otherKinds;
};

// A project selector that records what the panel asks of it; tick() stands
// for the user ticking a step.
class EditionProjectSelector : public WABKProjectStepSelector
{
public:
    void setPopUpButton(WTKDetailsPopUpButton *given) override { popUp = given; }
    void saveStepsToContact(const WCKPerson &contact) override { savedFor << contact.uniqueId(); }
    void tick() { Q_EMIT stepsChanged(); }

    WTKDetailsPopUpButton *popUp = nullptr;
    QStringList savedFor;
};

// A web view's drag delegate that takes every drop.
class EditionDropTaker : public QObject, public WABKWebViewDragDelegate
{
    Q_OBJECT
public:
    bool webViewPerformDragOperation(QTextBrowser *view, const QMimeData *data) override
    {
        Q_UNUSED(view);
        texts << data->text();
        return takes;
    }
    QStringList texts;
    bool takes = true;
};

struct EditionAnswers
{
    bool categories = false;
    bool projects = false;
    bool editCategories = false;
    bool rating = false;
};

class EditionDelegate : public WABKContactDocumentProtocol
{
public:
    explicit EditionDelegate(EditionAnswers answers) : answers(answers) {}

    QObject *categoryController() override { return &categories; }
    bool shouldAllowCategories() override { return answers.categories; }
    bool shouldAllowProjects() override { return answers.projects; }
    bool shouldAllowEditCategories() override { return answers.editCategories; }
    bool shouldAllowRating() override { return answers.rating; }
    std::unique_ptr<WABKProjectStepSelector> createProjectSelectorForContact(const WCKPerson &contact) override
    {
        ++projectRequests;
        projectsAskedFor << contact.uniqueId();
        if (!offersProjects)
            return nullptr;
        auto selector = std::make_unique<EditionProjectSelector>();
        lastProject = selector.get();
        return selector;
    }
    bool shouldEditDocument(QObject *) override { return true; }
    void willEditDocument(QObject *) override {}
    void saveDocument(QObject *) override {}

    // The contacts module allows everything; the sharing plug-in categories only.
    static EditionAnswers contactsModule() { return {true, true, true, true}; }
    static EditionAnswers sharingPlugin() { return {true, false, false, false}; }

    EditionAnswers answers;
    EditionCategoryController categories;
    EditionProjectSelector *lastProject = nullptr; // owned by the panel
    int projectRequests = 0;
    QStringList projectsAskedFor;
    bool offersProjects = true; // false: a host without a project store
};

inline platform::ABMutableMultiValue editionMultiValue(const QList<std::pair<QString, QVariant>> &entries,
                                                       int primary = 0)
{
    platform::ABMutableMultiValue values;
    for (const auto &[label, value] : entries)
        values.addValue(value, label);
    if (primary >= 0 && primary < values.count())
        values.setPrimaryIdentifier(values.identifierAtIndex(primary));
    return values;
}

// A contact with names, an organization, a birthday, a note, a rating, two
// categories (c2 primary), a home and a work web address, an e-mail and a
// phone.
inline WCKEditableCopyPersonPtr seededEditionContact(const QVariantMap &changes = {})
{
    using namespace platform;
    QVariantMap dictionary{
        {kABUIDProperty, QStringLiteral("E1:ABPerson")},
        {kABTitleProperty, QStringLiteral("Dr.")},
        {kABFirstNameProperty, QStringLiteral("Ada")},
        {kABLastNameProperty, QStringLiteral("Lovelace")},
        {kABOrganizationProperty, QStringLiteral("Analytical Engines")},
        {kABFirstNamePhoneticProperty, QStringLiteral("A-da")},
        {kABBirthdayProperty, QDateTime(QDate(1815, 12, 10), QTime(12, 0))},
        {kABNoteProperty, QStringLiteral("First programmer")},
        {kABPersonFlags, qlonglong(32)},
    };
    for (auto it = changes.begin(); it != changes.end(); ++it)
        dictionary.insert(it.key(), it.value());
    auto person = WCKEditableCopyPerson::personWithDictionary(dictionary);
    person->setValueForProperty(editionMultiValue({{kABHomeLabel, QStringLiteral("ada.example.org")},
                                                   {kABWorkLabel, QStringLiteral("https://engines.example.com")}})
                                    .toVariant(),
                                kABURLsProperty);
    person->setValueForProperty(editionMultiValue({{kABWorkLabel, QStringLiteral("ada@example.org")}}).toVariant(),
                                kABEmailProperty);
    person->setValueForProperty(editionMultiValue({{kABPhoneHomeLabel, QStringLiteral("+44 20 7946 0000")}}).toVariant(),
                                kABPhoneProperty);
    person->setRating(3);
    person->addCategoriesIds({QStringLiteral("c1"), QStringLiteral("c2")});
    person->setPrimaryCategoryId(QStringLiteral("c2"));
    return person;
}
