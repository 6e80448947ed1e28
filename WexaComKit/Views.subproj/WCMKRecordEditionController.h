#pragma once

#include "WCMKEditionRules.h"
#include "WCMKRelatedPeople.h"
#include "WTKCategoryPanel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class QComboBox;
class QLineEdit;
class QLabel;
class QListWidget;
class WTKDetailsPopUpButton;
class WTKDropIndicatorView;
class WTKTRNavigationBar;
class WTKImageTextCellDelegate;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class WCMKCoreRecord;
class WCMKRecordEditionProtocol;

// The editor of one communication: subject, direction, categories, the
// people concerned, comments with a time-stamp menu, and the kind's panel
// (whose pages come first in its tabs). It writes the edited values into a
// record when the card window saves, and deletes records for the
// communication centre.
//
// Application services are reached by name through platform::ClassRegistry,
// each optional: "WABTitleController" (addTitleToCombo(QString)) and
// "WABCategoryController" (QList<QObject *> categoryObjectsContainingType(int, bool):
// objects with the properties "uniqueId" and "name", "No Category" first),
// "WABLinkManager" (QVariantList objectsLinkedToObject(QObject *),
// QVariantList objectsForURIRepresentations(QVariantList, QVariant) for tasks
// and events, bool link(QObject *, QVariantList), bool unlink(QObject *,
// QVariantList); records travel as QVariants of QObject *).
class WCMKRecordEditionController : public QObject
{
    Q_OBJECT
public:
    // Posted on the default center with a record as its sender by whoever
    // changed that record behind its editor: the editor of the record fills
    // its fields from it again.
    static const QString kNeedsReloadNotification; // "WCMKRecordEditionViewNeedsReload"

    explicit WCMKRecordEditionController(QObject *parent = nullptr);
    ~WCMKRecordEditionController() override;

    Q_INVOKABLE void setEditedRecordEntity(const QString &entity) { m_entity = entity; }
    // The contacts a new record concerns when the user names nobody (the
    // contacts whose pane made it); without them, the contacts selected in
    // the contacts module.
    Q_INVOKABLE void setInitialPeople(const QStringList &uniqueIds) { m_initialPeople = uniqueIds; }
    QString editedRecordEntity() const { return m_entity; }
    Q_INVOKABLE void setEditedRecord(QObject *record);
    Q_INVOKABLE QObject *editedRecord() const;
    // The edition view; nullptr before editRecord() and for e-mails.
    Q_INVOKABLE QWidget *recordEditionView() const { return m_view; }
    WCMKRecordEditionProtocol *subEditionController() const { return m_kind.get(); }

    // Starts an edit of the record (nullptr: a new record of the entity).
    Q_INVOKABLE void editRecord(QObject *record);
    // Starts an edit of a new record of the kind named by its entity
    // ("Call", "Document", ...): nothing is inserted in a store before the
    // card window saves.
    Q_INVOKABLE void newRecordOfClass(const QString &entity);
    Q_INVOKABLE bool loadEditionViewWithRecord(QObject *record);
    // False, after telling the user why, when the form cannot be written.
    Q_INVOKABLE bool validateEdition();
    Q_INVOKABLE void saveToRecord(QObject *record);
    void modifyRecordFromEditionViewValues(WCMKCoreRecord *record);
    Q_INVOKABLE void activateFirstResponder();

    // Deletes through the kind managers: one request per kind, then one
    // "ReloadBrowser" (none for an empty list).
    void deleteRecord(WCMKCoreRecord *record);
    void deleteRecords(const QList<WCMKCoreRecord *> &records);

    // The people concerned, built the first time their tab is shown.
    WCMKRelatedPeople &relatedPeople() { return m_people; }
    void showRelatedPeople();
    void addContacts(const QStringList &ids);
    // Adds what the left list shows at those ids: the contacts, or the
    // members of the groups not yet concerned, in name order.
    void addFromList(const QStringList &ids);
    bool showsGroups() const;
    // The picture a drag of people from one of the two lists shows: the
    // program's "SingleCard", or "MultipleCards32" for groups (none when the
    // program registered none).
    QImage peopleDragPicture(const QListWidget *list) const;
    // Rows dragged between the two people lists: the ids under a type of the
    // editor's own. A drop is taken only from the other list (contacts or
    // groups join the people concerned, people concerned go back); with
    // perform false it is only asked about.
    static const QString kPeopleDragType;
    static QMimeData *peopleDragData(const QStringList &ids);
    bool dropPeople(QListWidget *onto, const QMimeData *data, QObject *source, bool perform);
    // The contacts in their own windows, for editing or for reading.
    void openContacts(const QStringList &ids, bool forEditing);
    void removeContacts(const QStringList &ids);
    void searchContacts(const QString &text);
    void makeSender(const QString &uniqueId);
    void chooseAddress(const QString &uniqueId, const QString &address);

    // Categories as edited.
    WCMKEditionRules::CategoryState categories() const { return m_categories; }
    Q_INVOKABLE void pickCategory(const QString &uniqueId);
    void tickCategory(const QString &uniqueId, bool on);

    // The linked records as edited; drops bring tasks, events,
    // communications and mail messages (matched to e-mail records).
    QList<QObject *> links() const;
    bool validateLinkDrop(const QMimeData *data) const;
    bool acceptLinkDrop(const QMimeData *data);
    void removeLinks(const QList<int> &rows);
    QListWidget *linkTable() const { return m_linkTable; }
    // The link picture over the empty link table, marching while something
    // linkable is dragged over it; hidden once links are listed.
    WTKDropIndicatorView *linkDropView() const { return m_linkDropView; }
    // A drag over the link table: one it would take starts the drop view's
    // animation while nothing is listed; leaving stops it.
    void linkDragEntered(const QMimeData *data);
    void linkDragLeft();
    // The button at the right end of a link row: opens the record of the
    // row it was pressed on.
    Q_INVOKABLE void showLinkActivatedFromCell();

    QComboBox *subjectComboBox() const { return m_subject; }
    QComboBox *directionPopUp() const { return m_direction; }
    QComboBox *categoryPopUp() const { return m_categoryPopUp; }
    // The project steps of the record, while the communication centre offers
    // projects; its selector (owned) is made anew at each filling.
    WTKDetailsPopUpButton *projectPopUp() const { return m_projectPopUp; }
    QObject *projectController() const { return m_projectController; }
    // The "Assign categories..." sheet, once opened.
    WTKCategoryPanel *categoryPanel() const { return m_categoryPanel; }
    QPlainTextEdit *commentsView() const { return m_comments; }
    QTabWidget *tabView() const { return m_tabs; }
    // The button strip that switches the tabs: one button per page, titled
    // with its label.
    WTKTRNavigationBar *navigationBar() const { return m_navigBar; }
    QToolButton *stampButton() const { return m_stampButton; }
    QListWidget *allContactsTable() const { return m_allContacts; }
    QListWidget *relatedPeopleTable() const { return m_relatedTable; }
    QMenu *stampMenu() const { return m_stampMenu; }
    // Rebuilds the time-stamp menu for the moment given.
    void rebuildStampMenu(const QDateTime &now);

signals:
    // Any change the user makes in the view.
    void documentEdited();

private slots:
    // The project selector's choice changed.
    void markProjectsEdited() { markEdited(); }

private:
    void buildView();
    QWidget *buildPeoplePage();
    QWidget *buildCommentsPage();
    QWidget *buildLinksPage();
    void setLinks(const QList<QObject *> &links);
    void setupProjects();
    void loadCategories(const WCMKCoreRecord *record);
    // The subject's list: the titles the program keeps (the user's own and
    // every title saved before), from the titles store found by name.
    void loadSubjectTitles();
    static QStringList contactsModuleSelection();
    QStringList initialPeople() const;
    void categoriesDidChange();
    void fillCategoryPopUp();
    // The pop-up's choice and ticks, and the sheet's rows, from the edited state.
    void showCategoriesInPopUp();
    void openCategoryPanel();
    QList<WTKCategoryPanel::Row> categoryPanelRows() const;
    static QIcon categoryImage(const QVariantMap &category);
    void refreshPeopleTables();
    void showMovedPeople(QListWidget *to, QListWidget *from, const QStringList &ids);
    static WCMKRelatedPeople::Contact contactFor(const QString &uniqueId);
    // Follows the contact store while the people lists exist.
    void contactStoreChanged(const QVariantMap &userInfo);
    void refreshAddressPopUp();
    // A person concerned's row: the name, the sender's mark, a document's
    // chosen address.
    QString relatedRowText(const QString &uniqueId) const;
    void markEdited();
    QString noCategoryId() const;
    bool isDocument() const;

    QPointer<WCMKCoreRecord> m_record;
    QString m_entity;
    std::unique_ptr<WCMKRecordEditionProtocol> m_kind;
    QWidget *m_view = nullptr;
    QComboBox *m_subject = nullptr;
    QComboBox *m_direction = nullptr;
    QComboBox *m_categoryPopUp = nullptr;
    QLabel *m_projectLabel = nullptr;
    WTKDetailsPopUpButton *m_projectPopUp = nullptr;
    QPointer<QObject> m_projectController;
    QPointer<WTKCategoryPanel> m_categoryPanel;
    QTabWidget *m_tabs = nullptr;
    WTKTRNavigationBar *m_navigBar = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_allContacts = nullptr;
    QListWidget *m_relatedTable = nullptr;
    QLabel *m_relatedHeader = nullptr;
    QComboBox *m_contactsPopUp = nullptr;
    QComboBox *m_addressPopUp = nullptr;
    QPushButton *m_senderButton = nullptr;
    QPlainTextEdit *m_comments = nullptr;
    QListWidget *m_linkTable = nullptr;
    WTKImageTextCellDelegate *m_linkCells = nullptr;
    WTKDropIndicatorView *m_linkDropView = nullptr;
    QList<QPointer<QObject>> m_links;
    QToolButton *m_stampButton = nullptr;
    QMenu *m_stampMenu = nullptr;
    WCMKRelatedPeople m_people;
    QHash<QString, QString> m_storedAddresses;
    QString m_storedSender;
    QStringList m_storedPeople;
    QStringList m_initialPeople;
    QStringList m_contactsModuleSelection;
    QList<QVariantMap> m_allCategories;
    WCMKEditionRules::CategoryState m_categories;
    bool m_loading = false;
    QObject m_observer;
};
