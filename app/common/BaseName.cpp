/*
 * Strips a path's last extension; dot > 0 keeps names such as ".hidden" whole.
 */
#include "common/BaseName.h"

#include <QFileInfo>

QString baseName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}
