#pragma once

// Lowers a per-process resource limit for the lifetime of the object (POSIX only), to provoke a
// full disk or a shortage of file handles without touching the machine.
#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>

namespace kiv::test {

class ResourceLimit {
  public:
    ResourceLimit(int resource, rlim_t soft) : resource_(resource) {
        getrlimit(resource_, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        setrlimit(resource_, &lowered);
        if (resource_ == RLIMIT_FSIZE) {
            previous_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        }
    }
    ~ResourceLimit() {
        setrlimit(resource_, &saved_);
        if (resource_ == RLIMIT_FSIZE) {
            std::signal(SIGXFSZ, previous_);
        }
    }
    ResourceLimit(const ResourceLimit&) = delete;
    ResourceLimit& operator=(const ResourceLimit&) = delete;

  private:
    int resource_;
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace kiv::test
#endif
