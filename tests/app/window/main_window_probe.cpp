/*
 * Reads which page the window shows and flattens its entry model into text lines, so that a test
 * can compare a whole listing at once.
 */
#include "window/main_window_probe.h"

#include <QSplitter>
#include <QStackedWidget>

QWidget* MainWindowProbe::currentPage() const {
    return w.stack->currentWidget();
}

QWidget* MainWindowProbe::splitterPage() const {
    return w.splitter;
}

QStringList MainWindowProbe::rows() const {
    QStringList lines;
    for (int r = 0; r < w.entryModel->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) {
            // Needs an item in every cell.
            cells.append(w.entryModel->item(r, c)->text());
        }
        lines.append(cells.join(QLatin1Char('|')));
    }
    return lines;
}
