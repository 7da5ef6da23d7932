// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Documents and an editor panel for the editor's benchmarks.

#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "lists/lists.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/longwork.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <set>

namespace bench {

// Words with a few two-, three- and four-byte characters, for the documents' text.
inline const QByteArray documentWords[] = {"The",
                                           "quick",
                                           "brown",
                                           "fox",
                                           "jumps",
                                           "\xc3\xbc"
                                           "ber",
                                           "den",
                                           "faulen",
                                           "Hund,",
                                           "\xe2\x82\xac"
                                           "5",
                                           "caf\xc3\xa9",
                                           "\xf0\x9f\x98\x80",
                                           "lorem",
                                           "ipsum"};

// The words of an 8-bit document of a Western code page (ISO 8859-1): a few letters beyond
// ASCII, one byte each, which are no UTF-8.
inline const QByteArray eightBitWords[] = {"The",
                                           "quick",
                                           "brown",
                                           "fox",
                                           "jumps",
                                           "\xfc"
                                           "ber",
                                           "den",
                                           "faulen",
                                           "Hund,",
                                           "\xa3"
                                           "5",
                                           "caf\xe9",
                                           "\xabna\xefve\xbb",
                                           "lorem",
                                           "ipsum"};

// The words of an 8-bit document whose letters are all beyond ASCII, as in a Greek or Cyrillic
// code page: the most an 8-bit document can cost the box.
inline const QByteArray highEightBitWords[] = {"\xe1\xe2\xe3", "\xe4\xe5\xe6\xe7",
                                               "\xe8\xe9\xea\xeb\xec", "\xed\xee",
                                               "\xef\xf0\xf1\xf2\xf3\xf4"};

// Writes `size` bytes of lines of mixed length of the words, each followed by a blank, CR LF
// ended (the last line may be cut short).
template <std::size_t count>
void writeDocumentOf(const QString& path, qint64 size, const QByteArray (&words)[count])
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    QByteArray chunk;
    qint64 written = 0;
    int line = 0;
    while (written < size) {
        chunk.clear();
        while (chunk.size() < (1 << 20) && written + chunk.size() < size) {
            const int length = 3 + line * 7 % 17;
            for (int word = 0; word < length; ++word) {
                chunk += words[(line + word * 5) % count];
                chunk += ' ';
            }
            chunk += "\r\n";
            ++line;
        }
        chunk.truncate(std::min<qint64>(chunk.size(), size - written));
        written += file.write(chunk);
    }
}

// The documents' words, blank-separated; `lineLength` > 0 puts a line end in place of the first
// blank past each `lineLength` bytes of a line.
inline void writeWords(const QString& path, qint64 size, int lineLength)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    QByteArray chunk;
    qint64 written = 0;
    qint64 lineStart = 0;
    int word = 0;
    while (written < size) {
        chunk.clear();
        while (chunk.size() < (1 << 20)) {
            chunk += documentWords[word++ % std::size(documentWords)];
            const qint64 at = written + chunk.size();
            if (lineLength > 0 && at - lineStart >= lineLength) {
                chunk += '\n';
                lineStart = at + 1;
            } else {
                chunk += ' ';
            }
        }
        chunk.truncate(std::min<qint64>(chunk.size(), size - written));
        written += file.write(chunk);
    }
}

inline void writeDocument(const QString& path, qint64 size)
{
    writeDocumentOf(path, size, documentWords);
}

// The path of the document `name` in a temporary folder of the process; `write(path)` writes
// it the first time it is asked for.
inline QString documentIn(const QString& name, const std::function<void(const QString&)>& write)
{
    static QTemporaryDir folder;
    static std::set<QString> written;
    const QString path = folder.filePath(name);
    if (written.insert(name).second)
        write(path);
    return path;
}

// Makes the process's peak resident size start again from the current one.
inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

class SilentBeeper : public platform::Beeper
{
public:
    void beep() override {}
};

inline platform::Beeper& silentBeeper()
{
    static SilentBeeper beeper;
    return beeper;
}

class SilentDialogs : public platform::Dialogs
{
public:
    QString inputBox(const QString&, const QString&, const QString& = QString()) override
    {
        return m_inputAnswer;
    }
    platform::MessageAnswer messageBox(const QString& text, platform::MessageButtons) override
    {
        m_lastMessage = text;
        return platform::MessageAnswer::Ok;
    }
    platform::QuestionAnswer question(const QString&, platform::QuestionAnswer) override
    {
        return platform::QuestionAnswer::No;
    }
    platform::SaveAnswer saveQuestion(const QString&) override
    {
        return platform::SaveAnswer::Cancel;
    }
    QString m_lastMessage;
    // What the input box answers; empty, as Cancel, unless set.
    QString m_inputAnswer;
};

// A shown editor panel on the file's folder with the file picked in the file list.
inline std::unique_ptr<EditorPanel> panelWithFilePicked(platform::Dialogs& dialogs,
                                                        const QString& path)
{
    auto panel = std::make_unique<EditorPanel>(dialogs, silentBeeper());
    panel->show();
    auto* folders = panel->findChild<lists::DirList*>(QStringLiteral("Dir1"));
    auto* files = panel->findChild<lists::FileList*>(QStringLiteral("File1"));
    folders->setPath(QFileInfo(path).absolutePath());
    // The folder is read off the window's thread.
    while (files->reading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    const QString name = QFileInfo(path).fileName();
    for (int row = 0; row < files->model()->rowCount(); ++row) {
        const QModelIndex index = files->model()->index(row, 0);
        if (index.data(lists::nameRole).toString() == name) {
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                              files->visualRect(index).center());
            return panel;
        }
    }
    qFatal("%s is not listed", qPrintable(path));
}

inline editor::EditingBox* editingBox(EditorPanel& panel)
{
    return panel.findChild<editor::EditingBox*>(QStringLiteral("Text1"));
}

// Clicks "Open File" and waits until the open has ended; true when no message was shown and
// the box holds at least the file's `size` bytes (an 8-bit document may take more in the box).
inline bool openPicked(EditorPanel& panel, SilentDialogs& dialogs, qint64 size)
{
    dialogs.m_lastMessage.clear();
    editor::EditingBox* box = editingBox(panel);
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    while (panel.openWork().running())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return dialogs.m_lastMessage.isEmpty() && box->bytes().size() >= size;
}

} // namespace bench
