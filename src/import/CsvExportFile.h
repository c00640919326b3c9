#pragma once

#include <QString>
#include <QStringList>

class QSaveFile;
class UserPrompts;

// What the CSV exports and the map import share: the closing count with the
// rows left out, and the message of a file that could not be written.
namespace CsvExportFile {

// Left-out rows named one by one in the closing message.
constexpr int ListedRows = 10;

// `counted` ("%1 Channels Imported") when nothing was left out, else
// `countedAndLeft` ("%1 Channels Imported, %2 Rows Skipped") followed by the
// first ListedRows of `reasons`, one a line.
QString report(const QString &counted, const QString &countedAndLeft, int count, const QStringList &reasons);

// "The file could not be written: <reason>". The save file is left
// uncommitted, so the file that was there stays as it was.
void tellWriteFailure(UserPrompts &prompts, const QSaveFile &file, const QString &title);

} // namespace CsvExportFile
