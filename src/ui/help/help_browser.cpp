/*
 * Shows help-archive pages in a text browser that loads every resource itself. Clicked links go to
 * follow, which resolves them against the current page and calls setSource. setSource then asks
 * loadResource for the page and for each style sheet and picture the page names.
 */
#include "ui/help/help_browser.h"

#include <QTextDocument>

namespace lumeso::ui {

HelpBrowser::HelpBrowser(help::HelpSource& source, QWidget* parent) : QTextBrowser(parent), m_source(source) {
    // QTextBrowser would hand a relative link on a page of an unknown scheme to the desktop.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::follow);
}

// The new browser takes the placeholder's parent, name, geometry and visibility before the
// placeholder is deleted, so the caller must not use the placeholder pointer afterwards.
HelpBrowser* HelpBrowser::replace(QTextBrowser* placeholder, help::HelpSource& source) {
    auto* browser = new HelpBrowser(source, placeholder->parentWidget());
    browser->setObjectName(placeholder->objectName());
    browser->setGeometry(placeholder->geometry());
    browser->setVisible(placeholder->isVisibleTo(placeholder->parentWidget()));
    delete placeholder;
    return browser;
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // A relative name is resolved against the current page, so a picture named on an archive page
    // is fetched from the same archive. Addresses parseAddress rejects go to QTextBrowser's own
    // loading, and a failed fetch gives an empty variant.
    const QUrl address = name.isRelative() ? source().resolved(name) : name;
    if (!help::parseAddress(address))
        return QTextBrowser::loadResource(type, name);
    const std::optional<QByteArray> bytes = m_source.fetch(address);
    if (!bytes)
        return {};
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return help::HelpSource::decodePage(*bytes);
    return *bytes;
}

void HelpBrowser::follow(const QUrl& link) { setSource(link.isRelative() ? source().resolved(link) : link); }

}  // namespace lumeso::ui
