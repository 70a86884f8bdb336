/*
 * Packs a fixed list of paths into a newly allocated DROPFILES block for each successful GetData
 * call. GetData and QueryGetData share one format test and the refuse flag, but only GetData
 * records the request. The other two methods just clear their output and decline.
 */
#include "drop_data_object.h"

#include <shlobj.h>

#include <cstring>

namespace kivshell::test {

namespace {

bool offers(const FORMATETC& format) {
    // tymed is a bit mask in which a caller may accept several media, so one matching bit is
    // enough.
    return format.cfFormat == CF_HDROP && (format.tymed & TYMED_HGLOBAL) != 0 &&
           format.dwAspect == DVASPECT_CONTENT;
}

}  // namespace

kiv::ComPtr<IDataObject> DropDataObject::make(std::vector<std::wstring> paths, bool refuse) {
    return kiv::ComPtr<IDataObject>::adopt(new DropDataObject(std::move(paths), refuse));
}

STDMETHODIMP DropDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) noexcept {
    if (format == nullptr || medium == nullptr) {
        return E_INVALIDARG;
    }
    // Stored before the refusal, so a rejected request can be inspected too.
    asked_ = *format;
    if (refuse_ || !offers(*format)) {
        return DV_E_FORMATETC;
    }
    // DROPFILES, then each path with its zero, then one more zero; an empty list is two zeros (a
    // single one would let the list reader run past the end).
    std::size_t units = paths_.empty() ? 2 : 1;
    for (const auto& path : paths_) {
        units += path.size() + 1;
    }
    // GHND zeroes the block, which supplies the closing zeros. Paths of 1 and 2 characters need 1
    // + 2 + 3 = 6 units.
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    if (memory == nullptr) {
        return E_OUTOFMEMORY;
    }
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(header + 1);
    for (const auto& path : paths_) {
        std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        text += path.size() + 1;
    }
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    // With no release object, ReleaseStgMedium frees the memory itself, so the receiver owns it.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP DropDataObject::QueryGetData(FORMATETC* format) noexcept {
    return format != nullptr && !refuse_ && offers(*format) ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP DropDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) noexcept {
    if (out != nullptr) {
        out->ptd = nullptr;
    }
    return E_NOTIMPL;
}

STDMETHODIMP DropDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC** out) noexcept {
    if (out != nullptr) {
        *out = nullptr;
    }
    return E_NOTIMPL;
}

}  // namespace kivshell::test
