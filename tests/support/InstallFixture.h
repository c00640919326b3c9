#pragma once

#include "profile/InstallDirectory.h"
#include "support/TestProgram.h"

#include <QDir>

// A program whose install directory holds the delivered files, seeded as a
// first start seeds it, and recorded as the install path start-up reads.
struct InstallFixture : TestProgram
{
    QString install;

    InstallFixture()
    {
        install = path(QStringLiteral("install/"));
        seedAsAStartDoes();
        program.saveStartupSetting(QStringLiteral("InstallPath"), install);
    }
    // The seeding of the program's start, also for a second start.
    QStringList seedAsAStartDoes()
    {
        return InstallDirectory::seedOnStart(QStringLiteral(DIALOOM_TEST_DATA), install, program.settings());
    }
    // A test may have changed directory into the install directory.
    ~InstallFixture() { QDir::setCurrent(QDir::tempPath()); }
};
