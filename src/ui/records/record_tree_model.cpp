/*
 * Presents the records tree as a Qt item model whose rows are read lazily. Each row has an item
 * number, its place in the whole tree in depth-first order. m_nodes holds the loaded nodes sorted
 * by item, and a node's unread counts the items right after it that are not read yet; fetch()
 * reads them through the RowReader when the view expands the node or an item is looked up. Tree
 * positions (parent, row, children, m_topLevel) are kept beside the flat list, so every insertion
 * and removal updates both.
 */
#include "ui/records/record_tree_model.h"

#include "records/schema.h"
#include "ui/records/tree_pictures.h"

#include <algorithm>
#include <iterator>

namespace lumeso::ui {

// The reader takes an inclusive first and last item and returns their rows in item order; without
// one, nothing beyond the outline is read.
RecordTreeModel::RecordTreeModel(RowReader readRows, QObject* parent)
    : QAbstractItemModel(parent), m_readRows(std::move(readRows)) {}

RecordTreeModel::~RecordTreeModel() = default;

std::unique_ptr<RecordTreeModel::Node> RecordTreeModel::nodeFor(const records::TreeRow& row) {
    auto node = std::make_unique<Node>();
    node->item = row.index;
    node->text = row.text;
    node->picture = row.picture;
    node->selectedPicture = row.selectedPicture;
    node->key = row.key;
    return node;
}

// path is the chain of nodes down to the previous row, deepest last. For each row, path is cut
// back to nodes whose item is at most the row's parent item, the node equal to it becomes the
// parent, and the row becomes the new deepest node. Example: path year 0, month 1, exam 2 and a
// row with parent 0 keeps only year 0 as its parent. A parent of -1, or one not on the path, gives
// nullptr, a top-level place. Rows must come in item order.
std::vector<RecordTreeModel::Node*> RecordTreeModel::placeAfter(std::vector<Node*> path, const Nodes& nodes,
                                                                const QList<records::TreeRow>& rows) {
    std::vector<Node*> parents;
    parents.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int parentItem = rows.at(static_cast<qsizetype>(i)).parent;
        Node* parent = nullptr;
        if (parentItem != -1) {
            std::size_t kept = 0;
            while (kept < path.size() && path[kept]->item <= parentItem) {
                if (path[kept]->item == parentItem)
                    parent = path[kept];
                ++kept;
            }
            path.resize(kept);
        } else {
            path.clear();
        }
        parents.push_back(parent);
        path.push_back(nodes[i].get());
    }
    return parents;
}

void RecordTreeModel::load(const records::TreeOutline& outline) {
    beginResetModel();
    m_nodes.clear();
    m_topLevel.clear();
    QList<records::TreeRow> rows = outline.rows;
    // Total items, read or not: with rowCount 40 and a last outline row at item 12 it is 40.
    m_itemCount = std::max(outline.rowCount, rows.isEmpty() ? 0 : rows.constLast().index + 1);
    // Rows before the first year belong to no node that could be opened: read them now.
    if (const int first = rows.isEmpty() ? m_itemCount : rows.constFirst().index; first > 0 && m_readRows)
        rows = m_readRows(0, first - 1) + rows;
    m_nodes.reserve(rows.size());
    for (const records::TreeRow& row : rows)
        m_nodes.push_back(nodeFor(row));
    const std::vector<Node*> parents = placeAfter({}, m_nodes, rows);
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        Node* node = m_nodes[i].get();
        node->parent = parents[i];
        std::vector<Node*>& siblings = siblingsOf(node);
        node->row = static_cast<int>(siblings.size());
        siblings.push_back(node);
        // Items up to the next loaded node are this node's unread range; in the example the row at
        // item 12 gets 40 - 12 - 1 = 27.
        const int next = i + 1 < m_nodes.size() ? m_nodes[i + 1]->item : m_itemCount;
        node->unread = std::max(0, next - node->item - 1);
    }
    endResetModel();
}

void RecordTreeModel::clear() { load({}); }

// Reads the owner's whole unread range in one call, so a year's months and their exams arrive
// together; fetched marks the owner for fetchedKeys.
void RecordTreeModel::fetch(Node* owner) {
    if (!owner || owner->unread == 0 || !m_readRows)
        return;
    const int first = owner->item + 1;
    const int last = owner->item + owner->unread;
    owner->unread = 0;
    owner->fetched = true;
    QList<records::TreeRow> rows = m_readRows(first, last);
    Nodes fresh;
    fresh.reserve(rows.size());
    for (const records::TreeRow& row : rows)
        fresh.push_back(nodeFor(row));
    std::vector<Node*> path;
    // The chain from top level down to the owner lets placeAfter attach rows to the owner or to
    // one of its ancestors.
    for (Node* node = owner; node; node = node->parent)
        path.insert(path.begin(), node);
    const std::vector<Node*> parents = placeAfter(path, fresh, rows);
    std::vector<Node*> added;
    added.reserve(fresh.size());
    for (const std::unique_ptr<Node>& node : fresh)
        added.push_back(node.get());
    // Inserting at the place of the first fetched item keeps m_nodes sorted for the binary
    // searches.
    const auto at = m_nodes.begin() + std::distance(m_nodes.cbegin(), firstAtOrAfter(first));
    m_nodes.insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    // Children of one parent in a row go in together: a month's exams in one insertion.
    for (std::size_t begin = 0; begin < added.size();) {
        std::size_t end = begin + 1;
        // Only consecutive rows with one parent form a run: parents owner, month 3, month 3, owner
        // give three insertions, each placed by item.
        while (end < added.size() && parents[end] == parents[begin])
            ++end;
        insertChildren(parents[begin],
                       std::vector<Node*>(added.begin() + static_cast<std::ptrdiff_t>(begin),
                                          added.begin() + static_cast<std::ptrdiff_t>(end)));
        begin = end;
    }
}

// Children must share the parent and come in item order; upper_bound on the first child's item
// puts them after every sibling with a smaller item.
void RecordTreeModel::insertChildren(Node* parent, const std::vector<Node*>& children) {
    std::vector<Node*>& siblings = parent ? parent->children : m_topLevel;
    const int item = children.front()->item;
    const auto at = std::upper_bound(
        siblings.begin(), siblings.end(), item, [](int n, const Node* node) { return n < node->item; });
    const int row = static_cast<int>(std::distance(siblings.begin(), at));
    beginInsertRows(indexOf(parent), row, row + static_cast<int>(children.size()) - 1);
    for (Node* child : children)
        child->parent = parent;
    siblings.insert(at, children.begin(), children.end());
    renumberRows(siblings, row);
    endInsertRows();
}

void RecordTreeModel::renumberRows(std::vector<Node*>& siblings, std::size_t from) {
    for (std::size_t row = from; row < siblings.size(); ++row)
        siblings[row]->row = static_cast<int>(row);
}

// The new node always takes the next item number, whatever row.index holds, and goes last among
// its parent's children: with 40 items it becomes item 40. Reading the last node's unread rows
// first keeps the unread items before it.
int RecordTreeModel::append(const records::TreeRow& row) {
    // The rows still unread at the end come before the new one.
    if (!m_nodes.empty())
        fetch(m_nodes.back().get());
    Node* parentNode = find(row.parent);
    std::vector<Node*>& siblings = parentNode ? parentNode->children : m_topLevel;
    const int position = static_cast<int>(siblings.size());
    beginInsertRows(indexOf(parentNode), position, position);
    std::unique_ptr<Node> node = nodeFor(row);
    node->item = m_itemCount++;
    node->parent = parentNode;
    node->row = position;
    siblings.push_back(node.get());
    m_nodes.push_back(std::move(node));
    endInsertRows();
    return m_itemCount - 1;
}

// Removes the node and its whole subtree: every loaded entry from item to lastItemOf is dropped
// and later items move down. Example: removing month 3 whose subtree ends at 5 removes 3 items, so
// item 6 becomes 3. Only one view row goes, as the descendants go with it.
void RecordTreeModel::remove(int item) {
    Node* node = find(item);
    if (!node)
        return;
    const int last = lastItemOf(node);
    const int removed = last - item + 1;
    std::vector<Node*>& siblings = siblingsOf(node);
    const int row = node->row;
    beginRemoveRows(indexOf(node->parent), row, row);
    siblings.erase(siblings.begin() + row);
    renumberRows(siblings, row);
    const auto from = m_nodes.begin() + std::distance(m_nodes.cbegin(), firstAtOrAfter(item));
    const auto to = m_nodes.begin() + std::distance(m_nodes.cbegin(), firstAtOrAfter(last + 1));
    for (auto later = m_nodes.erase(from, to); later != m_nodes.end(); ++later)
        (*later)->item -= removed;
    m_itemCount -= removed;
    endRemoveRows();
}

void RecordTreeModel::setPictures(int item, int picture, int selectedPicture) {
    Node* node = find(item);
    if (!node)
        return;
    node->picture = picture;
    node->selectedPicture = selectedPicture;
    const QModelIndex changed = indexOf(node);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
}

// The deepest last descendant plus its unread items ends the subtree.
int RecordTreeModel::lastItemOf(const Node* node) {
    while (!node->children.empty())
        node = node->children.back();
    return node->item + node->unread;
}

std::vector<RecordTreeModel::Node*>& RecordTreeModel::siblingsOf(const Node* node) {
    return node->parent ? node->parent->children : m_topLevel;
}

RecordTreeModel::Nodes::const_iterator RecordTreeModel::firstAtOrAfter(int item) const {
    return std::lower_bound(m_nodes.cbegin(), m_nodes.cend(), item, [](const std::unique_ptr<Node>& node, int n) {
        return node->item < n;
    });
}

RecordTreeModel::Node* RecordTreeModel::find(int item) const {
    const auto at = firstAtOrAfter(item);
    return at != m_nodes.cend() && (*at)->item == item ? at->get() : nullptr;
}

// The loaded node before item whose unread range reaches it: node 12 with unread 27 owns items 13
// to 39.
RecordTreeModel::Node* RecordTreeModel::ownerOf(int item) const {
    const auto at = firstAtOrAfter(item);
    if (at == m_nodes.cbegin())
        return nullptr;
    Node* before = std::prev(at)->get();
    return before->item + before->unread >= item ? before : nullptr;
}

RecordTreeModel::Node* RecordTreeModel::nodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex RecordTreeModel::indexOf(Node* node) const {
    return node ? createIndex(node->row, 0, node) : QModelIndex();
}

QModelIndex RecordTreeModel::indexOf(int item) const { return indexOf(find(item)); }

// An item not yet loaded is read by fetching its owner's whole unread range.
QModelIndex RecordTreeModel::fetchIndexOf(int item) {
    if (contains(item) && !find(item))
        fetch(ownerOf(item));
    return indexOf(item);
}

int RecordTreeModel::itemOf(const QModelIndex& index) const {
    const Node* node = nodeOf(index);
    return node ? node->item : -1;
}

int RecordTreeModel::parentOf(int item) const {
    const Node* node = find(item);
    return node && node->parent ? node->parent->item : -1;
}

records::NodeKind RecordTreeModel::nodeKind(int item) const {
    if (records::isExamPicture(picture(item)))
        return records::NodeKind::Exam;
    return parentOf(item) >= 0 ? records::NodeKind::Month : records::NodeKind::Year;
}

int RecordTreeModel::picture(int item) const {
    const Node* node = find(item);
    return node ? node->picture : -1;
}

QString RecordTreeModel::text(int item) const {
    const Node* node = find(item);
    return node ? node->text : QString();
}

std::optional<qint64> RecordTreeModel::keyOf(int item) const {
    const Node* node = find(item);
    return node ? std::optional<qint64>(node->key) : std::nullopt;
}

// Searches loaded nodes only; an unread item's key is not found.
std::optional<int> RecordTreeModel::itemOfKey(qint64 key) const {
    for (const std::unique_ptr<Node>& node : m_nodes)
        if (node->key == key)
            return node->item;
    return std::nullopt;
}

QList<qint64> RecordTreeModel::fetchedKeys() const {
    QList<qint64> keys;
    for (const std::unique_ptr<Node>& node : m_nodes)
        if (node->fetched)
            keys << node->key;
    return keys;
}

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

// An unread range counts as children, so the view offers to expand the node and then calls
// fetchMore.
bool RecordTreeModel::hasChildren(const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    return node ? !node->children.empty() || node->unread > 0 : !m_topLevel.empty();
}

bool RecordTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    return node && node->unread > 0;
}

void RecordTreeModel::fetchMore(const QModelIndex& parent) { fetch(nodeOf(parent)); }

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
