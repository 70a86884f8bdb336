// A small data object as Explorer hands one to a context-menu handler: it offers the chosen paths as
// CF_HDROP in global memory, or refuses every format.
#pragma once

#include <objidl.h>

#include <string>
#include <vector>

#include "common/com_ptr.h"
#include "common/windows_com_object.h"

namespace kivshell::test {

class DropDataObject final : public kiv::WindowsComObject<DropDataObject, IDataObject> {
  public:
    // refuse: GetData fails for every format, as for a selection without a file list.
    static kiv::ComPtr<IDataObject> make(std::vector<std::wstring> paths, bool refuse = false);

    // The format of the last GetData call.
    const FORMATETC& askedFormat() const { return asked_; }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) noexcept override;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) noexcept override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) noexcept override;
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** out) noexcept override;
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    STDMETHODIMP DUnadvise(DWORD) noexcept override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) noexcept override { return OLE_E_ADVISENOTSUPPORTED; }

  private:
    friend class kiv::WindowsComObject<DropDataObject, IDataObject>;
    DropDataObject(std::vector<std::wstring> paths, bool refuse)
        : paths_(std::move(paths)), refuse_(refuse) {}
    ~DropDataObject() = default;

    std::vector<std::wstring> paths_;
    bool refuse_;
    FORMATETC asked_ = {};
};

}  // namespace kivshell::test
