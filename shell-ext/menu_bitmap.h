// The picture shown beside the menu items.
#pragma once

#include "gdi_handles.h"

namespace kivshell {

// The library's icon group 1 drawn at the small-icon size into a 32-bit top-down DIB section, ready
// for MENUITEMINFOW::hbmpItem; empty when the icon or the section cannot be made.
BitmapHandle makeMenuBitmap() noexcept;

}  // namespace kivshell
