#pragma once

#include "WCMKPersonCompletion.h"
#include "WCMKRolloverPersonEditableRowDelegate.h"
#include "WTKARTokenFieldDelegate.h"
#include "WTKDelegatePointer.h"
#include "WTKLabelTokenRowView.h"

#include <QHash>
#include <QPointer>
#include <memory>

class QMenu;
class WCMKPersonDirectory;
class WTKRollOverButton;

// An inspector row naming one person by one of the person's e-mail
// addresses: a label, a token holding the pair (person, address) and, while
// editing, buttons that ask the host to add a row after this one or to remove
// it. Typing completes names and addresses from the contacts.
//
// The token's represented object is a QVariantList {person, address}. The
// host (delegate, not owned; followed when it is a QObject) is told of the
// choice and of the buttons. The row is its token field's delegate.
class WCMKRolloverPersonEditableRowView : public WTKLabelTokenRowView, public WTKARTokenFieldDelegate
{
    Q_OBJECT
public:
    explicit WCMKRolloverPersonEditableRowView(const QRect &frame, qreal leftWidth = 90, QWidget *parent = nullptr);
    ~WCMKRolloverPersonEditableRowView() override;

    void setDirectory(std::shared_ptr<WCMKPersonDirectory> directory);
    void setDelegate(WCMKRolloverPersonEditableRowDelegate *delegate) { m_delegate = delegate; }
    WCMKRolloverPersonEditableRowDelegate *delegate() const { return m_delegate.get(); }
    WTKRollOverButton *addButton() const { return m_addButton; }
    WTKRollOverButton *removeButton() const { return m_removeButton; }
    void setAddButtonToolTip(const QString &tip);
    void setRemoveButtonToolTip(const QString &tip);

    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

    // Shows a pair chosen by the host.
    void setResultObject(const QVariantList &pair);
    // The titles of the last completion, as the list offers them.
    QStringList completionTitles() const;
    void updateRowView();

    // Completion and choice, as the token field drives them.
    void controlTextDidChange(const QString &text);
    void controlTextDidEndEditing(const QString &text);

    // Token-field delegate.
    QString stringValueRepresentationForObject(const QVariant &pair) const override;
    QImage imageRepresentationForObject(const QVariant &pair) const override;
    QMenu *contextualMenuForObject(const QVariant &pair) override;

public slots:
    void changeEmailAddress(const QString &address, const QVariantList &pair);
    void addButtonActivated();
    void removeButtonActivated();

private:
    void updateAddButton();
    void tellHost(const QVariant &person, const QString &address);

    std::shared_ptr<WCMKPersonDirectory> m_directory;
    WTKRollOverButton *m_addButton = nullptr;
    WTKRollOverButton *m_removeButton = nullptr;
    QHash<QString, QVariantList> m_resultDictionary;
    QList<WCMKPersonCompletion::Entry> m_lastEntries;
    WTKDelegatePointer<WCMKRolloverPersonEditableRowDelegate> m_delegate;
    QPointer<QMenu> m_menu;
};
