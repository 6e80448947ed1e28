#pragma once

#include "WCKPerson.h"
#include "WTKDetailsView.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class WABKDetailsView;
class WABKIdentityRowView;
class WABKLabelDataSource;
class WABKSetRowView;
class WTKIdentityImageView;
class WTKScrollView;

// The inner row container: the toolkit inspector with the contact shown
// and the editable copy while editing.
class WABKOwnerDetailsView : public WTKDetailsView
{
    Q_OBJECT
public:
    explicit WABKOwnerDetailsView(WABKDetailsView *owner);

    WCKPersonPtr object() const { return m_object; }
    void setObject(const WCKPersonPtr &object) { m_object = object; }
    WCKPersonPtr editedObject() const { return m_editedObject; }
    void setEditedObject(const WCKPersonPtr &object) { m_editedObject = object; }
    Q_INVOKABLE void resetKeyViews() override;

private:
    QPointer<WABKDetailsView> m_owner;
    WCKPersonPtr m_object;
    WCKPersonPtr m_editedObject;
};

// The inspector that shows one contact: a scroll view around a fixed
// sequence of rows, one per property the system shows. The host binds the
// rows (reached through viewsDictionary), switches edit mode and decides
// with template attributes which optional rows a read-only card shows.
class WABKDetailsView : public QWidget
{
    Q_OBJECT
public:
    explicit WABKDetailsView(const QSize &size = QSize(420, 600), QWidget *parent = nullptr);
    ~WABKDetailsView() override;

    // Builds every row, once, before any binding.
    void loadDetailsView();
    // The head: the identity row and the "Organization" row.
    void loadIdentityInDetailsView();

    // Key -> row, or the row's value control (its row is its parent).
    QHash<QString, QWidget *> &viewsDictionary() { return m_views; }
    QWidget *view(const QString &key) const { return m_views.value(key); }
    WABKOwnerDetailsView *contactDetailsView() const { return m_detailsView; }
    WTKScrollView *scrollView() const { return m_scrollView; }
    WABKIdentityRowView *identityRow() const;
    // The groups, in on-screen order.
    QList<WABKSetRowView *> setRows() const;
    WABKSetRowView *setRow(const QString &key) const;

    WCKPersonPtr object() const { return m_detailsView->object(); }
    void setObject(const WCKPersonPtr &object) { m_detailsView->setObject(object); }
    WCKPersonPtr editedObject() const { return m_detailsView->editedObject(); }
    void setEditedObject(const WCKPersonPtr &object) { m_detailsView->setEditedObject(object); }
    WTKDetailsViewDelegate *delegate() const { return m_detailsView->delegate(); }
    void setDelegate(WTKDetailsViewDelegate *delegate) { m_detailsView->setDelegate(delegate); }
    bool isEdited() const { return m_detailsView->isEdited(); }
    void setEdited(bool flag);
    void edit() { quickEdit(); }
    // Toggles edit mode through the inspector (which asks its delegate).
    void quickEdit();

    // Binds every row to the contact: the groups, the identity row and the
    // plain fields. Hosts call it (or bind rows themselves) and refresh.
    void bindContact(const WCKPersonPtr &person);
    void unbindAllWidgets();

    // Read-only: the rows' controls and the groups' add buttons are off;
    // turning it off turns them back on.
    void setReadOnly(bool flag);
    bool isReadOnly() const { return m_readOnly; }

    void lockDetailsView() { m_detailsView->lockAdjustment(); }
    void unlockDetailsView() { m_detailsView->unlockAdjustment(); }

    // The identity row, loaded or loaded later, leaves out the same fields.
    void setTemplateAttributes(const std::optional<QStringList> &attributes);
    std::optional<QStringList> templateAttributes() const { return m_attributes; }
    void displayRowViewsUsingTemplate();
    void discardDisplayRowViewsUsingTemplate();
    // The row a key's entry stands for.
    QWidget *rowForKey(const QString &key) const;

    void setLabelDataSource(WABKLabelDataSource *source);
    WABKLabelDataSource *labelDataSource() const { return m_labelSource; }

    QWidget *firstPersonIdentityKeyView() const;
    QWidget *firstCompanyIdentityKeyView() const;
    void resetKeyViews();
    // The identity photo well changed: its remove button is enabled
    // exactly when it holds a picture.
    static void photoActivated(WTKIdentityImageView *imageView);

    // A presence strip under the rows (not owned; null: none). It takes a
    // band at the bottom while it shows and none while it hides.
    void setStatusView(QWidget *view);
    QWidget *statusView() const { return m_statusView; }
    // Asked by the strip when it shows or hides.
    Q_INVOKABLE void adjustSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void companyActivated(bool on);
    void templateChanged(const QVariant &object);
    WABKSetRowView *addGroup(const QString &title, const QString &tip, WABKSetRowView *row, const QString &key);
    QWidget *addLabelField(const QString &key, const QString &label, const QString &placeholder, bool editable);

    WTKScrollView *m_scrollView = nullptr;
    WABKOwnerDetailsView *m_detailsView = nullptr;
    QPointer<QWidget> m_statusView;
    QHash<QString, QWidget *> m_views;
    QList<QPair<QString, WABKSetRowView *>> m_groups;
    std::optional<QStringList> m_attributes;
    WABKLabelDataSource *m_labelSource = nullptr;
    bool m_readOnly = false;
    bool m_loaded = false;
    // Whether the "Organization" box writes the flags: from binding a
    // contact until the widgets are unbound.
    bool m_companyBound = false;
};
