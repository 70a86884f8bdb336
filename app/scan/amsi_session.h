// One AMSI context with one session, closed and released when the owner goes, on every way out.
#pragma once

#include "platform/amsi.h"

namespace kivscan {

class AmsiSession {
  public:
    // Starts AMSI as "Kivrel" and opens a session; kiv::KivError when either fails.
    AmsiSession();
    ~AmsiSession();
    AmsiSession(const AmsiSession&) = delete;
    AmsiSession& operator=(const AmsiSession&) = delete;

    kivrel::amsi::Handle context() const { return context_; }
    kivrel::amsi::Handle session() const { return session_; }

  private:
    kivrel::amsi::Handle context_ = nullptr;
    kivrel::amsi::Handle session_ = nullptr;
};

}  // namespace kivscan
