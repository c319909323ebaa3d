#include "ui/records/record_tree_model.h"

#include "records/schema.h"
#include "ui/records/tree_pictures.h"

namespace lumeso::ui {

RecordTreeModel::~RecordTreeModel() = default;

RecordTreeModel::Node* RecordTreeModel::add(Node* parent, const QString& text, int picture, int selectedPicture) {
    auto node = std::make_unique<Node>();
    node->item = itemCount();
    node->parent = parent;
    node->text = text;
    node->picture = picture;
    node->selectedPicture = selectedPicture;
    std::vector<Node*>& siblings = siblingsOf(node.get());
    node->row = static_cast<int>(siblings.size());
    siblings.push_back(node.get());
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

void RecordTreeModel::load(const QList<records::TreeRow>& rows) {
    beginResetModel();
    m_nodes.clear();
    m_topLevel.clear();
    m_nodes.reserve(rows.size());
    // The path from the top level to the item added last, nearest last.
    std::vector<Node*> path;
    for (const records::TreeRow& row : rows) {
        Node* parent = nullptr;
        if (row.parent != -1) {
            std::size_t kept = 0;
            while (kept < path.size() && path[kept]->item <= row.parent) {
                if (path[kept]->item == row.parent)
                    parent = path[kept];
                ++kept;
            }
            path.resize(kept);
        } else {
            path.clear();
        }
        path.push_back(add(parent, row.text, row.picture, row.selectedPicture));
    }
    endResetModel();
}

void RecordTreeModel::clear() { load({}); }

int RecordTreeModel::append(int parent, const QString& text, int picture, int selectedPicture) {
    Node* parentNode = contains(parent) ? m_nodes[parent].get() : nullptr;
    const int row = parentNode ? static_cast<int>(parentNode->children.size()) : static_cast<int>(m_topLevel.size());
    beginInsertRows(indexOf(parentNode), row, row);
    const int item = add(parentNode, text, picture, selectedPicture)->item;
    endInsertRows();
    return item;
}

void RecordTreeModel::remove(int item) {
    if (!contains(item))
        return;
    Node* node = m_nodes[item].get();
    const int last = lastDescendant(node);
    std::vector<Node*>& siblings = siblingsOf(node);
    beginRemoveRows(indexOf(node->parent), node->row, node->row);
    siblings.erase(siblings.begin() + node->row);
    for (std::size_t row = node->row; row < siblings.size(); ++row)
        siblings[row]->row = static_cast<int>(row);
    m_nodes.erase(m_nodes.begin() + item, m_nodes.begin() + last + 1);
    for (std::size_t later = item; later < m_nodes.size(); ++later)
        m_nodes[later]->item = static_cast<int>(later);
    endRemoveRows();
}

void RecordTreeModel::setPictures(int item, int picture, int selectedPicture) {
    if (!contains(item))
        return;
    Node* node = m_nodes[item].get();
    node->picture = picture;
    node->selectedPicture = selectedPicture;
    const QModelIndex changed = indexOf(node);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
}

int RecordTreeModel::lastDescendant(const Node* node) {
    while (!node->children.empty())
        node = node->children.back();
    return node->item;
}

std::vector<RecordTreeModel::Node*>& RecordTreeModel::siblingsOf(const Node* node) {
    return node->parent ? node->parent->children : m_topLevel;
}

RecordTreeModel::Node* RecordTreeModel::nodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex RecordTreeModel::indexOf(Node* node) const {
    return node ? createIndex(node->row, 0, node) : QModelIndex();
}

QModelIndex RecordTreeModel::indexOf(int item) const {
    return contains(item) ? indexOf(m_nodes[item].get()) : QModelIndex();
}

int RecordTreeModel::itemOf(const QModelIndex& index) const {
    const Node* node = nodeOf(index);
    return node ? node->item : -1;
}

int RecordTreeModel::parentOf(int item) const {
    const Node* parent = contains(item) ? m_nodes[item]->parent : nullptr;
    return parent ? parent->item : -1;
}

records::NodeKind RecordTreeModel::nodeKind(int item) const {
    if (records::isExamPicture(picture(item)))
        return records::NodeKind::Exam;
    return parentOf(item) >= 0 ? records::NodeKind::Month : records::NodeKind::Year;
}

int RecordTreeModel::picture(int item) const { return contains(item) ? m_nodes[item]->picture : -1; }

QString RecordTreeModel::text(int item) const { return contains(item) ? m_nodes[item]->text : QString(); }

QModelIndex RecordTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    const Node* parentNode = nodeOf(parent);
    const std::vector<Node*>& siblings = parentNode ? parentNode->children : m_topLevel;
    if (row >= static_cast<int>(siblings.size()))
        return {};
    return createIndex(row, 0, siblings[row]);
}

QModelIndex RecordTreeModel::parent(const QModelIndex& child) const {
    const Node* node = nodeOf(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int RecordTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const Node* node = nodeOf(parent);
    return static_cast<int>(node ? node->children.size() : m_topLevel.size());
}

int RecordTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant RecordTreeModel::data(const QModelIndex& index, int role) const {
    const Node* node = nodeOf(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole)
        return node->text;
    if (role == Qt::DecorationRole)
        return treepictures::icon(node->picture, node->selectedPicture);
    return {};
}

}  // namespace lumeso::ui
