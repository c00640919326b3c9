/*
 * Helpers shared by the CSV commands, each telling the user directly through UserPrompts. The only
 * thing kept between calls is the last import directory, which is stored both in Preferences and
 * in Options.
 */
#include "import/CsvCommands.h"

#include "base/UserPrompts.h"
#include "csv/CsvSkippedRow.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace CsvCommands {

QString chooseFileToRead(const ScannerProfile &profile, Preferences &preferences, Options &options,
                         UserPrompts &prompts)
{
    // The start directory is read from Options, with the profile's DatabasePath passed to get.
    preferences.LastImportPath = options.lastImportPath.get(profile.DatabasePath);
    const QString file =
        prompts.chooseFile(QStringLiteral("CSV Files (*.csv)|*.csv"), preferences.LastImportPath);
    if (file.isEmpty())
        return file;
    const qsizetype slash = file.lastIndexOf(u'/');
    // The directory is the text before the last slash: "/data/a.csv" gives "/data". A file right
    // under the root, or a name with no slash, gives "/".
    const QString directory = slash > 0 ? file.left(slash) : QStringLiteral("/");
    preferences.LastImportPath = directory;
    options.lastImportPath.set(directory);
    return file;
}

bool openToRead(QFile &file, UserPrompts &prompts, const QString &title)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    prompts.show(QStringLiteral("The file could not be opened: %1").arg(file.errorString()), title,
                 UserPrompts::Icon::Critical);
    return false;
}

QString report(const QString &counted, const QString &countedAndLeft, qint64 count, qint64 left,
               const QStringList &reasons)
{
    // When nothing was left out, the reasons are ignored.
    if (left == 0)
        return counted.arg(count);
    QString text = countedAndLeft.arg(count).arg(left);
    // At most ListedRows reasons follow the count: 25 reasons show 10 lines, while the count still
    // says 25.
    for (qsizetype i = 0; i < std::min<qsizetype>(reasons.size(), ListedRows); ++i)
        text += u'\n' + reasons[i];
    return text;
}

QStringList lineReasons(const QList<CsvSkippedRow> &rows)
{
    QStringList reasons;
    for (const CsvSkippedRow &row : rows)
        reasons << QStringLiteral("Line %1: %2").arg(QString::number(row.line), row.reason);
    return reasons;
}

bool mayWrite(UserPrompts &prompts, const QString &path, const QString &title)
{
    static const QStringList ownKinds{QStringLiteral("mdb"), QStringLiteral("map"), QStringLiteral("bnk"),
                                      QStringLiteral("dat")};
    // Extensions compare without case, as everywhere the program tells its files apart.
    if (!ownKinds.contains(QFileInfo(path).suffix().toLower()))
        return true;
    prompts.show(
        QStringLiteral(
            "A CSV file cannot be written over a frequency database, channel map, bank or scanner profile (.mdb, .map, .bnk, .dat). Choose a name ending in .csv."),
        title, UserPrompts::Icon::Exclamation);
    return false;
}

void tellWriteFailure(UserPrompts &prompts, const QSaveFile &file, const QString &title)
{
    prompts.show(QStringLiteral("The file could not be written: %1").arg(file.errorString()), title,
                 UserPrompts::Icon::Critical);
}

} // namespace CsvCommands
