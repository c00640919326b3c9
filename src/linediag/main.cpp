#include "base/SettingsStore.h"
#include "keypad/DeviceParallelPort.h"
#include "keypad/DeviceSerialPort.h"
#include "linediag/DiagForm.h"
#include "linediag/LineDiagnostics.h"
#include "linediag/MessagePrompts.h"

#include <QApplication>

// linediag: switches the keypad interface's data lines by hand. The ports are
// found through the same "Ports" settings as Dialoom's.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MessagePrompts prompts;
    const SettingsStore settings;
    DeviceSerialPort serial(settings);
    DeviceParallelPort parallel(prompts, settings);
    LineDiagnostics diagnostics(serial, parallel, prompts);
    DiagForm form(diagnostics);
    prompts.setParentWidget(&form);
    form.load();
    form.show();
    return app.exec();
}
