#pragma once

#include <QString>
#include <QStringList>

// Everything the program asks of the user or of the window system. Commands
// never reach a dialog directly: the Qt side implements this for the real
// window, tests implement it with scripted answers.
class UserPrompts
{
public:
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Answer { Ok, Yes, No, Cancel };

    struct Message
    {
        QString text;
        QString title = QStringLiteral("Dialoom");
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        int defaultButton = 0; // 0-based index among the buttons
        bool systemModal = false;
    };

    virtual ~UserPrompts() = default;

    virtual Answer messageBox(const Message &message) = 0;
    // Cancel gives an empty text.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    // Filter in the "Description (*.ext)|*.ext" form; "" when the user cancels.
    virtual QString chooseFile(const QString &filter, const QString &startDirectory) = 0;
    // The file to write, starting from `proposedPath`; "" when the user
    // cancels. A chooser asks itself before an existing file is replaced. By
    // default an input box holding the proposed path.
    virtual QString chooseSaveFile(const QString &filter, const QString &proposedPath);
    // "Select the Table": the chosen name, "" when none.
    virtual QString chooseTable(const QStringList &tables) = 0;
    // Shows the explanation of an error number modally.
    virtual void explainError(int errorNumber) = 0;
    virtual void beep() = 0;
    virtual void setBusy(bool busy) = 0;
    // Lets pending window events run once.
    virtual void processEvents() = 0;
    // A modeless window with one line of text that a long command updates;
    // an empty title closes it.
    virtual void progress(const QString &title, const QString &text) = 0;
    // "Converting Database": shown without blocking while a conversion runs,
    // with the record count line and `done` of `total` records converted;
    // Esc in it sets EscPressed. By default the one-line progress window.
    virtual void conversionStatus(const QString &countLine, int done, int total);
    virtual void closeConversionStatus();
    // The conversion window's title and the warning above its count.
    static QString conversionTitle();
    static QString conversionWarning();

    // Shorthands for the common forms.
    void show(const QString &text, const QString &title = QStringLiteral("Dialoom"), Icon icon = Icon::None);
    Answer ask(const QString &text, const QString &title, Buttons buttons, Icon icon);
};
