/*
 * show and ask both fill a Message and pass it to messageBox. ask also sets the buttons and
 * returns the answer; show discards it.
 */
#include "app/UserPrompts.h"

void UserPrompts::show(const QString &text, const QString &title, Icon icon)
{
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    messageBox(m);
}

UserPrompts::Answer UserPrompts::ask(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    Message m;
    m.text = text;
    m.title = title;
    m.buttons = buttons;
    m.icon = icon;
    return messageBox(m);
}
