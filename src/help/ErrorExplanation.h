#pragma once

#include <QString>

// What the error explanation dialog shows for one error number: the entry of
// the error database, or its general entry when the number has none. Reading
// never throws; a database that cannot be read gives a text that says why.
class ErrorExplanation
{
public:
    // installPath ends in "/" and holds "Errors.mdb".
    ErrorExplanation(const QString &installPath, int errorNumber);

    // Stands in an explanation for the directory the delivered files are
    // installed in, which only the running program knows; replaced by
    // InstallDirectory::installedDataDirectory().
    static constexpr const char *dataDirectoryMark = "%DATADIR%";

    int errorNumber() const { return m_errorNumber; }
    // "Error Number " followed by the number.
    QString title() const;
    QString text() const { return m_text; }

private:
    int m_errorNumber;
    QString m_text;
};
