// The default button of a dialog, drawn bold by the style sheets.
#pragma once

class QPushButton;

namespace kivrel {

// Makes the button the default one. The style sheets draw a default button in bold, but Qt measures a
// button with the font of its plain state, so a bold text would be clipped: the bold weight is also
// given to the button itself (only the weight; family and size still follow the application font).
void makeDefaultButton(QPushButton* button);

}  // namespace kivrel
