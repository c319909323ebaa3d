#pragma once

#include "findings/catalogue.h"
#include "findings/selection.h"

#include <QStringList>
#include <QTest>

namespace lumeso::test {

// The findings state written as words: "liver" ticks the liver, "liver:be" ticks it with
// those picks, "-uterus:y" leaves the box unticked but sets its picks. An unknown organ
// fails the test.
inline findings::Selection selectionOf(const QStringList& words) {
    findings::Selection selection;
    for (QString word : words) {
        const bool ticked = !word.startsWith(u'-');
        if (!ticked)
            word.remove(0, 1);
        const std::optional<findings::Organ> organ = findings::organByIdentifier(word.section(u':', 0, 0));
        if (!organ) {
            QTest::qFail(qPrintable(QStringLiteral("unknown organ ") + word), __FILE__, __LINE__);
            continue;
        }
        selection.setTicked(*organ, ticked);
        selection.setCodes(*organ, word.section(u':', 1));
    }
    return selection;
}

}  // namespace lumeso::test
