/*
 * Serves what the engine asks for during opening: the password, the archive's file name and
 * further volumes. The answers also leave a trace in passwordAsked_, partsOpened_ and
 * missingPart_, which the caller can read afterwards to explain the outcome.
 */
#include "engine/open_callback.h"

#include "common/com_ptr.h"
#include "common/link_status.h"
#include "common/paths.h"
#include "engine/error.h"
#include "engine/file_streams.h"

namespace kiv::engine {

HRESULT OpenCallback::CryptoGetTextPassword(BSTR* password) noexcept {
    return guarded(*errors_, [&] {
        // Set before the check, so the request is on record even when it fails for want of a
        // password.
        passwordAsked_ = true;
        if (password_.empty()) {
            throw Error::passwordProblem(kPasswordRequired);
        }
        *password = strings_.allocate(password_);
        return kOk;
    });
}

HRESULT OpenCallback::GetProperty(PROPID id, PropVariant* value) noexcept {
    return guarded(*errors_, [&] {
        *value = PropVariant{};
        if (id == kpidName) {
            value->vt = kVtBstr;
            value->value.bstr = strings_.allocate(toUtf8Generic(archive_.filename()));
        }
        return kOk;
    });
}

HRESULT OpenCallback::GetStream(const wchar_t* name, IInStream** stream) noexcept {
    return guarded(*errors_, [&] {
        *stream = nullptr;
        const std::string asked = fromEngineWide(name);
        const std::filesystem::path wanted = pathFromUtf8(asked);
        const std::filesystem::path file = archive_.parent_path() / wanted;
        std::error_code error;
        // A name with a folder in it would reach beyond the archive's own folder.
        if (wanted.empty() || wanted != wanted.filename() || wanted == "." || wanted == ".." ||
            linkStatus(file, error) != std::filesystem::file_type::regular) {
            // Later misses do not overwrite the first one. The miss is answered with kFalse and
            // not thrown, so the engine decides whether it can go on.
            if (missingPart_.empty()) {
                missingPart_ = asked;
            }
            return kFalse;
        }
        // The temporary from makeCom is gone after this statement; opened holds the reference that
        // detach passes to the engine.
        ComPtr<IInStream> opened(makeCom<ArchiveInStream>(file, errors_).get());
        *stream = opened.detach();
        ++partsOpened_;
        return kOk;
    });
}

}  // namespace kiv::engine
