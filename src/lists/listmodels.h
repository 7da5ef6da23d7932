// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QStringList>

namespace lists {

// The rows of a folder or file list: a few leading labels (the folder list's chain), the names
// of the folder's entries, and while they are being read, a notice row saying so. The notice
// row can't be selected and hands out no name.
class NameListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every row, in one reset.
    void setRows(QStringList leading, QStringList names);
    // Replaces the names, keeping the leading labels, in one reset.
    void setNames(QStringList names);
    void setNoticeShown(bool shown);

    qsizetype leadingCount() const { return m_leading.size(); }
    // The row showing the name among the names (not the leading labels), or -1.
    int rowOfName(const QString& name) const;
    bool isNoticeRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int labelledRows() const { return int(m_leading.size() + m_names.size()); }

    QStringList m_leading;
    QStringList m_names;
    bool m_noticeShown = false;
};

// The rows of a folder list: the chain of folders leading to the open folder, root first, as
// the leading labels, then the open folder's subfolders.
class FolderListModel : public NameListModel
{
    Q_OBJECT

public:
    // The indentation level of a row: its depth in the chain.
    static constexpr int depthRole = Qt::UserRole + 1;

    FolderListModel(QIcon openFolderIcon, QIcon closedFolderIcon, QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    QIcon m_openFolderIcon;
    QIcon m_closedFolderIcon;
};

} // namespace lists
