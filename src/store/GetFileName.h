#pragma once

#include <QString>

class Program;

// The file-open chooser by kind: "map", "mdb", "dbf" or "bnk" give the filter
// and the start directory. Returns the chosen full path as chosen, "" when the
// user cancels or the kind is unknown. Paths are never lower-cased: Linux file
// names are case-sensitive; callers compare without case where they must.
// "dbf" starts in the stored "LastImportPath" and keeps it in LastImportPath.
QString GetFileName(Program &program, const QString &kind);
