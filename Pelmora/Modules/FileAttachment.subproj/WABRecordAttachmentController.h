#pragma once

#include "WABAttachmentManager.h"
#include "WABRecordAttachmentRules.h"

#include "WTKFilePreviewDelegate.h"

#include <QPointer>

#include <functional>

class QMenu;
class WABProject;
class WABProjectStep;
class WTKFilterSegmentedControl;
class WTKPopUpButton;
class WTKSplitView;

// The attachments tab of one kind of record (events, tasks, contacts): the
// record's files and addresses with a kind filter, a preview, drops, the
// add, remove and actions buttons, and the actions of the attachment
// manager plus "Add as Resource to Project". Every change is saved at once
// in the attachment store; removals and drops save the record's own store
// too (its attachment count changed). The kinds differ only in their texts,
// their filter key, the records they accept, how they name the owner and
// whom they tell of a change.
class WABRecordAttachmentController : public WABAttachmentManager, public WTKFilePreviewDelegate
{
    Q_OBJECT

public:
    struct Texts
    {
        QString stringsTable;     // where the kind's texts are localized
        QString filterKey;        // the user default of the filter segment
        QString noOwner;          // the preview's text without a record
        QString noTitle;          // the add-address sheet's name of an untitled record
        QString openPanelTitle;   // the add-files panel
        QString openPanelMessage;
        QString addFileItem;      // the add menu's file item
        // Where the add menu's address item, the actions' tool tip and the
        // mail and fax items are localized.
        QString actionsTable = QStringLiteral("TasksStrings");
    };

    ~WABRecordAttachmentController() override;

    // The tab's view, built on first call.
    QWidget *filesAttachmentView();

    // A record of the tab's kind is shown and the preview enabled; anything
    // else (or nothing) empties the tab. The list is loaded from the store.
    void setOwner(QObject *record);
    // The same for an owner that is not an object (a contact).
    void setOwnerValue(const QVariant &owner);
    QObject *ownerRecord() const;
    bool hasOwner() const { return owner().isValid(); }
    virtual bool acceptsOwner(QObject *) const { return false; }
    virtual bool acceptsOwnerValue(const QVariant &owner) const;

    // The filter: segments 0 (all), 1 (files) and 2 (addresses), stored.
    void filterSegmentedControlActivated(int segment);
    WTKFilterSegmentedControl *filterSegmentedControl() const;

    // The add-files panel, and what it does with the chosen paths.
    void addFileButtonActivated();
    void addChosenFiles(const QStringList &paths);
    void removeFileButtonActivated();
    void addURLOK() override;
    bool acceptDrop(const QMimeData *data) override;
    bool outlineViewDeleteItems(WTKOutlineView *outline, const QModelIndexList &items) override;
    std::optional<QMenu *> outlineViewMenuForTableColumn(WTKOutlineView *outline, int column, int row) override;
    QString sheetTitle() const;

    // The actions pull-down (its menu is updated as it opens) and the
    // project submenu, filled from the active projects each time it opens.
    WTKPopUpButton *actionsFileButton() const;
    WTKPopUpButton *addFileButton() const;
    void validateMenu(QMenu *menu);
    void fillProjectMenu(QMenu *menu);
    // Adds the selected attachments to the step's project as resources of
    // the step and saves the project store; a failed save is shown and logged.
    bool addAsProjectResource(WABProjectStep *step);
    // Where the projects come from (the projects module's store unless set).
    void setProjectSource(std::function<QList<WABProject *>()> source) { m_projectSource = std::move(source); }

    WTKSplitView *docSplitView() const;
    // Gives the split view's container half of `size`'s width and all its
    // height, then the list half of the split view's width.
    void adjustDocSplitViewWithSize(const QSize &size);

    // WTKFilePreviewDelegate
    bool canDragFiles(WTKFilePreview *preview) override;
    void appendFilesFromDraggingInfo(WTKFilePreview *preview, const QMimeData *data) override;
    void imagePreviewForPath(const QImage &preview, const QString &path) override;
    void imagePreviewForURL(const QImage &preview, const QUrl &url) override;

public Q_SLOTS:
    // A click on the preview: Quick Look of the selected attachment, as the
    // space key on the list does; with no row selected it does nothing (no
    // beep for a click that asked for nothing).
    void quicklookActivated(QObject *sender = nullptr);

protected:
    explicit WABRecordAttachmentController(Texts texts, QObject *parent = nullptr);
    void fillSheetTitle() override;
    QString text(const char *key) const;
    // The owner's name in the add-address sheet's title (empty: untitled).
    virtual QString ownerTitle() const;
    // Called after every change of the list made here.
    virtual void attachmentsDidChange() {}
    // Saves the store of the owner after removals and drops.
    virtual void saveOwnerStore();
    // Called once the tab's view is built, for what one kind sets apart.
    virtual void tabViewBuilt() {}

private:
    void afterChange(bool saveRecordStore);
    void selectLastRow();
    QMenu *newProjectMenu(QWidget *parent);

    Texts m_texts;
    QPointer<QWidget> m_view;
    QPointer<WTKFilterSegmentedControl> m_filter;
    QPointer<WTKSplitView> m_split;
    QPointer<WTKPopUpButton> m_add;
    QPointer<WTKPopUpButton> m_actions;
    std::function<QList<WABProject *>()> m_projectSource;
};
