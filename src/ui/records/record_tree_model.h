#pragma once

#include "records/exam_store.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumeso::ui {

// The record tree over the exam table's rows. Tree item n is the row with 项目索引 n (its
// pre-order position); items keep their identity while later items are renumbered by a
// deletion, so the view's expanded and selected items stay where they were.
//
// The tree holds the years and months from the start and a month's exams from when it is
// opened (fetchMore) or one of them is asked for (fetchIndexOf): a department's ten years
// load as a few hundred rows. Items not read yet are counted (itemCount) but have no index.
class RecordTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Reads the rows with 项目索引 first … last in table order.
    using RowReader = std::function<QList<records::TreeRow>(int first, int last)>;

    explicit RecordTreeModel(RowReader readRows, QObject* parent = nullptr);
    ~RecordTreeModel() override;

    // Fills the tree from the outline's rows in table order; the rows between two of them
    // are read when the node before them opens. A row whose parent is not on the path of
    // the row before it is put at the top level.
    void load(const records::TreeOutline& outline);
    void clear();
    // Adds an item after the last one, as the last child of item parent (-1 top level).
    // Returns its index.
    int append(const records::TreeRow& row);
    // Removes item n with all its descendants; later items move down.
    void remove(int item);
    void setPictures(int item, int picture, int selectedPicture);

    // Exam rows carry an exam picture; the others are months (under a year) or years.
    records::NodeKind nodeKind(int item) const;

    int itemCount() const { return m_itemCount; }
    bool contains(int item) const { return item >= 0 && item < itemCount(); }
    // The index of item n; invalid while its rows are not read (fetchIndexOf reads them).
    QModelIndex indexOf(int item) const;
    // The index of item n, reading the rows around it first when needed.
    QModelIndex fetchIndexOf(int item);
    // The item of a model index; -1 for none.
    int itemOf(const QModelIndex& index) const;
    int parentOf(int item) const;  // -1 for a top-level item
    int picture(int item) const;
    QString text(int item) const;
    // The row identity of a read item, and the item of an identity; none when not read.
    std::optional<qint64> keyOf(int item) const;
    std::optional<int> itemOfKey(qint64 key) const;
    // The nodes whose rows were read on opening them, by identity.
    QList<qint64> fetchedKeys() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node {
        int item = 0;  // position in table order
        int row = 0;   // position among its siblings
        Node* parent = nullptr;
        std::vector<Node*> children;
        QString text;
        int picture = 0;
        int selectedPicture = 0;
        qint64 key = 0;
        int unread = 0;  // rows right after this one not read yet
        bool fetched = false;
    };
    using Nodes = std::vector<std::unique_ptr<Node>>;

    static std::unique_ptr<Node> nodeFor(const records::TreeRow& row);
    // Puts nodes in table order below the path (top level first), each under the parent
    // its row names when that is on the path of the row before, else at the top level.
    // Returns each node's parent.
    static std::vector<Node*> placeAfter(std::vector<Node*> path, const Nodes& nodes,
                                         const QList<records::TreeRow>& rows);
    void fetch(Node* owner);
    void insertChildren(Node* parent, const std::vector<Node*>& children);
    std::vector<Node*>& siblingsOf(const Node* node);
    static void renumberRows(std::vector<Node*>& siblings, std::size_t from);
    QModelIndex indexOf(Node* node) const;
    static Node* nodeOf(const QModelIndex& index);
    Node* find(int item) const;
    Nodes::const_iterator firstAtOrAfter(int item) const;
    // The loaded node whose unread rows hold the item; null when there is none.
    Node* ownerOf(int item) const;
    static int lastItemOf(const Node* node);

    RowReader m_readRows;
    Nodes m_nodes;  // the rows read, in item order
    std::vector<Node*> m_topLevel;
    int m_itemCount = 0;
};

}  // namespace lumeso::ui
