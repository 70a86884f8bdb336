/*
 * Opens a context and then a session inside it, and gives them back in reverse order.
 */
#include "scan/amsi_session.h"

#include "common/errors.h"

namespace kivscan {

AmsiSession::AmsiSession() {
    kivrel::amsi::Api& api = kivrel::amsi::api();
    if (api.initialize(L"Kivrel", &context_) < 0) {
        context_ = nullptr;
        throw kiv::KivError("AMSI를 초기화할 수 없습니다 (실시간 백신이 꺼져 있거나 없음)");
    }
    if (api.openSession(context_, &session_) < 0) {
        session_ = nullptr;
        // The destructor does not run for a constructor that throws, so the context is released
        // here.
        api.uninitialize(context_);
        throw kiv::KivError("AMSI 세션을 열 수 없습니다");
    }
}

AmsiSession::~AmsiSession() {
    kivrel::amsi::Api& api = kivrel::amsi::api();
    if (session_ != nullptr) {
        api.closeSession(context_, session_);
    }
    if (context_ != nullptr) {
        api.uninitialize(context_);
    }
}

}  // namespace kivscan
