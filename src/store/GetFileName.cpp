/*
 * Maps a file kind to a chooser filter and a start directory, asks the user for a file, and judges
 * names typed for new data files. Map and bank files start in the profile's MapPath, and mdb files
 * start in its DatabasePath. dbf imports start in the stored last import path, which is also
 * copied into Preferences.
 */
#include "store/GetFileName.h"

#include "base/UserPrompts.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"

QString GetFileName(const ScannerProfile &profile, Preferences &preferences, Options &options,
                    UserPrompts &prompts, const QString &kind)
{
    QString filter;
    QString directory;
    if (kind == QLatin1String("map")) {
        filter = QStringLiteral("Frequency Lists (*.map)|*.map");
        directory = profile.MapPath;
    } else if (kind == QLatin1String("mdb")) {
        filter = QStringLiteral("DataBases (*.mdb)|*.mdb");
        directory = profile.DatabasePath;
    } else if (kind == QLatin1String("dbf")) {
        filter = QStringLiteral("DataBases (*.dbf)|*.dbf");
        preferences.LastImportPath = options.lastImportPath.get(profile.DatabasePath);
        directory = preferences.LastImportPath;
    } else if (kind == QLatin1String("bnk")) {
        filter = QStringLiteral("DataBases (*.bnk)|*.bnk");
        directory = profile.MapPath;
    } else {
        // An unknown kind returns an empty path without asking, the same result as a cancel.
        return QString();
    }
    return prompts.chooseFile(filter, directory);
}

NewFileName judgeNewFileName(const QString &name)
{
    // A NUL would end the path the system sees in the middle of the name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(QChar(0)))
        return NewFileName::NotAFileName;
    // Only the whole name is compared, so "Default2" and "my template" are valid while "TEMPLATE"
    // is reserved.
    for (const char *reserved : {"default", "template"})
        if (name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            return NewFileName::Reserved;
    return NewFileName::Valid;
}
