#include "cli/CommandRegistry.h"
#include "cli/InterruptSignal.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dialoom"));
    InterruptSignal::install();
    // Start-up moves into the data directory; file names are taken from here.
    const QString workingDirectory = QDir::currentPath();
    CommandRegistry commands;
    return commands.run(QCoreApplication::arguments(), workingDirectory);
}
