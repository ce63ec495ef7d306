#include "shell/DroppedFile.h"

#include "common/MediaAlias.h"

#include <QFileInfo>

std::optional<QString> droppedFile(const QList<QUrl> &urls)
{
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    // The path's own bytes: a name that is no UTF-8 would not survive QUrl's decoding to text.
    const QFileInfo info(
        mediaPathFromBytes(QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1())));
    if (!info.isFile())
        return std::nullopt;
    return info.absoluteFilePath();
}
