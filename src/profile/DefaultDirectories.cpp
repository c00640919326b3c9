#include "profile/DefaultDirectories.h"

#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "profile/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

DefaultDirectories::DefaultDirectories(Program &program)
    : m_program(program), m_databasePath(program.profile().DatabasePath),
      m_mapPath(program.profile().MapPath), m_installPath(program.preferences().InstallPath)
{}

QString &DefaultDirectories::path(Option option) const
{
    return option == Databases ? m_program.profile().DatabasePath : m_program.profile().MapPath;
}

QString DefaultDirectories::optionCaption(Option option) const
{
    if (option == Databases)
        return QStringLiteral("Look in ") + m_program.profile().DatabasePath +
               QStringLiteral(" for Frequency Databases.");
    return QStringLiteral("Look in ") + m_program.profile().MapPath + QStringLiteral(" for Channel Maps.");
}

void DefaultDirectories::select(Option option)
{
    m_selected = option;
}

QString DefaultDirectories::listedDirectory() const
{
    return path(m_selected);
}

bool DefaultDirectories::chooseDirectory(const QString &chosen)
{
    try {
        const QFileInfo info(chosen);
        if (chosen.isEmpty() || !info.exists())
            throw RunError(RunError::PathNotFound, QStringLiteral("Path not found (%1)").arg(chosen));
        if (!info.isDir())
            throw RunError(RunError::PathFileAccess, QStringLiteral("Not a directory (%1)").arg(chosen));
        // Kept as the list gives it, without a trailing separator.
        QString kept = QDir::cleanPath(info.absoluteFilePath());
        path(m_selected) = kept;
    } catch (const RunError &e) {
        askAboutError(m_program.prompts(), e, operationErrorQuestion(), QStringLiteral("Directory Error"),
                      UserPrompts::Icon::Question);
        return false;
    }
    return true;
}

bool DefaultDirectories::Done()
{
    Program &p = m_program;
    // A directory removed after it was chosen would be written as a default
    // that the next start refuses.
    for (Option option : {Databases, Maps}) {
        const QString &directory = path(option);
        if (directory != (option == Databases ? m_databasePath : m_mapPath) &&
            !QFileInfo(directory).isDir()) {
            p.prompts().show(QStringLiteral("The directory ") + directory +
                             QStringLiteral(" cannot be found. Choose another directory."));
            return false;
        }
    }
    ProfileFile profile(p);
    profile.ReadKeyboardMap();
    profile.ReadModeRanges();
    profile.SaveProfile();
    return true;
}

void DefaultDirectories::Cancel()
{
    m_program.profile().DatabasePath = m_databasePath;
    m_program.profile().MapPath = m_mapPath;
    m_program.preferences().InstallPath = m_installPath;
}
