#include "WABKPictureChooser.h"

#include "WABKMergeResources.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

WABKPictureChooser::WABKPictureChooser(const QString &startFolder, QWidget *parent)
    : QWidget(parent), m_startFolder(startFolder)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_choose = new QPushButton(QStringLiteral("Picture…"));
    m_name = new QLabel(WABKMergeResources::localized(QStringLiteral("none")));
    m_name->setMinimumWidth(60);
    m_remove = new QPushButton(QStringLiteral("Remove"));
    m_remove->setEnabled(false);
    layout->addWidget(m_choose);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_remove);
    connect(m_choose, &QPushButton::clicked, this, &WABKPictureChooser::choose);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        setPath(QString());
        if (!m_removedText.isEmpty())
            m_name->setText(m_removedText);
    });
}

QString WABKPictureChooser::imageFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

bool WABKPictureChooser::setPath(const QString &path)
{
    m_path = path;
    m_image = path.isEmpty() ? QImage() : QImage(path);
    const bool loaded = !m_image.isNull();
    m_name->setText(loaded ? QFileInfo(path).fileName() : WABKMergeResources::localized(QStringLiteral("none")));
    m_name->setToolTip(loaded ? path : QString());
    m_remove->setEnabled(loaded);
    Q_EMIT pictureChanged();
    return loaded;
}

void WABKPictureChooser::choose()
{
    const QString path = QFileDialog::getOpenFileName(window(), QString(), m_startFolder, imageFilter());
    if (!path.isEmpty())
        setChosenPath(path);
}

bool WABKPictureChooser::setChosenPath(const QString &path)
{
    const bool loaded = setPath(path);
    if (loaded)
        return true;
    if (m_forgetsUnreadChoice) {
        m_path.clear();
    } else {
        // The path is kept: the field names the file and the remove button
        // can take it away again, as no other control would.
        m_name->setText(QFileInfo(path).fileName());
        m_name->setToolTip(path);
        m_remove->setEnabled(true);
    }
    return false;
}
