#include "window/folder_tree_index.h"

#include <algorithm>

namespace kivrel {

namespace {

QString fromUtf8(const std::string& name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

FolderIndex::FolderIndex() : nodes_(1) {}

FolderIndex::FolderIndex(const std::vector<kiv::any::Entry>& entries) : FolderIndex() {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const kiv::any::Entry& entry = entries[i];
        int folder = kRoot;
        walk(fromUtf8(entry.name), entry.isDir, [&](const QString& component) {
            folder = child(folder, component, true);
            return true;
        });
        if (entry.isDir) {
            if (nodes_[std::size_t(folder)].dirEntry < 0) {
                nodes_[std::size_t(folder)].dirEntry = int(i);
            }
        } else {
            nodes_[std::size_t(folder)].files.append(int(i));
        }
    }
    for (Node& node : nodes_) {
        std::sort(node.children.begin(), node.children.end(),
                  [this](int a, int b) { return nodes_[std::size_t(a)].name < nodes_[std::size_t(b)].name; });
    }
}

// Components end at each '/', except a '/' that opens the path: a leading slash belongs to the
// first component (a folder "/a" at the root, as the entry list has it).
template <typename Step>
bool FolderIndex::walk(const QString& path, bool keepLast, Step&& step) {
    if (path.isEmpty()) {
        return true;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), start == 0 ? 1 : start);
        if (slash < 0) {
            return !keepLast || step(path.mid(start));
        }
        if (!step(path.mid(start, slash - start))) {
            return false;
        }
        start = slash + 1;
    }
}

int FolderIndex::child(int parent, const QString& name, bool create) {
    const auto found = byName_.constFind(ChildKey{parent, name});
    if (found != byName_.constEnd() || !create) {
        return found == byName_.constEnd() ? -1 : *found;
    }
    const int made = int(nodes_.size());
    nodes_.push_back(Node{parent, name, {}, {}, -1});
    nodes_[std::size_t(parent)].children.append(made);
    byName_.insert(ChildKey{parent, name}, made);
    return made;
}

int FolderIndex::childIfAny(int parent, const QString& name) const {
    return byName_.value(ChildKey{parent, name}, -1);
}

int FolderIndex::find(const QString& path) const {
    int folder = kRoot;
    const bool found = walk(path, true, [&](const QString& component) {
        folder = childIfAny(folder, component);
        return folder >= 0;
    });
    return found ? folder : -1;
}

QString FolderIndex::pathOf(int folder) const {
    QList<int> chain;
    for (int node = folder; node > kRoot; node = nodes_[std::size_t(node)].parent) {
        chain.append(node);
    }
    QString path;
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        if (it != chain.crbegin()) {
            path += QLatin1Char('/');
        }
        path += nodes_[std::size_t(*it)].name;
    }
    return path;
}

}  // namespace kivrel
