#pragma once

#include "profile/InstallDirectory.h"
#include "profile/ProfileFile.h"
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
        program.InstallPath = install;
        program.ActiveScanner = model;
    }

    ProfileFile file() { return ProfileFile(program); }
    QString profilePath() const { return install + program.ActiveScanner + QStringLiteral(".dat"); }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    QByteArray profile() const { return read(profilePath()); }
    void setProfile(const QByteArray &content)
    {
        QFile f(profilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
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
        ProfileFile f(program);
        EXPECT_TRUE(f.ReadKeyboardMap());
        f.ReadPanelLayout();
        f.LoadModeDefaultsEditor();
        f.ReadModeRanges();
        f.ReadDefaultPaths();
    }
};

// One message box as the user sees it.
struct Shown
{
    QString text;
    QString title = QStringLiteral("Dialoom");
    UserPrompts::Buttons buttons = UserPrompts::Buttons::Ok;
    UserPrompts::Icon icon = UserPrompts::Icon::None;
};

inline void expectShown(const ScriptedPrompts &prompts, const std::vector<Shown> &expected)
{
    const std::vector<UserPrompts::Message> boxes = prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), expected.size()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].text.toStdString(), expected[i].text.toStdString());
        EXPECT_EQ(boxes[i].title.toStdString(), expected[i].title.toStdString())
            << expected[i].text.toStdString();
        EXPECT_EQ(boxes[i].buttons, expected[i].buttons) << expected[i].text.toStdString();
        EXPECT_EQ(boxes[i].icon, expected[i].icon) << expected[i].text.toStdString();
    }
}
