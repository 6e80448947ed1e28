#pragma once

// The plain members of the contact groups: e-mails, phones, web pages,
// related names and custom fields. Each differs from the common group only
// in its values, labels, checks and actions.

#include "WABKSetRowView.h"

#include <QPointer>

class WABKEmailsSetRowView : public WABKSetRowView
{
    Q_OBJECT
public:
    explicit WABKEmailsSetRowView(const QRect &frame, QWidget *parent = nullptr);
    static WABKSetRowKind emailKind();

    bool checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    // A value without "@" is refused with an alert; the entry keeps the text.
    bool shouldUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    QList<QPair<QString, WABKDetails::Action>> menuItems() const override;
    WABKDetails::Action actionForIndex(qint64 index) const override;
    void runAction(WABKDetails::Action action, int index) override;
    // "New Email Message" opens this submenu: "Without Template", a
    // separator, then the program's mail templates (filled by its
    // "WABAddressBookMailTemplates" each time the submenu shows).
    QMenu *submenuForAction(WABKDetails::Action action) override;
    QMenu *mailMenu();
    // A submenu item: a template item (its data the template) opens the
    // composition window on that template for the clicked address; any
    // other sender sends the message without template.
    Q_INVOKABLE void sendMailTo(QObject *sender);

private:
    QPointer<QMenu> m_mailMenu;
};

class WABKPhonesSetRowView : public WABKSetRowView
{
    Q_OBJECT
public:
    explicit WABKPhonesSetRowView(const QRect &frame, QWidget *parent = nullptr);
    ~WABKPhonesSetRowView() override;

    bool checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    QList<QPair<QString, WABKDetails::Action>> menuItems() const override;
    WABKDetails::Action actionForIndex(qint64 index) const override;
    void runAction(WABKDetails::Action action, int index) override;
    bool isActionAvailable(WABKDetails::Action action) const override;

protected:
    QString displayText(const QVariant &value) const override;
    QString plainText(int index) const override;
};

class WABKURLSetRowView : public WABKSetRowView
{
    Q_OBJECT
public:
    explicit WABKURLSetRowView(const QRect &frame, QWidget *parent = nullptr);

    QList<QPair<QString, WABKDetails::Action>> menuItems() const override;
    WABKDetails::Action actionForIndex(qint64 index) const override;
    void runAction(WABKDetails::Action action, int index) override;

protected:
    QString plainText(int index) const override;
};

// Related names: a click lists the contacts matching the name and opens the
// one chosen in its own card.
class WABKNamesSetRowView : public WABKSetRowView
{
    Q_OBJECT
public:
    explicit WABKNamesSetRowView(const QRect &frame, QWidget *parent = nullptr);

    // The name menu's items for the entry at a stored index: titles and
    // unique ids, or the single "No contact found" without id.
    QList<QPair<QString, QString>> nameMenuItems(int index) const;
    void buildMenu(WABKRolloverLabelEditableRowView *row, const QPoint &globalPos) override;
    // Opens a contact in its own card window.
    static void showContact(const QString &uniqueId);
};

class WABKCustomValueSetRowView : public WABKSetRowView
{
    Q_OBJECT
public:
    explicit WABKCustomValueSetRowView(const QRect &frame, QWidget *parent = nullptr);

    WABKDetails::Action actionForIndex(qint64 index) const override;
};
