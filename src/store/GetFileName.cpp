#include "store/GetFileName.h"

#include "app/Program.h"
#include "base/UserPrompts.h"

QString GetFileName(Program &program, const QString &kind)
{
    QString filter;
    QString directory;
    if (kind == QLatin1String("map")) {
        filter = QStringLiteral("Frequency Lists (*.map)|*.map");
        directory = program.profile().MapPath;
    } else if (kind == QLatin1String("mdb")) {
        filter = QStringLiteral("DataBases (*.mdb)|*.mdb");
        directory = program.profile().DatabasePath;
    } else if (kind == QLatin1String("dbf")) {
        filter = QStringLiteral("DataBases (*.dbf)|*.dbf");
        program.preferences().LastImportPath =
            program.options().lastImportPath.get(program.profile().DatabasePath);
        directory = program.preferences().LastImportPath;
    } else if (kind == QLatin1String("bnk")) {
        filter = QStringLiteral("DataBases (*.bnk)|*.bnk");
        directory = program.profile().MapPath;
    } else {
        return QString();
    }
    return program.prompts().chooseFile(filter, directory);
}

NewFileName judgeNewFileName(const QString &name)
{
    // A NUL would end the path the system sees in the middle of the name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(QChar(0)))
        return NewFileName::NotAFileName;
    for (const char *reserved : {"default", "template"})
        if (name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            return NewFileName::Reserved;
    return NewFileName::Valid;
}
