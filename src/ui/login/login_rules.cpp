#include "ui/login/login_rules.h"

#include "ui/window_texts.h"

namespace lumeso::ui {

QString databaseBoxText(const QString& storedPath) {
    if (storedPath.isEmpty())
        return texts::kNoDatabase;
    const QString extension = QStringLiteral(".edb");
    return storedPath.contains(extension) ? storedPath : storedPath + extension;
}

LoginStep loginStep(const LoginAttempt& attempt) {
    if (attempt.databaseOpen)
        return attempt.passwordMatches ? LoginStep::Unlock : LoginStep::RefuseWhileLocked;
    if (!attempt.passwordMatches && !attempt.untouchedWithoutPassword)
        return LoginStep::RefusePassword;
    if (attempt.databaseText.isEmpty() || attempt.databaseText == texts::kNoDatabase)
        return LoginStep::AskForDatabase;
    return LoginStep::OpenDatabase;
}

}  // namespace lumeso::ui
