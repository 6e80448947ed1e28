#pragma once

// The process-wide contact picker: a small dark (HUD) panel view with a
// group pop-up, a search field and a list of contacts or groups, from which
// contacts are dragged into other windows (as a list of contact unique ids
// under "ABPeopleUIDsPboardType") or opened in their own card window.
//
// It keeps sorted copies of every contact, of the contacts with an e-mail
// address and of every group, current from the contact store's change
// notifications (applied once the view shows). The picker is used from the main thread only; its lists
// are plain members, with no locks.
//
// The list shows its rows through the pickers' shared list model
// (WTKPickerListModel), kept in the picker's own order.

#include "WCKGroup.h"
#include "WCKPerson.h"

#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <memory>

class QComboBox;
class QLineEdit;
class QMimeData;
class QTableView;
class QWidget;
class WTKPickerListModel;

class WABKPeoplePicker : public QObject
{
    Q_OBJECT
public:
    // The pop-up items' tags.
    enum Tag { AllContacts = 0, AllGroups = 1, GroupMembers = 2, EmailContacts = 4 };
    // The user defaults the main window's search menu writes.
    static const QString kSyntaxTagKey;       // integer: 0 any word, else all words
    static const QString kCaseSensitiveKey;   // boolean

    static WABKPeoplePicker *sharedInstance();
    // A picker of its own (the shared one is made with this).
    explicit WABKPeoplePicker(QObject *parent = nullptr);
    ~WABKPeoplePicker() override;

    // The view, built (and the lists loaded from the shared contact store)
    // on first use.
    QWidget *peoplePickerView();
    QComboBox *pickerContactPopupButton() const;
    QLineEdit *pickerContactSearchField() const;
    QTableView *pickerContactTableView() const;
    WTKPickerListModel *listModel() const;

    QList<WCKPersonPtr> allSortedContacts() const;
    QList<WCKPersonPtr> emailSortedContacts() const;
    QList<WCKPersonPtr> displayedContacts() const;
    QList<WCKGroupPtr> availableGroups() const;

    int selectedTag() const;
    WCKGroupPtr selectedGroup() const;
    // Chooses a pop-up item as the user would (a group for tag 2).
    void selectItem(int tag, const WCKGroupPtr &group = nullptr);
    void selectEmailContactsItem() { selectItem(EmailContacts); }
    // Rebuilds the pop-up's items, keeping the selected one when it is
    // still there.
    void menuNeedsUpdate();

    // Contact rows show the contact's primary e-mail address at their end, as
    // a column of their own (off by default).
    void setShowsEmailColumn(bool shows);
    bool showsEmailColumn() const;

    // Searches the search field's text.
    void pickerContactSearchFieldActivated();
    // Types the text into the search field and searches it.
    void search(const QString &text);

    // The list an item shows: the group's members (none for a group that no
    // longer exists) in contact order, or the e-mail or all contacts list.
    QList<WCKPersonPtr> sortedMembersForGroupUID(const QString &uniqueId) const;

    // The drag data of the rows: the contacts' unique ids (every member's
    // for a group row), null when there is none.
    QMimeData *mimeDataForRows(const QList<int> &rows) const;
    // Opens the contact of a row in its own window (nothing in the groups
    // list, for row -1, or without the contact window class).
    void openInSeparateWindow(int row);
    // The arrow button of a contact row: opens the row it was clicked in.
    Q_INVOKABLE void openInSeparateWindowFromCell(QObject *tableView);

    // The picture a drag of rows starts from (the table adds the count):
    // one card for contacts, a stack of cards for groups.
    static QImage dragImageForTag(int tag);

    // The contact store's change notice (its user info). While the view is
    // not shown it is kept and applied when the view shows or when the
    // picker is next asked for anything.
    void databaseDidChange(const QVariantMap &userInfo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
