// The data roles of the window's two models beyond the shown text and icon.
#pragma once

#include <Qt>

namespace kivrel::item_role {

// Both models: the '/'-separated path of the row's folder or entry ("" for the archive's root).
inline constexpr int path = Qt::UserRole;

// Entry list rows (first column): whether the row is a folder, and its size in bytes (qulonglong).
inline constexpr int isFolder = Qt::UserRole + 1;
inline constexpr int size = Qt::UserRole + 2;

// Folder tree rows: the row's folder in the folder index, and whether the rows of its sub-folders
// were made.
inline constexpr int folder = Qt::UserRole + 1;
inline constexpr int rowsMade = Qt::UserRole + 2;

}  // namespace kivrel::item_role
