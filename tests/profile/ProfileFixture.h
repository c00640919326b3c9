#pragma once

#include "app/ActiveProfile.h"
#include "app/KeySetupModel.h"
#include "profile/InstallDirectory.h"
#include "support/Shown.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

// A program whose install directory is a fresh copy of the delivered files,
// plus the hand-written golden profile as the model "GOLD".
struct ProfileFixture : TestProgram
{
    QString install;

    explicit ProfileFixture(const QString &model = QStringLiteral("PRO2032"))
    {
        install = path(QStringLiteral("install")) + QLatin1Char('/');
        InstallDirectory::seed(QStringLiteral(DIALOOM_TEST_DATA), install);
        EXPECT_TRUE(QFile::copy(QStringLiteral(DIALOOM_TEST_FIXTURES "/golden.dat"), install + "GOLD.dat"));
        program.preferences().InstallPath = install;
        program.profile().ActiveScanner = model;
    }

    ActiveProfile file() { return ActiveProfile(program); }
    QString profilePath() const { return install + program.profile().ActiveScanner + QStringLiteral(".dat"); }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    static void write(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(content);
    }
    QByteArray profile() const { return read(profilePath()); }
    void setProfile(const QByteArray &content) { write(profilePath(), content); }
    void replaceInProfile(const QByteArray &from, const QByteArray &to)
    {
        QByteArray text = profile();
        ASSERT_TRUE(text.contains(from)) << from.constData();
        setProfile(text.replace(from, to));
    }
    // Keeps the profile up to the end of the first occurrence of text.
    void cutProfileAfter(const QByteArray &text)
    {
        const QByteArray content = profile();
        const qsizetype at = content.indexOf(text);
        ASSERT_GE(at, 0) << text.constData();
        setProfile(content.left(at + text.size()));
    }

    // Runs the readers in the order start-up does.
    void readAll()
    {
        ActiveProfile f(program);
        EXPECT_TRUE(f.ReadKeyboardMap());
        f.ReadPanelLayout();
        f.LoadModeDefaultsEditor();
        f.ReadModeRanges();
        f.ReadDefaultPaths();
    }
};

// The channel section recordChannelSequence leaves in the profile.
inline const QByteArray recordedChannelSection =
    ";Channel\r\nMAN\r\nEnter Channel\r\nPGM\r\nEnter Frequency\r\nE\r\n;\r\n";

// Records MAN, the channel digits, PGM, the frequency and E as the channel
// sequence in the key setup editor and saves it, as a user repairing the
// sequence does. The delivered profiles have MAN, PGM and E in boxes 4, 19, 20.
inline void recordChannelSequence(TestProgram &t)
{
    KeySetupModel &k = t.program.keySetup;
    k.open(t.program);
    k.Record(t.program);
    k.clickBox(t.program, 4); // MAN
    k.Digits();
    k.clickBox(t.program, 19); // PGM
    k.EnterFreq();
    k.clickBox(t.program, 20); // E
    k.Stop();
    EXPECT_TRUE(k.Save(t.program)) << t.prompts.messages().join(QLatin1Char('\n')).toStdString();
}
