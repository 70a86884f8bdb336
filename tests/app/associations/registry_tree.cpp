/*
 * Reads and clears the per-user classes for the tests through RegistryKey: single values and keys
 * by relative path, or a whole branch flattened into a map by a recursive walk.
 */
#include "registry_tree.h"

#include "platform/registry_key.h"

namespace kivrel::test {

using platform::RegistryKey;

QString classesValue(const QString& relative, const QString& name) {
    const RegistryKey key(kClasses + QLatin1Char('\\') + relative);
    if (!key.contains(name))
        return QStringLiteral("<none>");
    return key.string(name);
}

bool classesKeyExists(const QString& relative) {
    // Looks for the last segment among its parent's children, so a key without values counts too.
    // For "*\shell\X" the parent is "*\shell"; for ".zip" it is kClasses itself.
    const QString parent = relative.section(QLatin1Char('\\'), 0, -2);
    const QString leaf = relative.section(QLatin1Char('\\'), -1);
    const RegistryKey key(parent.isEmpty() ? kClasses : kClasses + QLatin1Char('\\') + parent);
    return key.childGroups().contains(leaf, Qt::CaseInsensitive);
}

namespace {

void collect(const QString& fullPath, const QString& prefix, QMap<QString, QString>& into) {
    // Only values make entries; an empty key leaves none.
    const RegistryKey key(fullPath);
    for (const QString& name : key.childKeys())
        into.insert((prefix + QLatin1Char('|') + name).toLower(), key.string(name));
    for (const QString& child : key.childGroups())
        collect(fullPath + QLatin1Char('\\') + child, prefix + QLatin1Char('\\') + child, into);
}

}  // namespace

QMap<QString, QString> treeBelow(const QString& fullPath) {
    QMap<QString, QString> tree;
    collect(fullPath, QString(), tree);
    return tree;
}

void removeClassesKey(const QString& relative) {
    RegistryKey(kClasses).remove(QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

}  // namespace kivrel::test
