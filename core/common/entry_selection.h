// Which entries a list of names selects: each named entry, and what lies below a name, by the rule
// of the reader. Names compare byte for byte; a name that only begins other names (without '/')
// selects nothing.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace kiv {

class EntrySelection {
  public:
    // When a name selects the entries below it.
    enum class Below {
        DirectoryEntry,  // when the archive has a directory entry of that name (.kiv, ALZ)
        AnyName,         // always, folder entry or not (the engine's kinds)
    };

    // entries: any range of records with `name` and `isDir`, in archive order.
    template <typename Entries>
    EntrySelection(const std::vector<std::string>& names, const Entries& entries,
                   Below below = Below::DirectoryEntry)
        : wanted_(names.begin(), names.end()) {
        if (below == Below::AnyName) {
            folders_ = wanted_;
            return;
        }
        for (const auto& entry : entries) {
            if (entry.isDir && wanted_.contains(entry.name)) {
                folders_.insert(entry.name);
            }
        }
    }

    bool selects(const std::string& name) const {
        if (wanted_.contains(name)) {
            return true;
        }
        // Below a selected folder when one of the name's leading parts is one.
        for (std::size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            if (folders_.contains(name.substr(0, slash))) {
                return true;
            }
        }
        return false;
    }

  private:
    std::set<std::string> wanted_;
    std::set<std::string> folders_;
};

}  // namespace kiv
