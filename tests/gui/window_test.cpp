// The window as built: its widgets, its toolbar, the About box, and how exit ends the program.

#include "mainwindow.h"
#include "windowsearch.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Gathers every top-level QMessageBox that currently exists, hidden or shown. Both init and
// aboutBoxIsOneNonModalWindow compare two such snapshots: init to find the box a new window made,
// the other test to count boxes.
QList<QMessageBox *> messageBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            boxes << box;
    return boxes;
}

// Ends an event loop that would otherwise never end, with a status no exit gives.
std::unique_ptr<QTimer> endLoopAfterTenSeconds()
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // exit(99) makes the pending QApplication::exec() return 99, which the callers' QCOMPARE
    // against 0 reports as a failure instead of the test hanging. The caller holds the returned
    // pointer, so the timer is destroyed when that test ends and cannot fire into a later test's
    // loop.
    QObject::connect(timer.get(), &QTimer::timeout, [] { QCoreApplication::exit(99); });
    timer->start(10000);
    return timer;
}

}  // namespace

// Each slot runs against a fresh MainWindow built by init and destroyed by cleanup. Only aboutBox
// ties a test to the window's About box, which is found by comparing top-level widgets before and
// after construction.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowBeforeStartUp();
    void widgetTree_data();
    void widgetTree();
    void resultViewKeepsItsPlace();
    void barsAreEmpty();
    void toolbarActions();
    void toolbarButtonsShowTheirPictures_data();
    void toolbarButtonsShowTheirPictures();
    void barsAreLight_data();
    void barsAreLight();
    void backgroundAroundTheResultView_data();
    void backgroundAroundTheResultView();
    void statusBarHasAPlainGround();
    void windowShortcuts_data();
    void windowShortcuts();
    void buttonsAreNamed_data();
    void buttonsAreNamed();
    void tabMovesThroughViewAndButtons();
    void aboutBoxIsOneNonModalWindow();
    void exitEndsTheProgram();
    void openAboutBoxKeepsTheProgramRunning();

private:
    QAction *action(int index) const;
    // Owned here and reset in cleanup, so no window survives into the next slot.
    std::unique_ptr<MainWindow> window;
    QMessageBox *aboutBox = nullptr;  // the one the window made
};

void WindowTest::init()
{
    // Boxes from earlier slots are still alive, because cleanup only hides them. Taking this
    // snapshot first keeps them from being counted as this window's box.
    const QList<QMessageBox *> before = messageBoxes();
    window = std::make_unique<MainWindow>();
    const QList<QMessageBox *> made = messageBoxes();
    aboutBox = nullptr;
    // Any box present now but absent before belongs to the new window. A second such box fails the
    // first QVERIFY2, and none at all fails the one after the loop.
    for (QMessageBox *box : made)
        if (!before.contains(box)) {
            QVERIFY2(!aboutBox, "the window makes one About box");
            aboutBox = box;
        }
    QVERIFY2(aboutBox, "the window makes its About box at once");
}

void WindowTest::cleanup()
{
    // The About boxes outlive their windows: hide them, or the next exit would not end the loop.
    for (QMessageBox *box : messageBoxes())
        box->hide();
    // This runs after the hiding, so the boxes are already out of sight when the window goes.
    window.reset();
}

QAction *WindowTest::action(int index) const
{
    // value(index) yields nullptr for an index outside the three actions, rather than asserting.
    // That is why toolbarButtonsShowTheirPictures verifies the result before using it.
    return window->findChild<QToolBar *>("mainToolBar")->actions().value(index);
}

void WindowTest::windowBeforeStartUp()
{
    QCOMPARE(window->objectName(), "MainWindow");
    QCOMPARE(window->size(), QSize(536, 403));
    QCOMPARE(window->windowTitle(), "MainWindow");
    QCOMPARE(window->parentWidget(), nullptr);
    QVERIFY(window->autoFillBackground());
    // The background is the picture, at its own size, in every state of the window, with a
    // light colour for what the style fills with the colour alone.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush brush = window->palette().brush(group, QPalette::Window);
        QCOMPARE(brush.style(), Qt::TexturePattern);
        QCOMPARE(brush.texture().size(), QSize(640, 480));
        QVERIFY2(brush.color().lightness() >= 200, qPrintable(brush.color().name()));
    }
}

void WindowTest::widgetTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");  // before the window is first shown; null: not fixed

    QTest::newRow("central widget") << "centralWidget" << "QWidget" << "MainWindow" << QRect();
    QTest::newRow("result view") << "ShowAnswer" << "QPlainTextEdit" << "centralWidget" << QRect(0, 0, 321, 341);
    QTest::newRow("menu bar") << "menuBar" << "QMenuBar" << "MainWindow" << QRect(0, 0, 536, 23);
    QTest::newRow("toolbar") << "mainToolBar" << "QToolBar" << "MainWindow" << QRect();
    QTest::newRow("status bar") << "statusBar" << "QStatusBar" << "MainWindow" << QRect();
}

void WindowTest::widgetTree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);

    // The lookup is by object name across the whole tree, so a second widget with the same name
    // fails the size check. It does not pick one of them silently.
    const QList<QWidget *> found = window->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    QCOMPARE(widget->metaObject()->className(), className);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    // Rows given QRect() are null, so their geometry is left to the layout and is not compared.
    if (!geometry.isNull())
        QCOMPARE(widget->geometry(), geometry);

    // Each has its place in the window, not just a parent.
    QCOMPARE(window->centralWidget(), window->findChild<QWidget *>("centralWidget"));
    QCOMPARE(window->menuBar(), window->findChild<QMenuBar *>("menuBar"));
    QCOMPARE(window->statusBar(), window->findChild<QStatusBar *>("statusBar"));
    QCOMPARE(window->toolBarArea(window->findChild<QToolBar *>("mainToolBar")), Qt::TopToolBarArea);
    // With no layout, the result view keeps the fixed rectangle it was given.
    // resultViewKeepsItsPlace relies on this when it expects the same rectangle after a resize.
    QCOMPARE(window->centralWidget()->layout(), nullptr);
}

void WindowTest::resultViewKeepsItsPlace()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(900, 700);
    // The resize reaches the central widget through events, so QTRY_COMPARE polls until the new
    // width has been applied.
    QTRY_COMPARE(window->centralWidget()->width(), 900);
    QCOMPARE(window->findChild<QPlainTextEdit *>("ShowAnswer")->geometry(), QRect(0, 0, 321, 341));
    QVERIFY(!window->findChild<QPlainTextEdit *>("ShowAnswer")->isReadOnly());
}

void WindowTest::barsAreEmpty()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The comparison is against an empty list, so any menu added to the bar fails this test.
    QCOMPARE(window->findChild<QMenuBar *>("menuBar")->actions(), QList<QAction *>());
    QCOMPARE(window->findChild<QStatusBar *>("statusBar")->currentMessage(), QString());
}

void WindowTest::toolbarActions()
{
    auto *toolBar = window->findChild<QToolBar *>("mainToolBar");
    const QList<QAction *> actions = toolBar->actions();
    QCOMPARE(actions.size(), 3);
    for (QAction *action : actions) {
        QCOMPARE(action->parent(), window.get());
        QCOMPARE(action->text(), QString());
        QCOMPARE(action->toolTip(), QString());
        QCOMPARE(action->statusTip(), QString());
        QCOMPARE(action->shortcuts(), QList<QKeySequence>());
        QCOMPARE(action->objectName(), QString());
        QVERIFY(!action->isCheckable());
        // Each of the three actions must be shown as a QToolButton. A separator or a custom widget
        // would fail the cast.
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        QVERIFY(button);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    // The order shows in what each does: search asks for a rhyme, about opens the box, exit closes.
    QTimer::singleShot(0, this, [] {
        // This runs from a nested event loop: the search action's modal dialog blocks in
        // trigger(), the zero timer fires inside that loop, and closing the dialog lets trigger()
        // return. Without it the test would wait on the dialog forever.
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    window->show();
    // The About box is already checked as hidden here, so the search action cannot have been what
    // showed it.
    actions.at(0)->trigger();
    QVERIFY(!aboutBox->isVisible());
    actions.at(1)->trigger();
    QVERIFY(aboutBox->isVisible());
    QVERIFY(window->isVisible());
    actions.at(2)->trigger();
    QVERIFY(!window->isVisible());
}

void WindowTest::toolbarButtonsShowTheirPictures_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("path");

    QTest::newRow("search") << 0 << ":/Search.png";
    QTest::newRow("about") << 1 << ":/About.png";
    QTest::newRow("exit") << 2 << ":/Exit.png";
}

void WindowTest::toolbarButtonsShowTheirPictures()
{
    QFETCH(int, index);
    QFETCH(QString, path);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *toolBar = window->findChild<QToolBar *>("mainToolBar");
    QAction *shown = action(index);
    QVERIFY(shown);
    QVERIFY(!shown->icon().isNull());
    // Compared premultiplied, as the icon keeps its pixmaps: soft edges cannot be turned
    // back into straight alpha exactly.
    const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(!picture.isNull(), qPrintable(path + " opens nothing"));
    // The pixmap is requested at the file's own size, so the comparison is made without scaling.
    const QImage icon = shown->icon().pixmap(picture.size()).toImage();
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied), picture);

    auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(shown));
    QVERIFY(button);
    QVERIFY(!button->icon().isNull());
    // Equal cache keys show that the button paints the action's own icon rather than a copy with
    // other pixmaps.
    QCOMPARE(button->icon().cacheKey(), shown->icon().cacheKey());
    QCOMPARE(button->text(), QString());
    // Scaled down to the style's own toolbar size: the program sets none.
    const int side = toolBar->style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, toolBar);
    QCOMPARE(toolBar->iconSize(), QSize(side, side));
}

void WindowTest::barsAreLight_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("toolbar") << "mainToolBar";
    QTest::newRow("status bar") << "statusBar";
}

void WindowTest::barsAreLight()
{
    QFETCH(QString, name);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Fusion fills the toolbar with the window brush's colour, and the status bar shows the
    // brush itself: dark, a bar would swallow the dark About icon.
    const QImage bar = window->findChild<QWidget *>(name)->grab().toImage();
    QVERIFY(!bar.isNull());
    qsizetype dark = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            dark += QColor(bar.pixel(x, y)).lightness() < 80;
    const qsizetype pixels = qsizetype(bar.width()) * bar.height();
    // This fails once a tenth of the bar is dark. For example, a 500 by 30 bar has 15000 pixels,
    // so 1500 dark pixels would fail.
    QVERIFY2(dark * 10 < pixels, qPrintable(QString("%1 of %2 pixels are dark").arg(dark).arg(pixels)));
}

void WindowTest::backgroundAroundTheResultView_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("part");

    QTest::newRow("first size, beside the view") << QSize(536, 403) << "beside";
    QTest::newRow("taller, below the view") << QSize(536, 480) << "below";
    QTest::newRow("larger than the picture, repeated") << QSize(900, 700) << "repeated";
}

void WindowTest::backgroundAroundTheResultView()
{
    QFETCH(QSize, windowSize);
    QFETCH(QString, part);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(windowSize);
    QTRY_COMPARE(window->centralWidget()->width(), windowSize.width());
    QWidget *central = window->centralWidget();
    QWidget *view = window->findChild<QPlainTextEdit *>("ShowAnswer");
    // Both rectangles are mapped into window coordinates, because the grabbed image and the tiled
    // background both start at the window's top-left corner.
    const QRect centralArea(central->mapTo(window.get(), QPoint(0, 0)), central->size());
    const QRect viewArea(view->mapTo(window.get(), QPoint(0, 0)), view->size());
    const QRect pictureArea(0, 0, 640, 480);

    // In window coordinates, as the picture lies from the window's top-left corner, tiled:
    // beside and below within its first copy, repeated outside it.
    QRect compared = centralArea;
    // "beside" runs from the column after the view to the central widget's right edge, clipped to
    // the first copy of the picture. At width 536, if the view starts at x 0 and is 321 wide, that
    // is columns 321 to 535.
    if (part == "beside")
        compared = QRect(QPoint(viewArea.right() + 1, centralArea.top()),
                         centralArea.bottomRight()) & pictureArea;
    else if (part == "below")
        compared = QRect(QPoint(centralArea.left(), viewArea.bottom() + 1),
                         QPoint(viewArea.right(), centralArea.bottom())) & pictureArea;
    // An empty rectangle would let the loops below pass without comparing a single pixel.
    QVERIFY(!compared.isEmpty());

    const QImage picture = QImage(":/background.png").convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!picture.isNull(), ":/background.png opens nothing");
    const QImage grab = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grab.size(), windowSize);
    qsizetype inked = 0;
    for (int y = compared.top(); y <= compared.bottom(); ++y)
        for (int x = compared.left(); x <= compared.right(); ++x) {
            // In "repeated" the whole central area is scanned, but pixels inside the first copy
            // are skipped. Only the tiled copies beyond 640 by 480 are checked.
            if (viewArea.contains(x, y) || (part == "repeated" && pictureArea.contains(x, y)))
                continue;
            // The picture tiles from the origin, so a window pixel maps to the picture by
            // remainder. For example, x 700 and y 500 read the picture's pixel 60, 20.
            const QRgb expected = picture.pixel(x % picture.width(), y % picture.height());
            if (grab.pixel(x, y) != expected)
                QFAIL(qPrintable(QString("at %1,%2 the window shows %3, the picture %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(QColor(grab.pixel(x, y)).name(), QColor(expected).name())));
            // Only non-white expected pixels are counted, because a white match could just as well
            // come from a plain window.
            inked += expected != qRgb(255, 255, 255);
        }
    // White alone would not tell the picture from a plain window.
    QVERIFY2(inked > 100, qPrintable(QString("only %1 pixels of ink compared").arg(inked)));
}

void WindowTest::statusBarHasAPlainGround()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *statusBar = window->findChild<QStatusBar *>("statusBar");
    QVERIFY(statusBar->autoFillBackground());
    const QColor ground = statusBar->palette().color(QPalette::Window);
    // A solid brush, unlike the window's texture brush, means the status bar does not show the
    // background picture.
    QCOMPARE(statusBar->palette().brush(QPalette::Window).style(), Qt::SolidPattern);
    QVERIFY2(ground.lightness() >= 200, qPrintable(ground.name()));
    // Dark text on it, and no ink of the picture behind a message.
    QVERIFY(statusBar->palette().color(QPalette::WindowText).lightness() < 80);
    // Showing a message makes the grab include text. The 80 percent threshold below leaves room
    // for those glyphs while still catching picture ink.
    statusBar->showMessage("ang");
    const QImage bar = statusBar->grab().toImage();
    qsizetype plain = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            plain += QColor(bar.pixel(x, y)) == ground;
    const qsizetype pixels = qsizetype(bar.width()) * bar.height();
    // At least eight tenths of the pixels must be exactly the ground colour. For example, 15000
    // pixels need 12000 plain ones.
    QVERIFY2(plain * 10 >= pixels * 8, qPrintable(QString("%1 of %2 pixels are plain").arg(plain).arg(pixels)));
}

void WindowTest::windowShortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("effect");

    QTest::newRow("ctrl+f searches") << QKeySequence(Qt::CTRL | Qt::Key_F) << "search";
    QTest::newRow("f3 searches") << QKeySequence(Qt::Key_F3) << "search";
    QTest::newRow("f1 shows the about box") << QKeySequence(Qt::Key_F1) << "about";
    QTest::newRow("ctrl+q closes the window") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "exit";
}

void WindowTest::windowShortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);

    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Wherever the focus is in the window: here in the result view.
    window->findChild<QPlainTextEdit *>("ShowAnswer")->setFocus();
    // This stays false for keys that open no dialog. The helper's zero timer then finds no modal
    // QInputDialog and does nothing.
    bool asked = false;
    // std::nullopt makes the helper reject the dialog, so a search shortcut returns without
    // entering any term. The check here is only that the dialog with the search title appeared.
    answerSearchDialog(
        this, [&] { QTest::keySequence(window.get(), keys); }, std::nullopt,
        [&](QInputDialog *dialog) { asked = dialog->windowTitle() == u"查找韵字"_s; });

    // Each row expects exactly one effect. The three comparisons together make sure a key does not
    // also set off another action.
    QCOMPARE(asked, effect == "search");
    QCOMPARE(aboutBox->isVisible(), effect == "about");
    QCOMPARE(window->isVisible(), effect != "exit");
    // The keys belong to the window: the actions stay bare.
    for (QAction *shown : window->findChild<QToolBar *>("mainToolBar")->actions())
        QCOMPARE(shown->shortcuts(), QList<QKeySequence>());
}

void WindowTest::buttonsAreNamed_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    QTest::newRow("search") << 0 << u"查找韵字"_s;
    QTest::newRow("about") << 1 << u"关于"_s;
    QTest::newRow("exit") << 2 << u"退出"_s;
}

void WindowTest::buttonsAreNamed()
{
    QFETCH(int, index);
    QFETCH(QString, name);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *button = qobject_cast<QToolButton *>(
        window->findChild<QToolBar *>("mainToolBar")->widgetForAction(action(index)));
    QVERIFY(button);
    // The accessible name and the tooltip are set on the button, while the action's own text stays
    // empty, as the last checks confirm.
    QCOMPARE(button->accessibleName(), name);
    QCOMPARE(button->toolTip(), name);
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    // What a screen reader is told: the name, for a button.
    QAccessibleInterface *announced = QAccessible::queryAccessibleInterface(button);
    QVERIFY(announced);
    QCOMPARE(announced->text(QAccessible::Name), name);
    QCOMPARE(announced->role(), QAccessible::Button);
    // The action itself carries none of it.
    QCOMPARE(action(index)->toolTip(), QString());
    QCOMPARE(action(index)->text(), QString());
}

void WindowTest::tabMovesThroughViewAndButtons()
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *view = window->findChild<QPlainTextEdit *>("ShowAnswer");
    auto *toolBar = window->findChild<QToolBar *>("mainToolBar");
    // The expected focus order is the view followed by the three buttons, in toolbar order.
    QList<QWidget *> chain{view};
    for (int index = 0; index < 3; ++index)
        chain << toolBar->widgetForAction(action(index));
    view->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), view);

    // The index step % size wraps around. With four widgets, the fourth Tab is expected to bring
    // focus back to the view at index 0.
    for (int step = 1; step <= chain.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chain.at(step % chain.size()));
    }
    // The forward loop ends on the view, so the first Backtab should reach the exit button at
    // index 3, then 2, 1 and finally the view at 0.
    for (int step = chain.size() - 1; step >= 0; --step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), chain.at(step));
    }
    // The view is editable, as resultViewKeepsItsPlace checks, so an empty text shows that Tab
    // moved focus rather than being typed into it.
    QCOMPARE(view->toPlainText(), QString());  // no tab character went into the view

    // A focused button is pressed with the space bar: here the about button.
    QTest::keyClick(view, Qt::Key_Tab);
    // The first Tab from the view reaches the search button and this second one reaches the About
    // button at index 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), chain.at(2));
    QTest::keyClick(chain.at(2), Qt::Key_Space);
    QVERIFY(aboutBox->isVisible());
}

void WindowTest::aboutBoxIsOneNonModalWindow()
{
    window->show();
    QVERIFY(!aboutBox->isVisible());
    action(1)->trigger();
    QVERIFY(aboutBox->isVisible());
    QCOMPARE(aboutBox->parentWidget(), nullptr);
    QVERIFY(aboutBox->isWindow());
    QVERIFY(!aboutBox->isModal());
    QCOMPARE(aboutBox->windowModality(), Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(aboutBox->text(), u"LirandelV1.0\n作者：Lirandel 开发组\n日期：2026年12月"_s);
    QCOMPARE(aboutBox->windowTitle(), QString());

    // Again, after closing and while open: the same box, never a second one.
    const qsizetype boxes = messageBoxes().size();
    // Closing the box before counting again checks that a closed box is shown again rather than
    // replaced by a new one.
    aboutBox->close();
    action(1)->trigger();
    action(1)->trigger();
    QVERIFY(aboutBox->isVisible());
    // The count taken before is unchanged after two more triggers, so neither trigger made a new
    // box.
    QCOMPARE(messageBoxes().size(), boxes);
    QCOMPARE(aboutBox->text(), u"LirandelV1.0\n作者：Lirandel 开发组\n日期：2026年12月"_s);
}

void WindowTest::exitEndsTheProgram()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The trigger is queued so that it runs inside exec() below. Triggered directly, the exit
    // would happen before any loop existed to end.
    QTimer::singleShot(0, action(2), &QAction::trigger);
    const auto watchdog = endLoopAfterTenSeconds();
    // 0 is the normal exit status. The watchdog's 99 shows up here if exit never ended the loop.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
}

void WindowTest::openAboutBoxKeepsTheProgramRunning()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    bool runningWithoutTheWindow = false;
    // Both actions run inside exec(), with About first, so the box is open when the window closes.
    QTimer::singleShot(0, this, [this] {
        action(1)->trigger();
        action(2)->trigger();
    });
    // Long enough for a quit that the closed window asked for to have arrived.
    QTimer check;
    check.setSingleShot(true);
    connect(&check, &QTimer::timeout, this, [&] {
        // Checked 300 ms later. If the window's close had ended the loop, this timer would never
        // fire and the flag would stay false.
        runningWithoutTheWindow = !window->isVisible() && aboutBox->isVisible();
        // This box is the last window still shown. After the window has closed, closing the box is
        // what the test expects to let exec() return 0.
        aboutBox->close();
    });
    check.start(300);
    const auto watchdog = endLoopAfterTenSeconds();
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(runningWithoutTheWindow);
    QVERIFY(!aboutBox->isVisible());
}

// QTEST_MAIN builds the QApplication that the tests above drive and run exec() on.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
