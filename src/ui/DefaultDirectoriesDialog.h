#pragma once

#include "profile/DefaultDirectories.h"

#include <QDialog>

class Program;

class QFileSystemModel;
class QRadioButton;
class QTreeView;

// "Set Default Directories": a directory tree of the file system (the drive
// and directory lists in one), the two options and "Done"/"Cancel", bound to
// DefaultDirectories. The window's close box cancels.
class DefaultDirectoriesDialog : public QDialog
{
    Q_OBJECT
public:
    DefaultDirectoriesDialog(Program &program, QWidget *parent);

    QTreeView *directories() const { return m_tree; }
    QFileSystemModel *fileSystem() const { return m_fileSystem; }
    QRadioButton *option(DefaultDirectories::Option option) const
    {
        return option == DefaultDirectories::Databases ? m_databases : m_maps;
    }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void pointListAt(const QString &path);
    void keepInView();

    DefaultDirectories m_model;
    QFileSystemModel *m_fileSystem;
    QTreeView *m_tree;
    QRadioButton *m_databases;
    QRadioButton *m_maps;
    // The directory the list should show once the file system model has read
    // its way there; cleared when the user scrolls or clicks in the list.
    QString m_pending;
};
