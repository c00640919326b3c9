/*
 * Sets a combo box's accessible name and gives it a hidden buddy label carrying that name.
 */
#include "ui/ComboBoxName.h"

#include <QComboBox>
#include <QLabel>

void nameComboBox(QComboBox *box, const QString &name)
{
    box->setAccessibleName(name);
    auto *label = new QLabel(name, box->parentWidget());
    label->setBuddy(box);
    label->hide();
}
