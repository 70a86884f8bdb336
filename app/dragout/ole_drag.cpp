/*
 * Runs the drag through OLE with a data object and a drop source. The drop target first fetches a
 * descriptor listing all items, then asks for the content of single files by their position in
 * that list; such a request goes through DragContents, which extracts the file if needed, and is
 * answered with a stream on the file on disk. The item list therefore has to keep its order for
 * the life of the data object. DoDragDrop blocks until the drag ends, after which the outcome and
 * the request count are collected.
 */
#include "dragout/ole_drag.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "common/com_ptr.h"
#include "common/windows_com_object.h"
#include "dragout/drag_contents.h"
#include "dragout/drag_out.h"
#include "platform/native_path.h"

namespace kivrel::dragout {

namespace {

// An IDataObject for the shell's virtual files: the descriptor lists every item, and each file's
// content is extracted into the drag's folder when the drop target asks for it by index.
class DragData final : public kiv::WindowsComObject<DragData, IDataObject> {
  public:
    // Registering a format name that is already known returns the existing id, so the drop
    // target's ids for these two names match the ones stored here.
    DragData(std::filesystem::path archivePath, std::string password, std::vector<DragItem> items,
             std::filesystem::path tempDir)
        : items_(std::move(items)),
          contents_(std::move(archivePath), std::move(password), std::move(tempDir)),
          descriptorFormat_(RegisterClipboardFormatW(CFSTR_FILEDESCRIPTORW)),
          contentsFormat_(RegisterClipboardFormatW(CFSTR_FILECONTENTS)) {}
    virtual ~DragData() = default;

    LONG dataRequests() const { return getDataCalls_; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format == nullptr || medium == nullptr) {
            return E_POINTER;
        }
        // Counts each call with valid pointers, including those that end in an error or ask for
        // another format.
        InterlockedIncrement(&getDataCalls_);
        // Cleared before any work, so a failing return leaves an empty medium. With pUnkForRelease
        // null, the receiver frees the medium itself through ReleaseStgMedium.
        medium->tymed = TYMED_NULL;
        medium->hGlobal = nullptr;
        medium->pUnkForRelease = nullptr;
        if (isDescriptor(*format)) {
            return describe(*medium);
        }
        if (isContents(*format)) {
            try {
                return contents(format->lindex, *medium);
            } catch (...) {
                return E_OUTOFMEMORY;  // all that can still throw here; nothing crosses into OLE
            }
        }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Looks at the format and medium type only; a bad item index shows up in GetData.
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (format == nullptr) {
            return E_POINTER;
        }
        return isDescriptor(*format) || isContents(*format) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out != nullptr) {
            out->ptd = nullptr;
        }
        return E_NOTIMPL;
    }
    // Nothing is kept; a medium handed over for keeping is released so that it does not leak.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM* medium, BOOL release) override {
        if (release && medium != nullptr) {
            ReleaseStgMedium(medium);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) {
            return E_NOTIMPL;
        }
        if (out == nullptr) {
            return E_POINTER;
        }
        // The index -1 stands for the whole data; for file contents the drop target puts the
        // wanted item's index there when it calls GetData. Registered format ids fit the 16 bits
        // of CLIPFORMAT.
        FORMATETC formats[] = {
            {CLIPFORMAT(descriptorFormat_), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
            {CLIPFORMAT(contentsFormat_), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM},
        };
        return SHCreateStdEnumFmtEtc(2, formats, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

  private:
    // tymed is a bit mask in which a caller may accept several media at once, hence the bit test
    // instead of a comparison.
    bool isDescriptor(const FORMATETC& format) const {
        return format.cfFormat == descriptorFormat_ && (format.tymed & TYMED_HGLOBAL) != 0;
    }
    bool isContents(const FORMATETC& format) const {
        return format.cfFormat == contentsFormat_ && (format.tymed & TYMED_ISTREAM) != 0;
    }

    // FILEGROUPDESCRIPTORW already contains one record, so the size is counted from the offset of
    // fgd: three items take 4 + 3 * 592 = 1780 bytes. The maximum keeps room for the whole
    // structure even with no items.
    HRESULT describe(STGMEDIUM& medium) const {
        const std::size_t bytes =
            std::max(sizeof(FILEGROUPDESCRIPTORW),
                     offsetof(FILEGROUPDESCRIPTORW, fgd) + items_.size() * sizeof(FILEDESCRIPTORW));
        // Zeroed memory matters: the fields not set below, such as times and class id, stay zero.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        if (memory == nullptr) {
            return E_OUTOFMEMORY;
        }
        auto* group = static_cast<FILEGROUPDESCRIPTORW*>(GlobalLock(memory));
        if (group == nullptr) {
            GlobalFree(memory);
            return E_OUTOFMEMORY;
        }
        group->cItems = UINT(items_.size());
        FILEDESCRIPTORW* record = group->fgd;
        // Record i must describe items_[i], because contents() uses the index from the drop target
        // directly on items_.
        for (const DragItem& item : items_) {
            if (item.entry.isDir) {
                record->dwFlags = FD_UNICODE | FD_ATTRIBUTES;
                record->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
            } else {
                record->dwFlags = FD_UNICODE | FD_FILESIZE | FD_ATTRIBUTES;
                record->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
                // The 64-bit size is split in two: 5 GiB (0x140000000) gives 1 in the high half
                // and 0x40000000 in the low half.
                record->nFileSizeHigh = DWORD(item.entry.size >> 32);
                record->nFileSizeLow = DWORD(item.entry.size & 0xffffffffu);
            }
            // wchar_t has 16 bits on Windows, so the UTF-16 units are copied as they are.
            // _TRUNCATE cuts a longer name to 259 units plus the terminator instead of raising a
            // parameter error.
            wcsncpy_s(record->cFileName, MAX_PATH, reinterpret_cast<const wchar_t*>(item.name.c_str()),
                      _TRUNCATE);
            ++record;
        }
        // From here the block belongs to the medium, and whoever receives that frees it.
        GlobalUnlock(memory);
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = memory;
        return S_OK;
    }

    // Answers one file by its position in the descriptor. With three items only 0 to 2 are valid;
    // -1 and folders, which have no content, get DV_E_LINDEX. The call returns only after any
    // extraction has finished.
    HRESULT contents(LONG index, STGMEDIUM& medium) {
        if (index < 0 || std::size_t(index) >= items_.size() || items_[std::size_t(index)].entry.isDir) {
            return DV_E_LINDEX;
        }
        // Only a regular file inside the drag's own folder is ever streamed.
        const std::optional<std::filesystem::path> file = contents_.fileFor(items_[std::size_t(index)].entry);
        if (!file) {
            return E_FAIL;
        }
        IStream* stream = nullptr;
        // The stream reads from the extracted file, so that file has to stay in place while a drop
        // target holds the stream. Others may read it meanwhile but not write to it. The stream's
        // reference passes to the medium.
        const HRESULT created = SHCreateStreamOnFileEx(file->c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, 0,
                                                       FALSE, nullptr, &stream);
        if (FAILED(created)) {
            return created;
        }
        medium.tymed = TYMED_ISTREAM;
        medium.pstm = stream;
        return S_OK;
    }

    std::vector<DragItem> items_;
    // The archive, its password and the drag's folder, with the reader opened by the first
    // extraction.
    DragContents contents_;
    UINT descriptorFormat_;
    UINT contentsFormat_;
    // A LONG because InterlockedIncrement works on that type.
    LONG getDataCalls_ = 0;
};

// Decides when the drag ends. Escape is tested before the button, so pressing it cancels even if
// the left button is released at the same moment; otherwise the release drops and a held button
// continues the drag.
class DropSource final : public kiv::WindowsComObject<DropSource, IDropSource> {
  public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
        if (escapePressed) {
            return DRAGDROP_S_CANCEL;
        }
        return (keyState & MK_LBUTTON) == 0 ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Returns the concrete class rather than IDataObject so that runPlatformDrag can read the request
// count.
DragData* newDragData(const QString& archivePath, const QString& password, std::vector<DragItem> items,
                      const QString& tempDir) {
    return new DragData(platform::nativePath(archivePath), password.toStdString(), std::move(items),
                        platform::nativePath(tempDir));
}

}  // namespace

IDataObject* createDragData(const QString& archivePath, const QString& password, std::vector<DragItem> items,
                            const QString& tempDir) {
    return newDragData(archivePath, password, std::move(items), tempDir);
}

IDropSource* createDropSource() {
    return new DropSource;
}

DragOutcome runPlatformDrag(const QString& archivePath, const QString& password, std::vector<DragItem> items,
                            const QString& tempDir) {
    // Held until the end of the function, since the request count is read after DoDragDrop has
    // returned.
    const auto data =
        kiv::ComPtr<DragData>::adopt(newDragData(archivePath, password, std::move(items), tempDir));
    const auto source = kiv::ComPtr<IDropSource>::adopt(createDropSource());
    // OLE's modal loop: every request of the drop target, with its extraction, runs in here. The
    // data object lives on afterwards while the drop target still holds it.
    DWORD effect = 0;
    DragOutcome outcome;
    // Only copying is offered, so a drop target cannot choose a move. The cast keeps the bits of
    // the HRESULT, so a drop equals kDragDropped and failure codes stay recognisable.
    outcome.result = ULONG(DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY, &effect));
    outcome.effect = effect;
    outcome.dataRequests = ULONG(data->dataRequests());
    return outcome;
}

}  // namespace kivrel::dragout
