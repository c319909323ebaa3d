/*
 * Wires the diagnosis tab's personal templates around one TemplateFile kept beside the settings
 * file. The template window is built on its first open and reused after that, and in the large
 * layout a folder-page editor is also built from the form's controls. Either editor's fileChanged
 * goes to keepInStep, which makes the other editor, if it exists, rebuild its tree. Either
 * editor's called signal sends the template's texts to the exam boxes. A font size that cannot be
 * written to the settings raises settingNotSaved.
 */
#include "ui/templates/personal_templates_view.h"

#include "app/settings.h"
#include "common/gbk.h"
#include "ui/templates/template_editor_view.h"
#include "ui/templates/template_window.h"
#include "ui/text_boxes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace lumeso::ui {

namespace {

// The template file sits beside the settings file in the attached-files folder.
QString templateFileBeside(const QString& settingsFile) {
    // absoluteDir gives the folder of the settings path, and filePath joins the fixed file name to
    // it, so the template file always moves with the settings file.
    return QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("个人模板.txt"));
}

}  // namespace

PersonalTemplatesView::PersonalTemplatesView(Form form, app::Settings& settings, Dialogs& dialogs)
    : QObject(form.root()), m_form(form), m_settings(settings), m_dialogs(dialogs),
      m_file(templateFileBeside(settings.file())) {
    // The window button is wired in every layout; only the folder page below depends on
    // Layout::Large.
    connect(form.control(roles::个人模板按钮), &QToolButton::clicked, this, &PersonalTemplatesView::openWindow);
    // Outside the large layout m_folder stays null, and buildFolderTree and keepInStep both check
    // for that.
    if (form.layout() != Layout::Large)
        return;
    // The folder page passes no state frame (nullptr) and no clearing surfaces ({}), so setEditing
    // sets no frame title here and no plain area clears its hint.
    m_folder = new TemplateEditorView({form.control(roles::模板夹树型框),
                                       form.control(roles::模板夹器官编辑框),
                                       form.control(roles::模板夹疾病编辑框),
                                       form.control(roles::模板夹描述编辑框),
                                       form.control(roles::模板夹结论编辑框),
                                       form.control(roles::模板夹选择框),
                                       form.control(roles::模板夹确认按钮),
                                       form.control(roles::模板夹还原按钮),
                                       form.control(roles::模板夹提示透明标签),
                                       {form.control(roles::模板夹器官标签),
                                        form.control(roles::模板夹疾病标签),
                                        form.control(roles::模板夹描述标签),
                                        form.control(roles::模板夹结论标签)},
                                       nullptr,
                                       {}},
                                      m_file,
                                      templates::EditorKind::FolderPage,
                                      dialogs,
                                      [this](int points) {
                                          // The size has already been applied to the boxes when
                                          // this runs, so a failed write only raises the signal
                                          // and the new size stays on screen.
                                          if (!m_settings.setTemplateFolderFontSize(points))
                                              emit settingNotSaved();
                                      });
    // The stored size is applied once here; later sizes come from the box menu, which applies a
    // size and then stores it.
    m_folder->applyFontSize(settings.templateFolderFontSize());
    connect(m_folder, &TemplateEditorView::called, this, &PersonalTemplatesView::appendToExam);
    // Passing m_folder tells keepInStep that the folder page changed, so the window's editor is
    // the one rebuilt.
    connect(m_folder, &TemplateEditorView::fileChanged, this, [this] { keepInStep(m_folder); });
}

void PersonalTemplatesView::buildFolderTree() {
    if (m_folder)
        m_folder->rebuildTree();
}

void PersonalTemplatesView::openWindow() {
    // m_window is a QPointer, so it reads as null once the window object is destroyed, and the
    // next call builds a new window with new connections.
    if (!m_window) {
        m_window = new TemplateWindow(
            m_form.root(), m_file, m_dialogs, m_settings.templateWindowFontSize(), [this](int points) {
                if (!m_settings.setTemplateWindowFontSize(points))
                    emit settingNotSaved();
            });
        TemplateEditorView* editor = &m_window->editor();
        connect(editor, &TemplateEditorView::called, this, &PersonalTemplatesView::appendToExam);
        connect(editor, &TemplateEditorView::fileChanged, this, [this, editor] { keepInStep(editor); });
    }
    // present runs on every call, whether the window is new or reused.
    m_window->present();
}

TemplateWindow* PersonalTemplatesView::window() const { return m_window; }

void PersonalTemplatesView::keepInStep(TemplateEditorView* changed) {
    TemplateEditorView* window = m_window ? &m_window->editor() : nullptr;
    // Picks the editor that did not change: for the folder page this is the window's editor, or
    // null with no window; otherwise it is the folder page, or null outside the large layout. For
    // example, a save in the window with no folder page gives null, and nothing is rebuilt.
    TemplateEditorView* other = changed == m_folder ? window : m_folder;
    if (other)
        other->followOtherEditor();
}

// The description and the conclusion go to their own exam boxes through appendToBox.
void PersonalTemplatesView::appendToExam(const templates::Template& texts) {
    appendToBox(m_form.control(roles::超声所见编辑框), texts.description);
    appendToBox(m_form.control(roles::超声提示编辑框), texts.conclusion);
}

}  // namespace lumeso::ui
