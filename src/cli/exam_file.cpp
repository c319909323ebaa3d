#include "cli/exam_file.h"

#include "cli/commands.h"

#include "records/server.h"
#include "records/texts.h"

namespace lumeso::cli {

QString openFailure(records::OpenError error) {
    // The command line asks for nothing: a password comes from libpq's password file.
    if (error == records::OpenError::PasswordNeeded)
        return records::openErrorMessage(error)
               + QStringLiteral("命令行不询问密码：请把它写入 ~/.pgpass（权限 0600）。");
    return records::openErrorMessage(error);
}

int withStore(const QString& path, records::Access access, const std::function<int(records::ExamStore&)>& action) {
    records::ExamStore store;
    if (const records::OpenError error = store.open(path, access, records::Reads::Once);
        error != records::OpenError::None)
        return fail(openFailure(error));
    if (store.needsUpgradeQuestion())
        return fail(QStringLiteral("数据库为旧版格式，请在工作站登录时升级后再用。"));
    const int status = action(store);
    // A read cut off half-way may have printed part of its answer: it failed all the same.
    if (status == 0 && store.connectionLost())
        return fail(records::texts::kConnectionCut);
    return status;
}

int withExam(const QString& path, int index,
             const std::function<int(records::ExamStore&, const records::ExamRecord&)>& action) {
    return withStore(path, records::Access::Automatic, [&](records::ExamStore& store) {
        const std::optional<records::ExamRecord> exam = store.exam(index);
        if (!exam)
            return fail(QStringLiteral("项目索引 %1 不是一条检查记录").arg(index));
        return action(store, *exam);
    });
}

}  // namespace lumeso::cli
