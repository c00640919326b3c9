#pragma once

#include <QString>

class Options;
struct Preferences;
struct ScannerProfile;
class UserPrompts;

// The file-open chooser by kind: "map", "mdb", "dbf" or "bnk" give the filter
// and the start directory. Returns the chosen full path as chosen, "" when the
// user cancels or the kind is unknown. Paths are never lower-cased: Linux file
// names are case-sensitive; callers compare without case where they must.
// "dbf" starts in the stored "LastImportPath" and keeps it in LastImportPath.
QString GetFileName(const ScannerProfile &profile, Preferences &preferences, Options &options,
                    UserPrompts &prompts, const QString &kind);

// What a name typed for a new file of the data directory amounts to. The
// directory and the extension are added to it, so it must be a plain file
// name, and it must not make one of the reserved files over again.
enum class NewFileName {
    Valid,
    NotAFileName, // empty, "." or "..", or holding a separator or a NUL
    Reserved,     // "default" or "template", in any letter case
};
NewFileName judgeNewFileName(const QString &name);
