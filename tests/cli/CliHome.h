#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QProcess;

// What one run of dialoom-cli gave.
struct CliResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QString errText() const { return QString::fromLocal8Bit(err); }
    QString outText() const { return QString::fromLocal8Bit(out); }
    QStringList outLines() const;
};

// A home of its own for dialoom-cli: HOME and the XDG directories in a
// temporary directory, so that the program seeds its data directory there
// and writes its settings there. The program runs from that directory.
struct CliHome
{
    QTemporaryDir dir;
    QProcessEnvironment environment;

    CliHome();

    QString path(const QString &name) const { return dir.filePath(name); }
    // The program's data directory, ending in "/".
    QString dataDirectory() const { return dir.filePath(QStringLiteral("data/Dialoom/")); }

    // Called every few milliseconds while the program runs, with what it has
    // written to stderr so far; it must not wait long.
    using Watch = std::function<void(QProcess &, const QByteArray &errSoFar)>;

    // Runs the program with stdin at its end.
    CliResult run(const QStringList &arguments, const Watch &running = {}) const;
    // `prepare` may redirect the channels before the start.
    CliResult runWith(const QStringList &arguments, const std::function<void(QProcess &)> &prepare,
                      const Watch &running) const;
};
