#pragma once

#include <QPointer>
#include <QTreeView>

// The source-list outline of a contact card's activities. The preview
// command (the space bar or a menu command) goes to its delegate, which
// opens or closes the preview of the selected item.
class WABKActivitiesOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit WABKActivitiesOutlineView(QWidget *parent = nullptr);

    // The delegate answers spaceKeyPressedForOutlineView(QTreeView *) when
    // it previews; asked first, nothing happens when it does not.
    void setOutlineDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *outlineDelegate() const { return m_delegate; }

public Q_SLOTS:
    void quicklook();

    // Drawn in the middle while the outline has no rows (empty: none).
    void setEmptyMessage(const QString &message);
    QString emptyMessage() const { return m_emptyMessage; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QObject> m_delegate;
    QString m_emptyMessage;
};
