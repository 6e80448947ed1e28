#include "WABPictureChoice.h"

#include <QFileDialog>

QImage WABChoosePictureFile(QWidget *parent)
{
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                                      QStringLiteral("Images (*.png *.jpg *.jpeg *.tiff *.tif *.gif *.bmp)"),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    return path.isEmpty() ? QImage() : QImage(path);
}
