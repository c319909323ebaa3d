/*
 * Connects the page buttons of the knowledge and help tabs to two archive browsers that share one
 * HelpSource built for the form's layout number. Button i stands for help::pages()[i], so a click
 * shows that page in its shelf's browser. When a browser's source changes because a link was
 * followed, checkButtonOf checks the matching button on that shelf.
 */
#include "ui/help/help_pages_view.h"

#include "ui/help/help_browser.h"

#include <QRadioButton>

#include <array>

namespace lumeso::ui {

namespace {

// The page buttons in the order of help::pages().
constexpr std::array<roles::Role<QRadioButton>, 15> kPageButtons = {
    roles::参考值单选框,
    roles::头颅单选框,
    roles::颈部单选框,
    roles::胸部单选框,
    roles::腹部单选框,
    roles::外阴单选框,
    roles::四肢单选框,
    roles::体表单选框,
    roles::妇科单选框,
    roles::孕产单选框,
    roles::欢迎使用单选框,
    roles::设备连接单选框,
    roles::使用方法单选框,
    roles::技术支持单选框,
    roles::其他软件单选框,
};

// The small layout gives 1 and any other layout gives 2; the number picks the archive version
// given to HelpSource and to ensureArchive.
int layoutNumber(Layout layout) { return layout == Layout::Small ? 1 : 2; }

}  // namespace

HelpPagesView::HelpPagesView(Form form, QString archivePath, QObject* parent)
    : QObject(parent), m_form(form), m_archivePath(std::move(archivePath)), m_source(layoutNumber(form.layout())),
      m_knowledgeBrowser(HelpBrowser::replace(form.control(roles::知识超文本浏览框), m_source)),
      m_helpBrowser(HelpBrowser::replace(form.control(roles::帮助超文本浏览框), m_source)) {
    // Both loops index the page list and the button list with the same i, so the two lists must
    // stay the same length and in the same order.
    Q_ASSERT(help::pages().size() == kPageButtons.size());
    for (size_t i = 0; i < kPageButtons.size(); ++i) {
        const help::HelpPage& page = help::pages()[i];
        // The page is captured by value, so each button's lambda keeps its own shelf and path.
        connect(form.control(kPageButtons[i]), &QRadioButton::clicked, this, [this, page] {
            showPage(page.shelf, page.path);
        });
    }
    // A link inside a page leads to another page: its button is checked with it.
    for (const help::Shelf shelf : {help::Shelf::Knowledge, help::Shelf::Help})
        connect(browser(shelf), &QTextBrowser::sourceChanged, this, [this, shelf](const QUrl& address) {
            checkButtonOf(shelf, address);
        });
}

void HelpPagesView::checkButtonOf(help::Shelf shelf, const QUrl& address) {
    const std::optional<help::ArchiveLocation> location = help::parseAddress(address);
    if (!location)
        return;
    // A button is checked only when its page is on the same shelf and has exactly the address's
    // entry path; an unparsable address changes nothing.
    for (size_t i = 0; i < kPageButtons.size(); ++i)
        if (help::pages()[i].shelf == shelf && help::pages()[i].path == location->entryPath)
            m_form.control(kPageButtons[i])->setChecked(true);
}

HelpPagesView::~HelpPagesView() = default;

void HelpPagesView::showShelf(help::Shelf shelf) {
    // The archive is checked each time a tab is shown, before any page loads. If no button of that
    // shelf is checked, no page is shown.
    help::ensureArchive(m_archivePath, layoutNumber(m_form.layout()));
    for (size_t i = 0; i < kPageButtons.size(); ++i) {
        const help::HelpPage& page = help::pages()[i];
        if (page.shelf == shelf && m_form.control(kPageButtons[i])->isChecked()) {
            showPage(shelf, page.path);
            return;
        }
    }
}

void HelpPagesView::showPage(help::Shelf shelf, const QString& pagePath) {
    browser(shelf)->setSource(help::pageAddress(m_archivePath, pagePath));
}

HelpBrowser* HelpPagesView::browser(help::Shelf shelf) const {
    return shelf == help::Shelf::Knowledge ? m_knowledgeBrowser : m_helpBrowser;
}

}  // namespace lumeso::ui
