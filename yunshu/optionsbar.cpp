/*
 * Builds the row of controls that shape a rhyme search and turns it into a rhymes::Query and back.
 * Every combo box stores the engine's enum value as each item's data, so query() reads that data
 * and setQuery() selects by it, and the shown texts can be retranslated freely. Every control
 * except the tone-marks box reports a change through the changed signal; the tone-marks box sends
 * toneMarksToggled instead, so showing marks never starts a new search. The scheme box also drives
 * two helpers: one enables the near-rhymes box, and one relabels the order menu's automatic item.
 */
#include "optionsbar.h"

#include "rhymes/near.h"
#include "rhymes/scheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QUtf8StringView>

namespace {

// Picks the item whose data is value; an unknown value (an old settings file) leaves the choice.
void selectData(QComboBox *box, int value)
{
    // findData gives -1 when no item carries the value, and then the current choice stays.
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Refills a box but keeps its index, which is sound because each call lists its items in the same
// order. For example, "Same tones" at index 2 stays selected when the language changes.
void setItems(QComboBox *box, const QList<QPair<QString, int>> &items)
{
    // On the first fill the box is empty and this is -1, so std::max below selects item 0.
    const int current = box->currentIndex();
    // Without the blocker, clear() and addItem() would fire currentIndexChanged, and with it
    // changed (and, for the scheme box, enableNear and nameSchemesOrder) while the box is still
    // half filled.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto &[text, value] : items)
        box->addItem(text, value);
    box->setCurrentIndex(std::max(0, current));
}

}  // namespace

OptionsBar::OptionsBar(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scheme = addChoice("scheme");
    syllables = addChoice("syllables");
    tone = addChoice("tone");
    length = addChoice("length");
    order = addChoice("order");
    // Each box starts a new search when its choice changes; the order of this list is the order
    // the boxes take in the layout.
    for (QComboBox *box : {scheme, syllables, tone, length, order}) {
        layout->addWidget(box);
        connect(box, &QComboBox::currentIndexChanged, this, &OptionsBar::changed);
    }
    allWords = new QCheckBox(this);
    allWords->setObjectName("allWords");
    layout->addWidget(allWords);
    connect(allWords, &QCheckBox::toggled, this, &OptionsBar::changed);
    pattern = new QLineEdit(this);
    pattern->setObjectName("pattern");
    // Sixteen places at most, so a pattern can constrain words of up to sixteen characters.
    pattern->setMaxLength(16);
    pattern->setClearButtonEnabled(true);
    // The field's width is set by a seven-place pattern in the current font plus a fixed margin,
    // not by its sixteen-character limit.
    pattern->setFixedWidth(pattern->fontMetrics().horizontalAdvance(QStringLiteral("平仄平仄平仄平")) + 24);
    // The pattern field is created after the check boxes but placed right after the tone box, and
    // the Tab order in focusChain matches that place.
    layout->insertWidget(layout->indexOf(tone) + 1, pattern);
    connect(pattern, &QLineEdit::textChanged, this, &OptionsBar::changed);
    toneMarks = new QCheckBox(this);
    toneMarks->setObjectName("toneMarks");
    layout->addWidget(toneMarks);
    // This box does not connect to changed: showing marks needs no new search.
    connect(toneMarks, &QCheckBox::toggled, this, &OptionsBar::toneMarksToggled);
    near = new QCheckBox(this);
    near->setObjectName("near");
    layout->addWidget(near);
    connect(near, &QCheckBox::toggled, this, &OptionsBar::changed);
    // These two connections keep the near-rhymes box and the order menu's first label in step with
    // the scheme; they run after changed, because they were connected later.
    connect(scheme, &QComboBox::currentIndexChanged, this, &OptionsBar::enableNear);
    connect(scheme, &QComboBox::currentIndexChanged, this, &OptionsBar::nameSchemesOrder);
    // This fills every box. Signals are blocked while each box is filled, so building the bar
    // emits no changed.
    retranslate();
}

QComboBox *OptionsBar::addChoice(const char *objectName)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

void OptionsBar::retranslate()
{
    QList<QPair<QString, int>> schemes;
    // Scheme names come from the engine as UTF-8 and are not passed through tr.
    for (rhymes::Scheme each : rhymes::allSchemes())
        schemes.append({QUtf8StringView(rhymes::schemeDisplayName(each)).toString(), static_cast<int>(each)});
    setItems(scheme, schemes);
    setItems(syllables, {{tr("As typed"), 0}, {tr("1 syllable (单押)"), 1}, {tr("2 syllables (双押)"), 2},
                         {tr("3 syllables (三押)"), 3}, {tr("4 syllables (四押)"), 4}});
    setItems(tone, {{tr("Any tone"), static_cast<int>(rhymes::ToneFilter::Any)},
                    {tr("Same last tone"), static_cast<int>(rhymes::ToneFilter::Last)},
                    {tr("Same tones"), static_cast<int>(rhymes::ToneFilter::All)},
                    {tr("Level (平)"), static_cast<int>(rhymes::ToneFilter::Ping)},
                    {tr("Oblique (仄)"), static_cast<int>(rhymes::ToneFilter::Ze)}});
    // The text of the -1 item is left blank here and set by nameSchemesOrder.
    setItems(order, {{QString(), -1},
                     {tr("Poetry"), static_cast<int>(rhymes::Order::Poetry)},
                     {tr("Everyday"), static_cast<int>(rhymes::Order::Everyday)},
                     {tr("Lyrics"), static_cast<int>(rhymes::Order::Lyrics)}});
    // This must run after the order box is filled, because it writes the text of item 0.
    nameSchemesOrder();
    setItems(length, {{tr("Any length"), 0}, {tr("1 character"), 1}, {tr("2 characters"), 2},
                      {tr("3 characters"), 3}, {tr("4 characters"), 4}, {tr("5 characters"), 5},
                      {tr("6 characters"), 6}, {tr("7 characters"), 7}});

    scheme->setToolTip(tr("Rhyme scheme: which finals count as rhyming (Ctrl+1)"));
    scheme->setAccessibleName(tr("Rhyme scheme"));
    syllables->setToolTip(tr("How many of the last syllables must rhyme; as typed: all of the input's (Ctrl+2)"));
    syllables->setAccessibleName(tr("Syllables to match"));
    tone->setToolTip(tr("Tone filter: the last or all compared syllables in the input's tone, "
                        "or a level (1st, 2nd) or oblique (3rd, 4th) last tone (Ctrl+3)"));
    tone->setAccessibleName(tr("Tone"));
    length->setToolTip(tr("Only words of this many characters (Ctrl+4)"));
    length->setAccessibleName(tr("Length"));
    order->setToolTip(tr("The order of the words: poetry, by their use in the classical poems (the default under "
                         "平水韵 and 词林正韵); everyday, by their use today; lyrics, everyday use lifted for words of "
                         "the poems and idioms and lowered for names, official, news and measure terms (the default "
                         "under the other schemes)"));
    order->setAccessibleName(tr("Order"));
    pattern->setPlaceholderText(tr("平仄 pattern"));
    pattern->setToolTip(tr("Only words whose characters follow this pattern: 平, 仄 or 中 (either) for each, "
                           "or p, z, x. Under 平水韵 and 词林正韵 the book's classes (入声 is 仄), else the "
                           "tones: 1st and 2nd 平, 3rd and 4th 仄"));
    pattern->setAccessibleName(tr("Pattern"));
    toneMarks->setText(tr("平/仄"));
    toneMarks->setToolTip(tr("Mark each character of the answer 平 or 仄: by the book under 平水韵 and 词林正韵, "
                             "else by tone"));
    toneMarks->setAccessibleName(tr("Tone marks"));
    allWords->setText(tr("All words"));
    allWords->setToolTip(tr("Also show the names of people and organisations and technical and species words "
                            "(chemistry, medicine, law, plants, birds…), which are left out by default"));
    allWords->setAccessibleName(tr("All words"));
    near->setText(tr("宽韵"));
    near->setToolTip(tr("Near rhymes too, after the exact ones and in a lighter colour: an with ang, en with eng, "
                        "in with ing, un with ong (Ctrl+5)"));
    near->setAccessibleName(tr("Near rhymes"));
}

// Near rhymes are a matter of sound: a scheme that groups characters instead has none.
void OptionsBar::enableNear()
{
    // The scheme's enum value is read back from the item data, as query() does.
    near->setEnabled(rhymes::nearRhymesApply(static_cast<rhymes::Scheme>(scheme->currentData().toInt())));
}

// The first item of the order menu says which order the scheme's own is.
void OptionsBar::nameSchemesOrder()
{
    const rhymes::Order own = rhymes::defaultOrder(static_cast<rhymes::Scheme>(scheme->currentData().toInt()));
    // Any default order other than Poetry is labelled lyrics.
    order->setItemText(0, own == rhymes::Order::Poetry ? tr("Auto: poetry")
                                                       : tr("Auto: lyrics"));
}

bool OptionsBar::patternValid() const
{
    const QString text = pattern->text().trimmed();
    // An empty field counts as valid because it sets no pattern.
    return text.isEmpty() || rhymes::parsePattern(text.toStdString()).has_value();
}

rhymes::Query OptionsBar::query() const
{
    rhymes::Query query;
    query.scheme = static_cast<rhymes::Scheme>(scheme->currentData().toInt());
    query.syllables = syllables->currentData().toInt();
    query.tone = static_cast<rhymes::ToneFilter>(tone->currentData().toInt());
    query.length = length->currentData().toInt();
    // A pattern that does not parse is dropped, so query.pattern keeps its default.
    if (const auto places = rhymes::parsePattern(pattern->text().trimmed().toStdString()))
        query.pattern = *places;
    query.includeTagged = allWords->isChecked();
    query.near = near->isChecked();  // the engine ignores it under a scheme without near rhymes
    // The Auto item (-1) leaves query.order empty, and the scheme's own order then applies.
    if (const int chosen = order->currentData().toInt(); chosen >= 0)
        query.order = static_cast<rhymes::Order>(chosen);
    return query;
}

void OptionsBar::setQuery(const rhymes::Query &query)
{
    // Signals are not blocked here, so each control whose value actually changes emits changed.
    selectData(scheme, static_cast<int>(query.scheme));
    selectData(syllables, query.syllables);
    selectData(tone, static_cast<int>(query.tone));
    selectData(length, query.length);
    // patternText turns the parsed places back into text, so the field may show a different
    // spelling than the user typed.
    pattern->setText(QString::fromStdString(rhymes::patternText(query.pattern)));
    allWords->setChecked(query.includeTagged);
    near->setChecked(query.near);
    // With no order in the query, -1 selects the Auto item.
    selectData(order, query.order ? static_cast<int>(*query.order) : -1);
    // These are called directly, because selecting a scheme that is already current emits no
    // signal.
    enableNear();
    nameSchemesOrder();
}

QString OptionsBar::patternText() const
{
    return pattern->text();
}

QString OptionsBar::lengthText() const
{
    return length->currentText();
}

bool OptionsBar::toneMarksShown() const
{
    return toneMarks->isChecked();
}

void OptionsBar::setToneMarksShown(bool shown)
{
    toneMarks->setChecked(shown);
}

QList<QWidget *> OptionsBar::focusChain() const
{
    // Same as the layout order, with the pattern after the tone box and the order menu left out of
    // the shortcuts.
    return {scheme, syllables, tone, pattern, length, order, allWords, toneMarks, near};
}

void OptionsBar::focusChoice(int choice)
{
    QComboBox *const choices[] = {scheme, syllables, tone, length};
    // Indices outside 0–3 are ignored, so the order menu and the check boxes have no shortcut
    // here.
    if (choice >= 0 && choice < 4)
        choices[choice]->setFocus(Qt::ShortcutFocusReason);
}

void OptionsBar::toggleNear()
{
    near->toggle();
}
