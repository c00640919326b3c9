#pragma once

#include <QString>
#include <QStringList>

struct CsvSkippedRow;

class Options;
struct Preferences;
class QFile;
class QSaveFile;
struct ScannerProfile;
class UserPrompts;

// What the CSV imports and exports share: the file chooser, the closing count
// with the rows left out, and the message of a file that could not be written.
namespace CsvCommands {

// Left-out rows named one by one in the closing message.
constexpr int ListedRows = 10;

// Asks for a CSV file to read, starting where the last import was; the
// chosen directory is remembered. Empty when the user cancels.
QString chooseFileToRead(const ScannerProfile &profile, Preferences &preferences, Options &options,
                         UserPrompts &prompts);

// Opens `file` to read; false after telling the user why it cannot be.
bool openToRead(QFile &file, UserPrompts &prompts, const QString &title);

// `counted` ("%1 Channels Imported") when nothing was left out, else
// `countedAndLeft` ("%1 Channels Imported, %2 Rows Skipped") followed by the
// first ListedRows of `reasons`, one a line. `left` is how many were left
// out; `reasons` may name only the first of them.
QString report(const QString &counted, const QString &countedAndLeft, qint64 count, qint64 left,
               const QStringList &reasons);

// "Line 7: <reason>" for each row.
QStringList lineReasons(const QList<CsvSkippedRow> &rows);

// False after telling the user, when `path` has the extension of one of the
// program's own files (.mdb, .map, .bnk, .dat): an export never replaces a
// store or a profile, least of all the delivered default and template ones.
bool mayWrite(UserPrompts &prompts, const QString &path, const QString &title);

// "The file could not be written: <reason>". The save file is left
// uncommitted, so the file that was there stays as it was.
void tellWriteFailure(UserPrompts &prompts, const QSaveFile &file, const QString &title);

} // namespace CsvCommands
