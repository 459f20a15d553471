/*
 * Gives screen readers an accessible list for the answer view. The factory makes an AnswerList for
 * AnswerView widgets. The list's children are AnswerItem interfaces, made lazily per row and
 * registered with Qt's accessibility cache. Items keep only the view and a row number, and read
 * their name, description, role and state from the model's roles on every query. After a model
 * reset, forgetAnswerItems deletes the registered items and posts a reorder event, so the next
 * child() call builds fresh ones. announceAnswerItem posts a focus event for one row. Both do
 * nothing while accessibility is inactive.
 */
#include "answeraccessible.h"

#include "answerroles.h"
#include "answerview.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

// One row of the answer view as an accessible object. It has no QObject of its own, so text,
// geometry and state are looked up through the view each time they are asked for.
class AnswerItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AnswerItem(AnswerView *view, int row) : view(view), row(row) {}

    // A show-all row is a button a screen reader can press.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only show-all rows expose the action interface. Headings and words return null, so a
        // screen reader offers nothing to press on them.
        return type == QAccessible::ActionInterface && isShowAll() ? static_cast<QAccessibleActionInterface *>(this)
                                                                   : nullptr;
    }
    QStringList actionNames() const override { return isShowAll() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString &action) override
    {
        // The row kind is checked again at press time, so a row that is no longer a show-all row
        // after the model changed does nothing.
        if (action == pressAction() && isShowAll())
            view->pressShowAll(row);
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        return action == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList();
    }

    // The QPointer becomes null once the view is destroyed, and a row past the model's current row
    // count is stale. Either case makes every reader below return empty values.
    bool isValid() const override { return view && row < view->model()->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return view ? view->window()->windowHandle() : nullptr; }
    // The parent is the view's own interface, which the factory makes as an AnswerList.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const QModelIndex index = view->model()->index(row, 0);
        if (kind == QAccessible::Name)
            return index.data(Qt::AccessibleTextRole).toString();
        if (kind == QAccessible::Description)
            return index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates. Mapping its top-left corner through the viewport
        // gives the screen rectangle that accessibility expects.
        const QRect local = view->visualRect(view->model()->index(row, 0));
        return QRect(view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override
    {
        if (isShowAll())
            return QAccessible::Button;
        // The model makes only words selectable, so selectability tells a word from a heading. An
        // invalid row reports Heading.
        const bool word = isValid() && view->model()->index(row, 0).flags().testFlag(Qt::ItemIsSelectable);
        return word ? QAccessible::ListItem : QAccessible::Heading;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const QModelIndex index = view->model()->index(row, 0);
        state.selectable = index.flags().testFlag(Qt::ItemIsSelectable);
        state.selected = view->selectionModel()->isSelected(index);
        // A show-all row cannot be selected but can be the current row, so it still counts as
        // focusable.
        state.focusable = state.selectable || isShowAll();
        state.focused = view->hasFocus() && view->currentIndex() == index;
        // A row scrolled out of the viewport is marked invisible, while its rect stays its real
        // screen position.
        state.invisible = !view->viewport()->rect().intersects(view->visualRect(index));
        return state;
    }

private:
    bool isShowAll() const
    {
        return isValid()
            && view->model()->index(row, 0).data(AnswerRole::Kind).toInt() == static_cast<int>(AnswerRowKind::ShowAll);
    }

    // A weak pointer, so an item left in the cache after the view is gone reports invalid instead
    // of touching a destroyed widget.
    QPointer<AnswerView> view;
    int row;
};

// The view's accessible interface: a List whose children are the model's rows.
class AnswerList : public QAccessibleWidget
{
public:
    explicit AnswerList(AnswerView *view) : QAccessibleWidget(view, QAccessible::List) {}
    // Destroying the list also deletes the items it registered, so none outlive it in the cache.
    ~AnswerList() override { forget(); }

    AnswerView *view() const { return static_cast<AnswerView *>(widget()); }
    int childCount() const override { return view()->model() ? view()->model()->rowCount() : 0; }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The accessibility cache owns the items; this only remembers their ids.
        auto found = items.constFind(index);
        // An item is made on first request, and its id is kept per row, so calling child(5) twice
        // returns the same interface.
        if (found == items.constEnd())
            found = items.insert(index, QAccessible::registerAccessibleInterface(new AnswerItem(view(), index)));
        return QAccessible::accessibleInterface(*found);
    }

    // Only rows already handed out are in the hash, so an interface that child() never produced
    // gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto item = items.constBegin(); item != items.constEnd(); ++item)
            if (QAccessible::accessibleInterface(item.value()) == child)
                return item.key();
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Screen coordinates are mapped into the viewport. A point over empty space gives an
        // invalid index and no child.
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        // A focused child is reported only while the view itself has keyboard focus.
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

    // Deletes every registered item and empties the map, so the next child() builds items for the
    // new rows instead of returning items tied to old row numbers.
    void forget()
    {
        for (const QAccessible::Id id : std::as_const(items))
            QAccessible::deleteAccessibleInterface(id);
        items.clear();
    }

private:
    mutable QHash<int, QAccessible::Id> items;
};

}  // namespace

QAccessibleInterface *answerAccessibleFactory(const QString &className, QObject *object)
{
    // Matches by class name and returns null for any other class, leaving those objects to other
    // factories or Qt's defaults.
    if (className == QLatin1String("AnswerView") && object && object->isWidgetType())
        return new AnswerList(static_cast<AnswerView *>(object));
    return nullptr;
}

void forgetAnswerItems(QWidget *view)
{
    if (!QAccessible::isActive())
        return;
    // The interface may not be an AnswerList if this factory did not make it. In that case only
    // the reorder event is sent.
    if (auto *list = dynamic_cast<AnswerList *>(QAccessible::queryAccessibleInterface(view)))
        list->forget();
    // ObjectReorder tells clients the children changed, so they query them again.
    QAccessibleEvent reordered(view, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

void announceAnswerItem(QWidget *view, int row)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    // The event names the list's child at this row, which clients fetch through child(row).
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}
