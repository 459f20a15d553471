#include "mainwindow.h"

#include "failuremessage.h"
#include "file_names.h"
#include "filterlocation.h"
#include "filterrun.h"
#include "folderlock.h"
#include "mainwindowform.h"
#include "resultfile.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QInputDialog>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>

#include <utility>

// Why a search failed, in full, for whoever reads the debug output.
Q_LOGGING_CATEGORY(searchFailures, "lirandel.search")

namespace {

// Another window holds the folder for one run of the filter and the reading of its result:
// far less than this, unless it is stuck.
constexpr int folderWaitSeconds = 10;

// Waits, with the window still drawn, for another window searching in the same folder to
// finish. No input is taken meanwhile: a second search must not start inside this one.
FolderLock::Outcome lockFolder(FolderLock &lock, const QString &folder)
{
    const QDeadlineTimer deadline(folderWaitSeconds * 1000);
    for (;;) {
        const FolderLock::Outcome outcome = lock.tryLock(folder);
        if (outcome != FolderLock::Outcome::Busy || deadline.hasExpired())
            return outcome;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(20);
    }
}

void showFailure(QStatusBar *statusBar, const FailureMessage &message)
{
    statusBar->showMessage(message.summary);
    statusBar->setToolTip(message.details);
    qCWarning(searchFailures).noquote() << message.details;
}

}  // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), Form(new MainWindowForm)
{
    setAutoFillBackground(true);
    Form->Setup(this);

    SearchAction = new QAction(this);
    SearchAction->setIcon(QIcon(":/Search.png"));
    AboutAction = new QAction(this);
    AboutAction->setIcon(QIcon(":/About.png"));
    ExitAction = new QAction(this);
    ExitAction->setIcon(QIcon(":/Exit.png"));
    Form->mainToolBar->addAction(SearchAction);
    Form->mainToolBar->addAction(AboutAction);
    Form->mainToolBar->addAction(ExitAction);

    // The actions stay bare; their buttons carry the names that keyboard and screen-reader
    // users need, and take part in the focus chain after the result view.
    const std::pair<QAction *, QString> buttons[] = {
        {SearchAction, tr("查找韵字")}, {AboutAction, tr("关于")}, {ExitAction, tr("退出")}};
    QWidget *previous = Form->ShowAnswer;
    for (const auto &[action, name] : buttons) {
        QWidget *button = Form->mainToolBar->widgetForAction(action);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setFocusPolicy(Qt::StrongFocus);
        setTabOrder(previous, button);
        previous = button;
    }
    Form->ShowAnswer->setTabChangesFocus(true);

    AboutBox = new QMessageBox;
    // A message box makes itself modal; this one must leave the window usable while it is open.
    AboutBox->setModal(false);

    BackgroundPalette = new QPalette;
    // The colour goes with the picture: the style paints the toolbar and the menu bar in the
    // brush's colour, which a picture alone leaves black.
    BackgroundPalette->setBrush(QPalette::All, QPalette::Window,
                                QBrush(QColor(Qt::white), QPixmap(":/background.png")));
    setPalette(*BackgroundPalette);

    // Failure messages are read on a plain light ground, not over the ink of the picture.
    QPalette plain = Form->statusBar->palette();
    plain.setBrush(QPalette::All, QPalette::Window, QColor(0xf4, 0xf4, 0xf4));
    plain.setColor(QPalette::All, QPalette::WindowText, Qt::black);
    Form->statusBar->setPalette(plain);
    Form->statusBar->setAutoFillBackground(true);

    connect(SearchAction, &QAction::triggered, this, &MainWindow::GetYun);
    connect(AboutAction, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(ExitAction, &QAction::triggered, this, &QWidget::close);

    // Keys for the window as a whole, since the actions carry no shortcut of their own.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F3)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &MainWindow::GetYun);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &MainWindow::ShowAbout);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            &QWidget::close);
}

MainWindow::~MainWindow()
{
    delete Form;
}

void MainWindow::GetYun()
{
    // A search starts from nothing: neither the last result nor the last failure stays.
    Form->ShowAnswer->clear();
    Form->statusBar->clearMessage();
    Form->statusBar->setToolTip(QString());

    bool accepted = false;
    const QString term = QInputDialog::getText(this, tr("查找韵字"), tr("请输入韵脚:"), QLineEdit::Normal,
                                               QString(), &accepted, Qt::WindowFlags());
    // Cancel means no search: nothing runs and the last rhyme stays.
    if (!accepted)
        return;
    Yun = term;
    qDebug() << Yun << Qt::endl;

    // Held from just before the filter starts until its result is read, so that a window
    // searching in the same folder cannot put its result in this one's place.
    const QString folder = QDir::currentPath();
    // Empty when the folder has been deleted under the window: it is still where the filter runs.
    const QString folderName = folder.isEmpty() ? QStringLiteral(".") : folder;
    FolderLock lock;
    switch (lockFolder(lock, folder)) {
    case FolderLock::Outcome::Busy:
        showFailure(Form->statusBar, busyFolderMessage(folderName, folderWaitSeconds));
        return;
    case FolderLock::Outcome::Failed:
        // Only another window would be held back by the lock: search without it.
        qCWarning(searchFailures).noquote() << tr("无法锁定工作文件夹 %1（%2）：不加锁继续查找。")
                                    .arg(QDir::toNativeSeparators(folderName), lock.reason());
        break;
    case FolderLock::Outcome::Locked:
        break;
    }

    const FilterRun run = runFilter(locateFilter(), Yun);
    if (!run.succeeded()) {
        showFailure(Form->statusBar, filterFailureMessage(run, folderName));
        return;
    }

    const ResultFile result = readResultFile(kestrun::kAnswerFile);
    lock.unlock();
    if (result.status == ResultFile::State::Missing)
        qDebug() << "error 1" << Qt::endl;
    if (result.status != ResultFile::State::Read) {
        showFailure(Form->statusBar, resultFileFailureMessage(result, folderName));
        return;
    }
    // One insertion: line by line is many times slower on a large result, and the cursor
    // ends up at the end all the same.
    Form->ShowAnswer->insertPlainText(result.text);
}

void MainWindow::ShowAbout()
{
    AboutBox->setText(tr("LirandelV1.0\n作者：Lirandel 开发组\n日期：2026年12月"));
    AboutBox->show();
}
