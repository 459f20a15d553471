#pragma once

#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

// Types text into a line edit or a text edit the way a user does: Latin letters and digits as
// key clicks, a line feed as Return, Han characters as an input method commits them. QTest's
// key clicks carry Latin-1 only.
inline void typeText(QWidget *field, const QString &text)
{
    for (const char32_t character : text.toUcs4()) {
        if (character == U'\n') {
            QTest::keyClick(field, Qt::Key_Return);
        } else if (character < 0x80) {
            QTest::keyClick(field, static_cast<char>(character));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUcs4(&character, 1));
            QCoreApplication::sendEvent(field, &commit);
        }
    }
}
