#pragma once

#include <QString>

namespace kivrel {

// The whole application's style sheet for the light and for the dark theme (plain ASCII).
QString lightStyleSheet();
QString darkStyleSheet();

}  // namespace kivrel
