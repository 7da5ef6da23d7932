#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTest>

// Everything under a folder, hidden entries included, as relative path -> what it is: a
// folder, a link and its target, or a file with its permissions and content. Two snapshots
// compare equal only when nothing under the folder was made, removed or changed.
using DiskTree = QMap<QString, QString>;

inline QString fileEntry(const QByteArray& content, QFileDevice::Permissions permissions)
{
    return QStringLiteral("file %1 ").arg(int(permissions), 0, 16) +
           QString::fromUtf8(content.toHex());
}

inline DiskTree diskTree(const QString& root)
{
    DiskTree tree;
    QDirIterator entries(root,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    const QDir base(root);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo info(path);
        QString entry;
        if (info.isSymLink()) {
            entry = QStringLiteral("link ") + info.symLinkTarget();
        } else if (info.isDir()) {
            entry = QStringLiteral("folder");
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                entry = QStringLiteral("unreadable file");
            else
                entry = fileEntry(file.readAll(), info.permissions());
        }
        tree.insert(base.relativeFilePath(path), entry);
    }
    return tree;
}
