/*
 * Shared steps of the dBase imports. chooseDirectory checks the file returned by GetFileName and
 * returns its directory. open then makes that directory the database name of the import data
 * source, lets the user pick a table and runs the record source that the caller's recordSourceFor
 * builds from it. showCount positions the source and starts the status window, and finish closes
 * both at the end. The two ask functions turn a RunError into a question under the Convert Error
 * title.
 */
#include "import/ImportSource.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "store/FrequencyDatabase.h"
#include "store/GetFileName.h"
#include "store/Stores.h"

#include <QRegularExpression>

namespace {

const QString convertErrorTitle = QStringLiteral("Convert Error");

} // namespace

namespace ImportSource {

QString chooseDirectory(const ScannerProfile &profile, Preferences &preferences, Options &options,
                        UserPrompts &prompts, const QString &formatName, bool remember)
{
    const QString file = GetFileName(profile, preferences, options, prompts, QStringLiteral("dbf"));
    if (file.isEmpty())
        return QString();
    // Reserved paths are refused before the extension test, each with its own message.
    if (FrequencyDatabase::isReservedPath(file)) {
        prompts.show(FrequencyDatabase::reservedOpenMessage());
        return QString();
    }
    // The last three characters are compared in any letter case, so "STATIONS.DBF" passes and
    // "stations.dbfx" does not.
    if (file.right(3).compare(QLatin1String("dbf"), Qt::CaseInsensitive) != 0) {
        prompts.show(
            QStringLiteral("This is not a valid ") + formatName +
            QStringLiteral(" frequency database. Frequency databases will have \".dbf\" extensions."));
        return QString();
    }
    const qsizetype slash = file.lastIndexOf(u'/');
    // A file in the root such as "/probe.dbf" has its slash at 0 and gives "/". A name with no
    // slash also gives "/".
    const QString directory = slash > 0 ? file.left(slash) : QStringLiteral("/");
    if (remember) {
        // Both the preference and its stored option are updated, so they hold the same directory.
        preferences.LastImportPath = directory;
        options.lastImportPath.set(directory);
    }
    return directory;
}

void open(Stores &stores, UserPrompts &prompts, const QString &directory,
          const std::function<QString(const QString &table)> &recordSourceFor)
{
    DataSource &source = stores.importSource;
    // Closing first drops any table an earlier import left open.
    source.Close();
    source.setDatabaseName(directory);
    source.setConnect(QStringLiteral("Dbase IV"));
    source.setRecordSource(QString());
    const QString table = prompts.chooseTable(source.userTableNames());
    // If the chooser is cancelled (an empty name), the record source stays empty and
    // recordSourceFor is not called.
    source.setRecordSource(table.isEmpty() ? QString() : recordSourceFor(table));
    source.Refresh();
}

QString tableReference(const QString &table)
{
    // A name made of letters, digits and underscores that does not start with a digit is used as
    // it is. Any other name is bracketed, so "My Stations" becomes "[My Stations]".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(table).hasMatch() ? table : QLatin1Char('[') + table + QLatin1Char(']');
}

int showCount(UserPrompts &prompts, RecordSet &source, QString *countLine)
{
    // A dynaset knows its full count once it has been to its last record.
    if (source.RecordCount() > 0) {
        source.MoveLast();
        source.MoveFirst();
    }
    const int total = source.RecordCount();
    *countLine = ImportSource::countLine(total);
    // The status window starts at 0 of total.
    prompts.conversionStatus(*countLine, 0, total);
    return total;
}

QString countLine(int total)
{
    return QString::number(total) + QStringLiteral(" Records to convert.");
}

void finish(Stores &stores, UserPrompts &prompts)
{
    // The source is closed even when it never opened a table.
    stores.importSource.Close();
    prompts.closeConversionStatus();
}

QString conversionCompleteMessage()
{
    return QStringLiteral("              Conversion Complete");
}

void askAboutLoadError(UserPrompts &prompts, const RunError &error, const QString &name)
{
    askAboutError(prompts, error,
                  QStringLiteral("Could not load database. It may not be a valid ") + name +
                      QStringLiteral(" database. Do you want to know more about this error?"),
                  convertErrorTitle, UserPrompts::Icon::Critical);
}

void askAboutConvertError(UserPrompts &prompts, const RunError &error, const QString &format)
{
    askAboutError(prompts, error,
                  QStringLiteral("Could not convert database. It may not be a valid ") + format +
                      QStringLiteral(" database. Do you want to know more about this error?"),
                  convertErrorTitle, UserPrompts::Icon::Critical);
}

} // namespace ImportSource
