#pragma once

#include "db/ChangeRecorder.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class DataSource;
class MainWindowModel;
class Stores;
class UserPrompts;

// Undo and redo of the user's commands on the open frequency database and
// channel map. The store connections record every write (ChangeRecorder);
// when a command ends, what it changed becomes one step for the run: the
// rows' values before it, made into SQLite changesets from what the rows hold
// when the step is first undone (or its file closes). A step belongs to the
// files it changed and can be undone or done again only while they are open:
// Undo takes the newest step whose files are open. A step that no longer fits
// the file (another program wrote to it since) is refused whole and that
// file's history forgotten.
class UndoHistory : public QObject
{
    Q_OBJECT
public:
    // The changes kept, newest first, within this many bytes.
    static constexpr qint64 defaultBudget = 64LL * 1024 * 1024;

    UndoHistory(Stores &stores, MainWindowModel &window, UserPrompts &prompts);

    // Ends the step of a command: what it changed in the open files becomes a
    // step named `caption`, where "%1" stands for the records it changed
    // ("Transfer %1 Records"). A command that changed nothing makes no step.
    // A step larger than the budget is done but cannot be undone; the user
    // is told so.
    void finishStep(const QString &caption);

    // The step of an edit of the channel map's current record: "Edit of Channel 14".
    void finishChannelEdit();
    // The step of an edit of the database's current record in edit mode:
    // "Edit of Record 3", by its place in the grid.
    void finishRecordEdit();

    bool canUndo() const { return undoable() >= 0; }
    bool canRedo() const { return redoable() >= 0; }
    // "Undo Clear Entire Map", or "Undo" when nothing can be undone.
    QString undoText() const;
    QString redoText() const;
    // False when there was nothing to undo or it could not be undone (the
    // user was told why).
    bool undo();
    bool redo();

    qint64 budget() const { return m_budget; }
    void setBudget(qint64 bytes);
    // Bytes of changes kept.
    qint64 size() const;
    int steps() const { return int(m_done.size() + m_undone.size()); }

Q_SIGNALS:
    // A step was added, undone, done again or forgotten.
    void changed();

private:
    enum class Store { Database, Map };
    struct Change
    {
        Store store;
        QString path;
        QString identity; // the file as it was when the step was made
        std::shared_ptr<ChangeRecorder::Recorded> recorded;
        ChangeRecorder::Counters countersBefore; // the file's AUTOINCREMENT counters
        ChangeRecorder::Counters countersAfter;
        int position = -1; // the current record after the command
    };
    struct Step
    {
        QString caption;
        QList<Change> changes;
        int bankTab = 0;
        qint64 bytes() const;
    };

    DataSource &source(Store store) const;
    bool isOpen(const Change &change) const;
    bool isOpen(const Step &step) const;
    int undoable() const;
    int redoable() const;
    // Applies the step's changes (inverted for an undo); on a failure puts
    // back what it applied and tells the user.
    // Applies step i of `from` (undone or done again) and moves it to `to`.
    bool carry(QList<Step> &from, QList<Step> &to, int i, bool undoing);
    bool apply(const Step &step, bool undoing);
    // Tells the user the step cannot be `verb` ("undone", "done again"):
    // another program changed its file; that file's history is forgotten.
    void refuse(const Step &step, const Change &change, const QString &verb);
    void showChanged(const Step &step);
    // Whether a step changed the file at `path`.
    static std::function<bool(const Step &)> touching(const QString &path);
    void forgetFile(const QString &path);
    void trim();

    Stores &m_stores;
    MainWindowModel &m_window;
    UserPrompts &m_prompts;
    qint64 m_budget = defaultBudget;
    QList<Step> m_done;   // oldest first
    QList<Step> m_undone; // most recently undone last
};
