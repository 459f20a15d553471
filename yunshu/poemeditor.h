#pragma once

#include <QPlainTextEdit>

// Where the poem is typed or pasted. A paste that would take the text past MaxCharacters is cut
// there (never inside a character beyond the BMP) and said, so a pasted book cannot stall the
// checking that follows every keystroke.
class PoemEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Far more than a 排律 of a hundred couplets or an album's lyrics.
    static constexpr int MaxCharacters = 20000;

    explicit PoemEditor(QWidget *parent = nullptr);

    // Puts text in as a paste would, cut the same way; the whole text is replaced.
    void setPoem(const QString &text);

signals:
    // A paste was cut: how many characters were left out.
    void pasteCut(int leftOut);

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    QString fitting(const QString &text, int room, int *leftOut) const;
};
