/*
 * Keeps the report logo in step with the settings' logo choice. reload() loads the built-in or
 * custom picture, or releases it when the choice is None. pageLogo() combines the current choice,
 * the stored offsets and the held picture into the report::Logo that each page receives.
 */
#include "ui/report/logo_source.h"

#include "app/settings.h"

namespace lumeso::ui {

namespace {

// Maps the settings choice to the report kind; None falls through to the final return.
report::LogoKind logoKind(app::LogoChoice choice) {
    switch (choice) {
    case app::LogoChoice::BuiltIn:
        return report::LogoKind::BuiltIn;
    case app::LogoChoice::Custom:
        return report::LogoKind::Custom;
    case app::LogoChoice::None:
        break;
    }
    return report::LogoKind::None;
}

}  // namespace

LogoSource::LogoSource(const app::Settings& settings, QString customFile)
    : m_settings(settings), m_picture(std::move(customFile)) {
    // Loads at once, so the picture is ready before the first page asks for it.
    reload();
}

void LogoSource::reload() {
    switch (m_settings.logoChoice()) {
    case app::LogoChoice::BuiltIn:
        m_picture.loadBuiltIn();
        break;
    case app::LogoChoice::Custom:
        m_picture.loadCustom();
        break;
    case app::LogoChoice::None:
        m_picture.release();
        break;
    }
}

report::Logo LogoSource::pageLogo() const {
    const app::LogoOffsets& offsets = m_settings.logoOffsets();
    // The choice is read from the settings on every call, not cached here.
    const report::LogoKind kind = logoKind(m_settings.logoChoice());
    return {kind,
            offsets.horizontal,
            offsets.vertical,
            offsets.widthIncrease,
            offsets.heightIncrease,
            kind == report::LogoKind::None ? QImage() : m_picture.picture()};
}

}  // namespace lumeso::ui
