/*
 * Shows the dock's tunes from a TuneBook, filtered by the search text and sorted by length or
 * name, and reports the chosen tune through tuneChosen. Any change to the text, the order or the
 * book rebuilds the list in refill, which keeps shown row for row with the list's items. The book
 * is borrowed and may be null, which gives an empty list.
 */
#include "tunelist.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

TuneList::TuneList(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    search = new QLineEdit(this);
    setFocusProxy(search);  // the dock opens ready to type a name
    search->setObjectName("tuneSearch");
    search->setPlaceholderText(QStringLiteral("词牌、拼音或首字母"));
    search->setClearButtonEnabled(true);
    order = new QComboBox(this);
    order->setObjectName("tuneOrder");
    order->addItem(QStringLiteral("按字数"));
    order->addItem(QStringLiteral("按名称"));
    bar->addWidget(search, 1);
    bar->addWidget(order);
    layout->addLayout(bar);
    list = new QListWidget(this);
    list->setObjectName("tuneList");
    layout->addWidget(list, 1);

    connect(search, &QLineEdit::textChanged, this, &TuneList::refill);
    connect(order, qOverload<int>(&QComboBox::currentIndexChanged), this, &TuneList::refill);
    // The bounds test keeps a row of -1, meaning no selection, from indexing shown.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < shown.size())
            emit tuneChosen(shown[static_cast<std::size_t>(row)]);
    });
}

void TuneList::setBook(const verse::TuneBook *tunes)
{
    book = tunes;
    refill();
}

void TuneList::refill()
{
    // Signals are blocked while the rows change, so that clearing and refilling report nothing;
    // the first tune is then announced once by hand.
    const QSignalBlocker quiet(list);
    list->clear();
    shown.clear();
    if (!book)
        return;
    // Index 0 is the first item added, 按字数, so the order of the items above and this test must
    // change together.
    const auto sorting = order->currentIndex() == 0 ? verse::TuneBook::Order::Length : verse::TuneBook::Order::Name;
    shown = book->search(search->text().trimmed().toStdString(), sorting);
    for (const verse::Tune *tune : shown)
        list->addItem(QStringLiteral("%1　%2字").arg(QString::fromStdString(tune->name())).arg(tune->forms.front().characters));
    if (!shown.empty()) {
        list->setCurrentRow(0);
        emit tuneChosen(shown.front());
    }
}
