/*
 * Backs the default-directories dialog. The constructor copies the profile's two paths and the
 * install path. chooseDirectory checks a choice and writes it straight into the profile under the
 * selected option. Done checks the changed paths and runs the write callback. Because edits reach
 * the live profile at once, Cancel is what undoes them, by putting the copies back.
 */
#include "profile/DefaultDirectories.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"

#include <QDir>
#include <QFileInfo>

DefaultDirectories::DefaultDirectories(ScannerProfile &profile, Preferences &preferences,
                                       UserPrompts &prompts, std::function<void()> writeProfile)
    : m_profile(profile), m_preferences(preferences), m_prompts(prompts),
      m_writeProfile(std::move(writeProfile)), m_databasePath(profile.DatabasePath),
      m_mapPath(profile.MapPath), m_installPath(preferences.InstallPath)
{}

QString &DefaultDirectories::path(Option option) const
{
    // Any option other than Databases means the map path; returning a reference lets
    // chooseDirectory assign through it.
    return option == Databases ? m_profile.DatabasePath : m_profile.MapPath;
}

QString DefaultDirectories::optionCaption(Option option) const
{
    if (option == Databases)
        return QStringLiteral("Look in ") + m_profile.DatabasePath +
               QStringLiteral(" for Frequency Databases.");
    return QStringLiteral("Look in ") + m_profile.MapPath + QStringLiteral(" for Channel Maps.");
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
        // An empty choice is reported as "Path not found", the same as a missing one.
        if (chosen.isEmpty() || !info.exists())
            throw RunError(RunError::PathNotFound, QStringLiteral("Path not found (%1)").arg(chosen));
        if (!info.isDir())
            throw RunError(RunError::PathFileAccess, QStringLiteral("Not a directory (%1)").arg(chosen));
        // Kept as the list gives it, without a trailing separator.
        QString kept = QDir::cleanPath(info.absoluteFilePath());
        path(m_selected) = kept;
    } catch (const RunError &e) {
        // After the question, the selected option's path stays as it was.
        askAboutError(m_prompts, e, operationErrorQuestion(), QStringLiteral("Directory Error"),
                      UserPrompts::Icon::Question);
        return false;
    }
    return true;
}

bool DefaultDirectories::Done()
{
    // A directory removed after it was chosen would be written as a default
    // that the next start refuses.
    for (Option option : {Databases, Maps}) {
        const QString &directory = path(option);
        // Only a path that differs from the one remembered at opening is checked, so an unchanged
        // default that has since disappeared does not block Done.
        if (directory != (option == Databases ? m_databasePath : m_mapPath) &&
            !QFileInfo(directory).isDir()) {
            m_prompts.show(QStringLiteral("The directory ") + directory +
                           QStringLiteral(" cannot be found. Choose another directory."));
            return false;
        }
    }
    m_writeProfile();
    return true;
}

void DefaultDirectories::Cancel()
{
    // This also undoes any path that chooseDirectory has already written into the profile.
    m_profile.DatabasePath = m_databasePath;
    m_profile.MapPath = m_mapPath;
    m_preferences.InstallPath = m_installPath;
}
