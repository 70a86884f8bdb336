/*
 * Sets the default flag and a bold font on a button, which must not be null.
 */
#include "appearance/default_button.h"

#include <QFont>
#include <QPushButton>

namespace kivrel {

void makeDefaultButton(QPushButton* button) {
    button->setDefault(true);
    QFont bold;
    bold.setWeight(QFont::Bold);
    button->setFont(bold);
}

}  // namespace kivrel
