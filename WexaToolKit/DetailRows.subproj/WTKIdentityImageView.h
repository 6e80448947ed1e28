#pragma once

#include "WTKDelegatePointer.h"
#include "WTKIdentityImageViewDelegate.h"
#include "WTKImageFrameView.h"

#include <QPointer>

#include <functional>

class QIODevice;
class QMimeData;
class WTKBorderView;
class WTKRollOverButton;

// Pictures dropped or pasted from outside are decoded under these limits; a
// picture that declares a larger size, or data that is no picture, gives a
// null image.
constexpr int kWTKDroppedImageMaxSide = 8192;
constexpr int kWTKDroppedImageAllocationMB = 256;
QImage wtkDecodeDroppedImage(QIODevice *device);
// The picture of a drop: the last dropped file, else image data.
QImage wtkImageFromMimeData(const QMimeData *data);

// Where the example picture and the caption of an empty well go, from the
// bottom left of a well W x H, for an example w x h and a caption t x u:
// centred in the small and mini sizes; in the regular size the example sits
// 10 points below the middle and the caption under it (none when small).
QPointF wtkIdentityExampleOrigin(const QSizeF &well, const QSizeF &example, int controlSize);
QPointF wtkIdentityCaptionOrigin(const QSizeF &well, const QSizeF &caption, int controlSize);

// The square crop panel the well hands a dropped picture to: the program
// shows a dialog; tests install a responder. It answers a return code (1
// accepted) and the cropped picture.
class WTKPictureTaker
{
public:
    struct Result
    {
        int returnCode = 0;
        QImage image;
    };
    using Responder = std::function<Result(const QImage &input, QWidget *parent)>;
    static Result run(const QImage &input, QWidget *parent);
    static void setResponder(Responder responder);
    // The largest centred square of the picture.
    static QImage centredSquare(const QImage &input);
};

// The picture well of the identity row: the record's picture, or an example
// picture and a caption; in edit mode add and remove buttons on a dark plate
// while the mouse is over it. A dropped picture goes to the crop panel when
// the delegate (not owned; followed when it is a QObject) allows it, and the
// crop reaches the delegate. A paste only posts
// "WTKIdentityImageViewChangedNotification". The double click and the
// buttons send their actions by name to their targets.
class WTKIdentityImageView : public WTKImageFrameView
{
    Q_OBJECT
public:
    static constexpr const char *changedNotification = "WTKIdentityImageViewChangedNotification";

    explicit WTKIdentityImageView(QWidget *parent = nullptr);

    // Builds the plate and the buttons for the size (0 regular, 1 small, 2
    // mini) and makes the well editable.
    void setControlSize(int size);
    int controlSize() const { return m_controlSize; }
    void setEditable(bool editable);

    void setExampleImage(const QImage &image) { m_exampleImage = image; update(); }
    QImage exampleImage() const { return m_exampleImage; }
    void setTitle(const QString &title) { m_title = title; update(); }
    QString title() const { return m_title; }
    void setDelegate(WTKIdentityImageViewDelegate *delegate) { m_delegate = delegate; }
    WTKIdentityImageViewDelegate *delegate() const { return m_delegate.get(); }
    void setTarget(QObject *target) { m_target = target; }
    QObject *target() const { return m_target; }
    void setDoubleAction(const QByteArray &selector) { m_doubleAction = selector; }
    void setAllowsDoubleActionWhenNotEdited(bool flag) { m_allowsDoubleActionWhenNotEdited = flag; }
    bool allowsDoubleActionWhenNotEdited() const { return m_allowsDoubleActionWhenNotEdited; }
    void setCustomDragOperation(bool flag) { m_customDragOperation = flag; }

    WTKRollOverButton *addButton() const { return m_addButton; }
    WTKRollOverButton *removeButton() const { return m_removeButton; }
    WTKBorderView *backBorderView() const { return m_plate; }
    void setAddButtonEnabled(bool flag);
    void setTargetForAddButton(QObject *target);
    void setActionForAddButton(const QByteArray &selector) { m_addAction = selector; }
    void setRemoveButtonEnabled(bool flag);
    void setTargetForRemoveButton(QObject *target);
    void setActionForRemoveButton(const QByteArray &selector) { m_removeAction = selector; }

    // A drop, as the view takes it; true when the crop panel was offered the
    // picture (or, without custom handling, when the well took it).
    bool concludeDrop(const QMimeData *data);

public Q_SLOTS:
    // Edit > Paste (or its key) on the focused well: posts the change
    // notification; the observer reads the pasteboard.
    void paste();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPlate(bool show);

    int m_controlSize = 0;
    QImage m_exampleImage;
    QString m_title;
    WTKDelegatePointer<WTKIdentityImageViewDelegate> m_delegate;
    QPointer<QObject> m_target;
    QByteArray m_doubleAction;
    QPointer<QObject> m_addTarget;
    QByteArray m_addAction;
    QPointer<QObject> m_removeTarget;
    QByteArray m_removeAction;
    WTKRollOverButton *m_addButton = nullptr;
    WTKRollOverButton *m_removeButton = nullptr;
    WTKBorderView *m_plate = nullptr;
    bool m_customDragOperation = true;
    bool m_allowsDoubleActionWhenNotEdited = false;
};
