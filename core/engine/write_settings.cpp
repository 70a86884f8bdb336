/*
 * Turns the chosen settings into named properties and hands them to the archive writer through its
 * ISetProperties interface.
 */
#include "engine/write_settings.h"

#include <vector>

#include "common/com_ptr.h"
#include "engine/error.h"
#include "engine/result_text.h"

namespace kiv::engine {

void applyWriteSettings(IOutArchive& archive, const WriteSettings& settings) {
    // Both lists must stay in step, as entry i of one names entry i of the other: Ultra goes out
    // as "x" with the value 9.
    std::vector<const wchar_t*> names;
    std::vector<PropVariant> values;
    if (settings.level) {
        PropVariant level;
        level.vt = kVtUi4;
        level.value.uint32 = static_cast<std::uint32_t>(*settings.level);
        names.push_back(L"x");
        values.push_back(level);
    }
    if (settings.encryptHeaders) {
        PropVariant on;
        on.vt = kVtBool;
        on.value.boolValue = kVariantTrue;
        names.push_back(L"he");
        values.push_back(on);
    }
    // Leaving here lets a writer without ISetProperties work as long as nothing is set.
    if (names.empty()) {
        return;
    }
    ComPtr<ISetProperties> properties;
    HRESULT result = archive.QueryInterface(ISetProperties::iid, properties.receiveVoid());
    if (failed(result) || !properties) {
        throw Error("the engine's writer takes no settings", result);
    }
    result = properties->SetProperties(names.data(), values.data(), static_cast<std::uint32_t>(names.size()));
    if (failed(result)) {
        throw Error("the engine refused the write settings: " + resultText(result), result);
    }
}

}  // namespace kiv::engine
