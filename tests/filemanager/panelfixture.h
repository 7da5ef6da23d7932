// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disktree.h"
#include "filemanager/filemanagerpanel.h"
#include "lists/lists.h"
#include "platform/filenames.h"
#include "scripteddialogs.h"
#include "testhelpers.h"

#include <memory>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The file manager panel on scripted boxes, the active window, its lists on a fresh folder of
// the case's own, and the trash in a fresh data folder ($XDG_DATA_HOME) apart from it. A case
// makes the folders, writes what it needs into the folder, then opens the panel; it closes the
// panel at its end, which checks that every scripted answer was taken.
class PanelFixture
{
protected:
    void makeFolders()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_dataHome = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dataHome->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
    }

    void openPanel()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_panel = std::make_unique<FileManagerPanel>(*m_dialogs);
        m_panel->show();
        QApplication::setActiveWindow(m_panel.get());
        QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
        QVERIFY(folders()->setPath(m_dir->path()));
        QCOMPARE(files()->path(), m_dir->path());
    }

    void closePanel()
    {
        if (m_dialogs)
            QVERIFY2(m_dialogs->allAnswered(), "a scripted answer was left over");
        m_panel.reset();
        m_dialogs.reset();
        if (m_dir)
            removeTreeExactly(m_dir->path());
        if (m_dataHome)
            removeTreeExactly(m_dataHome->path());
        m_dir.reset();
        m_dataHome.reset();
    }

    template <typename Widget> Widget* control(const QString& name) const
    {
        return m_panel->findChild<Widget*>(name);
    }
    lists::DirList* folders() const { return control<lists::DirList>(QStringLiteral("Dir2")); }
    lists::FileList* files() const { return control<lists::FileList>(QStringLiteral("File2")); }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(QLatin1String(name)); }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    DiskTree tree() const { return diskTree(m_dir->path()); }
    // Where the trash keeps a file of that name.
    QString trashed(const QByteArray& name) const
    {
        return m_dataHome->path() + QStringLiteral("/Trash/files/") +
               platform::decodeFileName(name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FileManagerPanel> m_panel;
};
