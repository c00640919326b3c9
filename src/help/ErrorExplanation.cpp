/*
 * Looks up the explanation of one error number in the installed error database and keeps it, with
 * a title, as text. The constructor reads the ERR table through a DataSource and falls back to the
 * general entry. It then fills in the data directory and turns any read failure into text instead
 * of an error.
 */
#include "help/ErrorExplanation.h"

#include "base/RunError.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "profile/InstallDirectory.h"

ErrorExplanation::ErrorExplanation(const QString &installPath, int errorNumber) : m_errorNumber(errorNumber)
{
    const QString file = installPath + QStringLiteral("Errors.mdb");
    try {
        DataSource errors;
        errors.setDatabaseName(file);
        errors.setRecordSource(QStringLiteral("ERR"));
        errors.Refresh();
        RecordSet &entries = errors.Recordset();
        entries.MoveFirst();
        entries.FindFirst(QStringLiteral("ErrorNum = ") + QString::number(errorNumber));
        // When neither the number nor RunError::General has an entry, the text names the file that
        // lacks it instead.
        if (entries.NoMatch())
            entries.FindFirst(QStringLiteral("ErrorNum = ") + QString::number(RunError::General));
        if (entries.NoMatch())
            m_text = QStringLiteral("There is no explanation for this error in the file %1.").arg(file);
        else
            m_text = entries.field(QStringLiteral("Description")).toString();
        const QLatin1String mark(dataDirectoryMark);
        // Every occurrence of the mark is replaced, not only the first.
        if (m_text.contains(mark))
            m_text.replace(mark, InstallDirectory::installedDataDirectory());
        errors.Close();
    } catch (const RunError &e) {
        // The dialog is itself the last step of an error report: tell the user
        // why there is nothing to show instead of raising another error.
        m_text = QStringLiteral(
                     "The explanation of this error could not be read from the file %1.\n\n%2 (error %3)")
                     .arg(file, e.description())
                     .arg(e.number());
    }
}

QString ErrorExplanation::title() const
{
    return QStringLiteral("Error Number ") + QString::number(m_errorNumber);
}
