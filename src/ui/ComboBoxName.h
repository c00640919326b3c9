#pragma once

class QComboBox;
class QString;

// Names a combo box that has no label of its own beside it. On Linux Qt
// announces a combo box by its current item and takes its name from a buddy
// label, so an unseen one stands by it; call once the box has its parent.
void nameComboBox(QComboBox *box, const QString &name);
