#pragma once

#include <QString>
#include <stdexcept>

// A failure inside a command: an error number (the classic run-time numbers for
// platform failures, the 3000s for the database engine) and a description.
// Commands catch it at their boundary and offer the error explanation.
class RunError : public std::runtime_error
{
public:
    RunError(int number, const QString &description);

    int number() const { return m_number; }
    QString description() const { return m_description; }

    // Classic numbers used across the program.
    enum : int {
        Overflow = 6,
        TypeMismatch = 13,
        FileNotFound = 53,
        FileAlreadyExists = 58,
        DiskFull = 61,
        InputPastEnd = 62,
        PermissionDenied = 70,
        PathFileAccess = 75,
        PathNotFound = 76,
        General = 50000,
    };

    // Maps an errno value from a failed file or device call, naming the path.
    static RunError fromErrno(int err, const QString &path);

    // How the commands that create a file from a template tell these two failures.
    static QString diskFullText();
    static QString permissionDeniedText();

private:
    int m_number;
    QString m_description;
};
