/*
 * Tests SettingsStore, which keeps values by application, section and key, with one ini file per
 * application in a configuration directory. The first test writes with one store and reads back
 * with a new one over the same directory, so the values must have reached the files. The second
 * checks where the default directory lies.
 */
#include "base/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SettingsStore, UnreadKeysGiveTheDefaultAndWritesPersist)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Dialoom"));
    {
        SettingsStore s(config);
        EXPECT_EQ(s.GetSetting("Dialoom", "Startup", "LastActiveScanner", "PRO2032"), "PRO2032");
        s.SaveSetting("Dialoom", "Startup", "LastActiveScanner", "PRO64");
        // The leading blank and the spaces in the path must come back unchanged.
        s.SaveSetting("Dialoom", "Startup", "DefaultDatabase", " /home/u/My Stations.mdb");
        s.SaveSetting("probaud", "Startup", "Baud", "4800");
    }
    SettingsStore again(config);
    EXPECT_EQ(again.GetSetting("Dialoom", "Startup", "LastActiveScanner", "PRO2032"), "PRO64");
    EXPECT_EQ(again.GetSetting("Dialoom", "Startup", "DefaultDatabase", ""), " /home/u/My Stations.mdb");
    // Applications and sections are separate name spaces.
    EXPECT_EQ(again.GetSetting("probaud", "Startup", "Baud", "2400"), "4800");
    EXPECT_EQ(again.GetSetting("Dialoom", "Startup", "Baud", "2400"), "2400");
    EXPECT_EQ(again.GetSetting("probaud", "Ports", "Baud", "2400"), "2400");
    EXPECT_TRUE(QFile::exists(config + "/Dialoom.ini"));
    EXPECT_TRUE(QFile::exists(config + "/probaud.ini"));
}

TEST(SettingsStore, DefaultDirectoryFollowsXdgConfigHome)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    // The default is the XDG config home with Dialoom appended.
    EXPECT_EQ(SettingsStore::defaultDirectory(), dir.path() + "/Dialoom");
    qputenv("XDG_CONFIG_HOME", saved);
}
