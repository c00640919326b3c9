#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SettingsStore;

// The install directory is per user: the profiles and the program's own stores
// are written there (profiles are saved, maps created), so they cannot stay in
// the read-only directory the package installed. The per-user directory is
// seeded from that data directory when it is made, and later only with files a
// newer program delivers for the first time.
class InstallDirectory
{
public:
    // $XDG_DATA_HOME/Dialoom/ (normally ~/.local/share/Dialoom/), ending in "/".
    static QString perUserPath();

    // Where the delivered files may be installed, in the order they are tried:
    // $DIALOOM_DATA_DIR, then <executableDirectory>/../share/dialoom. Only places
    // found from the program itself: a package may install it under any prefix,
    // and the build tree has the same layout (bin/ beside share/dialoom/). Each
    // ends in "/".
    static QStringList candidateDataDirectories(const QString &executableDirectory);
    // The same for the running program.
    static QStringList candidateDataDirectories();
    // The first candidate that holds delivered files; empty when none does.
    static QString findDataDirectory();
    // Where the user finds the delivered files to copy by hand: the data
    // directory found, else the one beside the running program.
    static QString installedDataDirectory();

    // Profiles (.dat) and stores (.mdb, .map), extensions compared without case.
    static bool isDeliveredFile(const QString &fileName);

    // Copies every delivered file of dataDirectory that target lacks and returns
    // the names copied; a file already in target is never replaced. Target is
    // created when missing. Throws RunError.
    static QStringList seed(const QString &dataDirectory, const QString &target);

    // What a start does. A target that does not exist yet gets every delivered
    // file; an existing one only the files that no earlier seeding of it
    // delivered, so a file the user deleted stays deleted. A directory without
    // such a record (seeded by a program that kept none) gets what it lacks,
    // once. The names delivered are recorded in the settings ("Dialoom",
    // "Install"), also when a copy fails midway, so the next start retries only
    // the rest. Returns the names copied; throws RunError.
    static QStringList seedOnStart(const QString &dataDirectory, const QString &target,
                                   SettingsStore &settings);

    // A profile with the values of its "[Default Paths Section]" set to directory.
    static QByteArray withDefaultPaths(const QByteArray &profile, const QString &directory);
};
