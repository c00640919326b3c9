#pragma once

#include "profile/InstallDirectory.h"
#include "support/TestProgram.h"

#include <QDir>

// A program whose install directory holds the delivered files, recorded as
// the install path start-up reads.
struct InstallFixture : TestProgram
{
    QString install;

    InstallFixture()
    {
        install = path(QStringLiteral("install/"));
        InstallDirectory::seed(QStringLiteral(DIALOOM_TEST_DATA), install);
        program.saveStartupSetting(QStringLiteral("InstallPath"), install);
    }
    // A test may have changed directory into the install directory.
    ~InstallFixture() { QDir::setCurrent(QDir::tempPath()); }
};
