#pragma once

#include <QDialog>

// "Grove Import Help": the fields a Grove table must have, in their order.
class GroveHelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit GroveHelpWindow(QWidget *parent = nullptr);
    // The text shown.
    static QString helpText();
};
