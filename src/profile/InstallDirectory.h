#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The install directory is per user: the profiles and the program's own stores
// are written there (profiles are saved, maps created), so they cannot stay in
// the read-only directory the package installed. On start the per-user
// directory is seeded from that data directory.
class InstallDirectory
{
public:
    // $XDG_DATA_HOME/Dialoom/ (normally ~/.local/share/Dialoom/), ending in "/".
    static QString perUserPath();

    // Where the delivered files may be installed, in the order they are tried:
    // $DIALOOM_DATA_DIR, <executable dir>/../share/dialoom, the install prefix,
    // the build tree. Each ends in "/".
    static QStringList candidateDataDirectories();
    // The first candidate that holds delivered files; empty when none does.
    static QString findDataDirectory();

    // Profiles (.dat) and stores (.mdb, .map), extensions compared without case.
    static bool isDeliveredFile(const QString &fileName);

    // Copies every delivered file of dataDirectory that target lacks and returns
    // the names copied; a file already in target is never replaced. Target is
    // created when missing. Throws RunError.
    static QStringList seed(const QString &dataDirectory, const QString &target);

    // A profile with the values of its "[Default Paths Section]" set to directory.
    static QByteArray withDefaultPaths(const QByteArray &profile, const QString &directory);
};
