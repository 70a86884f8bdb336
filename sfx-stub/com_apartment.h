// COM for the calling thread (single-threaded apartment) while the object lives, when it could be
// initialised. Windows only.
#pragma once

#include <objbase.h>

namespace kiv::stub {

class ComApartment {
  public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (initialised_) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool initialised_;
};

}  // namespace kiv::stub
