/*
 * Replaces the view's built-in drag with the callback; without one, nothing happens.
 */
#include "window/entry_list_view.h"

void EntryListView::startDrag(Qt::DropActions) {
    if (onStartDrag) {
        onStartDrag();
    }
}
