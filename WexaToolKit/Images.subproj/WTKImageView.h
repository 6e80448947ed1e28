#pragma once

#include "WTKImageFrameView.h"
#include "WTKURLButton.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

#include <QMenu>

// Where an image view puts its caption: a dark rounded badge at the top
// left, the caption in it and, when a link button shows, the button under
// the caption inside the badge. Coordinates are the view's (y down).
struct WTKImageViewCaptionLayout {
    QRectF badge;
    QRectF text;
    QPointF buttonOrigin;  // only with a shown button

    static WTKImageViewCaptionLayout compute(const QSizeF &viewSize, QSizeF textSize, bool buttonShown,
                                             double buttonWidth);
};

// An image view with a caption on a dark badge, an optional link button
// under it, a context menu, a double-click action and a picture that can be
// dragged out as a JPEG file.
class WTKImageView : public WTKImageFrameView
{
    Q_OBJECT
public:
    explicit WTKImageView(QWidget *parent = nullptr);
    ~WTKImageView() override;

    // Shows the image and posts "WTKImageViewChangedNotification" with the
    // view as sender.
    void setImage(const QImage &image) override;
    // The caption in the 11-point system font, white, cut at its tail; an
    // empty title removes it.
    void setTitle(const QString &title);
    QString title() const { return m_titleString; }
    // These two set the picture without the notification.
    void setImageAndTitle(const QImage &image, const QString &title);
    // With a URL the link button shows it; without one an existing button hides.
    void setImageAndTitleAndURL(const QImage &image, const QString &title, const QUrl &url);
    WTKURLButton *errorURLButton() const { return m_errorURLButton; }

    // The name a dragged-out picture gets ("Picture" when empty).
    void setImageName(const QString &name) { m_imageName = name; }
    QString imageName() const { return m_imageName; }

    // The context menu (not owned); a null menu is ignored.
    void setMenu(QMenu *menu);
    QMenu *menu() const { return m_menu; }
    // The double action: the selector sent to the target with the view.
    void setDoubleAction(const QByteArray &selector) { m_doubleAction = selector; }
    void setTarget(QObject *target) { m_target = target; }
    // The remove button of an owner that shows one beside the picture.
    void setRemoveButtonEnabled(bool enabled) { m_removeButtonEnabled = enabled; }
    bool isRemoveButtonEnabled() const { return m_removeButtonEnabled; }

    // Writes the picture as "<name>.jpeg" into the folder ("<name> 1.jpeg",
    // "<name> 2.jpeg" … when taken), never outside it and never over an
    // existing file. Answers the names used for the file (the picture's
    // name), empty when nothing was written.
    QStringList namesOfPromisedFilesDroppedAtDestination(const QString &folder);

    // Where the context menu opens; tests replace it.
    std::function<void(QMenu *, const QPoint &)> popUpMenu;
    // Runs the drag of a prepared file; tests replace it.
    std::function<void(const QString &path)> startFileDrag;

protected:
    void drawOverlay(QPainter &painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString dragName() const;

    QString m_titleString;
    QPointer<WTKURLButton> m_errorURLButton;
    int m_buttonRise = 0;   // from the view's bottom edge to the button's top
    QPointer<QMenu> m_menu;
    QByteArray m_doubleAction;
    QPointer<QObject> m_target;
    QString m_imageName;
    QPoint m_pressPoint;
    bool m_removeButtonEnabled = false;
};
