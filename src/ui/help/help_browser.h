#pragma once

#include "help/help_archive.h"

#include <QTextBrowser>

namespace lumeso::ui {

// A browser box that shows pages out of the help archive: it is given its: addresses and
// loads the pages, style sheet and pictures they name from the archive. Links between pages
// are followed inside the box.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(help::HelpSource& source, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

    // The form carries a plain browser box; this one takes its place, name and geometry.
    static HelpBrowser* replace(QTextBrowser* placeholder, help::HelpSource& source);

private:
    void follow(const QUrl& link);

    help::HelpSource& m_source;
};

}  // namespace lumeso::ui
