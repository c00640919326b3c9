#pragma once

#include <QDir>
#include <QFile>

// Makes a settings file unwritable for as long as it lives, for root as well:
// a directory stands in its place, and the file comes back afterwards.
class UnwritableSettings
{
public:
    explicit UnwritableSettings(QString path) : m_path(std::move(path))
    {
        QFile::rename(m_path, m_path + QStringLiteral(".kept"));
        QDir().mkpath(m_path);
    }
    ~UnwritableSettings()
    {
        QDir(m_path).removeRecursively();
        QFile::rename(m_path + QStringLiteral(".kept"), m_path);
    }
    UnwritableSettings(const UnwritableSettings &) = delete;
    UnwritableSettings &operator=(const UnwritableSettings &) = delete;

private:
    QString m_path;
};
