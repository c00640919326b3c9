/*
 * The same closing report and write-failure message as CsvCommands, except that the report takes
 * its left-out count from the number of reasons.
 */
#include "import/CsvExportFile.h"

#include "base/UserPrompts.h"

#include <QSaveFile>

namespace CsvExportFile {

QString report(const QString &counted, const QString &countedAndLeft, int count, const QStringList &reasons)
{
    if (reasons.isEmpty())
        return counted.arg(count);
    // The second number is reasons.size(), so a left-out row without a reason is not counted.
    QString text = countedAndLeft.arg(count).arg(reasons.size());
    for (qsizetype i = 0; i < std::min<qsizetype>(reasons.size(), ListedRows); ++i)
        text += u'\n' + reasons[i];
    return text;
}

void tellWriteFailure(UserPrompts &prompts, const QSaveFile &file, const QString &title)
{
    prompts.show(QStringLiteral("The file could not be written: %1").arg(file.errorString()), title,
                 UserPrompts::Icon::Critical);
}

} // namespace CsvExportFile
