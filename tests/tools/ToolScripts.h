#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes an executable shell script for the runner tests and returns its path.
inline QString writeScript(const QString &directory, const QString &name, const QByteArray &body)
{
    const QString path = directory + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

#include <QStringList>
#include <sys/types.h>

// Whether `pid` is a live process (a zombie waiting for its reaper counts as gone).
inline bool processAlive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The process ids a test script wrote (space separated) into `path`.
inline QList<pid_t> writtenPids(const QString &path)
{
    QFile file(path);
    QList<pid_t> pids;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &word : file.readAll().simplified().split(' '))
            if (const int pid = word.toInt(); pid > 0)
                pids.append(pid);
    return pids;
}
