#pragma once

#include "records/exam_store.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace lumeso::ui {

// The record tree over the exam table's rows. Tree item n is the row with 项目索引 n (its
// pre-order position); items keep their identity while later items are renumbered by a
// deletion, so the view's expanded and selected items stay where they were.
class RecordTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;
    ~RecordTreeModel() override;

    // Fills the tree from the rows in table order. A row whose parent is not on the path of
    // the row before it is put at the top level.
    void load(const QList<records::TreeRow>& rows);
    void clear();
    // Adds an item after the last one, as the last child of item parent (-1 top level).
    // Returns its index.
    int append(int parent, const QString& text, int picture, int selectedPicture);
    // Removes item n with all its descendants; later items move down.
    void remove(int item);
    void setPictures(int item, int picture, int selectedPicture);

    // Exam rows carry an exam picture; the others are months (under a year) or years.
    records::NodeKind nodeKind(int item) const;

    int itemCount() const { return static_cast<int>(m_nodes.size()); }
    bool contains(int item) const { return item >= 0 && item < itemCount(); }
    QModelIndex indexOf(int item) const;
    // The item of a model index; -1 for none.
    int itemOf(const QModelIndex& index) const;
    int parentOf(int item) const;  // -1 for a top-level item
    int picture(int item) const;
    QString text(int item) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Node {
        int item = 0;  // position in table order
        int row = 0;   // position among its siblings
        Node* parent = nullptr;
        std::vector<Node*> children;
        QString text;
        int picture = 0;
        int selectedPicture = 0;
    };
    Node* add(Node* parent, const QString& text, int picture, int selectedPicture);
    std::vector<Node*>& siblingsOf(const Node* node);
    QModelIndex indexOf(Node* node) const;
    static Node* nodeOf(const QModelIndex& index);
    static int lastDescendant(const Node* node);

    std::vector<std::unique_ptr<Node>> m_nodes;  // in item order
    std::vector<Node*> m_topLevel;
};

}  // namespace lumeso::ui
