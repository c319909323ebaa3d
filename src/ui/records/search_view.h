#pragma once

#include "records/search.h"
#include "ui/form.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace lumeso::records {
class ExamStore;
namespace sql {
class FailureWatch;
}
}  // namespace lumeso::records

namespace lumeso::ui {

class Dialogs;

// The search group of the records tab. The search runs in small steps between which the
// window's events run, so the window stays responsive, the first hits show at once and
// "停止搜索" ends it half way.
class RecordSearchView : public QObject {
    Q_OBJECT
public:
    using ChooseItem = std::function<void(qint64 key)>;

    RecordSearchView(const Form& form, records::ExamStore& store, Dialogs& dialogs, ChooseItem chooseItem);
    ~RecordSearchView() override;

    // "搜索": checks the boxes and starts the scan; ignored while one runs.
    void start();
    // "清空" empties the result list; "停止搜索" ends the scan, keeping its results.
    void clearOrStop();
    // Ends a running scan, keeping the lines found so far.
    void stop();
    bool running() const { return m_search != nullptr; }

    records::KeywordScope scope() const { return m_scope; }

signals:
    void finished();
    // For the status hint line: a search that reads every row tells how far it got, one
    // that found nothing says so.
    void hint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step();
    void addHits();
    void finish(bool completed);
    // Ends the search with a message when a read under the watch failed.
    bool endIfFailed(const records::sql::FailureWatch& watch);
    void turnScope(int steps);
    void onResultChosen(QTreeWidgetItem* line);

    Dialogs& m_dialogs;
    records::ExamStore& m_store;
    ChooseItem m_chooseItem;
    QWidget* m_root;
    QLineEdit* m_name;
    QLineEdit* m_requestingDoctor;
    QLineEdit* m_examiningDoctor;
    QLineEdit* m_keyword;
    QLineEdit* m_exclusion;
    QLabel* m_scopeLabel;
    records::KeywordScope m_scope = records::KeywordScope::All;
    QSpinBox* m_scopeSpinner;
    QPushButton* m_searchButton;
    QPushButton* m_clearButton;
    QTreeWidget* m_results;
    QTimer m_stepTimer;
    std::unique_ptr<records::Search> m_search;
    int m_hitsShown = 0;
};

}  // namespace lumeso::ui
