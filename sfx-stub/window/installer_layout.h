// The installer window's fixed geometry: client size and header height, chosen once at start-up by
// whether the installer carries a licence agreement (its text box sits inside a taller header).
#pragma once

namespace kiv::stub {

struct InstallerLayout {
    int width = 680;         // W
    int height = 400;        // H
    int headerHeight = 250;  // h
};

constexpr InstallerLayout installerLayout(bool withLicense) {
    return withLicense ? InstallerLayout{680, 470, 320} : InstallerLayout{680, 400, 250};
}

}  // namespace kiv::stub
