#pragma once

#include <QString>
#include <functional>

class Options;
struct Preferences;
class RecordSet;
class RunError;
struct ScannerProfile;
class Stores;
class UserPrompts;

// The parts the import commands share: choosing the .dbf file, opening its
// directory as a dBase database through the import data source with the
// table chooser, the status window and the end of every import.
namespace ImportSource {

// The file check of the import entries: the directory of the chosen .dbf
// file, or "" when the user cancelled or was told why the file is refused.
// `formatName` names the format in the refusal of a wrong extension;
// `remember` keeps the directory as LastImportPath.
QString chooseDirectory(const ScannerProfile &profile, Preferences &preferences, Options &options,
                        UserPrompts &prompts, const QString &formatName, bool remember);

// Opens `directory` as a dBase database in the import data source, lets the
// user choose the table and runs the record source made from its name.
// Throws RunError when the table cannot be opened.
void open(Stores &stores, UserPrompts &prompts, const QString &directory,
          const std::function<QString(const QString &table)> &recordSourceFor);

// A table name as it can stand in a SELECT text.
QString tableReference(const QString &table);

// Counts the source records (to its last record and back to its first) and
// shows the status window with the count; returns the count.
int showCount(UserPrompts &prompts, RecordSet &source, QString *countLine);
// The status window's line that tells how many records are to come.
QString countLine(int total);

// Closes the source and its database and the status window.
void finish(Stores &stores, UserPrompts &prompts);

// The message at the end of an import that went through.
QString conversionCompleteMessage();

// "Could not load database. It may not be a valid <name> database. ..."
void askAboutLoadError(UserPrompts &prompts, const RunError &error, const QString &name);
// "Could not convert database. It may not be a valid <format> database. ..."
void askAboutConvertError(UserPrompts &prompts, const RunError &error, const QString &format);

} // namespace ImportSource
