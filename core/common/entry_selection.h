// Which entries a list of names selects: each named entry, and everything below a named entry that
// is a directory. Names compare byte for byte; a name that only begins other names selects nothing.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace kiv {

class EntrySelection {
  public:
    // entries: any range of records with `name` and `isDir`, in archive order.
    template <typename Entries>
    EntrySelection(const std::vector<std::string>& names, const Entries& entries)
        : wanted_(names.begin(), names.end()) {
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
