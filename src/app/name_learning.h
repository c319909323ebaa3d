#pragma once

#include "app/settings.h"

#include <QString>

// After an exam is archived, its department, requesting doctor and examining doctor join
// the settings lists when they are new, so the next exam can pick them.
namespace lumeso::app {

// What was added, with spaces removed, so the window can put the names into its boxes.
struct LearnedNames {
    QString department;        // non-empty when the department joined the department list
    QString requestingDoctor;  // non-empty when the doctor joined the department's doctors
    QString examiningDoctor;   // non-empty when the doctor joined the examining doctors
};

// A new department is listed with the requesting doctor as its first doctor, or with no
// doctor when none was given; a known department gains a doctor it does not list yet. A
// doctor without a department is not learned. The settings write every change through; a
// name the settings file does not take is not learned.
LearnedNames learnNames(Settings& settings, const QString& department, const QString& requestingDoctor,
                        const QString& examiningDoctor);

}  // namespace lumeso::app
