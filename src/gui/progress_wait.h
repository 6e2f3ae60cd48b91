#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>

#include "prompts.h"

namespace kelno {

// A wait on the window's thread shown as a busy progress dialog with one button. The dialog
// appears only once the wait has lasted a moment, so that a short wait shows nothing; while
// it is up, each look at Cancelled() lets the window repaint and the button be pressed, and
// every other window of the program takes no input.
class ProgressWait : public Prompts::Progress {
public:
    ProgressWait(const QString& label, const QString& cancelText, QWidget* parent);
    ~ProgressWait() override;
    ProgressWait(const ProgressWait&) = delete;
    ProgressWait& operator=(const ProgressWait&) = delete;

    bool Cancelled() override;
    // The dialog, for tests that press its button.
    QProgressDialog& dialog() { return dialog_; }

    // How long a wait lasts before the dialog shows.
    static constexpr int kShowAfterMs = 400;

private:
    QProgressDialog dialog_;
    QElapsedTimer elapsed_;
};

}  // namespace kelno
