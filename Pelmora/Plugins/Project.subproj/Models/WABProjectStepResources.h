#pragma once

#include "WABProject.h"
#include "WCKPerson.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QUrl>

#include <array>
#include <functional>

class QMimeData;
class WABProject;
class WABProjectLocalModel;
class WABProjectPersonRole;
class WABProjectStep;
namespace platform {
class ManagedObjectContext;
}

// The resources of one step of a project (or of its whole process), grouped
// by kind for the resource outline: one group row per kind the step has, in
// the order contacts, tasks, events, communications, documents, files, and
// under it one row per resource. Drops, removals and role choices change the
// step in the project store and save it at once. When the step is not found
// exactly once in its project, changes are refused with a message and
// nothing changes.
class WABProjectStepResources : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Group { Contacts, Tasks, Events, Communications, Documents, Files, GroupCount };
    enum DataRole {
        IsGroupRole = Qt::UserRole + 1,
        TypeRole,      // resource type code of a leaf
        UniqueIdRole,  // its unique id (a file's path or address)
        RoleNameRole,  // a contact's role, empty for none
        DetailRole,    // the second part of the title (a task's due date…)
        MissingRole,   // the record is gone: drawn in red
        ImageNameRole, // a contact's own picture ("Person16", "Company16", "Me16", "unknownPerson")
        StruckRole,    // a completed or cancelled task, struck through as the tasks list does
        LightenedRole, // the same, drawn at half opacity
        GroupRole,     // a group row's kind (Group)
    };

    struct Leaf
    {
        int type = 0;
        QString uniqueId;
        QString summary;
        QString role;
        QString detail;
        QDateTime date; // a task's due date, an event's end: the group's order
        bool missing = false;
        QString imageName;
        bool struck = false;
        bool lightened = false;
        QImage image; // a communication's direction, a file's desktop icon; null for the kind's icon
    };

    // Where the records behind the resources are looked up. By default the
    // contact store and the task, event and communication stores found by
    // their class names.
    struct Stores
    {
        std::function<WCKPersonPtr(const QString &uniqueId)> contact;
        std::function<QString()> meUniqueId;
        // The context of the store holding a group's records (tasks, events,
        // communications); nullptr when there is none.
        std::function<platform::ManagedObjectContext *(Group group)> recordContext;
    };
    static Stores defaultStores();

    explicit WABProjectStepResources(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectStepResources() override;

    void setStores(Stores stores);

    // Shows the resources of the step with that unique id (the whole process
    // for an empty id) of the project.
    void setStep(WABProject *project, const QString &stepUid = QString());
    // A step outside the project store (the project editor's private copy):
    // changes go to that step and `save` keeps them (a copy of a role of the
    // store is made in the step's own store when a role is chosen). Nothing
    // reaches the project store. An empty target goes back to setStep().
    struct Target
    {
        std::function<WABProjectStep *()> step;
        std::function<bool()> save;
    };
    void setTarget(Target target);
    bool hasTarget() const { return bool(m_target.step); }
    WABProject *project() const { return m_project; }
    QString stepUid() const { return m_stepUid; }
    // Reloads the groups from the store.
    void reload();
    // The step of the store; nullptr when it is not unique in its project.
    WABProjectStep *realStep() const;

    // A disabled editor (no project, archive or trash) takes no drop and
    // names no missing kind; the message tells there are no resources.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Whether a documents store is present (the documents group then counts
    // as a missing kind). None is part of the program.
    void setDocumentsAvailable(bool available) { m_documentsAvailable = available; }

    static QString groupSummary(Group group);
    static Group groupForType(int type);
    QList<Group> listedGroups() const;
    const QList<Leaf> &leaves(Group group) const { return m_groups[group]; }
    const Leaf *leafAt(const QModelIndex &index) const;
    // The kinds the step lacks, by their group summaries, in group order.
    QStringList missingGroupSummaries() const;
    // The outline's own message when the step has no resource at all, else empty.
    QString emptyMessage() const;
    // The bar's text under a step lacking some kinds, else empty. The
    // project editor's bar (with a target) always says what may be dropped,
    // and goes only while the outline shows its own empty message.
    QString hintText() const;

    // The pasteboard types a drop may bring, in the order they are checked.
    static QStringList dropTypes();
    bool canAcceptDrop(const QMimeData *data) const;
    // Makes the records of a drop resources of the step; the number added.
    // Messages that cannot be linked are told through an alert.
    int acceptDrop(const QMimeData *data, QWidget *alertParent = nullptr);
    // Makes files (paths) or addresses resources of the step, then saves;
    // the number added. A disabled step or one that is not unique takes none.
    int addFilePaths(const QStringList &paths, QWidget *alertParent = nullptr);
    // Removes the resources of those leaf rows; false when refused.
    bool removeLeaves(const QModelIndexList &rows, QWidget *alertParent = nullptr);
    // Gives the contact of that row a role of the project store (nullptr: none).
    bool setRoleOfLeaf(const QModelIndex &row, WABProjectPersonRole *role, QWidget *alertParent = nullptr);

    // What Quick Look shows for a row: the path of a file resource that is
    // a local file, or the file of a communication that the communication
    // store can preview (a stored e-mail); empty for any other row
    // (addresses, tasks, events, contacts, groups).
    QString previewPath(const QModelIndex &row) const;

    // Opening a resource: http, https and mailto addresses at once, other
    // addresses only after asking; an existing document with the desktop's
    // application, never an executable or a desktop entry; nothing is run.
    // Records of other stores (contacts, tasks, events, communications)
    // are opened by their windows (recordOpener, when set, in their place). False when
    // nothing was opened.
    bool openLeaf(const QModelIndex &row, QWidget *parent = nullptr);
    using RecordOpener = std::function<bool(Group group, const Leaf &leaf)>;
    void setRecordOpener(RecordOpener opener) { m_recordOpener = std::move(opener); }
    using UrlOpener = std::function<bool(const QUrl &url)>;
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    using FileOpener = std::function<bool(const QString &path)>;
    void setFileOpener(FileOpener opener) { m_fileOpener = std::move(opener); }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The rows changed: the outline reloads and the hints are recomputed.
    void resourcesChanged();
    // A drop, a removal or a role changed the step.
    void stepChanged();

private:
    bool refuseWithoutRealStep(QWidget *alertParent) const;
    bool openRecord(Group group, const Leaf &leaf) const;
    // Reloads after each save of the task, event and communication stores.
    void watchRecordStores();
    static WABProjectPersonRole *privateRole(WABProjectPersonRole *role, WABProjectStep *step);
    bool save();
    Leaf leafForResource(Group group, QObject *resource) const;
    int addContacts(WABProjectStep *step, const QStringList &ids);
    int addRecords(WABProjectStep *step, Group group, const QStringList &uris);
    int addMessages(WABProjectStep *step, const QMimeData *data, QWidget *alertParent);
    int addFiles(WABProjectStep *step, const QStringList &paths);
    void sortGroup(Group group);

    QPointer<WABProjectLocalModel> m_model;
    QPointer<WABProject> m_project;
    QString m_stepUid;
    std::array<QList<Leaf>, GroupCount> m_groups;
    Stores m_stores;
    bool m_enabled = true;
    bool m_documentsAvailable = false;
    RecordOpener m_recordOpener;
    UrlOpener m_urlOpener;
    FileOpener m_fileOpener;
    Target m_target;
    QList<QPointer<platform::ManagedObjectContext>> m_watched;
    bool m_reloadQueued = false;
};
