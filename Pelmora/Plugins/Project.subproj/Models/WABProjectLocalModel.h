#pragma once

#include "WABProjectCustomLabelDataSource.h"
#include "WFKNode.h"

#include "platform/objectstore/ObjectStoreError.h"

#include <QObject>
#include <QStringList>

#include <memory>

class WABProjectLocalManager;
class WABProjectManager;
class WABProjectStep;

// The projects module's model: converts and opens the user's project store,
// seeds a new one with the default smart filters, keeps the three source
// nodes (active projects, archive, trash) with their counts, and saves the
// store for every part of the program that changes projects. Other modules
// reach it by the class name "WABProjectLocalModel".
class WABProjectLocalModel : public QObject, public WABProjectCustomLabelDataSource
{
    Q_OBJECT

public:
    // A model over the store at path (the user's store by default); open()
    // makes it usable.
    explicit WABProjectLocalModel(const QString &storePath = QString(), QObject *parent = nullptr);
    ~WABProjectLocalModel() override;

    // The program's model over the user's store, opened on first use.
    static WABProjectLocalModel *sharedInstance();

    // Converts an older store, opens it and seeds a new one. False when the
    // store could not be converted or opened: the file is then left as it
    // was, nothing is open and openError() tells why.
    bool open();
    bool isOpen() const { return m_manager != nullptr; }
    QString storePath() const { return m_storePath; }
    platform::ObjectStoreError openError() const { return m_openError; }
    // The text shown to the user when the store cannot be opened.
    QString openFailureMessage() const;

    // Nullptr until opened.
    WABProjectLocalManager *projectManager() const { return m_manager.get(); }
    // Replaces the store by the one at path; false (the old one kept) when it cannot be opened.
    bool loadProjectManagerWithContentsOfFile(const QString &path);

    QString lastSearch() const { return m_lastSearch; }
    // A null text keeps the previous one.
    void setLastSearch(const QString &text);
    qint64 projectMode() const { return m_projectMode; }
    void setProjectMode(qint64 mode) { m_projectMode = mode; }
    bool isReadOnly() const { return false; }
    QString statusProjectString() const;

    // The source nodes; data keys "Name", "WindowTitle", "Number", "Image",
    // "Tooltip", "Model" (this model), "Controller" and "BoxIndex". Made on
    // first use.
    Q_INVOKABLE WFKNodePtr pluginProjectNode();
    WFKNodePtr projectArchivePluginNode();
    WFKNodePtr projectTrashPluginNode();
    WFKNodePtr nodeForBox(int boxIndex);
    // The box a node lists (0 for an unknown node).
    static int boxIndexOfNode(const WFKNodePtr &node);
    // Recounts the projects of a node's box.
    void updateProjectPluginNode() { updateNodeForBox(0); }
    void updateProjectArchivePluginNode() { updateNodeForBox(1); }
    void updateProjectTrashPluginNode() { updateNodeForBox(-1); }
    void updateNodeForBox(int boxIndex);

    // The labels of the custom-field templates, sorted, without duplicates.
    QStringList allLabels() const;
    // The same for any project store; with templatesOnly false, the labels
    // of the projects' own custom fields too.
    static QStringList labelsOfStore(WABProjectManager *manager, bool templatesOnly = true);
    // A new template label (saved with the next save); the details pane's
    // custom fields keep a label typed for reuse here.
    void addLabel(const QString &label) override;

    // The lines naming the projects and steps a record is a resource of:
    // "<project> (Project)" for the whole process first, then "<step> (Step)".
    // entity is the resource entity: "Contact", "Task", "Event" or "Communication".
    Q_INVOKABLE QString stepDescriptionForResource(const QString &entity, const QString &uniqueId) const;
    static QString stepDescription(QList<WABProjectStep *> steps);

    // Saves as saveDataSource() does, answering why a save failed (for
    // callers that tell the user in their own words: nothing is shown).
    bool saveDataSourceWithError(platform::ObjectStoreError *error);

public Q_SLOTS:
    // Saves the store and recounts the three nodes; false when the save
    // failed, which is then shown to the user.
    bool saveDataSource();

Q_SIGNALS:
    // A node's count or image changed (the sources outline redraws its row).
    void nodeChanged(int boxIndex);
    // The store was saved through the model.
    void dataSourceSaved();

private:
    void insertDefaultSmartGroups();

    QString m_storePath;
    std::unique_ptr<WABProjectLocalManager> m_manager;
    platform::ObjectStoreError m_openError;
    WFKNodePtr m_nodes[3];
    QString m_lastSearch;
    qint64 m_projectMode = 0;
};
