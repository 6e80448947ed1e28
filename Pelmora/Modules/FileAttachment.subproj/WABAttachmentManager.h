#pragma once

#include "WTKOutlineViewDelegate.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QTextDocument;
class QWidget;
class WABAttachmentTreeModel;
class WABFileAttachmentOutlineView;
class WTKFilePreview;
class WTKImageTextCell;

// The attachments of one record (a contact, a task, an event or a project):
// file paths and addresses kept in memory while they are shown and edited,
// served to an outline (a group row with the attachments under it, filtered
// by kind), previewed, opened, revealed, sent, added by drops and by a typed
// address. The lists are stored by the program's attachment model, found by
// the class name "WABAttachmentModel", which answers the invokables
//   QStringList attachedFilesForContact(QVariant person) / ForTask(QObject *)
//     / ForEvent(QObject *) / ForProject(QObject *),
//   void clearAttachedFilesForContact(QVariant) / ForTask / ForEvent / ForProject,
//   void addAttachedFileToContact(QString, QVariant) / ToTask / ToEvent / ToProject,
//   bool save(), QString lastSaveError().
// The attachment panes of the modules subclass it.
class WABAttachmentManager : public QObject, public WTKOutlineViewDelegate
{
    Q_OBJECT

public:
    static inline const QString kAllAttachments = QStringLiteral("All Attachments");
    static inline const QString kAllCategories = QStringLiteral("All Categories");

    explicit WABAttachmentManager(QObject *parent = nullptr);
    ~WABAttachmentManager() override;

    // --- The list and its owner ------------------------------------------------------
    // A person (WCKPersonPtr), or a task, event or project (QObject *); setting
    // does not load.
    void setOwner(const QVariant &owner);
    QVariant owner() const { return m_owner; }
    void load();
    // Writes the lists through the model; false, with the model's reason in
    // lastSaveError(), when the file could not be written.
    bool save();
    QString lastSaveError() const { return m_lastSaveError; }
    // save(), telling the user when it failed.
    bool saveOrTell();
    // Tells the user the attachments were not saved, and why.
    static void tellSaveFailed(const QString &reason);
    void flush();
    void addAttachedFile(const QString &attachment); // unless already there
    void removeAttachedFile(const QString &attachment);
    QStringList attachedFiles() const;
    QStringList attachedFilesForCategory(const QString &category) const;
    QStringList categories() const { return m_categories; }
    void addCategory(const QString &category);    // beeps when it is there
    void removeCategory(const QString &category); // beeps for "All Attachments"
    void setDocumentEditedWindow(bool on) { m_documentEditedWindow = on; }
    bool documentEditedWindow() const { return m_documentEditedWindow; }
    void setFilteredTypes(qint64 types);
    qint64 filteredTypes() const { return m_filteredTypes; }
    void addFilteredType(qint64 type);
    void removeFilteredType(qint64 type);
    bool containsFilteredType(qint64 type) const;

    // --- One attachment ----------------------------------------------------------------
    // Addresses a link picture, existing files their icon, missing files an
    // alert sign.
    static QImage imageForFile(const QString &attachment, int side = 16);
    static QImage headerImage();
    // The picture of imageForFile() then the display name, in the system
    // font of size 11: black, or red for a file path that does not exist.
    static std::unique_ptr<QTextDocument> attributedStringForFile(const QString &attachment);

    // --- The outline --------------------------------------------------------------------
    // Becomes the outline's model, data source, delegate and cell owner.
    void setFilesOutlineView(WABFileAttachmentOutlineView *outline);
    WABFileAttachmentOutlineView *filesOutlineView() const;
    WABAttachmentTreeModel *treeModel() const { return m_model.get(); }
    void reloadOutline();
    void setPreviewView(WTKFilePreview *preview);
    WTKFilePreview *previewView() const;
    void setRemoveFileButton(QAbstractButton *button);
    QAbstractButton *removeFileButton() const;

    // The attachment of the selected row; nothing for none, several or a group.
    std::optional<QString> selectedAttachment() const;
    // What the preview panel would show: the one selected attachment when it
    // is a file.
    std::optional<QUrl> previewItem() const;

    // How a row looks (the cell is the outline's image-text cell).
    void willDisplayCell(WTKImageTextCell &cell, const QModelIndex &index) const;
    void outlineViewSelectionDidChange();

    // Drops: refused without an owner or when the drag carries records.
    bool validateDrop(const QMimeData *data) const;
    // Adds what was dropped; the panes save it afterwards.
    virtual bool acceptDrop(const QMimeData *data);

    // WTKOutlineViewDelegate
    bool outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &items) override;
    bool outlineViewActivatedItems(WTKOutlineView *, const QModelIndexList &items) override;
    bool spaceKeyPressedForOutlineView(WTKOutlineView *) override;
    std::optional<QMenu *> outlineViewMenuForTableColumn(WTKOutlineView *, int column, int row) override;
    std::optional<bool> outlineViewShouldSelectItem(WTKOutlineView *, const QModelIndex &item) override;

    // The contextual menu of the outline for its selection (owned by the caller).
    QMenu *contextualMenu();

public Q_SLOTS:
    void quicklook(QObject *sender = nullptr);
    // The menu items carry the file as their data.
    void revealAttachmentsInFinder(QAction *item);
    void sendEmailActivated(QAction *item);
    void sendFaxActivated(QAction *item);
    void addURL();
    virtual void addURLOK();
    void addURLCancel();
    void launchURLActivated();
    // The Quick Look item (object name "quicklook") needs a previewable
    // selection; every other item is enabled.
    bool validateMenuItem(QAction *item);

public:
    // The add-address sheet (made on first use).
    QDialog *addURLSheetPanel();
    QLineEdit *addURLSheetTextField();
    QLabel *addURLSheetTitle();

protected:
    // Called before the add-address sheet is shown; subclasses name the owner.
    virtual void fillSheetTitle() {}
    virtual void setSheetTitle() {}

private:
    QString m_lastSaveError;
    void markWindowEdited();

    QVariant m_owner;
    QHash<QString, QStringList> m_categoriesToPathes;
    QStringList m_categories;
    bool m_documentEditedWindow = false;
    qint64 m_filteredTypes = 0;
    std::unique_ptr<WABAttachmentTreeModel> m_model;
    QPointer<WABFileAttachmentOutlineView> m_filesOutlineView;
    QPointer<WTKFilePreview> m_previewView;
    QPointer<QAbstractButton> m_removeFileButton;
    QPointer<QDialog> m_addURLSheetPanel;
    QPointer<QLineEdit> m_addURLSheetTextField;
    QPointer<QLabel> m_addURLSheetTitle;
};
