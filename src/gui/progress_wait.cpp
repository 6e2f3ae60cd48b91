#include "progress_wait.h"

#include <QCoreApplication>

namespace kelno {

ProgressWait::ProgressWait(const QString& label, const QString& cancelText, QWidget* parent)
    : dialog_(label, cancelText, 0, 0, parent) {
    dialog_.setWindowModality(Qt::ApplicationModal);
    // Shown by Cancelled() below, never by itself: the busy range has no value to step.
    dialog_.setMinimumDuration(0);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.hide();
    elapsed_.start();
}

ProgressWait::~ProgressWait() {
    dialog_.hide();
}

bool ProgressWait::Cancelled() {
    if (!dialog_.isVisible() && elapsed_.elapsed() >= kShowAfterMs) {
        dialog_.show();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return dialog_.wasCanceled();
}

}  // namespace kelno
