// Reads back the per-user registry the way the program writes it, for the association tests.
#pragma once

#include <QMap>
#include <QString>

namespace kivrel::test {

inline const QString kClasses = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");

// The string value `name` of key classes\relative; "<none>" when the value does not exist.
QString classesValue(const QString& relative, const QString& name = QStringLiteral("."));

// True when key classes\relative exists.
bool classesKeyExists(const QString& relative);

// Every value below a key, as "sub\key|name" (lower case) -> data; for before/after comparisons.
QMap<QString, QString> treeBelow(const QString& fullPath);

// Removes a key below classes with everything in it.
void removeClassesKey(const QString& relative);

}  // namespace kivrel::test
