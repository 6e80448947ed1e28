#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The resources of a project or of one step, resolved by the caller: each
// entry is the text found for it (a contact's display name, a task's or
// event's summary, a communication's subject, a file name), or none when the
// record it names is gone.
struct WABProjectResources
{
    struct Contact
    {
        std::optional<QString> name;
        QString role; // empty: no role
    };
    QList<Contact> contacts;
    QList<std::optional<QString>> tasks;
    QList<std::optional<QString>> events;
    QList<std::optional<QString>> communications;
    QStringList filePaths;
};

struct WABProjectCardStep
{
    QString summary;
    QDateTime due;
    std::optional<int> status;
    QDateTime completedDate;
    QString description;
    WABProjectResources resources;
};

struct WABProjectCardRecord
{
    QString summary;
    QDateTime start, end, completed;
    QString location, url;
    int status = 0;
    int priorityStars = 0;
    int percentComplete = 0;
    // The process: none for a project without one.
    bool hasProcess = false;
    QString processName;
    bool isDefaultProcess = false;
    QString domain;
    QList<WABProjectCardStep> steps;
    QStringList categoryIds;
    QString primaryCategoryId;
    WABProjectResources resources;
    QList<QPair<QString, QString>> customFields; // label, value
    QString note;
};

// One piece of a project card in print order, and whether it may be cut
// across pages.
struct WABProjectCardItem
{
    enum class Kind { Row, Heading, StepHeader, StepRow, CategoryBlock, CustomField, Comment };
    Kind kind = Kind::Row;
    QString label;
    QString text;
    bool cuttable = false;
    friend bool operator==(const WABProjectCardItem &, const WABProjectCardItem &) = default;
};

struct WABProjectCardContent
{
    QString headline;
    QList<WABProjectCardItem> items;
};

// The texts of a resource list. Entries that find nothing add nothing, not
// even a separator; an empty list gives the kind's "No …" text.
QString WABProjectContactsText(const QList<WABProjectResources::Contact> &contacts);
QString WABProjectEntriesText(const QList<std::optional<QString>> &entries, const QString &emptyText);
QString WABProjectFilesText(const QStringList &paths);

// "<name or No Defined Process>[ (<domain>)] - <n> steps".
QString WABProjectProcessText(const WABProjectCardRecord &project);

// The card of a project with the ticked property keys ("summary", "dtstart",
// … "note").
WABProjectCardContent WABProjectCardContentForRecord(const WABProjectCardRecord &project, const QSet<QString> &ticked);
