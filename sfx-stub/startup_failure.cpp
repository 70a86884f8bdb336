/*
 * Reports an unusable payload on one of two channels; the silent branch returns before the message
 * box, which would hold up an unattended run.
 */
#include "startup_failure.h"

#include <windows.h>

#include "silent_install.h"

namespace kiv::stub {

void reportMissingPayload(bool silent) {
    if (silent) {
        writeSilentErrorLog(kMissingPayloadLogText);
        return;
    }
    MessageBoxW(nullptr,
                L"설치 데이터가 없거나 손상되었습니다.\n(이 파일은 키브렌 SFX 빌더로 만들어야 합니다)",
                L"키브렌 설치", MB_ICONERROR);
}

}  // namespace kiv::stub
