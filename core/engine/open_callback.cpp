#include "engine/open_callback.h"

#include "engine/error.h"

namespace kiv::engine {

HRESULT OpenCallback::CryptoGetTextPassword(BSTR* password) noexcept {
    return guarded(*errors_, [&] {
        passwordAsked_ = true;
        if (password_.empty()) {
            throw Error(kPasswordRequired);
        }
        *password = strings_.allocate(password_);
        return kOk;
    });
}

}  // namespace kiv::engine
