/*
 * Answers the editor's Prompts questions with message boxes and modal dialogs over the parent
 * window, turning each button or dialog result into the answer type the interface expects. A
 * cancelled file dialog gives an empty path. The editing methods change their arguments only when
 * the dialog is accepted. The file filters come from the native format and from each export
 * format, so the offered choices match what the writers produce.
 */
#include "dialog_prompts.h"

#include <QFileDialog>

#include "ccommentdlg.h"
#include "cdetailsdlg.h"
#include "coptiondlg.h"
#include "message_box.h"
#include "progress_wait.h"

namespace kelno {

namespace {

// Added only to the open filters, so any file can be picked for opening, while saving offers the
// native format alone.
const QString kAllFilesFilter = QStringLiteral("すべてのﾌｧｲﾙ (*)");

// Built from a pointer and a length, since a string_view need not end with a null.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Prompts::SaveAnswer DialogPrompts::AskSaveChanges(const QString& documentName) {
    const int answer =
        RunMessageBox(parent_, QMessageBox::Warning,
                      QStringLiteral("%1 への変更を保存しますか?").arg(documentName),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Any result but Yes or No, such as closing the box, counts as Cancel.
    switch (answer) {
        case QMessageBox::Yes:
            return SaveAnswer::Save;
        case QMessageBox::No:
            return SaveAnswer::Discard;
        default:
            return SaveAnswer::Cancel;
    }
}

bool DialogPrompts::AskOpenNewerVersion(const QString& question) {
    // No is the default button, so pressing Enter declines.
    return RunMessageBox(parent_, QMessageBox::NoIcon, question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes;
}

bool DialogPrompts::AskRestoreInterruptedSave(const QString& question) {
    // Here Yes is the default, so pressing Enter restores.
    return RunMessageBox(parent_, QMessageBox::Warning, question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void DialogPrompts::ShowError(const QString& text) {
    RunMessageBox(parent_, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void DialogPrompts::ShowInformation(const QString& text) {
    RunMessageBox(parent_, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

QString DialogPrompts::OpenFilters() {
    // Qt separates filters with ";;". The native format's filter comes first, so it is the one
    // preselected.
    return FromView(KelFormat().filter()) + QStringLiteral(";;") + kAllFilesFilter;
}

QString DialogPrompts::SaveFilters() {
    return FromView(KelFormat().filter());
}

QString DialogPrompts::ChooseFileToOpen(const QString& directory) {
    return QFileDialog::getOpenFileName(parent_, QStringLiteral("開く"), directory, OpenFilters());
}

QString DialogPrompts::ChooseFileToSave(const QString& suggestedPath) {
    QFileDialog dialog(parent_, QStringLiteral("名前を付けて保存"), suggestedPath, SaveFilters());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the native one.
    dialog.setDefaultSuffix(FromView(KelFormat().extension()));
    // An accepted dialog that returns no file also gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QString DialogPrompts::ExportFilters(const ExportFormat& format) {
    return FromView(format.filter());
}

// The dialog asks before it lets an existing file be replaced.
QString DialogPrompts::ChooseExportFile(const QString& title, const ExportFormat& format,
                                        const QString& suggestedPath) {
    QFileDialog dialog(parent_, title, suggestedPath, ExportFilters(format));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(FromView(format.extension()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

bool DialogPrompts::EditComment(Comment& comment) {
    // The dialog starts from the current text and flag. The comment changes only on OK, and the
    // result tells whether it changed.
    CCommentDlg dialog(comment.text, comment.showOnOpen, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    comment.text = dialog.commentText();
    comment.showOnOpen = dialog.showCommentOnOpen();
    return true;
}

bool DialogPrompts::EditOptions(DocumentOptions& options, bool& explainShort) {
    // explainShort is edited alongside the options. Both stay as they were when the dialog is
    // cancelled.
    COptionDlg dialog(options, parent_);
    dialog.SetExplainShort(explainShort);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    options = dialog.options();
    explainShort = dialog.explainShort();
    return true;
}

std::optional<DetailsValues> DialogPrompts::EditDetails(const DetailsValues& initial) {
    // Cancelling gives nullopt; otherwise the result is the dialog's values.
    CDetailsDlg dialog(initial, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.values();
}

std::unique_ptr<Prompts::Progress> DialogPrompts::StartProgress(const QString& label,
                                                                const QString& cancelText) {
    // The caller owns the progress object; ProgressWait hides its dialog when destroyed.
    return std::make_unique<ProgressWait>(label, cancelText, parent_);
}

}  // namespace kelno
