#include "app/Program.h"
#include "app/RunError.h"
#include "profile/InstallDirectory.h"
#include "keypad/PortLog.h"
#include "keypad/RecordingParallelPort.h"
#include "keypad/RecordingSerialPort.h"
#include "keypad/SystemClock.h"
#include "ui/MainWindow.h"
#include "ui/QtUserPrompts.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dialoom"));

    Program *programPtr = nullptr;
    QtUserPrompts prompts([&programPtr] { return programPtr ? programPtr->InstallPath : QString(); });
    // No command drives the keypad yet; the device ports replace these when it does.
    PortLog log;
    RecordingSerialPort serial(log);
    RecordingParallelPort parallel(log);
    SystemClock clock;
    Program program(prompts, serial, parallel, clock);
    programPtr = &program;
    program.onEndRequested = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };

    // The per-user install directory gets back any delivered file it lacks on every start.
    program.InstallPath = program.startupSetting(QStringLiteral("InstallPath"), InstallDirectory::perUserPath());
    try {
        InstallDirectory::seed(InstallDirectory::findDataDirectory(), program.InstallPath);
    } catch (const RunError &e) {
        prompts.show(QStringLiteral("The delivered files could not be copied to ") + program.InstallPath
                     + QStringLiteral(": ") + e.description());
    }

    MainWindow window(program);
    prompts.setParentWidget(&window);
    window.show();
    return app.exec();
}
