#pragma once

#include <QSettings>
#include <memory>

// The reviewer's own settings file, shared by everything this program remembers between runs.
inline std::unique_ptr<QSettings> viewerSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ostrivan"),
                                       QStringLiteral("Ostrivan Media Viewer"));
}
