#include "app/Program.h"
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

    MainWindow window(program);
    prompts.setParentWidget(&window);
    window.show();
    return app.exec();
}
