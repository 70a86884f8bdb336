// The folders of an archive's flat entry list: one node per folder, named by its own component
// only, with its sub-folders and files. Built in one pass without recursion, so that a name of any
// depth costs memory in proportion to its length. Pure data; any thread.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

#include "common/entry.h"

namespace kivrel {

class FolderIndex {
  public:
    static constexpr int kRoot = 0;

    FolderIndex();
    // Throws std::bad_alloc (and only that) when the names do not fit in memory.
    explicit FolderIndex(const std::vector<kiv::any::Entry>& entries);

    // The folder with this '/'-separated path ("" = the root), or -1 when there is none.
    int find(const QString& path) const;
    // The path of a folder, made on demand from its components.
    QString pathOf(int folder) const;
    const QString& nameOf(int folder) const { return nodes_[std::size_t(folder)].name; }
    // The folder holding this one; -1 for the root.
    int parentOf(int folder) const { return nodes_[std::size_t(folder)].parent; }
    // Sub-folders in the order of their names.
    const QList<int>& childrenOf(int folder) const { return nodes_[std::size_t(folder)].children; }
    // Indexes into the entry list of the files directly inside the folder, in list order.
    const QList<int>& filesOf(int folder) const { return nodes_[std::size_t(folder)].files; }
    // The first directory entry of the folder's path, or -1 when it has none.
    int dirEntryOf(int folder) const { return nodes_[std::size_t(folder)].dirEntry; }
    int folderCount() const { return int(nodes_.size()); }

  private:
    struct Node {
        int parent = -1;
        QString name;
        QList<int> children;
        QList<int> files;
        int dirEntry = -1;
    };
    struct ChildKey {
        int parent;
        QString name;
        friend bool operator==(const ChildKey& a, const ChildKey& b) {
            return a.parent == b.parent && a.name == b.name;
        }
        friend size_t qHash(const ChildKey& key, size_t seed) {
            return qHashMulti(seed, key.parent, key.name);
        }
    };

    // The folder named name inside parent, made when missing (or -1 with create off).
    int child(int parent, const QString& name, bool create);
    int childIfAny(int parent, const QString& name) const;
    // Walks path from the root through its components; the last one is left out with keepLast off.
    template <typename Step>
    static bool walk(const QString& path, bool keepLast, Step&& step);

    std::vector<Node> nodes_;
    QHash<ChildKey, int> byName_;
};

}  // namespace kivrel
