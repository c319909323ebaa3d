#pragma once

#include "report/logo.h"
#include "report/report_data.h"

#include <QString>

namespace lumeso::app {
class Settings;
}

namespace lumeso::ui {

// The medical logo as the settings choose it: the one picture in memory that the logo
// window shows and every printed, exported or sent page carries.
class LogoSource {
public:
    // customFile: the own logo file, beside the settings file.
    LogoSource(const app::Settings& settings, QString customFile);

    // Loads the chosen picture again (the own logo file may have been replaced); none
    // drops it.
    void reload();
    report::LogoPicture& picture() { return m_picture; }
    const report::LogoPicture& picture() const { return m_picture; }
    // The logo of a page: the choice, the own logo's shift and growth, and the picture.
    report::Logo pageLogo() const;

private:
    const app::Settings& m_settings;
    report::LogoPicture m_picture;
};

}  // namespace lumeso::ui
