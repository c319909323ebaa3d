#pragma once

#include "help/help_archive.h"
#include "ui/form.h"

#include <QObject>
#include <QString>
#include <QUrl>

namespace lumeso::ui {

class HelpBrowser;

// The "知识" and "帮助" tabs: a row of page buttons above a browser box each. Showing a tab
// makes sure the archive beside the program is this layout's version and shows the checked
// button's page; a click on a button shows its page.
class HelpPagesView : public QObject {
    Q_OBJECT
public:
    HelpPagesView(Form form, QString archivePath, QObject* parent = nullptr);
    ~HelpPagesView() override;

    // The tab of that shelf was shown.
    void showShelf(help::Shelf shelf);

    QString archivePath() const { return m_archivePath; }

private:
    void showPage(help::Shelf shelf, const QString& pagePath);
    // A page reached by a link: the button of that page on this shelf, if any, is checked.
    void checkButtonOf(help::Shelf shelf, const QUrl& address);
    HelpBrowser* browser(help::Shelf shelf) const;

    Form m_form;
    QString m_archivePath;
    help::HelpSource m_source;
    HelpBrowser* m_knowledgeBrowser;
    HelpBrowser* m_helpBrowser;
};

}  // namespace lumeso::ui
