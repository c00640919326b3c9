#include "store/FrequencyDatabase.h"

#include "app/Program.h"

void ShowDatabaseCaption(Program &program)
{
    const QString path = program.frequencySource.DatabaseName();
    program.window.databaseGridCaption =
        program.ScreenMode == 0 ? QStringLiteral("Frequency Database of ") + path : path;
    program.window.notify();
}
