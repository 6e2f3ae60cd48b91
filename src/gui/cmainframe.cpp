/*
 * Builds the main window from the shared command table. It makes one QAction per command row and
 * keeps it in commands_, and the menus, the tool bar and the window's own shortcuts all reuse that
 * action, so enabling or checking it through ApplyCommandState shows everywhere at once.
 * CreateCommands must run before the menu, tool bar and status bar builders, which fetch actions
 * by number. The File menu found while building the menus is where SetRecentFiles later inserts
 * entries after the placeholder. The status bar keeps a message that survives command prompts and
 * can be veiled while readings are pending. A stored window rectangle becomes a wanted frame size,
 * which is fitted again whenever the desktop's frame around the window changes.
 */
#include "cmainframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "command_icons.h"
#include "command_ids.h"
#include "command_table.h"

namespace kelno {

namespace {

// Every literal text in this file is UTF-8, so each one passes through this helper.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The indicators of the status bar after the message pane, as the platform knows them.
constexpr const char* kIndicators[] = {"ｶﾅ", "CAP", "NUM", "SCRL"};

// Keeps only the URLs that name local files, in the order the drag carries them. A null mime data,
// or one with only remote URLs, gives an empty list, which both drag handlers treat as a drop they
// do not take.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(Text(kAppTitle));
    setWindowIcon(ApplicationIcon());
    // Must come first: the builders that follow fetch actions through command(), which gives
    // nullptr for rows not yet created.
    CreateCommands();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    setAcceptDrops(true);
    // Only the starting size; ApplyWindowSize replaces it when a document brings a stored
    // rectangle.
    resize(900, 650);
}

CMainFrame::~CMainFrame() = default;

// Unknown numbers give nullptr. The builders here use the result without a check, so every id they
// pass must be a row of Commands().
QAction* CMainFrame::command(int id) const {
    const auto found = commands_.find(id);
    return found == commands_.end() ? nullptr : found->second;
}

void CMainFrame::CreateCommands() {
    for (const Command& row : Commands()) {
        // Each row yields one action owned by the window, so a menu item and its tool bar button
        // share one enabled and checked state.
        auto* action = new QAction(MenuTextOf(row), this);
        action->setStatusTip(Text(row.prompt));
        action->setToolTip(Text(row.tip));
        action->setIcon(IconAtBothSizes(row.icon));
        // Menus show check marks and texts; the pictures belong to the tool bar.
        action->setIconVisibleInMenu(false);
        // The command number stays on the action, so code holding only the action can read it back
        // with data().
        action->setData(row.id);
        action->setCheckable(row.checkable);
        if (!row.keys.isEmpty()) {
            action->setShortcuts(row.keys);
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);  // keys work also while the menu bar is hidden
        }
        commands_[row.id] = action;
    }
    // The first recent-file command is the placeholder that shows while the list is empty. It is
    // disabled, so choosing it does nothing. SetRecentFiles puts the real entries right after it.
    recentPlaceholder_ = command(command::kRecentFile1);
    recentPlaceholder_->setEnabled(false);
}

// Rows without an enabled or checked rule are left alone, so those actions keep whatever state
// other code gave them.
void CMainFrame::ApplyCommandState(const CommandState& state) {
    for (const Command& row : Commands()) {
        QAction* action = command(row.id);
        if (row.enabled != nullptr) {
            action->setEnabled(row.enabled(state));
        }
        if (row.checked != nullptr) {
            action->setChecked(row.checked(state));
        }
    }
}

void CMainFrame::CreateMenus() {
    for (const MenuPopup& popup : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(Text(popup.title));
        for (const int id : popup.items) {
            // A zero in a popup's items stands for a separator, as it does in the tool bar's list.
            if (id == 0) {
                menu->addSeparator();
            } else {
                menu->addAction(command(id));
            }
        }
        // The File menu is recognised by its first item being the new-file command. front() needs
        // each popup to have at least one item.
        if (popup.items.front() == command::kFileNew) {
            fileMenu_ = menu;
        }
    }
}

void CMainFrame::CreateToolBar() {
    // The bar's title is the tip text of the command that toggles it, so the two texts match.
    toolBar_ = new QToolBar(Text(FindCommand(command::kViewToolBar)->tip), this);
    // The object name lets QMainWindow identify this bar when it saves and restores its state.
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const int id : ToolBarButtons()) {
        if (id == 0) {
            toolBar_->addSeparator();
        } else {
            toolBar_->addAction(command(id));
        }
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);

    QAction* toggle = command(command::kViewToolBar);
    toggle->setChecked(true);
    // The check shows or hides the bar; the lambda below carries the other direction, when the
    // bar's visibility changes some other way.
    connect(toggle, &QAction::toggled, toolBar_, &QToolBar::setVisible);
    // Without the minimised test, minimising would clear the check. That would emit toggled(false)
    // and hide the bar, so it would stay hidden after the window is restored.
    connect(toolBar_, &QToolBar::visibilityChanged, toggle, [this, toggle](bool visible) {
        // The tool bar also hides with a minimised window; only its own state counts.
        if (!isMinimized()) {
            toggle->setChecked(visible);
        }
    });
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    // The pane holds the idle text for good. Texts given to showMessage cover it, and messageText
    // falls back to it when none is shown.
    messagePane_ = new QLabel(Text(kIdleMessage), bar);
    // Stretch factor 1 gives this pane all the spare width, which pushes the permanent panes to
    // the right edge.
    bar->addWidget(messagePane_, 1);
    // The prompt has a pane of its own: hovering must not wipe an element's summary.
    promptPane_ = new QLabel(bar);
    // The minimum width is 18 times the advance of the full-width character U+3042, so short
    // prompts do not shift the indicators beside the pane.
    promptPane_->setMinimumWidth(
        promptPane_->fontMetrics().horizontalAdvance(QString(18, QChar(0x3042))));
    bar->addPermanentWidget(promptPane_);
    for (const char* indicator : kIndicators) {
        auto* pane = new QLabel(Text(indicator), bar);
        pane->setAlignment(Qt::AlignCenter);
        // 12 pixels of padding around each indicator's name.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(Text(indicator)) + 12);
        // The lock keys' state is not known here: the panes show their names greyed.
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
    QAction* toggle = command(command::kViewStatusBar);
    toggle->setChecked(true);
    // This link is one way only, and the check starts set because the bar starts shown.
    connect(toggle, &QAction::toggled, bar, &QStatusBar::setVisible);
    // eventFilter turns clicks on the bar into messageClicked.
    bar->installEventFilter(this);
}

// A message covers the pane's label, so its clicks reach the bar itself; the indicators pass
// theirs on to it as well.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only button releases count, so one click over the message emits one signal.
    if (watched == statusBar() && event->type() == QEvent::MouseButtonRelease) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // childAt finds the widget under the click. Both the message pane and bare bar count as
        // the message. Any other QLabel, meaning one of the indicators or the prompt pane, emits
        // nothing.
        const QWidget* under = statusBar()->childAt(click->position().toPoint());
        const bool onIndicator =
            qobject_cast<const QLabel*>(under) != nullptr && under != messagePane_;
        if (click->button() == Qt::LeftButton && !onIndicator) {
            emit messageClicked();
        }
    }
    // The event is never consumed, so the bar still handles it as usual.
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::SetView(QWidget* view) {
    setCentralWidget(view);
    // The view takes focus at once, so keys reach it without a click first.
    view->setFocus();
}

void CMainFrame::SetDocumentTitle(const QString& documentName) {
    // [*] is Qt's place for the modified mark, shown only while the window is flagged modified.
    // For example, "doc" gives "doc - " followed by the application title.
    setWindowTitle(documentName + QStringLiteral("[*] - ") + Text(kAppTitle));
}

// --- The message pane ----------------------------------------------------------------------

void CMainFrame::SetMessageText(const QString& text) {
    // While veiled, the text is only remembered. The last one sent wins and shows when the veil
    // lifts.
    if (readingsPending_) {
        heldMessage_ = text;
        return;
    }
    // message_ changes even when the bar already shows this text, so event() can bring back the
    // latest message after a prompt.
    message_ = text;
    if (statusBar()->currentMessage() != text) {
        statusBar()->showMessage(text);
    }
}

void CMainFrame::SetReadingsVeiled(bool veiled, const QString& reason) {
    const QString notice = reason.isEmpty() ? Text(kPendingMessage) : reason;
    if (veiled) {
        // Only the first veil saves the current message. A second veil while already veiled must
        // not save the notice in place of the real message.
        if (!readingsPending_) {
            heldMessage_ = message_;
        }
        // The flag is cleared just for this call, so that SetMessageText shows the notice instead
        // of holding it. It is set again afterwards.
        readingsPending_ = false;
        SetMessageText(notice);
        readingsPending_ = true;
    } else if (readingsPending_) {
        readingsPending_ = false;
        SetMessageText(heldMessage_);
    }
}

// A command's prompt goes when the mouse leaves its button or menu item; the text that was
// there before it comes back instead of "ﾚﾃﾞｨ".
bool CMainFrame::event(QEvent* event) {
    // An empty status tip arrives when the mouse leaves a button or menu item. Answering it with
    // message_ stops QMainWindow from clearing the bar. With an empty message_ the default
    // handling runs, the message is cleared, and the idle pane shows.
    if (event->type() == QEvent::StatusTip && !message_.isEmpty() &&
        static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        statusBar()->showMessage(message_);
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::SetPromptText(const QString& text) {
    promptPane_->setText(text);
}

QString CMainFrame::promptText() const {
    return promptPane_->text();
}

QString CMainFrame::messageText() const {
    // currentMessage is empty while nothing covers the pane; the pane's own idle text counts then.
    const QString message = statusBar()->currentMessage();
    return message.isEmpty() ? messagePane_->text() : message;
}

// --- Recent files --------------------------------------------------------------------------

void CMainFrame::SetRecentFiles(const QStringList& menuTexts) {
    // All old entries are removed and deleted, so the menu is rebuilt from the list each time.
    for (QAction* action : recentActions_) {
        fileMenu_->removeAction(action);
        delete action;
    }
    recentActions_.clear();
    recentPlaceholder_->setVisible(menuTexts.isEmpty());
    // Index 0 is the newest. Each entry goes after the one before it, so the menu order matches
    // the list.
    for (int index = 0; index < menuTexts.size(); ++index) {
        QAction* action = AddRecentAction(index);
        action->setText(menuTexts[index]);
    }
}

QAction* CMainFrame::AddRecentAction(int index) {
    auto* action = new QAction(this);
    // Command numbers continue from the first recent-file command; for example, index 2 gets
    // kRecentFile1 + 2.
    action->setData(command::kRecentFile1 + index);
    action->setStatusTip(recentPlaceholder_->statusTip());
    // Only the index is captured, so a listener maps it back to its own list of files.
    connect(action, &QAction::triggered, this, [this, index] { emit recentFileChosen(index); });
    // Entries go where the placeholder stands, in order.
    const QList<QAction*> items = fileMenu_->actions();
    // The position is right after the placeholder, which stays in the menu while hidden, plus the
    // entries already added. With the placeholder at 5, index 0 goes before item 6, and index 1
    // goes before item 7, which is the old item 6. Past the end, nullptr makes insertAction
    // append.
    const qsizetype at = items.indexOf(recentPlaceholder_) + 1 + index;
    fileMenu_->insertAction(at < items.size() ? items[at] : nullptr, action);
    recentActions_.push_back(action);
    return action;
}

// --- Window rectangle ----------------------------------------------------------------------

WindowRect CMainFrame::windowRect() const {
    const QRect frame = frameGeometry();
    // Right and bottom are left plus width and top plus height, one past the last pixel, unlike
    // QRect::right(). A frame at (10,20) sized 900x650 gives (10,20,910,670).
    return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void CMainFrame::ApplyWindowSize(const WindowRect& rect) {
    // An empty or inverted rectangle leaves the size as it is.
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    // The clamp is done in 64 bits before narrowing, so a huge stored length becomes
    // QWIDGETSIZE_MAX instead of wrapping around.
    const auto limit = [](std::int64_t length) {
        return static_cast<int>(std::min<std::int64_t>(length, QWIDGETSIZE_MAX));
    };
    // Kept so that RefitWhenFrameChanged can fit the window again when the frame changes.
    wantedFrameSize_ = QSize(limit(rect.width()), limit(rect.height()));
    FitToWantedSize();
}

QSize CMainFrame::FrameDecoration() const {
    // The frame size minus the client size; for example, 916x689 against 900x650 gives 16x39.
    return frameGeometry().size() - geometry().size();
}

void CMainFrame::FitToWantedSize() {
    // The decoration used is recorded, so a later change in it can be noticed.
    fittedDecoration_ = FrameDecoration();
    const QRect available = screen()->availableGeometry();
    const QSize minimum = minimumSizeHint();
    const auto fit = [](int wanted, int least, int most) {
        // max(least, most) keeps clamp's bounds in order when the screen is smaller than the
        // minimum hint; the minimum then wins.
        return std::clamp(wanted, least, std::max(least, most));
    };
    // The decoration is taken off each length. Wanting 1000x800 with a 16x39 decoration on a
    // 1920x1040 available area gives a client size of 984x761.
    resize(fit(wantedFrameSize_->width() - fittedDecoration_.width(), minimum.width(),
               available.width() - fittedDecoration_.width()),
           fit(wantedFrameSize_->height() - fittedDecoration_.height(), minimum.height(),
               available.height() - fittedDecoration_.height()));
    // Kept on the screen: a window that now reaches past its edge moves back.
    QRect frame = frameGeometry();
    // The frame is rebuilt from the new client size and the fitted decoration, so its right and
    // bottom edges follow the resize just made.
    frame.setSize(size() + fittedDecoration_);
    // Only overflow past the right or bottom edge moves the window; dx and dy are zero or
    // negative.
    const int dx = std::min(0, available.right() - frame.right());
    const int dy = std::min(0, available.bottom() - frame.bottom());
    if (dx != 0 || dy != 0) {
        // max keeps the left and top edges on the screen even when the window is larger than the
        // screen.
        move(std::max(available.left(), frame.left() + dx),
             std::max(available.top(), frame.top() + dy));
    }
}

// A window opened with a file before it was shown got its size without the desktop's
// frame, which arrives with the first move or resize after showing.
void CMainFrame::RefitWhenFrameChanged() {
    // Does nothing until ApplyWindowSize has set a wanted size. After that it acts only when the
    // decoration differs from the last one fitted, so the resize that FitToWantedSize itself
    // causes does not start another fit.
    if (wantedFrameSize_ && FrameDecoration() != fittedDecoration_) {
        FitToWantedSize();
    }
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    RefitWhenFrameChanged();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RefitWhenFrameChanged();
}

// --- Closing and dropped files -------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    // With no guard set, the close goes ahead.
    if (closeGuard_ && !closeGuard_()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // A drag with no local file is not accepted, so no drop is offered for it.
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The window is activated before its listener handles the files.
    activateWindow();
    emit filesDropped(paths);
}

}  // namespace kelno
