#pragma once

#include "WTKImageFrameView.h"

#include <QByteArray>
#include <QPointer>

class QMimeData;
class WTKFilePreviewDelegate;

// Where a file preview puts its parts (y down).
namespace WTKFilePreviewLayout {
// The drop picture's size: scaled to fit (w - 20) square when its width
// overflows more than its height, (h - 20) square when its height does,
// else unchanged.
QSizeF dropImageSize(const QSizeF &imageSize, const QSizeF &drawSize);
// The caption's badge at the bottom left; empty when the caption is taller
// than the view less 20 and is not drawn.
QRectF captionBadge(const QSizeF &viewSize, const QSizeF &textSize);
} // namespace WTKFilePreviewLayout

// The preview of an attached file: the picture, a caption on a dark badge
// at the bottom left, a grey text while disabled and a picture inviting a
// drop while empty. Files and addresses dropped on it go to the delegate.
class WTKFilePreview : public WTKImageFrameView
{
    Q_OBJECT
public:
    explicit WTKFilePreview(QWidget *parent = nullptr);
    ~WTKFilePreview() override;

    void setDelegate(WTKFilePreviewDelegate *delegate) { m_delegate = delegate; }
    WTKFilePreviewDelegate *delegate() const { return m_delegate; }

    // The caption in the 11-point system font, white; empty removes it.
    void setTitle(const QString &title);
    QString title() const { return m_titleString; }
    // The text shown while disabled, 13-point light grey; empty removes it.
    void setDisabledTitle(const QString &title);
    QString disabledTitle() const { return m_disabledString; }
    void setImageAndTitle(const QImage &image, const QString &title);

    // The control's action, sent to the target with the view on a double click.
    void setTarget(QObject *target) { m_target = target; }
    void setAction(const QByteArray &selector) { m_action = selector; }

    // The picture shown while the preview is empty and enabled.
    static QImage dropImage();

protected:
    void drawOverlay(QPainter &painter) override;
    void changeEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptsDrag(const QMimeData *data, Qt::DropActions actions);

    WTKFilePreviewDelegate *m_delegate = nullptr;
    QString m_titleString;
    QString m_disabledString;
    QPointer<QObject> m_target;
    QByteArray m_action;
};
