#pragma once

#include "records/exam_store.h"
#include "records/schema.h"
#include "support/sample_exams.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <tuple>

// A fresh exam database in a temporary folder, and ways to fill it.
struct StoreFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("检查.edb"));
    lumeso::records::ExamStore store;

    bool createAndOpen() {
        using namespace lumeso::records;
        return ExamStore::create(path, ExistingFile::Keep) == CreateResult::Created
               && store.open(path) == OpenError::None;
    }
};

// Writes rows straight into the tables in the given order: (父项索引, 项目名称, 图片索引).
using RawRow = std::tuple<int, QString, int>;
inline void writeRows(lumeso::records::ExamStore& store, const QList<RawRow>& rows) {
    using namespace lumeso::records;
    RowWriter writer(store.database());
    int index = store.rowCount();
    for (const auto& [parent, text, picture] : rows) {
        QVariantList row = blankRow();
        row[kNumber] = index + 1;
        row[kIndex] = index;
        row[kParent] = parent;
        row[kItemName] = text;
        row[kTreePicture] = picture;
        row[kSelectedPicture] = picture + 1;
        row[kSex] = picture == 0 ? 1 : picture == 2 ? 2 : 0;
        QVERIFY(writer.add(row));
        ++index;
    }
}

// (项目索引, 父项索引, 项目名称) of every row in table order.
using Shape = QList<std::tuple<int, int, QString>>;
inline Shape shapeOf(const lumeso::records::ExamStore& store) {
    Shape shape;
    for (const auto& row : store.treeRows())
        shape << std::make_tuple(row.index, row.parent, row.text);
    return shape;
}
